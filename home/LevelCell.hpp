#pragma once

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "home/CellState.hpp"

namespace quillrun {

class GameLevel;

// One level of a stage panel: its number, stars, and a look that follows the selection.
// Scene fields: LevelNumLabel, WhiteOverlay, Stars (three objects), Background,
// Lock.
class LevelCell : public engine::Component {
public:
    engine::Ref<engine::GameObject> LevelNumLabel;
    engine::Ref<engine::GameObject> WhiteOverlay;
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> Background;
    // Optional: a padlock shown on a locked cell.
    engine::Ref<engine::GameObject> Lock;

    engine::Color LevelBackgroundColor;
    engine::Color LevelForegroundColor;
    CellState State = CellState::DISABLED;
    GameLevel* Level = nullptr;  // owned by the catalogue for the run
    int levelIndex = -1;

    void Init(GameLevel& level, engine::Color levelBackgroundColor, engine::Color levelForegroundColor,
              CellState initialState);
    void ApplyState(CellState state, bool isInitial = false);
    // Stars[1] shows from one, Stars[0] from two, Stars[2] from three.
    void SetStarCount(int count);
    void setOpacity(float opacity);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "LevelCell"; }

protected:
    void Update() override;

private:
    engine::ScopedConnection click_;
};

}  // namespace quillrun

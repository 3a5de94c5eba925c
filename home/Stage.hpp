#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

class GameLevel;
class LevelCell;
struct StageLevels;

// One stage panel of the carousel: name, reward, target label and the grid of its levels.
// Scene fields: LevelCellTemplate, GroupName, Stars, CoinImage, Reward, Points, LevelsGrid,
// and Header (optional: the band behind the name, in the stage's game colour).
class Stage : public engine::Component {
public:
    // Panels shrink with their distance from the centre down to this scale.
    static constexpr float kMinScale = 0.62f;
    static constexpr float kScaleDistance = 1000.0f;
    // Beyond this distance from the centre a panel's contents are set inactive.
    static constexpr float kShowDistance = 2500.0f;

    engine::TemplateRef LevelCellTemplate;
    engine::Ref<engine::GameObject> GroupName;
    engine::Ref<engine::GameObject> Stars;
    engine::Ref<engine::GameObject> CoinImage;
    engine::Ref<engine::GameObject> Reward;
    engine::Ref<engine::GameObject> Points;
    engine::Ref<engine::GameObject> LevelsGrid;
    engine::Ref<engine::GameObject> Header;

    const StageLevels* StageDescription = nullptr;  // owned by the catalogue for the run
    std::vector<engine::Ref<LevelCell>> LevelCells;
    GameLevel* ActiveLevel = nullptr;

    void Init(const StageLevels& stage);
    // The first cell showing the level this panel last saw selected.
    LevelCell* GetSelectedLevel() const;
    // From the panel to the centre of the viewport (its grandparent), world units.
    engine::Vec2 CenterOffset() const;
    float DistanceFromCenter() const;
    static float ScaleFor(float distance);

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "Stage"; }

protected:
    void Update() override;

private:
    void ShowPoints(int points);

    bool contentShown_ = true;
};

}  // namespace quillrun

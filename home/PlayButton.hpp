#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
}

namespace quillrun {

class GameLevel;

// The home's play button: to the selected level's preview; "Replay" on a level already
// won whose next level is open; "Locked", greyed, on a level not open yet. Scene field:
// ButtonLabel.
class PlayButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> ButtonLabel;
    engine::Ref<engine::Button> Button;
    int selectedLevelIndex = -1;

    // Replay for a completed level that is the last one or whose next level is unlocked.
    static bool IsReplay(const GameLevel& level);
    void SetMode();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "PlayButton"; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::ScopedConnection click_;
    engine::Color playColor_{1, 1, 1, 1};
    bool shownUnlocked_ = false;
};

}  // namespace quillrun

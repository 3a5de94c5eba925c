#pragma once

#include <string>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "tournament/Tournament.hpp"

namespace engine {
class Button;
}

namespace quillrun {

// Marks the lobby's button to the tournament preview.
class GoToTournamentPreviewButtonTag : public engine::Component {
public:
    engine::Button* Button();
    std::string TypeName() const override { return "GoToTournamentPreviewButtonTag"; }

private:
    engine::Ref<engine::Button> _button;
};

// The preview's play button: pays the entry with a free try while one is left, else with
// the tournament's coins, and starts the game; a player without an account goes to the
// account screen first (nothing paid), one who cannot pay to the store. Children by name:
// Free (Free/Count) and Cost (Cost/Amount, Cost/Inactive).
class PlayTournamentButton : public engine::Component {
public:
    bool IgnoreCreateUser = false;

    void LetsGo();
    int TryLeft() const { return _tryLeft; }
    int Price() const { return _price; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "PlayTournamentButton"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    bool attached_ = false;
    const Tournament* shown_ = nullptr;
    int _tryLeft = 0;
    int _price = 0;
};

// The solo home's way into the lobby, locked until the level that opens tournaments; a
// press while locked shows the bubble (child Bubble, its label Bubble/Text).
class HomeToTournamentButton : public engine::Component {
public:
    void GoToTournamentView();
    std::string TypeName() const override { return "HomeToTournamentButton"; }

protected:
    void OnEnable() override;

private:
    bool attached_ = false;
};

// Sets the current game mode on a click.
class ChangeGameModeButton : public engine::Component {
public:
    GameMode _mode = GameMode::NORMAL;
    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ChangeGameModeButton"; }

protected:
    void OnEnable() override;

private:
    bool attached_ = false;
};

}  // namespace quillrun

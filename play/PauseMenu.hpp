#pragma once

#include <string>

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
}

namespace quillrun {

// The pause of a level: a panel over the board with Resume, the sound switch (the settings'
// own, in the panel's data) and Quit level, which asks before the game in progress is thrown
// away. The pause button, Esc (through the pause button's back key) and the window's close
// open it.
// Scene fields: Panel, Confirm, PauseButton, ResumeButton, QuitButton, ConfirmQuitButton,
// CancelButton, QuitLevelText, CloseGameText.
class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    // The question asked before leaving; over the panel.
    engine::Ref<engine::GameObject> Confirm;
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Button> ConfirmQuitButton;
    engine::Ref<engine::Button> CancelButton;
    // The question's two wordings, one shown: leaving the level, or closing the game.
    engine::Ref<engine::GameObject> QuitLevelText;
    engine::Ref<engine::GameObject> CloseGameText;

    void Open();
    void Resume();
    // Shows the question; closingWindow makes its yes end the application.
    void AskQuit(bool closingWindow);
    // The answer yes: leaves the level (or the application, when the window was closed).
    void ConfirmQuit();
    bool IsOpen() const;
    bool IsAsking() const;

    // The pause menu showing in the world, or null: the board's keys wait while it shows.
    static PauseMenu* Shown();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "PauseMenu"; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // A level is being played: not won, lost or covered by a screen that ends it.
    static bool GameInProgress();

    bool closingWindow_ = false;
    engine::ScopedConnection pause_, resume_, quit_, confirm_, cancel_, close_;
};

}  // namespace quillrun

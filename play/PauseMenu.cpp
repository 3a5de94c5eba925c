/*
 * Runs the pause panel and the question shown before leaving. Buttons and the window's close
 * request lead into Open, AskQuit, ConfirmQuit and Resume, which switch the panel and question
 * objects on and off. Whether the menu is open is read back from those objects, not stored; the
 * one remembered value, closingWindow_, decides whether a yes ends the application or leaves the
 * level.
 */
#include "play/PauseMenu.hpp"

#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/Navigator.hpp"
#include "engine/host/Application.hpp"
#include "engine/host/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void PauseMenu::Fields(engine::FieldVisitor& v) {
    v.Field("Panel", Panel)
        .Field("Confirm", Confirm)
        .Field("PauseButton", PauseButton)
        .Field("ResumeButton", ResumeButton)
        .Field("QuitButton", QuitButton)
        .Field("ConfirmQuitButton", ConfirmQuitButton)
        .Field("CancelButton", CancelButton)
        .Field("QuitLevelText", QuitLevelText)
        .Field("CloseGameText", CloseGameText);
}

// Each button is optional: one missing from the scene is skipped. The connections are scoped
// members, so the handlers capturing this end with the component.
void PauseMenu::OnCreate() {
    if (PauseButton)
        pause_ = PauseButton->onClick.Connect([this] { Open(); });
    if (ResumeButton)
        resume_ = ResumeButton->onClick.Connect([this] { Resume(); });
    if (QuitButton)
        quit_ = QuitButton->onClick.Connect([this] { AskQuit(false); });
    if (ConfirmQuitButton)
        confirm_ = ConfirmQuitButton->onClick.Connect([this] { ConfirmQuit(); });
    if (CancelButton)
        cancel_ = CancelButton->onClick.Connect([this] {
            // Cancelling withdraws the question but leaves the panel open; the player still has to
            // resume.
            if (auto* confirm = Confirm.Get())
                confirm->SetActive(false);
            closingWindow_ = false;
        });
}

void PauseMenu::OnEnable() {
    if (auto* panel = Panel.Get())
        panel->SetActive(false);
    if (auto* confirm = Confirm.Get())
        confirm->SetActive(false);
    closingWindow_ = false;
    // Connected per enable and dropped in OnDisable, so a disabled menu cannot hold back a close.
    // Outside a game in progress, hold is left untouched.
    close_ = engine::Application::CloseAsked().Connect([this](bool& hold) {
        // A second close while the question shows is the player insisting: let it go.
        if (!GameInProgress() || (IsAsking() && closingWindow_))
            return;
        hold = true;
        // Open has to come first because it hides the question that AskQuit then shows. If the
        // quit-level question was already up, this changes it to the close-game wording.
        Open();
        AskQuit(true);
    });
}

void PauseMenu::OnDisable() {
    close_.Disconnect();
}

void PauseMenu::Update() {
    // The board's end (a win, a failed card) takes over from the pause.
    if (IsOpen() && !GameInProgress())
        Resume();
}

// IN_GAME alone is not enough, as it can be present together with one of the ending or preview
// states.
bool PauseMenu::GameInProgress() {
    return Navigator::HasState({GameState::IN_GAME}) &&
           !Navigator::HasState(
               {GameState::WIN, GameState::GAME_OVER, GameState::OOPS, GameState::LEVEL_PREVIEW});
}

void PauseMenu::Open() {
    if (!GameInProgress())
        return;
    if (auto* panel = Panel.Get())
        panel->SetActive(true);
    if (auto* confirm = Confirm.Get())
        confirm->SetActive(false);
}

void PauseMenu::Resume() {
    if (auto* confirm = Confirm.Get())
        confirm->SetActive(false);
    if (auto* panel = Panel.Get())
        panel->SetActive(false);
    closingWindow_ = false;
}

// Shows the question without opening the panel, and IsAsking needs both, so the panel should
// already be open.
void PauseMenu::AskQuit(bool closingWindow) {
    closingWindow_ = closingWindow;
    if (auto* text = QuitLevelText.Get())
        text->SetActive(!closingWindow);
    if (auto* text = CloseGameText.Get())
        text->SetActive(closingWindow);
    if (auto* confirm = Confirm.Get())
        confirm->SetActive(true);
}

void PauseMenu::ConfirmQuit() {
    // Copied before Resume, which clears closingWindow_; read afterwards, it would be false and a
    // window close would lead to the level preview.
    const bool closing = closingWindow_;
    Resume();
    if (closing) {
        engine::Engine::Current().RequestQuit(0);
        return;
    }
    Navigator::AfterInterstitial(BackToLevelPreview::NavigateToPreview);
}

bool PauseMenu::IsOpen() const {
    auto* panel = Panel.Get();
    // ActiveSelf is the panel's own switch and says nothing about its parents, which is why Shown
    // also checks that the menu is active and enabled.
    return panel && panel->ActiveSelf();
}

bool PauseMenu::IsAsking() const {
    auto* confirm = Confirm.Get();
    return IsOpen() && confirm && confirm->ActiveSelf();
}

PauseMenu* PauseMenu::Shown() {
    for (auto* menu : engine::World::Current().FindObjectsOfType<PauseMenu>()) {
        if (menu->IsActiveAndEnabled() && menu->IsOpen())
            return menu;
    }
    return nullptr;
}

}  // namespace quillrun

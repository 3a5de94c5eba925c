/*
 * Defers the return to the preview until the interstitial step is over, so the game mode is read
 * then, not at the click.
 */
#include "app/navigation/BackToLevelPreview.hpp"

#include "app/navigation/BackToHomeButton.hpp"
#include "app/navigation/Navigator.hpp"

namespace quillrun {

void BackToLevelPreview::Click() {
    Navigator::AfterInterstitial(NavigateToPreview);
}

void BackToLevelPreview::NavigateToPreview() {
    auto& mode = BackToHomeButton::CurrentGameMode();
    // Calling an empty std::function would throw.
    const bool tournament = mode && mode() == GameMode::TOURNAMENT;
    Navigator::ResetStates({tournament ? GameState::HOMETOURNOIS : GameState::LEVEL_PREVIEW});
}

}  // namespace quillrun

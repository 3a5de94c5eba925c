/*
 * Hands Navigator::AfterInterstitial a reset that leaves LEVEL_PREVIEW as the sole state.
 */
#include "app/navigation/GameOverCloseButton.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

void GameOverCloseButton::Click() {
    Navigator::AfterInterstitial([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
}

}  // namespace quillrun

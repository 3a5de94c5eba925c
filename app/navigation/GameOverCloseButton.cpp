/*
 * Hands BackToLevelPreview's static navigation to AfterInterstitial, so both buttons leave by the
 * same route.
 */
#include "app/navigation/GameOverCloseButton.hpp"

#include "app/navigation/BackToLevelPreview.hpp"
#include "app/navigation/Navigator.hpp"

namespace quillrun {

void GameOverCloseButton::Click() {
    Navigator::AfterInterstitial(BackToLevelPreview::NavigateToPreview);
}

}  // namespace quillrun

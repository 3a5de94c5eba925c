/*
 * Passes a reset to LEVEL_PREVIEW to Navigator::AfterInterstitial, which decides when it runs.
 */
#include "app/navigation/BackToLevelPreview.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

void BackToLevelPreview::Click() {
    Navigator::AfterInterstitial([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
}

}  // namespace quillrun

#include "app/navigation/BackToLevelPreview.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"

namespace quillrun {

void BackToLevelPreview::Click() {
    IntersticialManager::PresentAd([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
}

}  // namespace quillrun

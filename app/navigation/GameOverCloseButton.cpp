#include "app/navigation/GameOverCloseButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"

namespace quillrun {

void GameOverCloseButton::Click() {
    IntersticialManager::PresentAd([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
}

}  // namespace quillrun

#include "app/navigation/NewGameButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"

namespace quillrun {

void NewGameButton::OnEnable() {
    if (!Button)
        Button = OwnButton();
    NavigationButton::OnEnable();
}

void NewGameButton::Click() {
    IntersticialManager::PresentAd([] { Navigator::ResetStates({GameState::LEVEL_PREVIEW}); });
}

}  // namespace quillrun

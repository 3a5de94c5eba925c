/*
 * Resets the navigator to a single state, home, on each click of the button beside it; without
 * one, does nothing.
 */
#include "presentation/settings/CloseSettingsButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void CloseSettingsButton::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        click_ = button->onClick.Connect([] { Navigator::ResetStates({GameState::HOME}); });
}

}  // namespace quillrun

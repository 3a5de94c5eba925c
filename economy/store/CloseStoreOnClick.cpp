/*
 * Makes a click on the button beside it take the store off the navigator; without a button,
 * nothing is connected.
 */
#include "economy/store/CloseStoreOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void CloseStoreOnClick::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        click_ = button->onClick.Connect([] { Navigator::RemoveStates({GameState::STORE}); });
}

}  // namespace quillrun

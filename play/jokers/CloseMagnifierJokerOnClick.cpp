/*
 * Connects to the Button on its own object at start, so that a click removes the MAGNIFIER_JOKER
 * state; without a Button nothing is connected.
 */
#include "play/jokers/CloseMagnifierJokerOnClick.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

void CloseMagnifierJokerOnClick::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        click_ = button->onClick.Connect([] { Navigator::RemoveStates({GameState::MAGNIFIER_JOKER}); });
    }
}

}  // namespace quillrun

/*
 * Resets the states to IN_GAME directly, without asking for an interstitial.
 */
#include "app/navigation/LetsGoButton.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

void LetsGoButton::Click() {
    Navigator::ResetStates({GameState::IN_GAME});
}

}  // namespace quillrun

/*
 * Clears the player's new flag, then resets the states to IN_GAME with no interstitial.
 */
#include "app/navigation/AgreeToTermsButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "player/Player.hpp"

namespace quillrun {

void AgreeToTermsButton::Click() {
    Player::SetIsNew(false);
    Navigator::ResetStates({GameState::IN_GAME});
}

}  // namespace quillrun

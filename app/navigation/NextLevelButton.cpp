/*
 * Polls a flag in Update and turns it into one navigation to HOMESOLO, by way of the interstitial
 * request.
 */
#include "app/navigation/NextLevelButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void NextLevelButton::Fields(engine::FieldVisitor& v) {
    v.Field("ShouldNavigate", ShouldNavigate);
}

void NextLevelButton::Update() {
    if (!ShouldNavigate)
        return;
    // Cleared before the request: the navigation may be delayed, and later updates must not ask
    // again.
    ShouldNavigate = false;
    Navigator::AfterInterstitial([] { Navigator::ResetStates({GameState::HOMESOLO}); });
}

}  // namespace quillrun

/*
 * Resets to a state set in the scene data, either at once or by way of the interstitial request.
 */
#include "app/navigation/LegsGoToButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void LegsGoToButton::Fields(engine::FieldVisitor& v) {
    v.Field("_stateToGo", StateToGo).Field("_ShowInterstitial", ShowInterstitial);
}

void LegsGoToButton::Click() {
    // Copied so that a navigation run later does not reach back into this component.
    GameState target = StateToGo;
    auto go = [target] { Navigator::ResetStates({target}); };
    if (ShowInterstitial) {
        Navigator::AfterInterstitial(go);
    } else {
        go();
    }
}

}  // namespace quillrun

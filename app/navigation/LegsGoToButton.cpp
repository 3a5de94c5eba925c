#include "app/navigation/LegsGoToButton.hpp"

#include "app/navigation/Navigator.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void LegsGoToButton::Fields(engine::FieldVisitor& v) {
    v.Field("_stateToGo", _stateToGo).Field("_ShowInterstitial", _ShowInterstitial);
}

void LegsGoToButton::Click() {
    GameState target = _stateToGo;
    auto go = [target] { Navigator::ResetStates({target}); };
    if (_ShowInterstitial) {
        IntersticialManager::PresentAd(go);
    } else {
        go();
    }
}

}  // namespace quillrun

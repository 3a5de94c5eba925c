#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Resets the states to [StateToGo], after an interstitial when ShowInterstitial is set. The
// scene data names them "_stateToGo" and "_ShowInterstitial".
class LegsGoToButton : public NavigationButton {
public:
    GameState StateToGo = GameState::HOME;
    bool ShowInterstitial = false;
    LegsGoToButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;
};

}  // namespace quillrun

#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "app/types/GameTypes.hpp"

namespace quillrun {

// Resets the states to [_stateToGo], after an interstitial when _ShowInterstitial is set.
class LegsGoToButton : public NavigationButton {
public:
    GameState _stateToGo = GameState::HOME;
    bool _ShowInterstitial = false;
    LegsGoToButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Fields(engine::FieldVisitor& v) override;
    void Click() override;
};

}  // namespace quillrun

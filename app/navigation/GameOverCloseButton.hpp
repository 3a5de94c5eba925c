#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Leaves the game-over screen for the level preview, after an interstitial.
class GameOverCloseButton : public NavigationButton {
public:
    GameOverCloseButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;
};

}  // namespace quillrun

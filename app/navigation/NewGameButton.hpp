#pragma once

#include "app/navigation/NavigationButton.hpp"

namespace quillrun {

// Plays the level again from its preview: after an interstitial, resets to [LEVEL_PREVIEW].
class NewGameButton : public NavigationButton {
public:
    // Its own button, kept when it first becomes active.
    engine::Button* Button = nullptr;

    NewGameButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;

protected:
    void OnEnable() override;
};

}  // namespace quillrun

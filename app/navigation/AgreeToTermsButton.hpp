#pragma once

#include "app/navigation/NavigationButton.hpp"

namespace quillrun {

// The terms screen's agree button: the player is no longer new, and goes straight into play.
class AgreeToTermsButton : public NavigationButton {
public:
    AgreeToTermsButton() : NavigationButton(AttachWhen::Start) {}
    void Click() override;
};

}  // namespace quillrun

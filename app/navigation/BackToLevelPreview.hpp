#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Back to the level preview, after an interstitial.
class BackToLevelPreview : public NavigationButton {
public:
    BackToLevelPreview() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;
};

}  // namespace quillrun

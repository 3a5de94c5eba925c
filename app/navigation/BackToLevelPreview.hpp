#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Back to the level preview, after an interstitial.
class BackToLevelPreview : public NavigationButton {
public:
    BackToLevelPreview() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;

    // The preview of what was played, whose PLAY starts it again: the level's preview, or
    // for a tournament its lobby (the solo preview would replay the spent try's deal).
    static void NavigateToPreview();
};

}  // namespace quillrun

#pragma once

#include <functional>

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Back to the home of the mode just played, after an interstitial: [HOMETOURNOIS] after a
// tournament, else [HOMESOLO].
class BackToHomeButton : public NavigationButton {
public:
    // The mode of the current game; the game flow installs its own (NORMAL until then).
    static std::function<GameMode()>& CurrentGameMode();

    BackToHomeButton() : NavigationButton(AttachWhen::Create) {}
    void Click() override;
    static void NavigateHome();
};

}  // namespace quillrun

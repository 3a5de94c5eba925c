#pragma once

#include "app/navigation/NavigationButton.hpp"
#include "base/types/GameTypes.hpp"

namespace quillrun {

// Starts the game: resets the states to [IN_GAME].
class LetsGoButton : public NavigationButton {
public:
    LetsGoButton() : NavigationButton(AttachWhen::FirstEnable) {}
    void Click() override;
};

}  // namespace quillrun

#pragma once

#include "engine/core/Event.hpp"

namespace engine {

// Notices from the platform about the application as a whole.
class Application {
public:
    // True when the application gains the focus, false when it loses it.
    static Event<bool>& FocusChanged();
    // True when it goes to the background (minimised, hidden), false when it comes back.
    static Event<bool>& PauseChanged();
    // Asked when the player closes the window: a listener that sets its argument holds the
    // close (a game in progress asks first, then calls Engine::RequestQuit itself).
    static Event<bool&>& CloseAsked();
    static bool HasFocus();
    static bool IsPaused();

    // Host side.
    static void SetFocus(bool focused);
    static void SetPaused(bool paused);
    // The window's close: true when nothing holds it and the application may end.
    static bool AskToClose();
};

}  // namespace engine

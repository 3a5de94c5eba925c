#pragma once

namespace engine {

// SIGTERM and SIGINT ask the frame loop to stop, so the game ends as when its window
// closes: the loop finishes its frame and the store is closed. Both hosts poll it.
class StopSignal {
public:
    // Installs the handlers (and keeps SDL from installing its own); call before SDL starts.
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
};

}  // namespace engine

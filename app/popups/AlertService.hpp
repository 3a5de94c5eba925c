#pragma once

#include "base/services/AInGameSingleton.hpp"

namespace quillrun {

// Alerts shown through the navigator's states.
class AlertService : public AInGameSingleton<AlertService> {
public:
    // Tells the player no rewarded video is available: opens the WARN_ALERT popup.
    static void WarnNoVideo();
};

}  // namespace quillrun

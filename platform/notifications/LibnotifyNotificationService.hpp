#pragma once

#include "platform/notifications/NotificationService.hpp"

namespace platform {

// The desktop's notifications through libnotify, shown while the game runs at their time.
// Showing talks to the session's notification daemon on a worker thread; with no daemon
// (a headless machine, CI) it logs once and the game goes on.
class LibnotifyNotificationService : public MemoryNotificationService {
public:
    static constexpr const char* kApplicationName = "Quillrun";

protected:
    void Show(const Notification& notification) override;
};

}  // namespace platform

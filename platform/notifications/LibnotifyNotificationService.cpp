/*
 * Shows a desktop notification without holding up the calling thread. Show copies the texts into a
 * worker job, the job calls libnotify under a lock, and a failure is posted back to the scheduler
 * to be logged. With no current scheduler the notification is dropped.
 */
#include "platform/notifications/LibnotifyNotificationService.hpp"

#include <libnotify/notify.h>

#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/task/Scheduler.hpp"

namespace platform {
namespace {

// libnotify keeps process-wide state; one show at a time.
std::mutex& NotifyMutex() {
    static std::mutex mutex;
    return mutex;
}

// On a worker: no main-thread state. Gives the error text, empty when shown.
std::string ShowNow(const std::string& title, const std::string& text, const std::string& icon) {
    std::lock_guard lock(NotifyMutex());
    // Initialises on the first show, under the lock so that two workers cannot both do it; after a
    // failure the next show tries again.
    if (!notify_is_initted() && !notify_init(LibnotifyNotificationService::kApplicationName))
        return "cannot initialise libnotify";
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), icon.c_str());
    GError* error = nullptr;
    std::string failure;
    // The message is copied into failure because g_error_free below releases it.
    if (!notify_notification_show(n, &error))
        failure = error && error->message ? error->message : "not shown";
    if (error)
        g_error_free(error);
    // The reference from notify_notification_new is ours, so it is given up whether the show
    // worked or not.
    g_object_unref(G_OBJECT(n));
    return failure;
}

}  // namespace

void LibnotifyNotificationService::Show(const Notification& notification) {
    if (!engine::Scheduler::HasCurrent())
        return;
    auto& scheduler = engine::Scheduler::Current();
    // The strings are copied since the notification may be gone when the job runs. The scheduler
    // is held by reference and must outlive the job.
    scheduler.RunOnWorkerThread(
        [&scheduler, title = notification.title, text = notification.text, icon = notification.smallIcon] {
            std::string failure = ShowNow(title, text, icon);
            if (failure.empty())
                return;
            scheduler.Post([failure] { engine::Log::Debugf("Notifications: not shown ({})", failure); });
        });
}

}  // namespace platform

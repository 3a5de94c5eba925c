/*
 * Holds one replaceable process-wide notification service and a default one that keeps its
 * schedule in memory. Schedule queues a notification, and Poll moves the due ones from the queue
 * to the shown list and passes them to Show, which a subclass overrides to display them.
 */
#include "platform/notifications/NotificationService.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace platform {
namespace {
std::shared_ptr<NotificationService>& Slot() {
    static std::shared_ptr<NotificationService> service;
    return service;
}
}  // namespace

NotificationService& NotificationService::Current() {
    auto& slot = Slot();
    // Created on first use, so callers get a working service even before Set or after Reset.
    if (!slot)
        slot = std::make_shared<MemoryNotificationService>();
    return *slot;
}

void NotificationService::Set(std::shared_ptr<NotificationService> service) {
    Slot() = std::move(service);
}

void NotificationService::Reset() {
    Slot().reset();
}

void MemoryNotificationService::RegisterChannel(const NotificationChannel& channel) {
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    auto it = std::find_if(channels_.begin(), channels_.end(), same);
    if (it == channels_.end()) {
        channels_.push_back(channel);
    } else {
        *it = channel;
    }
}

void MemoryNotificationService::Schedule(const Notification& notification, const std::string& channelId) {
    auto known = std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channelId; });
    if (!known)
        engine::Log::Errorf("Notifications: channel {} is not registered; scheduled anyway", channelId);
    scheduled_.emplace_back(notification, channelId);
}

void MemoryNotificationService::Poll(std::chrono::system_clock::time_point now) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // A fire time equal to now counts as due. Due entries come out in the order they were
        // scheduled, not by fire time.
        if (it->first.fireTime > now) {
            ++it;
            continue;
        }
        Notification due = std::move(it->first);
        // Erased before Show runs, and erase yields the next entry, so none is skipped. Show must
        // not call Schedule or CancelAll, which could invalidate this iterator.
        it = scheduled_.erase(it);
        shown_.push_back(due);
        Show(due);
    }
}

std::vector<Notification> MemoryNotificationService::Scheduled() const {
    std::vector<Notification> out;
    for (auto& [n, channel] : scheduled_)
        out.push_back(n);
    return out;
}

}  // namespace platform

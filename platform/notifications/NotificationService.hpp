#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

struct Notification {
    std::string title;
    std::string text;
    std::string color;      // HTML colour of the accent
    std::string smallIcon;  // icon name
    std::chrono::system_clock::time_point fireTime;
};

// Local notifications: scheduled by the game, shown by the system at their time.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(const Notification& notification, const std::string& channelId) = 0;
    virtual void CancelAll() = 0;
    // Shows what is due by `now`. Called every frame; a service whose system keeps the
    // schedule itself does nothing here.
    virtual void Poll(std::chrono::system_clock::time_point now) { (void)now; }
    // What is scheduled and not yet shown.
    virtual std::vector<Notification> Scheduled() const = 0;

    static NotificationService& Current();
    static void Set(std::shared_ptr<NotificationService> service);
    static void Reset();
};

// Keeps the schedule in memory and shows nothing: tests read it, and the desktop
// service builds on it.
class MemoryNotificationService : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const Notification& notification, const std::string& channelId) override;
    void CancelAll() override { scheduled_.clear(); }
    void Poll(std::chrono::system_clock::time_point now) override;
    std::vector<Notification> Scheduled() const override;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    // Those Poll found due, in order.
    const std::vector<Notification>& Shown() const { return shown_; }

protected:
    virtual void Show(const Notification& notification) { (void)notification; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<std::pair<Notification, std::string>> scheduled_;
    std::vector<Notification> shown_;
};

}  // namespace platform

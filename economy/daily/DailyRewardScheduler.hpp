#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Event.hpp"

namespace quillrun {

// Decides when the daily gift is due (once per calendar day, local time) and, whenever the
// game loses the focus, schedules the reminder for the next morning.
class DailyRewardScheduler : public AInGameSingleton<DailyRewardScheduler> {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr const char* REWARD_DATE_KEY = "reward_date";
    static constexpr const char* NotificationChannelId = "daily_reward";
    static constexpr std::chrono::hours NotificationTime{8};

    static void SetRewardDate(TimePoint dt);
    // The focus change the engine reports (also run once at start: a game started is one).
    void OnApplicationFocus(bool focus);

    // The next morning's reminder time for a reminder scheduled at `now`.
    static TimePoint NextNotificationTime(TimePoint now);
    static bool IsEntitledToReward();
    static std::optional<TimePoint> LastRewardDate();
    static void ScheduleNextBonusNotification();

    std::string TypeName() const override { return "DailyRewardScheduler"; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Task<void> FocusGained();
    engine::ScopedConnection focus_;
};

}  // namespace quillrun

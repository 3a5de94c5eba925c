/*
 * Offers the daily gift when the game gains the focus on the home screen and renews the reminder
 * when it loses it. The date of the last gift is kept in the preferences as local time; the popup
 * writes it when it pays, and IsEntitledToReward compares its day with today. Start subscribes to
 * focus changes, then handles one gain itself.
 */
#include "economy/daily/DailyRewardScheduler.hpp"

#include <ctime>
#include <stdexcept>

#include "app/navigation/Navigator.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Application.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "platform/clock/SystemClock.hpp"
#include "platform/notifications/NotificationService.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

using platform::SystemClock;

void DailyRewardScheduler::SetRewardDate(TimePoint dt) {
    engine::PrefsStore::SetString(REWARD_DATE_KEY, SystemClock::FormatLocal(dt));
}

std::optional<DailyRewardScheduler::TimePoint> DailyRewardScheduler::LastRewardDate() {
    auto text = engine::PrefsStore::GetString(REWARD_DATE_KEY);
    if (text.empty())
        return std::nullopt;
    auto parsed = SystemClock::ParseLocal(text);
    // An unreadable date is an error, kept apart from a missing one, which means a first start.
    if (!parsed)
        throw std::runtime_error("DailyRewardScheduler: reward_date does not parse: " + text);
    return parsed;
}

bool DailyRewardScheduler::IsEntitledToReward() {
    auto now = SystemClock::Now();
    auto last = LastRewardDate();
    if (!last) {
        // A first start is not entitled: the first gift comes the next calendar day.
        last = SystemClock::LocalMidnight(now);
        // Stored at once so that tomorrow's check has a date to compare; as it falls on today, the
        // result below is false.
        SetRewardDate(*last);
    }
    // Calendar days count, not elapsed hours: a gift taken at 23:59 is followed by the next one at
    // 00:00.
    return !SystemClock::SameLocalDay(*last, now);
}

DailyRewardScheduler::TimePoint DailyRewardScheduler::NextNotificationTime(TimePoint now) {
    // Through the calendar, not by adding 32 hours: a day of a clock change is 23 or 25 long.
    std::time_t s = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&s, &tm);
    // mktime carries the overflow, so 32 January becomes 1 February. A call at 02:00 on the 5th
    // gives 08:00 on the 6th, not the same morning.
    tm.tm_mday += 1;
    tm.tm_hour = static_cast<int>(NotificationTime.count());
    tm.tm_min = tm.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies on the target day instead of keeping
    // today's flag.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void DailyRewardScheduler::ScheduleNextBonusNotification() {
    auto& service = platform::NotificationService::Current();
    // Cancelled before the setting is read, so a reminder scheduled earlier also goes once the
    // player has turned them off.
    service.CancelAll();
    // A player who turned reminders off in the settings gets none.
    if (!Player::GetIsReceivingNotification())
        return;
    service.RegisterChannel({NotificationChannelId, "Daily Reward Channel", 3, "Daily reward notifications"});
    platform::Notification n;
    n.title = LocalizationManager::GetString("daily-reward.notification.title");
    n.text = LocalizationManager::GetString("daily-reward.notification.text");
    n.color = "#FF1727";
    n.smallIcon = "small_gift";
    n.fireTime = NextNotificationTime(SystemClock::Now());
    service.Schedule(n, NotificationChannelId);
}

void DailyRewardScheduler::OnApplicationFocus(bool focus) {
    if (!focus) {
        ScheduleNextBonusNotification();
        return;
    }
    (void)StartRoutine([this]() -> engine::Task<void> { co_await FocusGained(); });
}

engine::Task<void> DailyRewardScheduler::FocusGained() {
    if (Navigator::Instance())
        co_await Navigator::WaitInitialization();
    // HOME must be the only active step; with anything else open, the gift waits for a later focus
    // gain.
    if (Navigator::ActiveSteps() != StateSet{GameState::HOME})
        co_return;
    if (IsEntitledToReward())
        Navigator::AddStates({GameState::DAILY_REWARD});
}

void DailyRewardScheduler::Start() {
    AInGameSingleton<DailyRewardScheduler>::Start();
    focus_ = engine::Application::FocusChanged().Connect([this](bool focus) { OnApplicationFocus(focus); });
    OnApplicationFocus(true);
}

void DailyRewardScheduler::Update() {
    platform::NotificationService::Current().Poll(SystemClock::Now());
}

}  // namespace quillrun

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/navigation/Navigator.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "economy/daily/DailyReward.hpp"
#include "economy/daily/DailyRewardScheduler.hpp"
#include "economy/video/DailyVideo.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "platform/ads/FakeAdNetwork.hpp"
#include "platform/clock/SystemClock.hpp"
#include "platform/notifications/LibnotifyNotificationService.hpp"
#include "platform/notifications/NotificationService.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using platform::SystemClock;
using S = GameState;

// Runs with the process in a time zone, as the device would be.
class TimeZone {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. The zone applies to the whole process, so the object should live no longer than
    // the test that needs it.
    explicit TimeZone(const char* zone) {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new zone for its local time conversions.
        tzset();
    }
    // A variable that was not set before is removed again instead of being left behind with a
    // value.
    ~TimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at construction.
    std::optional<std::string> saved_;
};

class DailyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        Player::ResetStatics();
        Navigator::Reset();
        RewardedAdManager::Reset();
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        ads_ = std::make_shared<platform::FakeAdNetwork>();
        platform::AdNetwork::Set(ads_);
        notifications_ = std::make_shared<platform::MemoryNotificationService>();
        platform::NotificationService::Set(notifications_);
        // Puts the warning on the screen when no video can be shown, which lets a test see the
        // hook as a navigation state.
        RewardedAdManager::NoVideo() = [] { Navigator::AddStates({S::WARN_ALERT}); };
    }
    void TearDown() override {
        SystemClock::SetNow(std::nullopt);
        RewardedAdManager::Reset();
        RewardedAdManager::NoVideo() = nullptr;
        platform::AdNetwork::Reset();
        platform::NotificationService::Reset();
        ResetPlayState();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Close();
    }
    static void SetNowUtc(const char* text) { SystemClock::SetNow(SystemClock::ParseUtc(text)); }
    // Services are placed before the canvas and bring their own comma; with none given the comma
    // is left out, since an empty entry would make the JSON invalid. The extra 500 ms give the
    // loaded components time to act.
    void Load(const std::string& children, const std::string& services = "") {
        std::string text =
            R"({"objects": [)" + (services.empty() ? "" : services + ",") +
            R"({"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "children": [)" +
            children + "]}]}";
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Daily", text);
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        host_.RunFor(500ms);
    }

    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
    std::shared_ptr<platform::FakeAdNetwork> ads_;
    std::shared_ptr<platform::MemoryNotificationService> notifications_;
};

struct DayCase {
    const char* name;
    const char* zone;
    std::optional<const char*> stored;  // local time, as the gift's date is kept
    const char* nowUtc;
    bool entitled;
};

class GiftDayTest : public DailyTest, public ::testing::WithParamInterface<DayCase> {};

// Compares calendar dates, not hours passed. A due gift can follow the last one by 90 seconds, and
// a gift taken in the morning is still not due late in the same evening.
TEST_P(GiftDayTest, TheGiftIsDueOncePerLocalCalendarDay) {
    const auto& c = GetParam();
    // Set before the check, because the same UTC moment can fall on different local dates.
    TimeZone zone(c.zone);
    SetNowUtc(c.nowUtc);
    if (c.stored)
        engine::PrefsStore::SetString("reward_date", *c.stored);
    EXPECT_EQ(DailyRewardScheduler::IsEntitledToReward(), c.entitled);
    if (!c.stored) {
        // The check itself stored a date for the first start, and that date is today's local
        // midnight.
        EXPECT_EQ(*DailyRewardScheduler::LastRewardDate(), SystemClock::LocalMidnight(SystemClock::Now()))
            << "a first start keeps today, so the first gift comes tomorrow";
    }
}

// Berlin is one hour ahead of UTC on this date, so 23:00:30Z is already 00:00:30 on the 11th and
// the gift is due, while 22:30Z is 23:30 on the 10th. California is seven hours behind: 06:30Z on
// the 11th is still 23:30 on the 10th, and 07:30Z is 00:30 on the 11th. With the clock set back
// the stored date lies in the future, yet it differs from today, and that is enough for a gift.
INSTANTIATE_TEST_SUITE_P(
    Days, GiftDayTest,
    ::testing::Values(
        DayCase{"first_start", "Europe/Berlin", std::nullopt, "2026-03-10T12:00:00Z", false},
        DayCase{"taken_at_2359_due_at_0000", "Europe/Berlin", "2026-03-10T23:59:00", "2026-03-10T23:00:30Z",
                true},
        DayCase{"taken_at_2359_not_before_midnight", "Europe/Berlin", "2026-03-10T23:59:00",
                "2026-03-10T22:30:00Z", false},
        // Local midnight, not UTC's: in California the UTC date changes at 17:00.
        DayCase{"utc_day_changed_local_did_not", "America/Los_Angeles", "2026-03-10T10:00:00",
                "2026-03-11T06:30:00Z", false},
        DayCase{"local_day_changed", "America/Los_Angeles", "2026-03-10T10:00:00", "2026-03-11T07:30:00Z",
                true},
        DayCase{"clock_set_back", "Europe/Berlin", "2026-03-12T09:00:00", "2026-03-10T12:00:00Z", true},
        DayCase{"many_days_later", "Asia/Tokyo", "2026-01-01T08:00:00", "2026-03-10T12:00:00Z", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, ThreeTripsToTheBackgroundLeaveOneReminderForEightTheNextMorning) {
    // The next morning is the first of summer time: 08:00 there is 06:00 UTC.
    TimeZone zone("Europe/Berlin");
    // This is 21:00 in Berlin. Adding the usual eleven hours up to 08:00 would give 07:00 UTC,
    // which is 09:00 by the new summer time, so the hour has to be taken from the local calendar.
    SetNowUtc("2026-03-28T20:00:00Z");
    // Each call must replace the reminder before it; otherwise three would be waiting.
    for (int i = 0; i < 3; ++i)
        DailyRewardScheduler::ScheduleNextBonusNotification();
    auto scheduled = notifications_->Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].fireTime, *SystemClock::ParseUtc("2026-03-29T06:00:00Z"));
    EXPECT_EQ(scheduled[0].title, "Daily Reward");
    EXPECT_EQ(scheduled[0].text, "Your daily reward is now available ! \U0001F381");
    EXPECT_EQ(scheduled[0].color, "#FF1727");
    ASSERT_EQ(notifications_->Channels().size(), 1u);
    EXPECT_EQ(notifications_->Channels()[0].id, "daily_reward");
    // One second early shows nothing, and the exact fire time already counts as due.
    notifications_->Poll(*SystemClock::ParseUtc("2026-03-29T05:59:59Z"));
    EXPECT_TRUE(notifications_->Shown().empty());
    notifications_->Poll(*SystemClock::ParseUtc("2026-03-29T06:00:00Z"));
    EXPECT_EQ(notifications_->Shown().size(), 1u) << "shown while the game runs at that time";
}

TEST_F(DailyTest, NoReminderForAPlayerWhoTurnedThemOff) {
    Player::SetIsReceivingNotifications(false);
    DailyRewardScheduler::ScheduleNextBonusNotification();
    EXPECT_TRUE(notifications_->Scheduled().empty());
}

struct OfferCase {
    const char* name;
    std::vector<GameState> states;
    bool offered;
};

class GiftOfferTest : public DailyTest, public ::testing::WithParamInterface<OfferCase> {};

// The last gift was taken the day before, so one is due in each case and only the states decide.
// HOME alone lets it open; a store on top of HOME or a running game holds it back.
TEST_P(GiftOfferTest, ADueGiftOpensAtStartOnlyOverTheBareHomeScreen) {
    TimeZone zone("Europe/Berlin");
    SetNowUtc("2026-03-11T09:00:00Z");
    engine::PrefsStore::SetString("reward_date", "2026-03-10T08:00:00");
    Navigator::ResetStates(GetParam().states);
    // The test calls nothing on the scheduler: as a component of the scene it makes the offer by
    // itself once it is loaded.
    Load("", R"({"name": "Services", "components": [{"type": "DailyRewardScheduler"}]})");
    EXPECT_EQ(Navigator::HasState({S::DAILY_REWARD}), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Screens, GiftOfferTest,
                         ::testing::Values(OfferCase{"home", {S::HOME}, true},
                                           OfferCase{"home_with_store", {S::HOME, S::STORE}, false},
                                           OfferCase{"in_game", {S::IN_GAME}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gift's popup from the game's screen template.
class GiftPopupTest : public DailyTest {
protected:
    void SetUp() override {
        DailyTest::SetUp();
        // Starting from 100 tells the outcomes apart: 150 is the plain gift of 50, 200 the doubled
        // one.
        Player::SetBalance(100);
        // The popup's state is opened before the load, so the template starts out as the screen on
        // show.
        Navigator::ResetStates({S::HOME, S::DAILY_REWARD});
        Load(R"({"name": "DailyReward", "template": "screens/DailyReward"})");
        popup_ = engine::World::Current().FindObjectOfType<DailyReward>(true);
        ASSERT_NE(popup_, nullptr);
    }
    // The wait leaves time for the payment and the closing of the popup to finish before the test
    // looks.
    void Tap(engine::Button& button) {
        button.onClick.Invoke();
        host_.RunFor(1500ms);
    }
    // Belongs to the loaded scene, not to the fixture. It stays usable after the popup has closed,
    // which the repeated taps rely on.
    DailyReward* popup_ = nullptr;
};

TEST_F(GiftPopupTest, TakingTheGiftPaysOnceClosesThePopupAndMarksTheDay) {
    EXPECT_EQ(popup_->RewardLabel->Text(), "50");
    Tap(*popup_->SimpleRewardButton);
    EXPECT_EQ(Player::GetBalance(), 150);
    EXPECT_FALSE(Navigator::HasState({S::DAILY_REWARD}));
    // The payment also stored today's date, so the scheduler no longer offers a gift.
    EXPECT_FALSE(DailyRewardScheduler::IsEntitledToReward());
    EXPECT_EQ(AnalyticsService::TrackedEvents(), (std::vector<std::string>{"RWD completed", "RWD1 welcome"}));
    // Both buttons are tried, since either could pay a second time if only the tapped one were
    // blocked.
    Tap(*popup_->SimpleRewardButton);
    Tap(*popup_->DoubleRewardButton);
    EXPECT_EQ(Player::GetBalance(), 150) << "a second tap pays nothing";
}

// The first video is closed early: the balance stays 100 and the popup remains open. The same
// button must then work again, and the second video, watched to its end, pays 2 x 50 and closes
// the popup.
TEST_F(GiftPopupTest, AVideoWatchedToItsEndDoublesTheGiftAndOneClosedEarlyPaysNothing) {
    Tap(*popup_->DoubleRewardButton);
    ASSERT_TRUE(ads_->showing);
    ads_->FinishVideo(false);
    host_.RunFor(500ms);
    EXPECT_EQ(Player::GetBalance(), 100);
    EXPECT_TRUE(Navigator::HasState({S::DAILY_REWARD})) << "the popup stays, both buttons working";
    Tap(*popup_->DoubleRewardButton);
    ads_->FinishVideo(true);
    host_.RunFor(1500ms);
    EXPECT_EQ(Player::GetBalance(), 200);
    EXPECT_FALSE(Navigator::HasState({S::DAILY_REWARD}));
}

// Failing to get a video must not use up the gift. The warning opens over the popup, and the plain
// button still pays 50 afterwards.
TEST_F(GiftPopupTest, NoVideoWarnsAndKeepsThePopup) {
    ads_->videoAvailable = false;
    Tap(*popup_->DoubleRewardButton);
    EXPECT_TRUE(Navigator::HasState({S::WARN_ALERT}));
    EXPECT_TRUE(Navigator::HasState({S::DAILY_REWARD}));
    Tap(*popup_->SimpleRewardButton);
    EXPECT_EQ(Player::GetBalance(), 150);
}

struct VideoDayCase {
    const char* name;
    std::optional<const char*> stored;  // UTC
    const char* nowUtc;
    bool available;
};

class DailyVideoTest : public DailyTest, public ::testing::WithParamInterface<VideoDayCase> {};

// Here the day changes at midnight UTC, unlike the gift, which follows the local calendar.
TEST_P(DailyVideoTest, TheDailyVideoComesBackAtMidnightUtc) {
    const auto& c = GetParam();
    // The device's own zone must not matter.
    TimeZone zone("Pacific/Auckland");
    // Auckland is thirteen hours ahead on these dates. In earlier_today the local date moves from
    // the 10th to the 11th, yet the video stays away; in at_2359_then_after_midnight both moments
    // fall on the local 11th, yet it is back.
    SetNowUtc(c.nowUtc);
    if (c.stored)
        engine::PrefsStore::SetString("DAILY_VIDEO", *c.stored);
    // Content points to the Face child, which is shown or hidden with the availability. The button
    // object itself stays, so the component can keep running.
    Load(
        R"({"name": "Video", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "DailyVideo", "Content": {"ref": "./Face"}}],
             "children": [{"name": "Face"}]})");
    auto* video = engine::World::Current().FindObjectOfType<DailyVideo>(true);
    EXPECT_EQ(video->IsAvailable, c.available);
    EXPECT_EQ(video->RewardCount, 25);
    EXPECT_EQ(engine::World::Current().FindPath("Canvas/Video/Face")->ActiveSelf(), c.available);
}

// A stored date that cannot be parsed is treated like a missing one, so the video is offered
// instead of being lost for good.
INSTANTIATE_TEST_SUITE_P(Days, DailyVideoTest,
                         ::testing::Values(VideoDayCase{"never", std::nullopt, "2026-03-10T12:00:00Z", true},
                                           VideoDayCase{"earlier_today", "2026-03-10T00:10:00Z",
                                                        "2026-03-10T23:59:00Z", false},
                                           VideoDayCase{"at_2359_then_after_midnight", "2026-03-10T23:59:00Z",
                                                        "2026-03-11T00:00:30Z", true},
                                           VideoDayCase{"unreadable_counts_as_never", "10/03/2026 23:59",
                                                        "2026-03-10T12:00:00Z", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, ADailyVideoPaysHidesTheButtonAndStaysHiddenAfterARestart) {
    SetNowUtc("2026-03-10T12:00:00Z");
    Player::SetBalance(0);
    const char* button = R"({"name": "Video", "components": [{"type": "Image"}, {"type": "Button"},
                            {"type": "DailyVideo", "Content": {"ref": "./Face"}}], "children": [{"name": "Face"}]})";
    Load(button);
    auto* video = engine::World::Current().FindObjectOfType<DailyVideo>(true);
    // The click asks for the video, which the fake network then holds until FinishVideo.
    video->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    ads_->FinishVideo(true);
    host_.RunFor(1500ms);
    EXPECT_EQ(Player::GetBalance(), 25);
    EXPECT_FALSE(engine::World::Current().FindPath("Canvas/Video/Face")->ActiveSelf());
    EXPECT_EQ(AnalyticsService::TrackedEvents(), (std::vector<std::string>{"RWD completed"}));
    // Still the same UTC day, eight hours later. Loading the scene again builds a new component,
    // which can only know about the video from the stored date.
    SetNowUtc("2026-03-10T20:00:00Z");
    Load(button);
    EXPECT_FALSE(engine::World::Current().FindObjectOfType<DailyVideo>(true)->IsAvailable);
}

}  // namespace
}  // namespace quillrun

namespace quillrun {
namespace {

// Uses the real libnotify service, so the outcome must be the same whether or not the desktop can
// display a notification.
TEST(LibnotifyTest, ADueReminderWithoutANotificationDaemonIsLoggedAndTheGameGoesOn) {
    engine::HeadlessHost host;
    engine::Log::Reset();
    platform::LibnotifyNotificationService service;
    service.RegisterChannel({"daily_reward", "Daily Reward Channel", 3, "Daily reward notifications"});
    platform::Notification n;
    n.title = "Daily Reward";
    n.text = "Your daily reward is now available ! \U0001F381";
    n.smallIcon = "small_gift";
    // A fire time one second in the past makes the reminder due at the first poll, without
    // waiting.
    n.fireTime = std::chrono::system_clock::now() - std::chrono::seconds(1);
    service.Schedule(n, "daily_reward");
    service.Poll(std::chrono::system_clock::now());
    host.RunFor(200ms);
    // The reminder moves from the scheduled list to the shown one after the attempt, so a later
    // poll would not try it again.
    EXPECT_EQ(service.Shown().size(), 1u);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty()) << "no daemon is no error";
}

// Found by fuzzing: a stored date whose year the clock cannot hold is refused, not overflowed.
TEST(StoredDateTest, YearsOutsideTheClockAreRefused) {
    // The clock counts time in a fixed number of bits, so far-off years have no valid value; with
    // 64-bit nanoseconds, as in libstdc++, the range is roughly 1677 to 2262. Years 1 and 9999 lie
    // well outside it.
    for (const char* text : {"20-12-24T20:30:00Z", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        EXPECT_FALSE(SystemClock::ParseUtc(text)) << text;
        std::string local(text);
        // The local form is the same text without the final Z, so both parsers get the same date.
        local.pop_back();
        EXPECT_FALSE(SystemClock::ParseLocal(local)) << local;
    }
    // An ordinary date must still parse, or refusing everything would pass the test.
    EXPECT_TRUE(SystemClock::ParseUtc("2026-12-24T20:30:00Z"));
}

}  // namespace
}  // namespace quillrun

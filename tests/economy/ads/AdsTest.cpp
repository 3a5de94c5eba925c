/*
 * Checks when adverts may show and what they pay, using a network that records its calls or one
 * that draws house adverts in the scene. A request goes to a static manager, which passes it to
 * the network installed in AdNetwork; the test then closes or finishes the advert and looks at the
 * callbacks that ran. Managers, network, clock and level catalogue are shared by the whole
 * process, so the base fixture sets them up and resets them around a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/navigation/Navigator.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "economy/ads/AdsManagerMediation.hpp"
#include "economy/ads/BannerManager.hpp"
#include "economy/ads/IntersticialManager.hpp"
#include "economy/ads/RewardedAdManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "play/GameManager.hpp"
#include "game/GameComponents.hpp"
#include "platform/ads/FakeAdNetwork.hpp"
#include "platform/ads/HouseAdNetwork.hpp"
#include "platform/ads/HouseAdPanel.hpp"
#include "platform/clock/SystemClock.hpp"
#include "player/Player.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

using namespace std::chrono_literals;
using platform::SystemClock;
using S = GameState;

class AdsTest : public ::testing::Test {
protected:
    // The clock is fixed at noon, so a case that says 45 seconds ago means exactly that, however
    // long the test takes. The fake network is installed before a test loads a scene, because the
    // scene's advert service talks to whichever network is set.
    void SetUp() override {
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        Player::ResetStatics();
        Navigator::Reset();
        IntersticialManager::Reset();
        RewardedAdManager::Reset();
        BannerManager::Reset();
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto shipped = LevelCatalogue::LoadShipped();
        ASSERT_TRUE(shipped.Ok());
        LevelCatalogue::Build(std::move(shipped).Value());
        ads_ = std::make_shared<platform::FakeAdNetwork>();
        platform::AdNetwork::Set(ads_);
        SystemClock::SetNow(SystemClock::ParseUtc("2026-06-01T12:00:00Z"));
        RewardedAdManager::NoVideo() = [this] { ++noVideo_; };
    }
    void TearDown() override {
        SystemClock::SetNow(std::nullopt);
        IntersticialManager::Reset();
        RewardedAdManager::Reset();
        // The callback captures the fixture, which is about to be destroyed, so it must not
        // outlive the test.
        RewardedAdManager::NoVideo() = nullptr;
        platform::AdNetwork::Reset();
        LevelCatalogue::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Close();
    }
    // The index counts from 0 and is included, so 4 unlocks five levels. Higher levels keep their
    // state.
    static void UnlockUpTo(int index) {
        for (int i = 0; i <= index; ++i)
            LevelCatalogue::GetLevel(i)->Unlocked = true;
    }
    bool Called(const std::string& call) const {
        return std::find(ads_->calls.begin(), ads_->calls.end(), call) != ads_->calls.end();
    }

    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
    std::shared_ptr<platform::FakeAdNetwork> ads_;
    int noVideo_ = 0;
};

struct PacingCase {
    const char* name;
    int lastUnlocked;
    bool premium;
    std::vector<GameState> states;
    std::optional<int> secondsSinceLastAd;  // none: the first request of the launch
    bool shown;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the raw bytes.
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class PacingTest : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

// A refused advert has to run the completion inside PresentAd, or navigation would hang. For a
// shown one it waits for the close, which also sets LastAdDateTime and asks for the next advert.
TEST_P(PacingTest, AnInterstitialShowsOnlyWhenEveryRuleAllowsAndItsCompletionRunsOnce) {
    const auto& c = GetParam();
    UnlockUpTo(c.lastUnlocked);
    Player::SetIsPremium(c.premium);
    Navigator::ResetStates(c.states);
    if (c.secondsSinceLastAd)
        IntersticialManager::LastAdDateTime =
            SystemClock::Now() - std::chrono::seconds(*c.secondsSinceLastAd);
    engine::Log::Reset();
    int completions = 0;
    IntersticialManager::PresentAd([&] { ++completions; });
    EXPECT_EQ(Called("ShowInterstitial"), c.shown);
    EXPECT_EQ(completions, c.shown ? 0 : 1) << "navigation waits only for a shown advert";
    if (c.shown) {
        ads_->CloseInterstitial();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(IntersticialManager::LastAdDateTime, SystemClock::Now());
        EXPECT_EQ(ads_->calls.back(), "LoadInterstitial") << "the next one is loaded";
        ads_->CloseInterstitial();
        EXPECT_EQ(completions, 1) << "a second close event runs nothing";
    }
    // Of the cases below, the one at thirty seconds alone gets here. Its two logged times are the
    // last advert, 12:00:00 less 30 s, and the latest time that would have been allowed, 12:00:00
    // less 45 s. 11:59:30 is later than 11:59:15, so the request is skipped.
    if (c.secondsSinceLastAd && *c.secondsSinceLastAd < 45 && !c.premium && c.lastUnlocked > 3) {
        auto lines = engine::Log::Lines(engine::Log::Level::Debug);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Skipp:LastAdDateTime:2026-06-01T11:59:30Z,2026-06-01T11:59:15Z") !=
                   std::string::npos;
        })) << "the skip says both times";
    }
}

// Several cases stand on both sides of a limit: index 3 is too early and 4 is enough, 30 seconds
// is too soon and exactly 45 is allowed. With IN_GAME open, OOPS blocks the advert, while WIN and
// GAME_OVER let it through.
INSTANTIATE_TEST_SUITE_P(
    Rules, PacingTest,
    ::testing::Values(PacingCase{"level4_first_of_launch", 4, false, {S::HOMESOLO}, std::nullopt, true},
                      PacingCase{"level3_too_early", 3, false, {S::HOMESOLO}, std::nullopt, false},
                      PacingCase{"premium_never", 20, true, {S::HOMESOLO}, std::nullopt, false},
                      PacingCase{"mid_play_rescue", 20, false, {S::IN_GAME, S::OOPS}, std::nullopt, false},
                      PacingCase{"after_the_win", 20, false, {S::IN_GAME, S::WIN}, std::nullopt, true},
                      PacingCase{
                          "after_game_over", 20, false, {S::IN_GAME, S::GAME_OVER}, std::nullopt, true},
                      PacingCase{"thirty_seconds_after", 20, false, {S::HOMESOLO}, 30, false},
                      PacingCase{"forty_five_seconds_after", 20, false, {S::HOMESOLO}, 45, true},
                      PacingCase{"a_minute_after", 20, false, {S::HOMESOLO}, 60, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The level and pacing rules are met here, so the missing advert is the one reason left to refuse.
TEST_F(AdsTest, NoInterstitialReadyNavigatesAtOnceAndAsksForOne) {
    UnlockUpTo(20);
    ads_->interstitialReady = false;
    int completions = 0;
    IntersticialManager::PresentAd([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Called("ShowInterstitial"));
    EXPECT_EQ(ads_->calls.back(), "LoadInterstitial");
}

struct VideoCase {
    const char* name;
    bool available;
    bool watchedToTheEnd;
    int rewards;
    int noVideo;
};

class RewardedTest : public AdsTest, public ::testing::WithParamInterface<VideoCase> {};

// With no video available nothing is showing, so FinishVideo is skipped and the NoVideo callback
// is counted instead. The second half presents another video: had the manager kept the first
// callback, closed_early would end with one reward instead of 0.
TEST_P(RewardedTest, TheRewardRunsOnlyForAVideoWatchedToItsEnd) {
    const auto& c = GetParam();
    ads_->videoAvailable = c.available;
    int rewards = 0;
    RewardedAdManager::PresentAd([&] { ++rewards; });
    if (ads_->showing)
        ads_->FinishVideo(c.watchedToTheEnd);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(noVideo_, c.noVideo);
    EXPECT_EQ(ads_->calls.back(), "LoadRewardedVideo") << "the next video is asked for";
    // A later video pays its own request only.
    ads_->videoAvailable = true;
    int later = 0;
    RewardedAdManager::PresentAd([&] { ++later; });
    ads_->FinishVideo(true);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(later, 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedTest,
                         ::testing::Values(VideoCase{"watched", true, true, 1, 0},
                                           VideoCase{"closed_early", true, false, 0, 0},
                                           VideoCase{"none_available", false, false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's reward video on its screen: pressed and paid, it goes until the screen shows
// again; a video that paid nothing leaves it greyed (it was pressed) rather than dead.
struct VideoButtonCase {
    const char* name;
    bool watchedToTheEnd;
    int coins;     // paid into the wallet
    float alpha;   // of the button afterwards
};
void PrintTo(const VideoButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoButtonTest : public AdsTest, public ::testing::WithParamInterface<VideoButtonCase> {};

// Coins are measured as a difference, since the player may start with some. The three seconds
// leave time for the payment and the button's change to finish. Switching the object off and on
// stands for its screen showing again, which has to restore both the press and the full alpha.
TEST_P(VideoButtonTest, AUsedVideoButtonShowsThatItIsUsedUntilItsScreenShowsAgain) {
    const auto& c = GetParam();
    UnlockUpTo(0);
    GameManager::SetSelectedLevel(LevelCatalogue::GetLevel(0));
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Video", R"({"objects": [
      {"name": "Ads", "components": [{"type": "AdsManagerMediation"}]},
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "children": [
        {"name": "Video", "transform": {"position": [540, 900], "size": [440, 110]},
         "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Button"},
                        {"type": "RewardVideoOnClick"}]}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    host_.Step();
    auto* video = engine::World::Current().FindPath("Canvas/Video");
    auto* button = video->GetComponent<engine::Button>();
    auto* group = video->GetComponent<engine::CanvasGroup>();
    ads_->videoAvailable = true;
    const int before = Player::GetBalance();
    button->onClick.Invoke();
    ASSERT_TRUE(ads_->showing);
    ads_->FinishVideo(c.watchedToTheEnd);
    host_.RunFor(3000ms);
    EXPECT_EQ(Player::GetBalance() - before, c.coins);
    EXPECT_FALSE(button->IsInteractable()) << "a second press would do nothing";
    EXPECT_FLOAT_EQ(group->alpha, c.alpha);
    video->SetActive(false);
    video->SetActive(true);
    host_.Step();
    EXPECT_TRUE(button->IsInteractable()) << "a new showing allows one press";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

// A watched video pays 10 coins and its button goes to alpha 0. One closed early pays nothing, and
// its button stays at alpha 1 although it cannot be pressed until the next showing.
INSTANTIATE_TEST_SUITE_P(Outcomes, VideoButtonTest,
                         ::testing::Values(VideoButtonCase{"watched", true, 10, 0.0f},
                                           VideoButtonCase{"closed_early", false, 0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The advert services and a banner strip, as the main scene holds them.
class BannerTest : public AdsTest {
protected:
    // BannerArea has both anchors on the bottom edge and spans the full width, so its height comes
    // from size.y alone, which starts at 0. AdSizer gets it through the BottomPanel reference.
    void Load() {
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Ads", R"({"objects": [
          {"name": "Ads", "components": [{"type": "AdsManagerMediation"}, {"type": "BannerManager"},
                                         {"type": "AdSizer", "BottomPanel": {"ref": "Canvas/BannerArea"}}]},
          {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]},
           "children": [{"name": "Content", "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                        {"name": "BannerArea", "tag": "BannerArea",
                         "transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 0]}}]}]})");
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        host_.Step();
    }
    float StripHeight() { return engine::World::Current().FindPath("Canvas/BannerArea")->transform().size.y; }
};

// The strip is the banner's height plus a margin of 30: 45 + 30 = 75 at first, then 150 + 30 = 180
// once the network gives a height of its own. IN_GAME by itself folds it to 0, and WIN on top
// brings it back. A change shows after the next step, including ADSREMOVED written straight to the
// store.
TEST_F(BannerTest, TheStripIsEmptyUntilTheBannerLoadsThenTakesItAndItsMargin) {
    Load();
    EXPECT_TRUE(Called("Start:762318846"));
    EXPECT_TRUE(Called("LoadBanner"));
    EXPECT_FLOAT_EQ(StripHeight(), 0);
    ads_->ReportBannerLoaded();
    host_.Step();
    EXPECT_FLOAT_EQ(StripHeight(), 45 + 30);
    ads_->bannerHeight = 150;
    host_.Step();
    EXPECT_FLOAT_EQ(StripHeight(), 150 + 30) << "the network's own banner height wins when it has one";
    Navigator::ResetStates({S::IN_GAME});
    host_.Step();
    EXPECT_FLOAT_EQ(StripHeight(), 0) << "out of the way of the board while a game is played";
    Navigator::ResetStates({S::IN_GAME, S::WIN});
    host_.Step();
    EXPECT_FLOAT_EQ(StripHeight(), 150 + 30);
    engine::PrefsStore::SetInt("ADSREMOVED", 1);
    host_.Step();
    EXPECT_FLOAT_EQ(StripHeight(), 0);
}

// The desktop's house adverts, built from the game's templates.
class HouseAdsTest : public BannerTest {
protected:
    // The order matters: the base fixture installs the fake network, so the house network has to
    // replace it afterwards, but before Load, whose scene starts the advert service. The two
    // managers are reset in between so that they begin afresh with the new network.
    void SetUp() override {
        BannerTest::SetUp();
        house_ = std::make_shared<platform::HouseAdNetwork>();
        platform::AdNetwork::Set(house_);
        IntersticialManager::Reset();
        RewardedAdManager::Reset();
        Load();
    }
    // The advert on screen (the banner has no close button).
    static platform::HouseAdPanel* Panel() {
        for (auto* panel : engine::World::Current().FindObjectsOfType<platform::HouseAdPanel>(true)) {
            if (panel->CloseButton)
                return panel;
        }
        return nullptr;
    }
    std::shared_ptr<platform::HouseAdNetwork> house_;
};

// The close button is still hidden after 3 seconds and must be there after 5.2, so the countdown
// ends between the two. The press then has to close the panel and run the completion once.
TEST_F(HouseAdsTest, TheInterstitialOffersItsCloseButtonOnlyAfterItsCountdown) {
    UnlockUpTo(20);
    house_->LoadInterstitial();
    int completions = 0;
    IntersticialManager::PresentAd([&] { ++completions; });
    host_.Step();
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->CloseButton->ActiveSelf());
    host_.RunFor(3000ms);
    EXPECT_FALSE(panel->CloseButton->ActiveSelf());
    EXPECT_EQ(completions, 0);
    host_.RunFor(2200ms);
    ASSERT_TRUE(panel->CloseButton->ActiveSelf());
    panel->CloseButton->GetComponent<engine::Button>()->onClick.Invoke();
    host_.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(house_->Showing());
}

// Both requests add to the same counter, so a final 1 also shows that the abandoned video paid
// nothing late. The half second after the early close gives the next video time to load. That one
// has paid nothing after 5 seconds and has paid by 7, with nobody pressing close.
TEST_F(HouseAdsTest, AVideoPaysAtItsEndAndNothingWhenClosedEarly) {
    house_->LoadRewardedVideo();
    int rewards = 0;
    RewardedAdManager::PresentAd([&] { ++rewards; });
    host_.RunFor(2000ms);
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->CloseButton->ActiveSelf()) << "a video can be left at any time";
    panel->CloseButton->GetComponent<engine::Button>()->onClick.Invoke();
    host_.RunFor(500ms);
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(RewardedAdManager::RewardVideoReady()) << "the next video is loaded";
    RewardedAdManager::PresentAd([&] { ++rewards; });
    host_.RunFor(5000ms);
    EXPECT_EQ(rewards, 0) << "not before its end";
    host_.RunFor(2000ms);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(house_->Showing()) << "it closes itself at its end";
}

}  // namespace
}  // namespace quillrun

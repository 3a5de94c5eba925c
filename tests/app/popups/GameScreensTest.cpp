/*
 * Loads the real Game scene in a headless host and uses it as a player would, by tapping at canvas
 * positions. Start prepares language, player and services, loads the scene and lets its animations
 * settle; Tap then drives input, and Shown and Navigator::ActiveSteps tell what came of it. A test
 * therefore covers the whole path from pointer through button and navigation to the screens that
 * open or close. Positions are in a 1080 x 1920 canvas with y counted upwards from the bottom.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/navigation/Navigator.hpp"
#include "app/popups/AlertService.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Font.hpp"
#include "game/GameComponents.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/engine/render/PixelProbe.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using S = GameState;

// The main scene as the game runs it, with the services the start-up scene leaves behind,
// driven by scripted pointer input.
class GameScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::Reset();
        // The fake device points at the temporary directory, and the preferences open in the same
        // place, so a test keeps its data to itself.
        engine::FakeDevice::Install().SetDataDirectory(dir.Path());
        engine::PrefsStore::Open(dir.File("prefs.db"));
        // Has to come before Start, because the scene can only be built from component types the
        // registry knows.
        RegisterGameComponents(host.GetEngine().GetRegistry());
        host.GetScreen().SetBackend(engine::Renderer::Backend::Software);
    }
    // Runs while host and dir still exist, since members are destroyed after TearDown. What is
    // reset here is static and would reach the next test.
    void TearDown() override {
        LocalizationManager::SetLanguageOverride("");
        Navigator::Reset();
        engine::PrefsStore::Close();
        engine::Device::Reset();
        engine::Font::Reset();
    }

    // Call once per test, before Tap or Shown. Language and player flag are set before the load
    // because the scene picks its first screens from them.
    void Start(const char* culture, bool newPlayer) {
        LocalizationManager::SetLanguageOverride(culture);
        auto& services = engine::GameObject::Create("Services");
        // Loading a scene clears away what belongs to the old one; the services must survive that.
        engine::GameObject::DontDestroyOnLoad(services);
        services.AddComponent<LocalizationManager>();
        services.AddComponent<Player>();
        Player::SetIsNew(newPlayer);
        (void)host.GetEngine().GetScenes().LoadSceneAsync("Game");
        // Loading needs the host to keep stepping. The short real sleep gives work outside the
        // frame loop time to progress between steps.
        while (host.GetEngine().GetScenes().IsLoading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.Step();
        }
        // Lets the opening animations finish, so that taps land on screens at rest.
        host.RunFor(600ms);
    }
    bool Shown(const char* path) {
        auto* object = engine::World::Current().FindPath(path);
        // A missing object fails the test here. Without this, EXPECT_FALSE(Shown(path)) would pass
        // on a misspelt path, because false is returned for it as well.
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveInHierarchy();
    }
    // Press and release are each given a frame of their own, so the input is seen as down and then
    // up. The wait afterwards covers the closing and opening animations the tap may start.
    void Tap(engine::Vec2 at) {
        host.GetScreen().PointerDown(at);
        host.Step();
        host.GetScreen().PointerUp(at);
        host.Step();
        host.RunFor(600ms);
    }

    // Declared before host, so the directory is created first and removed last.
    testsupport::TempDir dir;
    engine::HeadlessHost host;
};

// NavigatorTest.cpp has a StartCase with other fields; the unnamed namespace keeps the two apart.
struct StartCase {
    const char* name;
    const char* culture;
    bool newPlayer;
    bool terms;
};

class GameStartTest : public GameScreensTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStartTest, TermsShowOverTheHomeOnlyForNewPlayersInFrance) {
    Start(GetParam().culture, GetParam().newPlayer);
    EXPECT_TRUE(Shown("Canvas/Home"));
    EXPECT_EQ(Shown("Canvas/Eula"), GetParam().terms);
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_FALSE(Shown("Canvas/MessagePopup/Window"));
    // The streamed message is evaluated only when the check fails, which means the list has an
    // entry and front() is valid.
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty())
        << engine::Log::Lines(engine::Log::Level::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Cases, GameStartTest,
                         ::testing::Values(StartCase{"NewInFrance", "fr-FR", true, true},
                                           StartCase{"NewInQuebec", "fr-CA", true, false},
                                           StartCase{"ReturningInFrance", "fr-FR", false, false},
                                           StartCase{"NewInBritain", "en-GB", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreensTest, AgreeingToTheTermsByTapStartsTheFirstGame) {
    Start("fr-FR", true);
    // Captured at half the canvas size, with rows counted from the top. A canvas point (x, y) is
    // therefore read at (x / 2, (1920 - y) / 2): the header at (540, 1525) becomes pixel (270,
    // 197).
    engine::SurfacePtr frame(host.GetScreen().Capture(540, 960));
    ASSERT_TRUE(frame);
    // The terms header's violet, and the agree button's teal.
    EXPECT_TRUE(engine::ColorNear(engine::PixelAt(frame.get(), 270, (1920 - 1525) / 2),
                                  engine::Color::Rgba8(0x7A, 0x5C, 0xF0), 0.05f));
    // Canvas point (300, 425), at the height of the tap below but left of its centre position.
    EXPECT_TRUE(engine::ColorNear(engine::PixelAt(frame.get(), 150, (1920 - 425) / 2),
                                  engine::Color::Rgba8(0x2E, 0xC4, 0xB6), 0.05f));
    // In canvas units, not the halved units of the capture. Agreeing must clear the new-player
    // flag and replace both HOME and EULA with IN_GAME.
    Tap({540, 425});
    EXPECT_FALSE(Player::GetIsNewPlayer());
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::IN_GAME}));
    EXPECT_FALSE(Shown("Canvas/Eula"));
    EXPECT_FALSE(Shown("Canvas/Home"));
}

TEST_F(GameScreensTest, SettingsOpenOverTheHomeAndCloseBackToIt) {
    Start("en-GB", false);
    Tap({976, 1796});  // the gear
    // SETTINGS replaces HOME in the set instead of joining it, so the home stays visible only
    // because its screen also counts as open in that state.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::SETTINGS}));
    EXPECT_TRUE(Shown("Canvas/Settings"));
    EXPECT_TRUE(Shown("Canvas/Home")) << "stays behind its popup";
    Tap({960, 1750});  // the close button on the panel's corner
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME}));
    EXPECT_FALSE(Shown("Canvas/Settings"));
}

TEST_F(GameScreensTest, TheNoVideoAlertOpensOverTheScreenAndItsButtonClosesIt) {
    Start("de-DE", false);
    AlertService::WarnNoVideo();
    // The alert changes the navigation state at once, but its screen needs frames to open.
    host.RunFor(600ms);
    EXPECT_TRUE(Shown("Canvas/WarnAlert"));
    EXPECT_TRUE(Shown("Canvas/Home"));
    Tap({540, 680});
    // HOME was in the set all along; the button takes away just the alert's state.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME}));
    EXPECT_FALSE(Shown("Canvas/WarnAlert"));
}

TEST_F(GameScreensTest, TournamentsTabAndBack) {
    Start("it-IT", false);
    // A new player's tab is locked until the level that opens tournaments.
    Tap({540 + 236, 70 + 80});
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME}));
    const int locked = GameConfiguration::LevelToAccessTournament();
    // The level is a static setting. It is lowered to 0 for a single tap and restored before the
    // checks, so that later tests find the original value.
    GameConfiguration::SetLevelToAccessTournament(0);
    Tap({540 + 236, 70 + 80});
    GameConfiguration::SetLevelToAccessTournament(locked);
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOMETOURNOIS}));
    EXPECT_TRUE(Shown("Canvas/HomeTournament"));
    EXPECT_FALSE(Shown("Canvas/Home"));
    // The sum is (104, 1796), the back button in the top left corner; the tab above is at (776,
    // 150).
    Tap({40 + 64, 1920 - 60 - 64});
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{S::HOME}));
}

}  // namespace
}  // namespace quillrun

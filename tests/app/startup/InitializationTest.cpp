/*
 * Runs the start-up scene on a headless engine with a simulated device and checks how it ends: the
 * scene "Game" is loaded, or an error is logged and the run quits. The fixture notes each loaded
 * scene with its time, and the tests advance the host until the wanted scene is in that list or a
 * limit is reached. The remaining tests drive the loader's rotation and click event and the start
 * of a game on activation directly, without the start-up scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/startup/Initialization.hpp"
#include "app/startup/Loader.hpp"
#include "app/startup/StartGame.hpp"
#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/Application.hpp"
#include "game/GameComponents.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {

using namespace std::chrono_literals;
namespace {

using engine::GameObject;
using engine::Log;

// Members are destroyed in reverse order, so the connection in `loaded` goes before the host it
// listens to, and the temporary directory goes last, after the host that may still use files in
// it.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FakeDevice::Install().SetDataDirectory(dir.Path());
        engine::PrefsStore::Open(dir.File("prefs.db"));
        RegisterGameComponents(host.GetEngine().GetRegistry());
        loaded = host.GetEngine().GetScenes().SceneLoaded.Connect(
            [this](const std::string& name) { loads.emplace_back(name, engine::Clock::Current().Now()); });
    }
    // Gives the time of the first load under that name, or nullopt if the scene was not loaded.
    std::optional<engine::TimePoint> LoadedAt(const std::string& name) const {
        for (const auto& [n, at] : loads) {
            if (n == name)
                return at;
        }
        return std::nullopt;
    }

    void TearDown() override {
        engine::PrefsStore::Close();
        engine::Device::Reset();
    }

    testsupport::TempDir dir;
    engine::HeadlessHost host;
    engine::ScopedConnection loaded;
    std::vector<std::pair<std::string, engine::TimePoint>> loads;
};

TEST_F(StartupTest, GameLoadsTenSecondsAfterBothServicesAreReady) {
    (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
    ASSERT_TRUE(host.RunUntil([] { return GameConfiguration::Instance() != nullptr; }, 100));
    ASSERT_TRUE(host.RunUntil([] { return GameConfiguration::Instance()->Initialized.IsCompleted(); }, 100));
    // The next assertion requires localization to be complete as well, so `ready` is a moment when
    // both services were done and the wait can be measured from it.
    engine::TimePoint ready = engine::Clock::Current().Now();
    ASSERT_TRUE(LocalizationManager::Instance()->Initialized.IsCompleted()) << "both ready at once";
    ASSERT_TRUE(host.RunUntil([&] { return LoadedAt("Game").has_value(); }, 2000));
    engine::Duration waited = *LoadedAt("Game") - ready;
    EXPECT_GE(waited.count(), Initialization::kMinimumWait.count());
    // Completion and loading are both noticed at frame steps, so the wait may exceed the minimum,
    // but by less than three frames.
    EXPECT_LT(waited.count(), (Initialization::kMinimumWait + 3 * engine::HeadlessHost::kFrame).count());
    // The services survive the change into the main scene.
    EXPECT_NE(LocalizationManager::Instance(), nullptr);
    EXPECT_NE(GameConfiguration::Instance(), nullptr);
    EXPECT_TRUE(Log::Lines(Log::Level::Error).empty());
}

// A start-up step that fails ends in the shipped catalogue or in a clear error that ends
// the run; never in a loader turning for ever.
struct StartupFault {
    const char* name;
    std::function<void(const testsupport::TempDir& dir)> prepare;
    bool gameLoads;
    Log::Level level;  // of the line that says what happened
    const char* line;
};

class StartupFaultTest : public StartupTest, public ::testing::WithParamInterface<StartupFault> {
protected:
    void TearDown() override {
        // The base closes the store and resets the device first; then the resource roots, which a
        // fault may have changed for the whole process, go back for the next test.
        StartupTest::TearDown();
        engine::Resources::Reset();
    }
};

TEST_P(StartupFaultTest, EndsInTheShippedCatalogueOrAClearError) {
    GetParam().prepare(dir);
    (void)engine::SceneManager::Current().LoadSceneAsync(kStartupScene);
    // The result is not checked here because a fault that stops start-up makes the condition stay
    // false until the limit; the expectations below judge both outcomes.
    host.RunUntil([&] { return LoadedAt("Game").has_value(); }, 2000);
    EXPECT_EQ(LoadedAt("Game").has_value(), GetParam().gameLoads);
    EXPECT_EQ(host.GetEngine().QuitRequested(), !GetParam().gameLoads);
    if (!GetParam().gameLoads)
        EXPECT_EQ(host.GetEngine().ExitCode(), 1);
    EXPECT_TRUE(Log::Contains(GetParam().level, GetParam().line));
    // A condition the game handles is no error: an error line would end a --frames run.
    if (GetParam().gameLoads)
        EXPECT_TRUE(Log::Lines(Log::Level::Error).empty()) << ::testing::PrintToString(Log::Lines(Log::Level::Error));
}

// The first fault puts a directory where the cache file belongs, so the path exists but cannot be
// read as a file, and the game still loads. The second spoils the dictionary, which has no
// replacement, and start-up must end.
const StartupFault kStartupFaults[] = {
    {"CatalogueCacheIsAFolder",
     [](const testsupport::TempDir& dir) { std::filesystem::create_directories(dir.Path() / "levels.json"); },
     true, Log::Level::Warning, "is not a file; using the shipped one"},
    {"DictionaryUnreadable",
     [](const testsupport::TempDir& dir) {
         testsupport::WriteFile(dir.Path() / "res/Dictionnary/en-GB/lang", "not a word graph");
         auto roots = engine::Resources::Roots();
         // The directory goes in front of the existing roots so that the bad dictionary is found
         // before the good one, while other resources still come from the old roots.
         roots.insert(roots.begin(), (dir.Path() / "res").string());
         engine::Resources::SetRoots(roots);
     },
     false, Log::Level::Error, "Initialization: start-up failed"},
};

INSTANTIATE_TEST_SUITE_P(Faults, StartupFaultTest, ::testing::ValuesIn(kStartupFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, MissingServiceStopsTheSequenceWithAnError) {
    (void)engine::SceneManager::Current().LoadSceneFromText(
        "Broken", R"({"objects": [{"name": "S", "components": [{"type": "LocalizationManager"},
                                                               {"type": "Initialization"}]}]})");
    // Twelve seconds is longer than the ten-second wait, so a sequence that wrongly carried on
    // without GameConfiguration would have loaded Game by now.
    host.RunFor(12000ms);
    EXPECT_FALSE(LoadedAt("Game").has_value());
    EXPECT_TRUE(Log::Contains(Log::Level::Error,
                              "Initialization: start-up failed, Game not loaded: "
                              "GameConfiguration > InGameSingleton : Instance is null"));
}

TEST_F(StartupTest, LoaderSpinsClockwiseAtItsSpeed) {
    auto& loader = GameObject::Create("loader");
    auto& spinner = GameObject::Create("spinner", &loader);
    auto& component = loader.AddComponent<Loader>();
    component.Spinner = engine::Ref<GameObject>(spinner);
    component.rotationSpeed = 90;
    host.RunFor(1000ms);
    // Clockwise is negative: 90 degrees a second for one second gives -90. The tolerance is the
    // rotation of one frame plus a small rounding margin.
    EXPECT_NEAR(spinner.transform().localRotation, -90.0f,
                90.0f * engine::HeadlessHost::kFrame.count() / 1000 + 1e-3);
    auto& button = loader.AddComponent<engine::Button>();
    int clicks = 0;
    auto connection = component.GetClickedEvent().Connect([&] { ++clicks; });
    button.onClick.Invoke();
    EXPECT_EQ(clicks, 1) << "the loader's click event is its button's";
}

// Adding the component to an active object gives the first start, and switching the object off and
// on gives the second.
TEST_F(StartupTest, StartGameStartsAGameOnEveryActivation) {
    int starts = 0;
    auto previous = StartGame::Starter();
    StartGame::Starter() = [&] { ++starts; };
    auto& screen = GameObject::Create("InGame");
    screen.AddComponent<StartGame>();
    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(starts, 2);
    // Starter() refers to shared state, and the replacement captures the local `starts`, so it
    // must not stay in place after this test.
    StartGame::Starter() = previous;
}

}  // namespace
}  // namespace quillrun

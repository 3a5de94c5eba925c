/*
 * Checks which events the analytics service reports and what is written about them. A direct call,
 * a button press or a navigation change reaches the service, which passes the event to an
 * attribution SDK and a social SDK; the fixture makes both write to one JSON lines file that the
 * tests read back. The service also lists tracked events in memory, which the navigation tests
 * compare. This state is static, so tests reset or replace it before the events they count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/navigation/Navigator.hpp"
#include "base/types/BuildType.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "game/GameComponents.hpp"
#include "platform/analytics/JsonLinesEventLog.hpp"
#include "play/GameManager.hpp"
#include "play/PlayComponents.hpp"
#include "player/Player.hpp"
#include "player/PlayerData.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

using S = GameState;

// The desktop's event file, written through the analytics service as the game runs it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        Navigator::Reset();
        engine::PrefsStore::Open(dir_.File("prefs.db"));
        RegisterGameComponents(host_.GetEngine().GetRegistry());
        auto log = std::make_shared<platform::JsonLinesEventLog>(dir_.File("analytics.jsonl"));
        platform::AttributionSdk::Set(std::make_shared<platform::JsonLinesAttribution>(log));
        platform::SocialSdk::Set(std::make_shared<platform::JsonLinesSocial>(log));
        // An account the file must never mention.
        PlayerData::SetPlayerName("Zoé Quintal");
        PlayerData::SetUuid("3f2c9a1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b");
        Player::PlayerData() =
            PlayerData{"Zoé Quintal", 3, std::nullopt, "3f2c9a1e-5b7d-4e8f-9a0b-1c2d3e4f5a6b", {}};
    }
    void TearDown() override {
        platform::AttributionSdk::Reset();
        platform::SocialSdk::Reset();
        ResetPlayState();
        LevelCatalogue::Reset();
        Navigator::Reset();
        Player::ResetStatics();
        engine::PrefsStore::Close();
    }
    // A line that is not whole JSON makes parse throw, which fails the test. A missing or empty
    // file gives an empty result, not an error.
    std::vector<nlohmann::json> Lines() {
        std::ifstream in(dir_.File("analytics.jsonl"));
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::string FileText() {
        std::ifstream in(dir_.File("analytics.jsonl"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Loading this scene already reports an activation, so a test that counts events must expect
    // it or reset the service afterwards.
    void LoadServices() {
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Analytics", R"({"objects": [
          {"name": "Services", "components": [{"type": "Navigator"}, {"type": "AnalyticsService"}]},
          {"name": "Canvas", "tag": "Canvas", "children": [
            {"name": "Rate", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "TrackEventOnTouch", "EventName": "Rate tapped"}]}]}]})");
        ASSERT_TRUE(host_.RunUntil([&] { return loaded.IsCompleted(); }, 100));
        host_.Step();
    }

    testsupport::TempDir dir_;
    engine::HeadlessHost host_;
};

// Five lines are expected: the activation through the social SDK, then two events that go to both
// SDKs, attribution first. The level is set after the scene has loaded, so the activation line is
// left out of the level check.
TEST_F(AnalyticsTest, EachEventIsOneLineOfTimeNameAndLevelAndNothingAboutThePlayer) {
    LoadServices();
    auto shipped = LevelCatalogue::LoadShipped();
    ASSERT_TRUE(shipped.Ok());
    LevelCatalogue::Build(std::move(shipped).Value());
    GameManager::CurrentGameMode = GameMode::NORMAL;
    GameManager::Level = LevelCatalogue::GetLevel(4);
    AnalyticsService::TrackEvent("Joker Bin");
    engine::World::Current().FindPath("Canvas/Rate")->GetComponent<engine::Button>()->onClick.Invoke();
    auto lines = Lines();
    ASSERT_GE(lines.size(), 4u) << "two activations, then the two events from both services";
    std::vector<std::string> events;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object());
        std::vector<std::string> keys;
        for (auto it = line.begin(); it != line.end(); ++it)
            keys.push_back(it.key());
        // nlohmann::json keeps object keys sorted, so this list is alphabetical whatever order the
        // file has. Comparing the whole list also catches an extra field.
        EXPECT_EQ(keys, (std::vector<std::string>{"event", "level", "sdk", "time"})) << line.dump();
        EXPECT_TRUE(line["time"].get<std::string>().ends_with("Z"));
        events.push_back(line["sdk"].get<std::string>() + ":" + line["event"].get<std::string>());
        if (line["event"] != "app activated")
            EXPECT_EQ(line["level"], 4) << "the level index of the level played";
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{"social:app activated", "attribution:Joker Bin", "social:Joker Bin",
                                        "attribution:Rate tapped", "social:Rate tapped"}));
    auto text = FileText();
    // The raw text is searched, so keys are covered as well as values, and fragments also catch a
    // shortened name or id.
    for (const char* personal : {"Zoé", "Quintal", "3f2c9a1e", "uuid", "user", "@"})
        EXPECT_EQ(text.find(personal), std::string::npos) << personal;
}

// Only a development build may report to the sandbox; a release build's players are real.
TEST_F(AnalyticsTest, AttributionStartsInTheEnvironmentOfTheBuildType) {
    // The fake has to be in place before LoadServices, which is what makes the service start
    // attribution. The optional stays empty if no start came.
    auto attribution = std::make_shared<platform::FakeAttributionSdk>();
    platform::AttributionSdk::Set(attribution);
    LoadServices();
    ASSERT_TRUE(attribution->started.has_value());
    EXPECT_EQ(*attribution->started, BuildType::Development() ? platform::AttributionEnvironment::Sandbox
                                                              : platform::AttributionEnvironment::Production);
}

// No scene is loaded, so no activation adds to the counts. While disabled, the service has to drop
// both an explicit event and the opening of OOPS. Once enabled again, one event gives two lines,
// one for each SDK.
TEST_F(AnalyticsTest, TheSettingsSwitchStopsEveryEvent) {
    AnalyticsService::SetEnabled(false);
    AnalyticsService::TrackEvent("Level completed");
    AnalyticsService::OnNavigation({S::IN_GAME}, {S::IN_GAME, S::OOPS});
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(AnalyticsService::TrackedEvents().empty());
    AnalyticsService::SetEnabled(true);
    AnalyticsService::TrackEvent("Level completed");
    EXPECT_EQ(Lines().size(), 2u);
}

struct NavigationCase {
    const char* name;
    std::vector<GameState> previous;
    std::vector<GameState> next;
    std::vector<std::string> events;
};

class NavigationEventsTest : public AnalyticsTest, public ::testing::WithParamInterface<NavigationCase> {};

// The first reset clears the activation, the second whatever opening the previous states reported,
// such as the OOPS that game_over starts from. What remains comes from the change to the next
// states alone.
TEST_P(NavigationEventsTest, TheFailureAndTheGameOverAreReportedWhenTheyOpen) {
    LoadServices();
    AnalyticsService::Reset();
    Navigator::ResetStates(GetParam().previous);
    AnalyticsService::Reset();
    Navigator::ResetStates(GetParam().next);
    EXPECT_EQ(AnalyticsService::TrackedEvents(), GetParam().events);
}

// OOPS and GAME_OVER count as opened when the next list has them and the previous one does not, so
// an OOPS that stays open under STORE gives nothing. When both open together, OOPS alone is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Changes, NavigationEventsTest,
    ::testing::Values(NavigationCase{"oops", {S::IN_GAME}, {S::IN_GAME, S::OOPS}, {"OOPS"}},
                      NavigationCase{"game_over", {S::IN_GAME, S::OOPS}, {S::GAME_OVER}, {"GAME_OVER"}},
                      NavigationCase{"both_at_once", {S::IN_GAME}, {S::OOPS, S::GAME_OVER}, {"OOPS"}},
                      NavigationCase{
                          "already_open", {S::IN_GAME, S::OOPS}, {S::IN_GAME, S::OOPS, S::STORE}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun

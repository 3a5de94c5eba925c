/*
 * Tests the configuration service against a local HTTP server: how it refreshes the cached level
 * catalogue, which catalogue it falls back to, and how it fetches, orders and retries the
 * tournament list. A test puts documents in a map that the server's handlers read at each request,
 * then creates the service with MakeService, which runs the host until start-up and refresh are
 * over. Tournament tests go on with FetchIds, which launches a fetch and reads the static list it
 * fills. Because service and catalogue keep static state, the fixture resets both before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "catalogue/GameConfiguration.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Resources.hpp"
#include "tests/player/BackendFixture.hpp"

namespace {

using quillrun::GameConfiguration;
using quillrun::PlayerData;

// Reads in binary mode so that contents compare byte for byte, a final newline included. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Serves the documents the service fetches; each may be replaced by the test.
class GameConfigurationTest : public testsupport::BackendFixture {
protected:
    struct Document {
        int status = 200;
        std::string body;
    };

    // The statics are cleared before anything can use them, and the handlers are registered before
    // StartServer so that the first request already finds them.
    void SetUp() override {
        BackendFixture::SetUp();
        GameConfiguration::ResetStatics();
        quillrun::LevelCatalogue::Reset();
        auto serve = [this](const std::string& path) {
            server->Server().Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
                // Handlers run on the server's threads while the test may be changing the map, so
                // both sides take this lock.
                std::lock_guard lock(mutex);
                auto it = documents.find(path);
                // A path without a document answers 404, so a test need only serve what matters to
                // it.
                if (it == documents.end()) {
                    res.status = 404;
                    return;
                }
                res.status = it->second.status;
                res.set_content(it->second.body, "application/json");
            });
        };
        // Serve only fills the map; a path must also be listed here to have a handler that looks
        // it up.
        for (const char* path :
             {"/quillrun/android_levels.json", "/quillrun/tournaments.json", "/quillrun/user/uuid-ann/info",
              "/quillrun/tournament_3.json", "/quillrun/tournament_4.json"}) {
            serve(path);
        }
        StartServer();
    }
    void TearDown() override {
        GameConfiguration::ResetStatics();
        quillrun::LevelCatalogue::Reset();
        BackendFixture::TearDown();
    }
    void Serve(const std::string& path, Document document) {
        std::lock_guard lock(mutex);
        documents[path] = std::move(document);
    }
    // Waits for the refresh as well as for initialization, because start-up may complete while the
    // download is still running and the tests then look at the cache file. A timeout is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    GameConfiguration& MakeService() {
        auto& service = engine::GameObject::Create("Configuration").AddComponent<GameConfiguration>();
        auto ready = testsupport::RunUntilWall(
            host,
            [&] { return service.Initialized.IsCompleted() && service.CatalogueRefresh().IsCompleted(); },
            20000);
        EXPECT_TRUE(ready.done);
        return service;
    }
    // Launches a fetch, waits for it to end and returns the ids in the order of the static list,
    // so a comparison checks both content and order.
    std::vector<int> FetchIds(GameConfiguration& service) {
        service.LaunchFetchTournament();
        Await(service.FetchtTournament());
        std::vector<int> ids;
        for (const auto& t : GameConfiguration::Tournaments())
            ids.push_back(t->Tournament_id);
        return ids;
    }
    std::filesystem::path Cache() const { return dir.Path() / "levels.json"; }

    std::mutex mutex;
    std::map<std::string, Document> documents;
};

// `body` makes the server's answer from the shipped catalogue, `written` tells whether that answer
// must replace the cache, and an empty `warning` means that no warning text is looked for.
struct RefreshCase {
    const char* name;
    int status;
    std::function<std::string(const std::string& shipped)> body;
    bool written;
    const char* warning;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
};

class CatalogueRefresh : public GameConfigurationTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(CatalogueRefresh, WritesOnlyAPlayableCatalogue) {
    const std::string shipped = *engine::Resources::LoadText("levels");
    // The added newline makes the old cache differ from the shipped text, so a cache that was
    // rewritten with the playable download can be told from one left alone.
    const std::string previous = shipped + "\n";  // the cache of an earlier run
    testsupport::WriteFile(Cache(), previous);
    Serve("/quillrun/android_levels.json", {GetParam().status, GetParam().body(shipped)});
    MakeService();
    EXPECT_EQ(ReadFile(Cache()), GetParam().written ? GetParam().body(shipped) : previous);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "levels.json.download")) << "no temporary left behind";
    if (*GetParam().warning)
        EXPECT_TRUE(Warned(GetParam().warning));
    EXPECT_TRUE(NoErrorLines());
}

// Truncated is cut in half and fails as JSON. IndexOutOfOrder is valid JSON, but its level with
// index 1 stands before the one with index 0, so it is refused for its content. ServerFailing is
// turned down by its status.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueRefresh,
    ::testing::Values(
        RefreshCase{"Playable", 200, [](const std::string& s) { return s; }, true, ""},
        RefreshCase{"Truncated", 200, [](const std::string& s) { return s.substr(0, s.size() / 2); }, false,
                    "GameConfiguration: downloaded catalogue refused, cache kept: not JSON"},
        RefreshCase{
            "IndexOutOfOrder", 200,
            [](const std::string&) {
                return R"([{"Levels":[{"Id":"a","Index":1,"TargetScore":100},{"Id":"b","Index":0}]}])";
            },
            false, "GameConfiguration: downloaded catalogue refused"},
        RefreshCase{"ServerFailing", 503, [](const std::string&) { return "<html>busy</html>"; }, false,
                    "GameConfiguration: catalogue not refreshed: HTTP status 503"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameConfigurationTest, FirstStartOfflineUsesTheShippedCatalogueAndWritesNothing) {
    // The address is changed before the service exists, so its first refresh already meets a port
    // that refuses connections.
    quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    MakeService();
    EXPECT_TRUE(quillrun::LevelCatalogue::IsBuilt());
    EXPECT_FALSE(std::filesystem::exists(Cache()));
    EXPECT_TRUE(GameConfiguration::IsOffLine());
    EXPECT_TRUE(Warned("GameConfiguration: catalogue not refreshed: "));
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(GameConfigurationTest, AnUnreadableCacheIsKeptAsideAndTheShippedOneUsed) {
    testsupport::WriteFile(Cache(), "[{\"Levels\":");
    quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    MakeService();
    EXPECT_TRUE(quillrun::LevelCatalogue::IsBuilt());
    EXPECT_FALSE(std::filesystem::exists(Cache()));
    // The name of the kept copy ends in a part the test does not know, so the directory is
    // searched by prefix and the content is compared to show that nothing was lost.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with("levels.json.damaged-"))
            keptAside = ReadFile(entry.path()) == "[{\"Levels\":";
    }
    EXPECT_TRUE(keptAside);
}

// A cache far larger than any download could write is refused by its size, never read whole;
// the shipped catalogue serves, so it is a warning, as an unreadable cache is.
TEST_F(GameConfigurationTest, ACacheOverItsCapIsNotReadAndTheShippedOneUsed) {
    testsupport::WriteFile(Cache(), "[");
    // Growing the file by resizing avoids writing the data: 50 * 1024 * 1024 is 52428800 bytes,
    // well over the cap of 8388608.
    std::filesystem::resize_file(Cache(), 50u * 1024 * 1024);
    quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    MakeService();
    EXPECT_TRUE(quillrun::LevelCatalogue::IsBuilt());
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Warning, "more than the 8388608 it may hold"));
}

// Open tournaments have Closed 0, finished ones 1, and one entry has 2. Tournaments 5 and 8 share
// an end date so that the order of equals is covered too.
constexpr const char* kList = R"([
  {"Tournament_id":1,"Closed":0,"End_date":300},
  {"Tournament_id":2,"Closed":1,"End_date":100},
  {"Tournament_id":5,"Closed":1,"End_date":200},
  {"Tournament_id":6,"Closed":0,"End_date":250},
  {"Tournament_id":7,"Closed":2,"End_date":50},
  {"Tournament_id":8,"Closed":1,"End_date":200}
])";

TEST_F(GameConfigurationTest, ListIsOrderedOpenFirstWithoutAName) {
    Serve("/quillrun/tournaments.json", {200, kList});
    auto& service = MakeService();
    PlayerData::SetPlayerName("");
    // Of the open ones, 6 ends at 250 and so precedes 1 at 300. Of the finished ones, 5 and 8 end
    // at 200 and precede 2 at 100. The "2" in the message is the value of Closed: tournament 7 is
    // dropped, while tournament 2 is last.
    EXPECT_EQ(FetchIds(service), (std::vector<int>{6, 1, 5, 8, 2}))
        << "soonest open, latest finished; 2 is dropped";
    EXPECT_TRUE(GameConfiguration::TounamentIsReady());
    EXPECT_FALSE(GameConfiguration::IsOffLine());
    for (const auto& seen : server->Requests())
        EXPECT_FALSE(seen.path.starts_with("/quillrun/user/")) << "no account, no rewards to ask for: " << seen.path;
}

// Tournaments 3 and 4 are not in the list; they are known from the player's rewards, which carry
// their data, and each needs its ranking fetched. Tournament 4 ends at 999 and would come first,
// but its ranking answers 503, so it is left out.
TEST_F(GameConfigurationTest, RewardedTournamentsComeFirstWithOlderOnesFetched) {
    Serve("/quillrun/tournaments.json", {200, kList});
    Serve("/quillrun/user/uuid-ann/info",
          {200, R"({"rewards":[{"tournament_id":8,"reward":400,"rank":2,"score":900},
                               {"tournament_id":3,"reward":"250","rank":5,"score":700,
                                "tournament":{"Tournament_id":3,"Closed":1,"End_date":150}},
                               {"tournament_id":4,"reward":10,"tournament":{"Tournament_id":4,"End_date":999}}],
                   "scores":[{"tournament_id":8,"score":900}]})"});
    Serve("/quillrun/tournament_3.json", {200, R"([{"U":"ann","R":5,"S":700}])"});
    Serve("/quillrun/tournament_4.json", {503, ""});
    PlayerData::SetPlayerName("ann");
    PlayerData::SetUuid("uuid-ann");
    auto& service = MakeService();
    auto ids = FetchIds(service);
    // 8 ends at 200 and 3 at 150, which sets the rewarded order; 6 and 1 follow as the open ones,
    // then 5 and 2. Although 8 is also in the list, it appears once.
    EXPECT_EQ(ids, (std::vector<int>{8, 3, 6, 1, 5, 2})) << "rewarded by latest end, open, then the rest";
    const auto& older = *GameConfiguration::Tournaments()[1];
    ASSERT_TRUE(older.Reward.has_value());
    EXPECT_EQ(older.Reward->reward, 250) << "\"250\" reads as the integer";
    ASSERT_TRUE(older.Ranking.has_value());
    EXPECT_EQ(older.Ranking->at(0).U, "ann");
    EXPECT_EQ(GameConfiguration::Tournaments()[0]->Reward->rank, 2);
    EXPECT_EQ(server->Requests("/quillrun/tournament_3.json").size(), 1u);
    EXPECT_EQ(server->Requests("/quillrun/tournament_4.json").size(), 1u) << "a failed ranking leaves it out";
    EXPECT_TRUE(NoErrorLines());
}

// The fetch completes with an empty list instead of waiting to retry, unlike a refused connection,
// which is tried again.
TEST_F(GameConfigurationTest, AnErrorStatusOnTheFirstFetchLeavesAnEmptyList) {
    Serve("/quillrun/tournaments.json", {503, "<html>busy</html>"});
    auto& service = MakeService();
    EXPECT_TRUE(FetchIds(service).empty());
    EXPECT_FALSE(GameConfiguration::TounamentIsReady());
    EXPECT_EQ(server->Requests("/quillrun/tournaments.json").size(), 1u) << "an error status is not retried";
    EXPECT_TRUE(Warned("GameConfiguration: tournament list not fetched (HTTP status 503)"));
    EXPECT_TRUE(NoErrorLines());
}

// A whole number written as 50.0 or as the string "3" is accepted. Entries 2, 3 and 4 each hold a
// value that is refused: 99 letters, a cost of 12.5 and a count of 1e99. The positions in the
// warnings count from 0, so [1] is tournament 2.
TEST_F(GameConfigurationTest, ABadTournamentIsSkippedNotTheList) {
    PlayerData::SetPlayerName("");
    Serve("/quillrun/tournaments.json",
          {200, R"([{"Tournament_id":1,"End_date":10,"Coin_cost":50.0,"Line_count":"3"},
                    {"Tournament_id":2,"End_date":20,"Letter_count":99},
                    {"Tournament_id":3,"End_date":30,"Coin_cost":12.5},
                    {"Tournament_id":4,"End_date":40,"Card_count":1e99},
                    {"Tournament_id":5,"End_date":50}])"});
    auto& service = MakeService();
    EXPECT_EQ(FetchIds(service), (std::vector<int>{1, 5}));
    EXPECT_EQ(GameConfiguration::Tournaments()[0]->Coin_cost, 50);
    EXPECT_EQ(GameConfiguration::Tournaments()[0]->Line_count, 3);
    EXPECT_TRUE(Warned("Tournament: downloaded tournament list: [1] skipped: Letter_count 99"));
    EXPECT_TRUE(Warned("Tournament: downloaded tournament list: [2] skipped: Coin_cost"));
    EXPECT_TRUE(NoErrorLines());
}

TEST_F(GameConfigurationTest, OfflineListIsRetriedWithGrowingDelaysUntilStopped) {
    auto& service = MakeService();
    auto& backoff = GameConfiguration::RetryBackoff();
    backoff.first = std::chrono::milliseconds(100);
    backoff.cap = std::chrono::milliseconds(400);
    // With the draw fixed at 1.0 the delays are predictable, so the gaps can be compared with
    // exact lower bounds.
    backoff.draw = [] { return 1.0; };
    // The service was made while the server could be reached; from here on each connection is
    // refused, which is the failure that leads to retries.
    quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    std::vector<engine::TimePoint> attempts;
    // Each logged GET of the list counts as one attempt and is stamped with the engine's clock,
    // the clock in which the delays are measured.
    int observer = engine::Log::AddObserver([&](engine::Log::Level, std::string_view line) {
        if (line.find("/quillrun/tournaments.json") != std::string_view::npos &&
            line.starts_with("Http: GET")) {
            attempts.push_back(engine::Clock::Current().Now());
        }
    });
    service.LaunchFetchTournament();
    testsupport::RunUntilWall(
        host, [&] { return attempts.size() >= 6; }, 5000);
    // Six attempts are needed for the five gaps read below.
    ASSERT_GE(attempts.size(), 6u);
    // 100, 200, 400, then capped at 400 ms of game time.
    const double expected[] = {100, 200, 400, 400, 400};
    for (std::size_t i = 0; i < 5; ++i) {
        double gap = (attempts[i + 1] - attempts[i]).count();
        EXPECT_GE(gap, expected[i]) << "retry " << i;
        // The margin of 200 leaves room for the request itself and for frame steps. It still shows
        // the cap: a fourth delay doubled to 800 would fail the limit of 600.
        EXPECT_LT(gap, expected[i] + 200) << "retry " << i;
    }
    EXPECT_FALSE(GameConfiguration::TounamentIsReady());
    auto warnings = engine::Log::Lines(engine::Log::Level::Warning);
    EXPECT_EQ(std::count_if(
                  warnings.begin(), warnings.end(),
                  [](const std::string& l) { return l.starts_with("GameConfiguration: tournament list"); }),
              1)
        << "one warning for the outage, retries at debug level";

    // Back online, the next retry completes the fetch.
    Serve("/quillrun/tournaments.json", {200, kList});
    quillrun::Deployment::Set(SettingsFor(server->Host()));
    auto done = testsupport::RunUntilWall(
        host, [] { return GameConfiguration::TounamentIsReady(); }, 5000);
    EXPECT_TRUE(done.done);

    service.LaunchFetchTournament();
    service.StopFetchTournament();
    quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    std::size_t before = attempts.size();
    testsupport::RunUntilWall(
        host, [] { return false; }, 1000);
    // One more attempt is allowed because the request of the launch may already have been under
    // way when the fetch was stopped.
    EXPECT_LE(attempts.size(), before + 1) << "a stopped fetch sends nothing more";
    // The observer holds a reference to the local `attempts`, so it has to be removed before the
    // test returns.
    engine::Log::RemoveObserver(observer);
}

}  // namespace

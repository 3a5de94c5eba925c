// Several server processes over one PostgreSQL database serve one tournament: their rankings agree
// and no claim, voucher or re-sent score counts twice. Also the settings switches and shutdown.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "server/Store.hpp"
#include "tests/server/ServerHarness.hpp"

using namespace servertest;

namespace {

// Runs the real server programs and checks how they behave under concurrency, closing and
// shutdown. The PostgreSQL fixture starts two server processes on one database for its whole
// suite; its tests send requests through both, then read statuses, stored rows or logs to see that
// an effect happened once. The later tests start their own server on a scratch SQLite database, or
// run the programs for their exit codes and output. Tests that close a tournament use ids of their
// own, so the shared one stays open.
constexpr std::int64_t kCup = 7;

class ScaleOut : public testing::Test {
protected:
    // Without PostgreSQL this returns with the node pointers null, and SetUp then skips each test
    // before its body can touch them. The tournament is added before the servers start, and each
    // server gets a static directory of its own while sharing settings and database.
    static void SetUpTestSuite() {
        if (!PostgresCluster::Get()) {
            return;
        }
        dir_ = new ScratchDir;
        database_ = NewDatabaseUrl(Backend::Postgres, *dir_);
        // With these two flags the server takes scores without moves and claims without a
        // signature, which the tests of this suite send; StrictSettings uses the opposite pair.
        settings_ = WriteSettings(dir_->Path(), false, true);
        std::int64_t now = Now();
        RunAdmin(settings_, database_,
                 {"add-tournament", WriteTournament(*dir_, kCup, now - 3600, now + 3600)});
        for (int i = 0; i < 2; ++i) {
            nodes_[i] = new ServerProcess(settings_, database_, dir_->Path() / ("www" + std::to_string(i)));
        }
    }
    // The servers go before the directory that holds their static files. Deleting a null pointer
    // does nothing, so this also works when the setup returned early.
    static void TearDownTestSuite() {
        for (auto*& node : nodes_) {
            delete node;
            node = nullptr;
        }
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!PostgresCluster::Get()) {
            GTEST_SKIP() << PostgresCluster::SkipReason();
        }
        ASSERT_TRUE(nodes_[0]->Started() && nodes_[1]->Started());
    }
    std::string NewPlayer(int node) {
        auto client = nodes_[node]->Client(NextSourceAddress());
        Reply r = Send(*client, "POST", "/quillrun/user", CreateBody(UniqueName("so"), 9));
        EXPECT_EQ(r.status, 200) << r.body;
        return r.json.value("uuid", "");
    }

    // Sends the same request through both nodes from many threads at once; the statuses.
    std::vector<int> Race(const std::string& path, const std::string& body, int threads = 8) {
        // One slot per thread, sized up front, so the threads write without a lock and the vector
        // does not reallocate under them.
        std::vector<int> statuses(static_cast<std::size_t>(threads));
        std::vector<std::unique_ptr<httplib::SSLClient>> clients;
        for (int t = 0; t < threads; ++t) {
            clients.push_back(nodes_[t % 2]->Client(NextSourceAddress()));
            clients.back()->Get("/quillrun/tournaments.json");  // connected before the start line
        }
        std::atomic<bool> go{false};
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop goes on changing it. The threads spin on go
            // so that they start sending almost together, and they are joined before the locals
            // they refer to disappear.
            pool.emplace_back([&, t] {
                while (!go) {
                    std::this_thread::yield();
                }
                statuses[static_cast<std::size_t>(t)] =
                    Send(*clients[static_cast<std::size_t>(t)], "POST", path, body).status;
            });
        }
        go = true;
        for (auto& th : pool) {
            th.join();
        }
        return statuses;
    }

    // Static because the two servers and their database outlive single tests: rows written by one
    // test are still there for the next.
    static inline ScratchDir* dir_ = nullptr;
    static inline std::string database_;
    static inline std::string settings_;
    static inline ServerProcess* nodes_[2] = {nullptr, nullptr};
};

TEST_F(ScaleOut, ConcurrentClaimsThroughTwoNodesPayOnce) {
    // A tournament of its own, closed at once, so the reward exists before the race.
    std::int64_t now = Now();
    // Gives 70 to 89, which meets neither the shared tournament 7 nor the 100 to 149 of the
    // closing test.
    std::int64_t id = 70 + (now % 20);
    ASSERT_EQ(
        RunAdmin(settings_, database_, {"add-tournament", WriteTournament(*dir_, id, now - 60, now + 3600)})
            .status,
        0);
    std::string uuid = NewPlayer(0);
    auto client = nodes_[1]->Client(NextSourceAddress());
    ASSERT_EQ(Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuid, id, 4000, now)).status,
              200);
    ASSERT_EQ(RunAdmin(settings_, database_, {"close-tournament", std::to_string(id)}).status, 0);

    std::vector<int> statuses = Race("/quillrun/tournament/reward", ClaimBody(uuid, id));
    // Of eight claims exactly one gets 200 and the other seven get 409, so the reward is neither
    // lost nor paid twice. Counting both also rules out a claim that ended in a timeout or a
    // server error.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), static_cast<long>(statuses.size()) - 1);
}

TEST_F(ScaleOut, ConcurrentRedemptionsThroughTwoNodesRedeemOnce) {
    std::string code = "RACE" + std::to_string(Now() % 100000);
    ASSERT_EQ(RunAdmin(settings_, database_, {"add-voucher", code, "90"}).status, 0);
    std::vector<int> statuses = Race("/coupon-code/" + code + "/redeem", "");
    // The same one-winner rule as for claims, here for a request that names no player and has an
    // empty body.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), static_cast<long>(statuses.size()) - 1);
}

TEST_F(ScaleOut, TheSameScoreSentToBothNodesAtOnceCountsOnce) {
    std::string uuid = NewPlayer(1);
    std::string body = ScoreBody(uuid, kCup, 2222, Now());
    std::vector<int> statuses = Race("/quillrun/tournament/score", body, 6);
    // Unlike claims, repeats of a score all succeed: a client that sends again after a lost reply
    // still gets its answer. That it counted once shows only in the store.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 6);
    quillrun::server::Store store(database_, 1);
    auto scores = store.ScoresOf(uuid);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 2222);
    // The timestamp is read back from the body that was sent, because the lookup needs it along
    // with player, tournament and score.
    auto answer = store.StoredAnswer({uuid, kCup, 2222, Json::parse(body)["ts"].get<std::int64_t>()});
    ASSERT_TRUE(answer);
}

TEST_F(ScaleOut, RankingsOfBothNodesAgree) {
    std::int64_t ts = Now();
    for (int i = 0; i < 6; ++i) {
        std::string uuid = NewPlayer(i % 2);
        auto client = nodes_[(i + 1) % 2]->Client(NextSourceAddress());
        ASSERT_EQ(
            Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuid, kCup, 1000 * (i + 1), ts))
                .status,
            200);
    }
    // Each node regenerates its documents from the shared database within a couple of seconds.
    Json first, second;
    for (int i = 0; i < 100; ++i) {
        first = Send(*nodes_[0]->Client(NextSourceAddress()), "GET", "/quillrun/tournament_7.json").json;
        second = Send(*nodes_[1]->Client(NextSourceAddress()), "GET", "/quillrun/tournament_7.json").json;
        // Equality alone is not enough, since two equally stale documents also match; 6000, the
        // last score sent, shows that both have caught up. The wait is bounded at 100 rounds of
        // 100 ms, about ten seconds plus request time.
        if (first == second && first.dump().find("6000") != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(first.is_array());
    EXPECT_EQ(first, second);
    EXPECT_NE(first.dump().find("6000"), std::string::npos);
    // Ranks run down the scores.
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_GE(first[i - 1]["S"].get<int>(), first[i]["S"].get<int>());
        EXPECT_LE(first[i - 1]["R"].get<int>(), first[i]["R"].get<int>());
    }
}

TEST_F(ScaleOut, ATournamentClosesAtItsEndOnceAcrossNodes) {
    std::int64_t now = Now();
    std::int64_t id = 100 + (now % 50);
    // The end lies two seconds ahead, which leaves time to create a player and post a score before
    // the nodes close the tournament.
    ASSERT_EQ(
        RunAdmin(settings_, database_, {"add-tournament", WriteTournament(*dir_, id, now - 60, now + 2)})
            .status,
        0);
    std::string uuid = NewPlayer(0);
    auto client = nodes_[0]->Client(NextSourceAddress());
    ASSERT_EQ(Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuid, id, 3000, now)).status,
              200);
    // Both nodes look for ended tournaments every second; the reward appears once.
    Reply info;
    // Slow enough polling to stay inside the player's allowance.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        info = Send(*client, "GET", "/quillrun/user/" + uuid + "/info");
        if (!info.json["rewards"].empty()) {
            break;
        }
    }
    ASSERT_EQ(info.json["rewards"].size(), 1u) << info.body;
    EXPECT_EQ(info.json["rewards"][0]["rank"], 1);
    // The colon ends the id, so a search for 100 does not also match 1000.
    std::string line = "closed tournament " + std::to_string(id) + ":";
    auto count = [&](const std::string& log) {
        std::size_t n = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(nodes_[0]->Log()) + count(nodes_[1]->Log()), 1u);
    // Timestamp now + 1 lies before the end at now + 2, yet the score is refused, because the
    // tournament has already been closed.
    Reply late = Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuid, id, 3500, now + 1));
    EXPECT_EQ(late.json["error"], "outside_tournament_window");
}

// --- settings switches and shutdown, on SQLite -----------------------------------------------

TEST(StrictSettings, MovesAreRequiredAndUnsignedClaimsRefused) {
    ScratchDir dir;
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    std::string settings = WriteSettings(dir.Path(), true, false);
    std::int64_t now = Now();
    ASSERT_EQ(RunAdmin(settings, database, {"add-tournament", WriteTournament(dir, 1, now - 60, now + 3600)})
                  .status,
              0);
    ServerProcess server(settings, database, dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    Reply created = Send(*client, "POST", "/quillrun/user", CreateBody(UniqueName("st"), 1));
    std::string uuid = created.json["uuid"];
    Reply bare = Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuid, 1, 700, now));
    EXPECT_EQ(bare.status, 400);
    EXPECT_EQ(bare.json["error"], "unverified_score");

    // A game played on the player's own deal replays on the server to its score.
    std::string reason;
    // Reads the record back from the file given to add-tournament, so the game below is played
    // from the same tournament data the server has.
    auto record = quillrun::server::ParseTournamentRecord(
        Json::parse(std::ifstream(dir.File("tournament-1.json"))), &reason);
    ASSERT_TRUE(record) << reason;
    quillrun::rules::MoveLog log;
    int played = 0;
    PlayTournamentGame(*record, uuid, 0, log, played);
    Json withLog = Json::parse(ScoreBody(uuid, 1, played, now));
    withLog["moves"] = Json::parse(log.ToJson());
    Reply verified = Send(*client, "POST", "/quillrun/tournament/score", withLog.dump());
    EXPECT_EQ(verified.status, 200) << verified.body;
    EXPECT_EQ(verified.json["error"], "");
    // Same moves, but a score 250 higher: the replay yields only the played score, so the mismatch
    // is refused.
    Json inflated = Json::parse(ScoreBody(uuid, 1, played + 250, now));
    inflated["moves"] = withLog["moves"];
    Reply refused = Send(*client, "POST", "/quillrun/tournament/score", inflated.dump());
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json["error"], "unverified_score");

    ASSERT_EQ(RunAdmin(settings, database, {"close-tournament", "1"}).status, 0);
    Reply unsignedClaim = Send(*client, "POST", "/quillrun/tournament/reward", ClaimBody(uuid, 1));
    EXPECT_EQ(unsignedClaim.status, 403);
    EXPECT_EQ(unsignedClaim.json["error"], "invalid_signature");
    // The refused claim used nothing up: the same reward is still paid once a signature over
    // player, tournament and score comes with it.
    Reply signedClaim = Send(*client, "POST", "/quillrun/tournament/reward",
                             ClaimBody(uuid, 1, ClaimSignature(uuid, 1, played)));
    EXPECT_EQ(signedClaim.status, 200) << signedClaim.body;
}

TEST(Shutdown, SigtermLosesNoAcknowledgedScore) {
    ScratchDir dir;
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::int64_t now = Now();
    ASSERT_EQ(RunAdmin(settings, database, {"add-tournament", WriteTournament(dir, 1, now - 60, now + 3600)})
                  .status,
              0);
    auto server = std::make_unique<ServerProcess>(settings, database, dir.Path() / "www");
    ASSERT_TRUE(server->Started());
    std::vector<std::string> players;
    {
        auto client = server->Client(NextSourceAddress());
        for (int i = 0; i < 8; ++i) {
            players.push_back(
                Send(*client, "POST", "/quillrun/user", CreateBody(UniqueName("sd"), 1)).json["uuid"]);
        }
    }
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> acknowledged;
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t) {
        posters.emplace_back([&, t] {
            auto client = server->Client(NextSourceAddress());
            for (int k = 0; k < 10; ++k) {
                // Scores rise from 100 to 1000 and the timestamps rise with them, so each post is
                // a new score and not a repeat.
                int score = 100 * (k + 1);
                Reply r = Send(*client, "POST", "/quillrun/tournament/score",
                               ScoreBody(players[t], 1, score, now + k));
                // Only a 200 counts as a promise the store must keep. Status 0 means no reply
                // came, so the thread stops posting.
                if (r.status == 200) {
                    std::lock_guard lock(mutex);
                    acknowledged.emplace_back(players[t], score);
                } else if (r.status == 0) {
                    break;
                }
            }
        });
    }
    // Gives the posters time to get some answers before the server is told to stop, while they may
    // still be sending.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server->Terminate(), 0) << server->Log();
    for (auto& th : posters) {
        th.join();
    }
    // Without this check an empty list would let the loop below pass while testing nothing.
    EXPECT_FALSE(acknowledged.empty());
    EXPECT_NE(server->Log().find("stopped"), std::string::npos);
    quillrun::server::Store store(database, 1);
    for (const auto& [uuid, score] : acknowledged) {
        auto scores = store.ScoresOf(uuid);
        ASSERT_EQ(scores.size(), 1u);
        // At least, not equal: after 100 was acknowledged the same player may have gone on to
        // 1000, and the single row then holds the higher score.
        EXPECT_GE(scores[0].score, score);
    }
}

TEST(CommandLineProgram, AdminFailuresExitOneWithOneLine) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), true, true);
    std::string sqlite = NewDatabaseUrl(Backend::Sqlite, dir);
    // These fail when the command runs: no such tournament, a word for an id, a space in a code, a
    // negative value, a missing file. Exit code 1 keeps them apart from bad arguments, which exit
    // with 2.
    const std::vector<std::vector<std::string>> failures = {
        {"close-tournament", "5"},
        {"close-tournament", "five"},
        {"add-voucher", "bad code", "5"},
        {"add-voucher", "CODE", "-3"},
        {"add-tournament", dir.File("missing.json")},
    };
    for (const auto& args : failures) {
        AdminRun run = RunAdmin(settings, sqlite, args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // The database's own message spans lines; the operator still gets one.
    AdminRun unreachable = RunAdmin(settings, "postgresql://nobody@127.0.0.1:1/none", {"list"});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(std::count(unreachable.output.begin(), unreachable.output.end(), '\n'), 1)
        << unreachable.output;
    EXPECT_EQ(RunAdmin(settings, sqlite, {"list"}).status, 0);
}

TEST(CommandLineProgram, BadArgumentsExitTwoWithOneLine) {
    const std::string server = QUILLRUN_SERVER_BINARY;
    const std::string load = QUILLRUN_LOAD_BINARY;
    for (const std::string& command :
         {server + " --bogus", server + " --listen nowhere", server + " --threads",
          server + " --connections-per-address 0",
          load + " --database mysql://x --port 8443 --ca ca.pem"}) {
        // Standard error joins standard output here, so the line count below covers both.
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        std::string output;
        char buffer[512];
        std::size_t n;
        // Reading to the end before pclose lets the program finish writing; closing early could
        // end it with SIGPIPE and hide its exit code.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        int rc = pclose(pipe);
        // pclose returns a wait status, so the exit code has to be unpacked from it.
        EXPECT_EQ(WEXITSTATUS(rc), 2) << command;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

}  // namespace

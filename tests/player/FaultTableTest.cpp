/*
 * Plays one short session against a server that fails in a set way and checks that the game goes
 * on, gives out nothing and keeps the unsent score. SetUp starts the fault of the current row and
 * points the deployment at it, so the server must be up before the first request. The test then
 * has the tournament list, a voucher, a reward claim and a score in flight together, and steps
 * frames until they end or the list has been retried. After that it compares balance, queue,
 * offline flag and log with the row.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "catalogue/GameConfiguration.hpp"
#include "player/vouchers/DeeplinkService.hpp"
#include "tests/player/BackendFixture.hpp"
#include "tournament/Tournament.hpp"

namespace {

using quillrun::GameConfiguration;
using quillrun::Player;
using testsupport::HttpsTestServer;

// How a server fails. Every row answers every path the same way.
enum class Fault {
    Refused,
    Silent,
    Drip,
    ClosesMidBody,
    Garbage,
    TruncatedJson,
    Unavailable,
    UnknownAuthority,
    HugeBody
};

// The fault picks the server; the two members after it are what the test expects. A true
// noConnection means the list fetch keeps retrying, a false one that it ends after a single
// attempt.
struct FaultRow {
    const char* name;
    Fault fault;
    bool noConnection;   // the game sees "no connection" (else an error status or a bad body)
    const char* reason;  // what the one warning line of the voucher exchange says
    // GoogleTest finds this by its name and prints the row's name in a failure message instead of
    // the raw bytes of the struct.
    friend void PrintTo(const FaultRow& r, std::ostream* os) { *os << r.name; }
};

class FaultTable : public testsupport::BackendFixture, public ::testing::WithParamInterface<FaultRow> {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        GameConfiguration::ResetStatics();
        quillrun::PlayerData::SetUuid("uuid-ann");
        quillrun::PlayerData::SetPlayerName("ann");
        // Short enough for a test, long enough that a blocking call would show in the frames.
        auto options = host.GetEngine().GetHttp().Options();
        // A silent server costs at most 3 s per attempt, so three attempts with waits capped at
        // 200 ms take about 9.4 s, well inside the 25 s limit of the test.
        options.connectTimeout = std::chrono::seconds(2);
        options.totalTimeout = std::chrono::seconds(3);
        // Taken from a default-constructed HttpOptions, so the TwentyMegabytes row meets the
        // engine's own cap whatever the fixture had set.
        options.maxBodyBytes = engine::HttpOptions{}.maxBodyBytes;
        host.GetEngine().GetHttp().SetOptions(options);
        auto& backoff = GameConfiguration::RetryBackoff();
        backoff.first = std::chrono::milliseconds(100);
        backoff.cap = std::chrono::milliseconds(200);
        // A constant draw takes chance out of the backoff, so the waits are the same on each run.
        backoff.draw = [] { return 1.0; };
        quillrun::Deployment::Set(SettingsFor(StartFault(GetParam().fault)));
    }
    // The fault servers go first, while the base fixture that gave them their certificates and
    // folder is still up.
    void TearDown() override {
        raw.reset();
        faulty.reset();
        GameConfiguration::ResetStatics();
        BackendFixture::TearDown();
    }
    // Returns the host and port to play against. Refused needs no server at all, Silent and
    // Garbage use a raw one, and the other faults run a real HTTPS server whose handler misbehaves
    // or whose certificate is not accepted.
    std::string StartFault(Fault fault) {
        switch (fault) {
            case Fault::Refused:
                return "127.0.0.1:" + std::to_string(testsupport::RefusedPort());
            case Fault::Silent:
                raw =
                    std::make_unique<testsupport::RawFaultServer>(testsupport::RawFaultServer::Mode::Silent);
                return raw->Host();
            case Fault::Garbage:
                raw =
                    std::make_unique<testsupport::RawFaultServer>(testsupport::RawFaultServer::Mode::Garbage);
                return raw->Host();
            case Fault::UnknownAuthority:
                // Made apart from the fixture's certificates, in a subfolder of their own, so the
                // client has no reason to accept them.
                faulty = std::make_unique<HttpsTestServer>(
                    testsupport::TestCertificates::Make(dir.Path() / "other", "unknown"));
                break;
            default:
                faulty = std::make_unique<HttpsTestServer>(certificates);
        }
        auto* server = faulty.get();
        // Captures by value, because the handler runs long after this function has returned. The
        // server pointer stays good until TearDown resets its owner.
        auto handler = [server, fault](const httplib::Request&, httplib::Response& res) {
            switch (fault) {
                case Fault::Drip:
                    res.set_chunked_content_provider(
                        "application/json", [server](std::size_t, httplib::DataSink& sink) {
                            // Twenty sleeps of 50 ms make one byte per second. The connection is
                            // never quiet for long, so the total time-out has to end it. Looking
                            // at Stopping() between the sleeps lets the server shut down without
                            // waiting out the second.
                            for (int i = 0; i < 20 && !server->Stopping(); ++i)
                                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                            return !server->Stopping() && sink.write("[", 1);
                        });
                    break;
                case Fault::ClosesMidBody:
                    res.set_content_provider(1000, "application/json",
                                             [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                                 // The header promises 1000 bytes. The first call, at
                                                 // offset 0, writes 100 of them; the next comes with
                                                 // offset 100 and returns false, which drops the
                                                 // connection with 900 bytes missing.
                                                 if (offset > 0)
                                                     return false;
                                                 sink.write(std::string(100, ' ').data(), 100);
                                                 return true;
                                             });
                    break;
                case Fault::TruncatedJson:
                    // Cut inside a member name but sent whole with status 200, so only the JSON
                    // parser can notice.
                    res.set_content(R"([{"Tournament_id":1,"code":"GIFT","coin_co)", "application/json");
                    break;
                case Fault::Unavailable:
                    res.status = 503;
                    res.set_content("<html>Service Unavailable</html>", "text/html");
                    break;
                case Fault::HugeBody:
                    res.set_content(std::string(20 * 1024 * 1024, '7'), "application/json");
                    break;
                default:
                    // Reached for UnknownAuthority. The answer itself would be fine, so the
                    // certificate alone makes that row fail.
                    res.set_content("[]", "application/json");
            }
        };
        server->Server().Get(".*", handler);
        server->Server().Post(".*", handler);
        server->Start();
        return server->Host();
    }

    // At most one of these two is set in a row, and neither for Refused.
    std::unique_ptr<testsupport::RawFaultServer> raw;
    std::unique_ptr<HttpsTestServer> faulty;
};

TEST_P(FaultTable, TheGamePlaysOnWithoutAnAnswer) {
    const FaultRow& row = GetParam();
    auto& objects = engine::GameObject::Create("Services");
    auto& configuration = objects.AddComponent<GameConfiguration>();
    auto& player = objects.AddComponent<Player>();
    auto& links = objects.AddComponent<quillrun::DeeplinkService>();
    (void)configuration;
    host.RunFrames(2);
    // Drops the lines logged during start-up, so the counts below cover this session only.
    engine::Log::Reset();
    int listAttempts = 0;
    // Attempts are counted from the client's log, since a refused port has no server that could
    // count them. The lambda holds a reference to a local, so it is removed before the test ends.
    int observer = engine::Log::AddObserver([&](engine::Log::Level, std::string_view line) {
        if (line.starts_with("Http: GET") && line.ends_with("/quillrun/tournaments.json"))
            ++listAttempts;
    });
    const int balance = Player::GetBalance();

    GameConfiguration::Instance()->LaunchFetchTournament();
    // Rows with an answer expect exactly one GET, so this call must share the fetch launched on
    // the line above and not send its own.
    auto fetch = GameConfiguration::Instance()->FetchtTournament();
    auto voucher = links.UseVoucher("GIFT");
    auto claim = player.ClaimReward(7, 900);
    auto score = quillrun::ScoreClient::SendScore(7, 900);
    // A fetch that retries runs until stopped: two attempts show the backoff at work.
    auto run = testsupport::RunUntilWall(
        host,
        [&] {
            // Three attempts are the first try plus two retries. The fetch cannot be waited for in
            // the offline rows, because it does not complete there.
            return voucher.IsCompleted() && claim.IsCompleted() && score.IsCompleted() &&
                   (fetch.IsCompleted() || listAttempts >= 3);
        },
        25000);
    ASSERT_TRUE(run.done);
    GameConfiguration::Instance()->StopFetchTournament();
    engine::Log::RemoveObserver(observer);

    EXPECT_EQ(Player::GetBalance(), balance) << "no coins without an answer";
    EXPECT_FALSE(Player::CurrentClaimSucceeded());
    EXPECT_FALSE(GameConfiguration::TounamentIsReady());
    EXPECT_TRUE(GameConfiguration::Tournaments().empty());
    EXPECT_TRUE(quillrun::Tournament::HasIDToSend()) << "a score without an acknowledgement stays queued";
    EXPECT_EQ(Player::IsOffline(), row.noConnection);
    if (row.noConnection) {
        EXPECT_GE(listAttempts, 3) << "retried while offline";
        // Checked after StopFetchTournament: stopping the fetch has not marked its task as
        // completed.
        EXPECT_FALSE(fetch.IsCompleted());
    } else {
        EXPECT_EQ(listAttempts, 1) << "an answer, even a bad one, is not retried";
        EXPECT_TRUE(fetch.IsCompleted());
    }
    auto warnings = engine::Log::Lines(engine::Log::Level::Warning);
    int voucherLines = 0;
    std::string voucherLine;
    for (const auto& line : warnings) {
        if (line.starts_with("DeeplinkService: voucher GIFT")) {
            ++voucherLines;
            voucherLine = line;
            EXPECT_NE(line.find(row.reason), std::string::npos) << line;
        }
    }
    EXPECT_EQ(voucherLines, 1) << "one clear line";
    // The text after the macro is evaluated only on failure, so front() is not called on an empty
    // list when the check passes.
    EXPECT_TRUE(NoErrorLines()) << engine::Log::Lines(engine::Log::Level::Error).front();
    // Frames ran all along: a blocking call would have held one for the whole time-out.
    EXPECT_GE(run.frames, 3);
    // Frame times depend on the machine, so they are reported and not checked.
    RecordProperty("worst_frame_ms", std::to_string(run.worstFrameMs));
    RecordProperty("worst_frame_cpu_ms", std::to_string(run.worstFrameCpuMs));
    std::printf("fault table: %-16s worst frame %.2f ms (main thread CPU %.2f ms) over %d frames; %s\n",
                row.name, run.worstFrameMs, run.worstFrameCpuMs, run.frames, voucherLine.c_str());
}

// The reasons are fragments: "onnect" matches both "Connect" and "connect", and "imeout" works the
// same way. ClosesMidBody and TwentyMegabytes count as no connection although the server did start
// to answer, because no complete body was accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTable,
    ::testing::Values(FaultRow{"Refused", Fault::Refused, true, "onnect"},
                      FaultRow{"Silent", Fault::Silent, true, "imeout"},
                      FaultRow{"OneBytePerSecond", Fault::Drip, true, "imeout"},
                      FaultRow{"ClosesMidBody", Fault::ClosesMidBody, true, "not looked up"},
                      FaultRow{"Garbage", Fault::Garbage, true, "SSL"},
                      FaultRow{"TruncatedJson", Fault::TruncatedJson, false, "unreadable"},
                      FaultRow{"Unavailable503", Fault::Unavailable, false, "HTTP status 503"},
                      FaultRow{"UnknownAuthority", Fault::UnknownAuthority, true, "certificate"},
                      FaultRow{"TwentyMegabytes", Fault::HugeBody, true, "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

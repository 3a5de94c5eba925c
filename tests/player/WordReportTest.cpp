/*
 * Drives word reports from the moment they are kept until the backend settles them, against a
 * local HTTPS server whose answer each test chooses. A report is written to the preferences store
 * first, then posted by the player object, and it leaves the store only on an answer that settles
 * it. The parameterised suite covers each kind of answer, and the queue suite covers order, the
 * signed body, restarts and damaged entries. The chosen answer is shared between the test and the
 * server's handler.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "player/Crypto.hpp"
#include "player/WordReport.hpp"
#include "tests/player/BackendFixture.hpp"

namespace {

using quillrun::Player;
using quillrun::WordReport;
using testsupport::HttpsTestServer;

constexpr const char* kPath = "/quillrun/word-report";

// The row letters are the word without its last letter, so ZORBA gives ZORB. Two samples of one
// word still differ, because each gets its own report_id.
WordReport Sample(const std::string& word) {
    return WordReport::Make("fr-FR", word.substr(0, word.size() - 1), word, "0123456789abcdef", "uuid-ann");
}

// Keeps the order in which Pending returns the reports, which the queue tests compare exactly.
std::vector<std::string> PendingWords() {
    std::vector<std::string> words;
    for (const auto& r : WordReport::Pending())
        words.push_back(r.word);
    return words;
}

// How the backend answers a report.
enum class Reply { Acknowledge, Refuse, Forbid, Fail, Throttle, Garbage, OtherId, NoError, Offline };

struct SendRow {
    const char* name;
    Reply reply;
    bool kept;  // still waiting afterwards (else acknowledged or dropped)
    // Lets googletest print the row's name in its messages instead of the raw bytes of the struct.
    friend void PrintTo(const SendRow& r, std::ostream* os) { *os << r.name; }
};

class WordReportSend : public testsupport::BackendFixture, public ::testing::WithParamInterface<SendRow> {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // The handler runs on a server thread and reads the reply at each request, so a test can
        // change the answer without restarting the server.
        server->Server().Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
            // With exceptions off, a malformed body parses to a discarded value, which is no
            // object, so the id becomes empty instead of the handler throwing.
            auto body = nlohmann::json::parse(req.body, nullptr, false);
            std::string id = body.is_object() ? body.value("report_id", "") : "";
            auto answer = [&](int status, nlohmann::ordered_json json) {
                res.status = status;
                res.set_content(json.dump(), "application/json");
            };
            switch (reply.load()) {
                case Reply::Acknowledge:
                // Offline needs no answer of its own: that row points the player at a port that
                // refuses connections, so the request does not get here.
                case Reply::Offline:
                    return answer(200, {{"report_id", id}, {"error", ""}});
                case Reply::Refuse:
                    return answer(400, {{"report_id", id}, {"error", "invalid_report"}});
                case Reply::Forbid:
                    return answer(403, {{"report_id", id}, {"error", "invalid_signature"}});
                case Reply::Fail:
                    return answer(500, {{"error", "internal"}});
                case Reply::Throttle:
                    return answer(429, {{"error", "rate_limited"}});
                case Reply::Garbage:
                    res.set_content("<html>proxy</html>", "text/html");
                    return;
                case Reply::OtherId:
                    // A success status with a foreign id must not settle the report that was sent.
                    return answer(200, {{"report_id", "someone-else"}, {"error", ""}});
                case Reply::NoError:
                    return answer(200, {{"report_id", id}});
            }
        });
        StartServer();
    }
    size_t Posts() const { return server->Requests(kPath).size(); }

    // Atomic because the test thread writes it while a server thread may be reading it.
    std::atomic<Reply> reply{Reply::Acknowledge};
};

TEST_P(WordReportSend, KeptUntilAcknowledgedAndNeverSentAgainAfter) {
    auto& player = MakePlayer();
    const SendRow& row = GetParam();
    reply = row.reply;
    if (row.reply == Reply::Offline)
        quillrun::Deployment::Set(SettingsFor("127.0.0.1:" + std::to_string(testsupport::RefusedPort())));
    ASSERT_TRUE(WordReport::Keep(Sample("ZORBA")));
    // Two sends in a row separate the outcomes: a settled report is gone before the second, a kept
    // one is posted again.
    Await(player.SendWordReports());
    Await(player.SendWordReports());
    EXPECT_EQ(WordReport::HasPending(), row.kept);
    // An answer with an error status still means the backend was reached, so only the refused
    // connection counts as offline.
    EXPECT_EQ(Player::IsOffline(), row.reply == Reply::Offline);
    const size_t posts = Posts();
    EXPECT_EQ(posts, row.reply == Reply::Offline ? 0u
                     : row.kept                  ? 2u
                                                 : 1u)
        << "each send posts a waiting report once; a settled one is not posted again";

    // The server comes back and acknowledges: what waited goes once, then nothing more.
    quillrun::Deployment::Set(SettingsFor(server->Host()));
    reply = Reply::Acknowledge;
    Await(player.SendWordReports());
    EXPECT_FALSE(WordReport::HasPending());
    // A throttled report goes from 2 posts to 3 and an offline one from 0 to 1, while an
    // acknowledged one stays at 1.
    EXPECT_EQ(Posts(), posts + (row.kept ? 1 : 0));
    Await(player.SendWordReports());
    EXPECT_EQ(Posts(), posts + (row.kept ? 1 : 0));
    EXPECT_TRUE(NoErrorLines());
}

INSTANTIATE_TEST_SUITE_P(Answers, WordReportSend,
                         ::testing::Values(SendRow{"acknowledged", Reply::Acknowledge, false},
                                           SendRow{"refused_invalid", Reply::Refuse, false},
                                           SendRow{"refused_signature", Reply::Forbid, false},
                                           SendRow{"server_failing", Reply::Fail, true},
                                           SendRow{"throttled", Reply::Throttle, true},
                                           SendRow{"error_page", Reply::Garbage, true},
                                           SendRow{"another_reports_answer", Reply::OtherId, true},
                                           SendRow{"answer_without_error", Reply::NoError, true},
                                           SendRow{"offline", Reply::Offline, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Borrows the server and its handler for plain TEST_F tests. These must not call GetParam, which
// has a value only inside a TEST_P.
class WordReportQueue : public WordReportSend {};

TEST_F(WordReportQueue, ReportsMadeDuringASendGoOnceEachInOrder) {
    auto& player = MakePlayer();
    ASSERT_TRUE(player.ReportWord(Sample("ZORBA")));
    // Kept before anything is sent: a crash in flight loses nothing.
    EXPECT_EQ(PendingWords(), std::vector<std::string>{"ZORBA"});
    // No frame is run by the test between these calls, so the later reports arrive while the first
    // is still unsettled.
    ASSERT_TRUE(player.ReportWord(Sample("QUIXE")));
    ASSERT_TRUE(player.ReportWord(Sample("JAZZY")));
    testsupport::RunUntilWall(
        host, [&] { return !WordReport::HasPending(); }, 8000);
    // A few more frames give a surplus post the chance to show up before the requests are counted.
    host.RunFrames(5);
    auto posts = server->Requests(kPath);
    ASSERT_EQ(posts.size(), 3u);
    std::vector<std::string> words;
    for (const auto& p : posts)
        words.push_back(nlohmann::json::parse(p.body).value("word", ""));
    EXPECT_EQ(words, (std::vector<std::string>{"ZORBA", "QUIXE", "JAZZY"}));
}

TEST_F(WordReportQueue, TheBodyIsSignedWithTheScoreSaltAndCarriesNoAnswerMembers) {
    quillrun::Deployment::Set(SettingsFor(server->Host()));
    WordReport r = Sample("ZORBA");
    EXPECT_EQ(r.report_id.size(), 32u);
    EXPECT_NE(r.report_id, Sample("ZORBA").report_id);
    // The ordered JSON type keeps the members as they were written; the default one would sort
    // them and hide a change of order.
    auto body = nlohmann::ordered_json::parse(r.ToJson());
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"report_id", "culture", "word", "row_letters",
                                              "dictionary_version", "user_uuid", "signature"}));
    EXPECT_EQ(body["row_letters"], "ZORB");
    // The signed text starts with the report's id, culture, word and row letters, and ends with
    // the dictionary version from Sample. The user's uuid is sent but is not part of it.
    EXPECT_EQ(r.signature, quillrun::Crypto::Signature(
                               r.report_id + "-fr-FR-ZORBA-ZORB-score-dev-secret-0123456789abcdef"));
}

TEST_F(WordReportQueue, SurviveARestartAndADamagedCopyIsDroppedAlone) {
    ASSERT_TRUE(WordReport::Keep(Sample("ZORBA")));
    WordReport damaged = Sample("QUIXE");
    ASSERT_TRUE(WordReport::Keep(damaged));
    ASSERT_TRUE(WordReport::Keep(Sample("JAZZY")));
    // Closing and reopening the same file stands for a restart, so what is read next comes from
    // the store on disk.
    engine::PrefsStore::Close();
    ASSERT_TRUE(engine::PrefsStore::Open(dir.File("prefs.db")));
    // Cut off after a member name, the text is invalid JSON, while the entries on either side stay
    // whole.
    engine::PrefsStore::SetString(WordReport::Key(damaged.report_id), "{\"report_id\":");
    EXPECT_EQ(PendingWords(), (std::vector<std::string>{"ZORBA", "JAZZY"}));
    // Reading the queue is what cleans it: the call to Pending above logs the warning and removes
    // the damaged entry.
    EXPECT_TRUE(Warned("word report " + damaged.report_id + " unreadable"));
    EXPECT_FALSE(engine::PrefsStore::HasKey(WordReport::Key(damaged.report_id)));
    // Keeping the same report twice keeps it once.
    WordReport again = WordReport::Pending().front();
    // The copy carries the same report_id, so it neither adds a second entry nor moves ZORBA
    // behind JAZZY.
    ASSERT_TRUE(WordReport::Keep(again));
    EXPECT_EQ(PendingWords(), (std::vector<std::string>{"ZORBA", "JAZZY"}));
    WordReport::Forget(again.report_id);
    EXPECT_EQ(PendingWords(), std::vector<std::string>{"JAZZY"});
    EXPECT_FALSE(engine::PrefsStore::HasKey(WordReport::Key(again.report_id)));
}

}  // namespace

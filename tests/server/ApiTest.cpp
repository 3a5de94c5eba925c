// The API over HTTPS against a real server process, the same cases on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <thread>

#include "tests/server/ServerHarness.hpp"

using namespace servertest;

namespace {

constexpr std::int64_t kOpen = 1;     // open for an hour around now
constexpr std::int64_t kClosing = 2;  // closed by the operator in the reward test
constexpr std::int64_t kPast = 3;     // ended an hour ago

// One server per backend for the whole program, seeded with three tournaments.
struct Deployment {
    // Declared first and so destroyed last: the server object goes before the directory that holds
    // its settings and web files.
    ScratchDir dir;
    std::string settings;
    std::string database;
    std::unique_ptr<ServerProcess> server;
};

// Builds the deployment on the first call for a backend and keeps it until the program ends. Tests
// therefore share its stored players and scores, which is why they use unique names and do not
// presume an empty ranking. Null means that there is no database or that the server did not start.
Deployment* DeploymentFor(Backend backend) {
    static std::map<Backend, std::unique_ptr<Deployment>> deployments;
    auto& d = deployments[backend];
    if (!d) {
        d = std::make_unique<Deployment>();
        d->database = NewDatabaseUrl(backend, d->dir);
        if (d->database.empty()) {
            return nullptr;
        }
        d->settings = WriteSettings(d->dir.Path(), false, true);
        // Read once, so the three windows are laid out from the same instant.
        std::int64_t now = Now();
        for (auto [id, start, end] :
             {std::tuple{kOpen, now - 3600, now + 3600}, std::tuple{kClosing, now - 3600, now + 3600},
              std::tuple{kPast, now - 7200, now - 3600}}) {
            // The tournaments are written before the server starts, so they exist from its first
            // request. A failure is reported with EXPECT, because gtest's ASSERT macros cannot be
            // used in a function that returns a value.
            AdminRun run = RunAdmin(d->settings, d->database,
                                    {"add-tournament", WriteTournament(d->dir, id, start, end)});
            EXPECT_EQ(run.status, 0) << run.output;
        }
        d->server = std::make_unique<ServerProcess>(d->settings, d->database, d->dir.Path() / "www");
        if (!d->server->Started()) {
            ADD_FAILURE() << "server did not start: " << d->server->Log();
            return nullptr;
        }
    }
    return d.get();
}

class Api : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so a machine without PostgreSQL
        // still runs the SQLite half.
        if (GetParam() == Backend::Postgres && !PostgresCluster::Get()) {
            GTEST_SKIP() << PostgresCluster::SkipReason();
        }
        deployment_ = DeploymentFor(GetParam());
        ASSERT_NE(deployment_, nullptr);
        // The server limits requests per address, so each test takes a new one and does not use up
        // the allowance of the next.
        client_ = deployment_->server->Client(NextSourceAddress());
    }
    // Registers a player under a unique name and returns the uuid, or an empty text if the answer
    // has none; the failed status check has then already marked the test.
    std::string NewPlayer(std::int64_t avatar = 5) {
        std::string name = UniqueName("pl");
        Reply r = Send(*client_, "POST", "/quillrun/user", CreateBody(name, avatar));
        EXPECT_EQ(r.status, 200) << r.body;
        return r.json.value("uuid", "");
    }
    Reply Post(const std::string& path, const std::string& body) {
        return Send(*client_, "POST", path, body);
    }
    Reply Get(const std::string& path) { return Send(*client_, "GET", path); }

    Deployment* deployment_ = nullptr;
    std::unique_ptr<httplib::SSLClient> client_;
};

std::string ParamName(const testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param);
}

// --- one request, one answer ------------------------------------------------------------------

struct Context {
    std::string uuid;  // a registered player
    std::string name;  // that player's name
};

// One request and its expected answer. Path and body are functions because the table is built
// before main runs, when neither the player's uuid nor the time of the request is known.
struct ApiCase {
    const char* name;
    const char* method;
    std::function<std::string(const Context&)> path;
    std::function<std::string(const Context&)> body;
    int status;
    // Without a value the member is not checked at all, as in the successful info request.
    std::optional<std::string> error;  // expected `error` member; "" = present and empty
    std::vector<std::string> keys;     // expected members in order; empty = not checked
};

// Lets gtest show the case name in its messages, where it would otherwise dump the bytes of the
// struct.
void PrintTo(const ApiCase& c, std::ostream* os) {
    *os << c.name;
}

// The key lists are compared in order. A request refused for its values still answers with the
// full list, while one refused for its shape carries only the error member.
const std::vector<std::string> kPlayerKeys = {"username", "avatar_id", "signature", "uuid", "error"};
const std::vector<std::string> kScoreKeys = {"user_uuid", "uuid", "tournament_id", "score", "ts",
                                             "signature", "rank", "updated_at",    "error"};
// Here error comes before signature, unlike in the two lists above.
const std::vector<std::string> kClaimKeys = {"user_uuid", "tournament_id", "error", "signature"};

// For texts that do not depend on the player. The text is made once, when the table is built, so a
// body that needs a unique name or the current time must use a lambda instead.
auto Fixed(std::string text) {
    return [text](const Context&) { return text; };
}

// The text stays well-formed at any depth: Nested(2) gives {"username":[[]],"avatar_id":1}.
std::string Nested(int depth) {
    return "{\"username\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"avatar_id\":1}";
}

// Each entry runs once per backend with a player of its own, so entries can be added or reordered
// freely.
const ApiCase kCases[] = {
    {"create_account", "POST", Fixed("/quillrun/user"),
     [](const Context&) { return CreateBody(UniqueName("ac"), 7); }, 200, "", kPlayerKeys},
    {"create_empty_name", "POST", Fixed("/quillrun/user"), Fixed(CreateBody("", 7)), 400, "invalid_username",
     kPlayerKeys},
    {"create_markup_name", "POST", Fixed("/quillrun/user"), Fixed(CreateBody("a<b>c", 7)), 400,
     "invalid_username", kPlayerKeys},
    {"create_long_name", "POST", Fixed("/quillrun/user"), Fixed(CreateBody("abcdefghijklmnopq", 7)), 400,
     "invalid_username", kPlayerKeys},
    {"create_taken_name_other_case", "POST", Fixed("/quillrun/user"),
     [](const Context& c) {
         std::string upper = c.name;
         for (char& ch : upper) {
             // The cast matters: toupper is undefined for a negative char value.
             ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         }
         // The player in the context is already registered, so a name that differs only in case
         // must count as taken.
         return CreateBody(upper, 1);
     },
     409, "unavailable_username", kPlayerKeys},
    {"create_forged_signature", "POST", Fixed("/quillrun/user"),
     Fixed(R"({"username":"Mallory","avatar_id":1,"signature":")" + std::string(64, 'a') + "\"}"), 403,
     "invalid_signature", kPlayerKeys},
    {"create_altered_avatar", "POST", Fixed("/quillrun/user"),
     [](const Context&) {
         Json body = Json::parse(CreateBody(UniqueName("al"), 7));
         // The body was signed for avatar 7, so its signature is well formed but belongs to other
         // values.
         body["avatar_id"] = 8;
         return body.dump();
     },
     403, "invalid_signature", kPlayerKeys},
    {"create_avatar_as_text",
     "POST",
     Fixed("/quillrun/user"),
     Fixed(R"({"username":"Textual","avatar_id":"7","signature":""})"),
     400,
     "invalid_request",
     {"error"}},
    {"create_not_json",
     "POST",
     Fixed("/quillrun/user"),
     Fixed("username=bob"),
     400,
     "invalid_request",
     {"error"}},
    {"create_array", "POST", Fixed("/quillrun/user"), Fixed("[1,2]"), 400, "invalid_request", {"error"}},
    {"create_deep_nesting",
     "POST",
     Fixed("/quillrun/user"),
     Fixed(Nested(64)),
     400,
     "invalid_request",
     {"error"}},
    {"score", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) { return ScoreBody(c.uuid, kOpen, 1200, Now()); }, 200, "", kScoreKeys},
    {"score_forged_signature", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 1200, Now()));
         // Right length and valid hex digits, so the refusal has to come from comparing it and not
         // from its form.
         body["signature"] = std::string(64, 'f');
         return body.dump();
     },
     403, "invalid_signature", kScoreKeys},
    {"score_altered_score", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 100, Now()));
         // Raises the score from 100 to 90000 while keeping the signature made for 100.
         body["score"] = 90000;
         return body.dump();
     },
     403, "invalid_signature", kScoreKeys},
    {"score_upper_case_signature", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 100, Now()));
         // The same signature in capitals must fail, so the comparison has to respect case.
         std::string sig = body["signature"];
         for (char& ch : sig) {
             ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         }
         body["signature"] = sig;
         return body.dump();
     },
     403, "invalid_signature", kScoreKeys},
    {"score_unknown_tournament", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) { return ScoreBody(c.uuid, 4242, 100, Now()); }, 404, "unknown_tournament",
     kScoreKeys},
    {"score_after_the_end", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) { return ScoreBody(c.uuid, kPast, 100, Now()); }, 409, "outside_tournament_window",
     kScoreKeys},
    {"score_stamped_before_the_start", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) { return ScoreBody(c.uuid, kOpen, 100, Now() - 7200); }, 409,
     "outside_tournament_window", kScoreKeys},
    {"score_unknown_player", "POST", Fixed("/quillrun/tournament/score"),
     Fixed(ScoreBody("00000000-0000-4000-8000-000000000000", kOpen, 100, 1700000000)), 404, "unknown_user",
     kScoreKeys},
    {"score_negative", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) { return ScoreBody(c.uuid, kOpen, -5, Now()); }, 400, "invalid_score", kScoreKeys},
    {"score_unverifiable_moves", "POST", Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 777, Now()));
         // Added after signing, yet the expected answer is unverified_score and not
         // invalid_signature: a move list that is present but empty does not pass as one left out.
         body["moves"] = Json::array();
         return body.dump();
     },
     400, "unverified_score", kScoreKeys},
    {"score_fractional",
     "POST",
     Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 100, Now()));
         // A fraction is an error of shape and answers with error alone, while the negative score
         // above is a whole number and gets the full member list.
         body["score"] = 100.5;
         return body.dump();
     },
     400,
     "invalid_request",
     {"error"}},
    {"score_without_ts",
     "POST",
     Fixed("/quillrun/tournament/score"),
     [](const Context& c) {
         Json body = Json::parse(ScoreBody(c.uuid, kOpen, 100, Now()));
         // A missing member is refused in the same way as one of the wrong type.
         body.erase("ts");
         return body.dump();
     },
     400,
     "invalid_request",
     {"error"}},
    {"score_ten_megabytes",
     "POST",
     Fixed("/quillrun/tournament/score"),
     Fixed("{\"user_uuid\":\"" + std::string(10 * 1024 * 1024, 'x') + "\"}"),
     413,
     "body_too_large",
     {"error"}},
    {"claim_without_reward", "POST", Fixed("/quillrun/tournament/reward"),
     [](const Context& c) { return ClaimBody(c.uuid, kOpen); }, 404, "no_reward", kClaimKeys},
    {"claim_id_as_text",
     "POST",
     Fixed("/quillrun/tournament/reward"),
     [](const Context& c) {
         // The text "1" has the digits of kOpen but must not be converted to a number.
         return Json{{"user_uuid", c.uuid}, {"tournament_id", "1"}}.dump();
     },
     400,
     "invalid_request",
     {"error"}},
    {"rewards",
     "GET",
     [](const Context& c) { return "/quillrun/user/" + c.uuid + "/info"; },
     Fixed(""),
     200,
     std::nullopt,
     {"rewards", "scores"}},
    {"rewards_unknown_player",
     "GET",
     Fixed("/quillrun/user/nobody-here/info"),
     Fixed(""),
     404,
     "unknown_user",
     {}},
    {"voucher_unknown", "GET", Fixed("/coupon-code/NOPE"), Fixed(""), 404, "unknown_voucher", {"error"}},
    {"voucher_empty_code", "GET", Fixed("/coupon-code/"), Fixed(""), 404, "unknown_voucher", {"error"}},
    {"redeem_unknown",
     "POST",
     Fixed("/coupon-code/NOPE/redeem"),
     Fixed(""),
     404,
     "unknown_voucher",
     {"error"}},
    {"unknown_path", "GET", Fixed("/quillrun/nothing-here"), Fixed(""), 404, "not_found", {"error"}},
};

// Kept apart from Api because its parameter is a pair of backend and case; both use the same
// deployments.
class ApiCases : public testing::TestWithParam<std::tuple<Backend, ApiCase>> {};

TEST_P(ApiCases, AnswersWithAnObjectAndTheExpectedMembers) {
    auto [backend, c] = GetParam();
    if (backend == Backend::Postgres && !PostgresCluster::Get()) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    Deployment* d = DeploymentFor(backend);
    ASSERT_NE(d, nullptr);
    auto client = d->server->Client(NextSourceAddress());
    // A player of its own per case, so the per-player allowance of one case never meets another's.
    std::string name = UniqueName("cx");
    Reply created = Send(*client, "POST", "/quillrun/user", CreateBody(name, 2));
    // Fatal, because the context below needs the uuid from this answer.
    ASSERT_EQ(created.status, 200) << created.body;
    Context context{created.json["uuid"], name};
    Reply reply = Send(*client, c.method, c.path(context), c.body(context));
    // Cut to 300 characters so that a large answer does not flood the test output.
    EXPECT_EQ(reply.status, c.status) << reply.body.substr(0, 300);
    // Must hold before the member checks, which look names up in an object.
    ASSERT_TRUE(reply.json.is_object()) << reply.body.substr(0, 300);
    if (c.error) {
        ASSERT_TRUE(reply.json.contains("error")) << reply.body;
        EXPECT_EQ(reply.json["error"], *c.error);
    }
    // An empty list means the members are not checked, as for the info request of an unknown
    // player.
    if (!c.keys.empty()) {
        EXPECT_EQ(Keys(reply.json), c.keys);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ApiCases,
                         testing::Combine(testing::Values(Backend::Sqlite, Backend::Postgres),
                                          testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores here, so case
                             // names must keep to these and stay unique.
                             return BackendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// --- flows ------------------------------------------------------------------------------------

TEST_P(Api, BestScoreIsKeptAndASameResendIsAnsweredAsTheFirst) {
    std::string a = NewPlayer(), b = NewPlayer();
    std::int64_t ts = Now();
    Reply first = Post("/quillrun/tournament/score", ScoreBody(a, kOpen, 5000, ts));
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json["uuid"], a);
    EXPECT_EQ(first.json["score"], 5000);
    // Read from the answer and not taken to be 1, because other tests post to the same tournament.
    std::int64_t rankA = first.json["rank"];
    Reply better = Post("/quillrun/tournament/score", ScoreBody(b, kOpen, 5001, ts));
    ASSERT_EQ(better.status, 200);
    // 5001 beats 5000, so the second player takes over the first one's rank and pushes that player
    // down by one.
    EXPECT_EQ(better.json["rank"].get<std::int64_t>(), rankA);

    // A worse score leaves the best in place; the answer shows the stored one.
    Reply worse = Post("/quillrun/tournament/score", ScoreBody(a, kOpen, 10, ts + 1));
    ASSERT_EQ(worse.status, 200);
    EXPECT_EQ(worse.json["score"], 5000);
    EXPECT_EQ(worse.json["rank"].get<std::int64_t>(), rankA + 1);

    // The pending re-send posts the same values again: same answer, nothing counted twice.
    Reply again = Post("/quillrun/tournament/score", ScoreBody(a, kOpen, 5000, ts));
    EXPECT_EQ(again.status, 200);
    // The first answer held rankA although the player now stands at rankA + 1, so equal bodies
    // show that the stored answer is repeated and not worked out afresh.
    EXPECT_EQ(again.body, first.body);

    Reply info = Get("/quillrun/user/" + a + "/info");
    ASSERT_EQ(info.status, 200);
    // Three posts to one tournament leave a single entry, the best.
    ASSERT_EQ(info.json["scores"].size(), 1u);
    EXPECT_EQ(info.json["scores"][0]["score"], 5000);
    EXPECT_EQ(Keys(info.json["scores"][0]), kScoreKeys);
}

TEST_P(Api, MalformedBodiesStoreNothing) {
    std::string name = UniqueName("mf");
    // The three bodies fail in different ways: an avatar sent as text, a wrong signature, and
    // nesting that is never closed. They share one name, so an account made by any of them would
    // show up below.
    for (const std::string& body :
         {std::string("{\"username\":\"") + name + "\",\"avatar_id\":\"1\",\"signature\":\"\"}",
          std::string("{\"username\":\"") + name + "\",\"avatar_id\":1,\"signature\":\"" +
              std::string(64, '0') + "\"}",
          std::string("{\"username\":\"") + name + "\",\"avatar_id\":1," + std::string(40, '[')}) {
        Reply r = Post("/quillrun/user", body);
        EXPECT_GE(r.status, 400);
        EXPECT_TRUE(r.json.is_object());
    }
    // Had any of them made the account, the name would now be taken.
    Reply ok = Post("/quillrun/user", CreateBody(name, 1));
    EXPECT_EQ(ok.status, 200) << ok.body;

    // A refused score leaves the ranking and the player's scores alone.
    std::string uuid = ok.json["uuid"];
    Json forged = Json::parse(ScoreBody(uuid, kOpen, 999999, Now()));
    // One point off the signed score is enough for a refusal.
    forged["score"] = 999998;
    EXPECT_EQ(Post("/quillrun/tournament/score", forged.dump()).status, 403);
    // This body is signed correctly; the tournament's ended window is what refuses it.
    EXPECT_EQ(Post("/quillrun/tournament/score", ScoreBody(uuid, kPast, 999999, Now())).status, 409);
    Reply info = Get("/quillrun/user/" + uuid + "/info");
    // Both refused posts are covered, since the info lists the player's scores from all
    // tournaments.
    EXPECT_TRUE(info.json["scores"].empty()) << info.body;
}

TEST_P(Api, ClosingATournamentPaysEachRewardOnce) {
    std::string winner = NewPlayer(11), second = NewPlayer(12);
    std::int64_t ts = Now();
    // No other test posts to kClosing, so these two scores fix the ranks as 1 and 2.
    ASSERT_EQ(Post("/quillrun/tournament/score", ScoreBody(winner, kClosing, 90000, ts)).status, 200);
    ASSERT_EQ(Post("/quillrun/tournament/score", ScoreBody(second, kClosing, 80000, ts)).status, 200);
    // The tool takes the id as text; "2" is kClosing and must change with it. The server keeps
    // running while the tool changes the database.
    AdminRun closed = RunAdmin(deployment_->settings, deployment_->database, {"close-tournament", "2"});
    ASSERT_EQ(closed.status, 0) << closed.output;
    AdminRun again = RunAdmin(deployment_->settings, deployment_->database, {"close-tournament", "2"});
    // A second close must fail with one line of explanation, or the rewards could be handed out
    // twice.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(std::count(again.output.begin(), again.output.end(), '\n'), 1) << again.output;

    // Late posts are refused once the ranks are final.
    Reply late = Post("/quillrun/tournament/score", ScoreBody(second, kClosing, 95000, ts + 1));
    // The stamp ts + 1 lies well inside the window, which is open for another hour, so the closing
    // alone causes the refusal.
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(late.json["error"], "outside_tournament_window");

    Reply info = Get("/quillrun/user/" + winner + "/info");
    ASSERT_EQ(info.status, 200);
    ASSERT_EQ(info.json["rewards"].size(), 1u) << info.body;
    const Json& reward = info.json["rewards"][0];
    EXPECT_EQ(Keys(reward),
              (std::vector<std::string>{"rank", "reward", "score", "tournament", "tournament_id"}));
    EXPECT_EQ(reward["rank"], 1);
    EXPECT_EQ(reward["reward"], 500);
    EXPECT_EQ(reward["score"], 90000);
    EXPECT_EQ(reward["tournament_id"], kClosing);
    EXPECT_EQ(reward["tournament"]["Tournament_id"], kClosing);
    EXPECT_EQ(reward["tournament"]["Closed"], 1);

    // Sent before the valid claim on purpose: a refused claim must leave the reward there to be
    // claimed.
    Reply forged = Post("/quillrun/tournament/reward", ClaimBody(winner, kClosing, std::string(64, 'b')));
    EXPECT_EQ(forged.status, 403);
    EXPECT_EQ(forged.json["error"], "invalid_signature");
    // The signature covers the score of 90000, which is not passed to ClaimBody, so the server has
    // to check it against the score it stored.
    Reply signedClaim = Post("/quillrun/tournament/reward",
                             ClaimBody(winner, kClosing, ClaimSignature(winner, kClosing, 90000)));
    EXPECT_EQ(signedClaim.status, 200) << signedClaim.body;
    EXPECT_EQ(signedClaim.json["error"], "");
    EXPECT_EQ(Keys(signedClaim.json), kClaimKeys);
    // Carries no signature, and is refused because the reward is gone.
    Reply twice = Post("/quillrun/tournament/reward", ClaimBody(winner, kClosing));
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.json["error"], "already_claimed");
    // A claimed reward also leaves the player's list.
    EXPECT_TRUE(Get("/quillrun/user/" + winner + "/info").json["rewards"].empty());

    // The unsigned claim the game sends is accepted while the settings allow it.
    Reply unsignedClaim = Post("/quillrun/tournament/reward", ClaimBody(second, kClosing));
    EXPECT_EQ(unsignedClaim.status, 200) << unsignedClaim.body;
}

TEST_P(Api, AVoucherRedeemsOnce) {
    std::string code = "GIFT" + UniqueName("v");
    // The code becomes part of a URL path without escaping, so anything but letters and digits is
    // replaced.
    for (char& c : code) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    AdminRun added = RunAdmin(deployment_->settings, deployment_->database, {"add-voucher", code, "250"});
    ASSERT_EQ(added.status, 0) << added.output;
    Reply look = Get("/coupon-code/" + code);
    ASSERT_EQ(look.status, 200) << look.body;
    EXPECT_EQ(Keys(look.json), (std::vector<std::string>{"code", "coin_count", "redeemed"}));
    EXPECT_EQ(look.json["coin_count"], 250);
    EXPECT_EQ(look.json["redeemed"], 0);
    EXPECT_EQ(Post("/coupon-code/" + code + "/redeem", "").status, 200);
    // The second attempt must fail with a reason of its own, different from the one for an unknown
    // code.
    Reply second = Post("/coupon-code/" + code + "/redeem", "");
    EXPECT_GE(second.status, 400);
    EXPECT_EQ(second.json["error"], "already_redeemed");
    // A redeemed voucher can still be looked up; its redeemed member has gone from 0 to 1.
    EXPECT_EQ(Get("/coupon-code/" + code).json["redeemed"], 1);
}

TEST_P(Api, APlayerPostingTooFastIsAnswered429) {
    std::string uuid = NewPlayer();
    int limited = 0;
    // 25 is only an upper bound: the loop stops at the first 429, so the allowance may be changed
    // as long as it stays below this.
    for (int i = 0; i < 25 && limited == 0; ++i) {
        // The score rises with each post, so none is a re-send of an earlier one.
        Reply r = Post("/quillrun/tournament/score", ScoreBody(uuid, kOpen, 100 + i, Now()));
        if (r.status == 429) {
            ++limited;
            EXPECT_EQ(r.json["error"], "rate_limited");
        }
    }
    EXPECT_EQ(limited, 1);
    // The refusal must also reach the server's log, for the operator to see.
    EXPECT_NE(deployment_->server->Log().find("posts too fast"), std::string::npos);
}

TEST_P(Api, AnAddressSendingTooFastIsAnswered429) {
    int limited = 0;
    // Stops at the first 429, so the address limit has to be reached within 300 quick requests.
    for (int i = 0; i < 300 && limited == 0; ++i) {
        // Names no player, so the allowance per player cannot be what answers 429.
        Reply r = Get("/coupon-code/NOPE");
        if (r.status == 429) {
            ++limited;
            EXPECT_EQ(r.json["error"], "rate_limited");
        }
    }
    EXPECT_EQ(limited, 1);
}

TEST_P(Api, PublishesTheTournamentDocuments) {
    std::string uuid = NewPlayer(42);
    ASSERT_EQ(Post("/quillrun/tournament/score", ScoreBody(uuid, kOpen, 123456, Now())).status, 200);
    // Documents follow within the upkeep period (a second or two).
    Json list;
    // Waits up to about ten seconds, 100 tries with 100 ms between them, and goes on as soon as
    // the score shows up.
    for (int i = 0; i < 100; ++i) {
        list = Get("/quillrun/tournaments.json").json;
        // Searches the raw text, because the document may not hold the tournament or its ranking
        // yet.
        if (list.dump().find("123456") != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(list.is_array()) << list.dump();
    // Points into list, which must not be assigned again while this is in use.
    const Json* open = nullptr;
    for (const Json& t : list) {
        if (t["Tournament_id"] == kOpen) {
            open = &t;
        }
    }
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["Closed"], 0);
    bool found = false;
    for (const Json& line : (*open)["Ranking"]) {
        EXPECT_EQ(Keys(line), (std::vector<std::string>{"U", "R", "S", "A"}));
        // 123456 is the highest score these tests get accepted for kOpen, so its line must have
        // rank 1; 42 is the avatar given to NewPlayer above.
        if (line["S"] == 123456) {
            found = true;
            EXPECT_EQ(line["A"], 42);
            EXPECT_EQ(line["R"], 1);
        }
    }
    EXPECT_TRUE(found);
    // The number in the file name is the tournament id, here kOpen.
    Reply ranking = Get("/quillrun/tournament_1.json");
    EXPECT_EQ(ranking.status, 200);
    EXPECT_TRUE(ranking.json.is_array());
    EXPECT_EQ(Get("/quillrun/android_levels.json").status, 200);
    EXPECT_TRUE(Get("/quillrun/android_store.json").json.is_array());
}

TEST_P(Api, LogsRefusalsWithoutSaltsOrBodies) {
    std::string uuid = NewPlayer();
    Json forged = Json::parse(ScoreBody(uuid, kOpen, 31337, Now()));
    // The body is signed for 31337 and sent with 31338, which makes the server log a refusal.
    forged["score"] = 31338;
    EXPECT_EQ(Post("/quillrun/tournament/score", forged.dump()).status, 403);
    std::string log = deployment_->server->Log();
    EXPECT_NE(log.find("signature does not match"), std::string::npos);
    Json settings = DevelopmentSettings();
    // Whoever knows a salt could sign scores and claims, so the log must hold none of them.
    for (const char* salt : {"account_salt", "score_salt", "claim_salt"}) {
        EXPECT_EQ(log.find(settings[salt].get<std::string>()), std::string::npos) << salt;
    }
    EXPECT_EQ(log.find(forged["signature"].get<std::string>()), std::string::npos);
    // Stands for the body as a whole: no other test sends this score, so finding it would mean
    // that the request was logged.
    EXPECT_EQ(log.find("31338"), std::string::npos);
}

// Runs each flow once per backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, Api, testing::Values(Backend::Sqlite, Backend::Postgres), ParamName);

}  // namespace

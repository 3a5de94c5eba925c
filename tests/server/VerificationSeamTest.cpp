// A posted move log reaches the one verification function with what it needs, and its verdict
// decides whether the score is stored.
#include <gtest/gtest.h>

#include "server/Api.hpp"
#include "server/ScoreVerifier.hpp"
#include "server/Signatures.hpp"
#include "tests/server/ServerHarness.hpp"

using namespace quillrun;
using namespace quillrun::server;
using servertest::Json;

namespace {

// One row of the table: the verdict the stub returns, whether the body carries moves, whether the
// deployment demands them, and the answer expected. `error` is compared on success too, so an
// accepted score must answer with an empty string there, not leave the member out.
struct SeamCase {
    const char* name;
    MovesVerdict verdict;
    bool withMoves;
    bool requireMoves;
    int status;
    const char* error;
};

class VerificationSeam : public testing::TestWithParam<SeamCase> {};

TEST_P(VerificationSeam, TheVerdictDecides) {
    const SeamCase& c = GetParam();
    servertest::ScratchDir dir;
    Store store("sqlite:" + dir.File("seam.db"), 2);
    store.Migrate();
    std::int64_t now = servertest::Now();
    // The window runs 60 seconds either side of the fixed `now`, and the Api gets that same `now`
    // as its clock, so a slow run cannot drift out of the tournament.
    TournamentRecord t{5, now - 60, now + 60, 50, Json{{"Tournament_id", 5}, {"Card_count", 12}}};
    ASSERT_TRUE(store.AddTournament(t));
    auto player = store.CreatePlayer("Seam", "seam", 1, now);
    ASSERT_TRUE(player);

    DeploymentSettings settings =
        *ParseDeploymentSettings(servertest::DevelopmentSettings().dump(), "test").settings;
    settings.require_moves = c.requireMoves;
    // Stays 0 when no moves are posted, which shows that those rows are decided by require_moves
    // and not by the verdict.
    int calls = 0;
    Api api(
        settings, store,
        [&](const MovesCheck& check) {
            ++calls;
            EXPECT_EQ(check.userUuid, player->uuid);
            EXPECT_EQ(check.tournament.id, 5);
            EXPECT_EQ(check.tournament.record["Card_count"], 12);
            EXPECT_EQ(check.score, 640);
            EXPECT_EQ(check.moves["try"], 2);
            return c.verdict;
        },
        [now] { return now; });

    Json body = Json::parse(servertest::ScoreBody(player->uuid, 5, 640, now));
    // The stub looks at `try` alone and returns the row's verdict whatever the log holds.
    if (c.withMoves) {
        body["moves"] = Json{{"try", 2}, {"log", Json::array({1, 2, 3})}};
    }
    ApiResponse answer = api.PostScore(body.dump());
    EXPECT_EQ(answer.status, c.status) << answer.body;
    EXPECT_EQ(Json::parse(answer.body)["error"], c.error);
    EXPECT_EQ(calls, c.withMoves ? 1 : 0);
    EXPECT_EQ(store.ScoresOf(player->uuid).size(), c.status == 200 ? 1u : 0u);
}

// Both rows without moves carry Verified, so a refusal there can come only from the missing log.
// "not_a_log" has moves optional and is still refused: a log that is sent has to pass.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, VerificationSeam,
    testing::Values(SeamCase{"replays", MovesVerdict::Verified, true, true, 200, ""},
                    SeamCase{"replays_to_another_score", MovesVerdict::Mismatch, true, true, 400,
                             "unverified_score"},
                    SeamCase{"not_a_log", MovesVerdict::Malformed, true, false, 400, "unverified_score"},
                    SeamCase{"cannot_replay", MovesVerdict::Unavailable, true, true, 400, "unverified_score"},
                    SeamCase{"no_log_required", MovesVerdict::Verified, false, true, 400, "unverified_score"},
                    SeamCase{"no_log_allowed", MovesVerdict::Verified, false, false, 200, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

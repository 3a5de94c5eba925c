// Score verification with the game's rules: a game played on the player's own deal replays to its
// score; any change to the log, the deal or the score is refused.
#include <gtest/gtest.h>

#include "rules/MoveLog.hpp"
#include "rules/TournamentSeed.hpp"
#include "server/ScoreVerifier.hpp"
#include "tests/server/ServerHarness.hpp"

using namespace quillrun;
using namespace quillrun::server;
using servertest::Json;

namespace {

// The same id deals the games below and is handed to ReplayMoves. A log made for any other id
// counts as someone else's deal.
const std::string kPlayer = "5b0c2a4e-1111-4222-8333-444455556666";

// The id appears twice, as t.id and as Tournament_id in the record, and the two must stay equal.
// Free_try_count is the 2 in the sums with kPaidTriesAccepted further down, so a change here has
// to be carried over to them.
TournamentRecord Cup() {
    TournamentRecord t;
    t.id = 31;
    t.startDate = 0;
    t.endDate = 1;
    t.record = Json{{"Tournament_id", 31},       {"Card_count", 12},          {"Letter_count", 6},
                    {"Line_count", 3},           {"Free_try_count", 2},       {"Special_mystery_count", 1},
                    {"Special_double_count", 1}, {"Special_triple_count", 0}, {"Special_more_card_count", 1}};
    return t;
}

struct ReplayCase {
    const char* name;
    // Runs after a genuine game has been played and may change the log, the posted score or the
    // tournament in place.
    std::function<void(rules::MoveLog&, int& score, TournamentRecord& t)> alter;
    MovesVerdict verdict;
};

class ReplayVerification : public testing::TestWithParam<ReplayCase> {};

// Each case starts from the same honest first try, spoils at most one thing about it and then has
// it judged. As the genuine case leaves everything alone and is verified, the other verdicts come
// down to the alteration.
TEST_P(ReplayVerification, JudgesThePostedGame) {
    TournamentRecord t = Cup();
    rules::MoveLog log;
    int score = 0;
    servertest::PlayTournamentGame(t, kPlayer, 1, log, score);
    // A game worth 0 would weaken the cases: a log cut in half could still replay to the same 0.
    ASSERT_GT(score, 0);
    int posted = score;
    GetParam().alter(log, posted, t);
    // The log is turned into JSON only after the alteration, so the change reaches the verifier in
    // the form a client would post.
    Json moves = Json::parse(log.ToJson());
    EXPECT_EQ(ReplayMoves(MovesCheck{kPlayer, t, posted, moves}), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ReplayVerification,
    testing::Values(
        ReplayCase{"genuine", [](rules::MoveLog&, int&, TournamentRecord&) {}, MovesVerdict::Verified},
        ReplayCase{"score_raised", [](rules::MoveLog&, int& s, TournamentRecord&) { s += 250; },
                   MovesVerdict::Mismatch},
        ReplayCase{"someone_elses_deal",
                   [](rules::MoveLog& l, int&, TournamentRecord&) {
                       // Only the seed changes. Tournament and try number stay those of the
                       // genuine game, which leaves the player as the sole difference.
                       l.seed = rules::TournamentSeed("another-player", l.tournamentId, 1);
                   },
                   MovesVerdict::Mismatch},
        ReplayCase{"a_try_beyond_those_accepted",
                   [](rules::MoveLog& l, int&, TournamentRecord&) {
                       // This is the first number past the highest try that the next test sees
                       // verified, which is 2 + kPaidTriesAccepted.
                       l.seed = rules::TournamentSeed(kPlayer, l.tournamentId, 2 + kPaidTriesAccepted + 1);
                   },
                   MovesVerdict::Mismatch},
        ReplayCase{"other_tournament",
                   [](rules::MoveLog& l, int&, TournamentRecord&) { l.tournamentId = "32"; },
                   MovesVerdict::Mismatch},
        ReplayCase{"easier_rules",
                   [](rules::MoveLog& l, int&, TournamentRecord&) { l.rules.deck.triple = 5; },
                   MovesVerdict::Mismatch},
        ReplayCase{"actions_cut_short",
                   [](rules::MoveLog& l, int&, TournamentRecord&) { l.actions.resize(l.actions.size() / 2); },
                   MovesVerdict::Mismatch},
        ReplayCase{
            "other_dictionary",
            [](rules::MoveLog& l, int&, TournamentRecord&) { l.dictionaryVersion = "0000000000000000"; },
            MovesVerdict::Mismatch},
        ReplayCase{"solo_log", [](rules::MoveLog& l, int&, TournamentRecord&) { l.mode = GameMode::NORMAL; },
                   MovesVerdict::Mismatch}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs from the first free try to the last accepted paid one, playing a fresh game each time, so
// both ends of the accepted range are covered.
TEST(ReplayVerificationTries, EveryTryFreeOrPaidIsPlayedOnItsOwnDeal) {
    TournamentRecord t = Cup();
    // Two free tries, then tries paid with coins.
    for (int tryNumber : {1, 2, 3, 7, 2 + kPaidTriesAccepted}) {
        rules::MoveLog log;
        int score = 0;
        servertest::PlayTournamentGame(t, kPlayer, tryNumber, log, score);
        ASSERT_GT(score, 0) << tryNumber;
        EXPECT_EQ(ReplayMoves(MovesCheck{kPlayer, t, score, Json::parse(log.ToJson())}),
                  MovesVerdict::Verified)
            << "try " << tryNumber;
    }
    // Replaying alone would not show a deal being handed out twice, as both games would still
    // verify. The seeds of try 3, the first paid one, and try 2 are therefore compared directly.
    EXPECT_NE(rules::TournamentSeed(kPlayer, "31", 3), rules::TournamentSeed(kPlayer, "31", 2))
        << "a paid try is not the last free one again";
}

TEST(ReplayVerificationForms, TheLogMayComeAsTextAndNothingElseIsALog) {
    TournamentRecord t = Cup();
    rules::MoveLog log;
    int score = 0;
    servertest::PlayTournamentGame(t, kPlayer, 0, log, score);
    // ToJson returns text, and assigning it without parsing makes one JSON string that holds the
    // whole log. The parameterised test above passes a parsed object instead.
    Json asText = log.ToJson();
    EXPECT_EQ(ReplayMoves(MovesCheck{kPlayer, t, score, asText}), MovesVerdict::Verified);
    // An array, a number, text that is no log and an object with version 99 must all give
    // Malformed. Mismatch is kept for logs that can be read but do not fit the game.
    for (const Json& bad : {Json::array({1, 2}), Json(5), Json("not a log"), Json{{"version", 99}}}) {
        EXPECT_EQ(ReplayMoves(MovesCheck{kPlayer, t, score, bad}), MovesVerdict::Malformed) << bad.dump();
    }
}

}  // namespace

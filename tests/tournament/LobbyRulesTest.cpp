/*
 * Checks the lobby's decisions as plain function calls, with no scene, server or clock: the
 * countdown text, whether an end date has passed, the order of a ranking, the state of a card and
 * the way into a game. Tables of cases run through one short body each, and a few single tests
 * cover ties, wide dates and odd placeholders. Many of the cases sit on either side of a limit,
 * such as 86399 and 86400 seconds or the ninth and tenth place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tournament/screens/LobbyRules.hpp"

namespace {

using quillrun::CardState;
using quillrun::CountdownTexts;
using quillrun::EntryRoute;
using quillrun::Rank;
using quillrun::Tournament;

// The order is days, hours, minutes, seconds, then the sentence that takes the joined parts. The
// spaces between parts belong to the texts themselves, which is why the seconds have none after
// them.
const CountdownTexts kTexts{"{0}d ", "{0}h ", "{0}m ", "{0}s", "Ends in {0}"};

struct CountdownCase {
    std::int64_t seconds;
    std::string shown;
};
class Countdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, FillsDaysHoursMinutesAndSeconds) {
    EXPECT_EQ(quillrun::FormatCountdown(GetParam().seconds, kTexts), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Countdown,
    testing::Values(CountdownCase{86400 + 2 * 3600 + 3 * 60 + 4, "Ends in 1d 2h 3m 4s"},
                    CountdownCase{59, "Ends in 0d 0h 0m 59s"}, CountdownCase{3600, "Ends in 0d 1h 0m 0s"},
                    CountdownCase{86399, "Ends in 0d 23h 59m 59s"},
                    CountdownCase{86400, "Ends in 1d 0h 0m 0s"},
                    CountdownCase{15 * 86400 + 23 * 3600, "Ends in 15d 23h 0m 0s"},
                    // A countdown read just after the end shows zero, not a negative time.
                    CountdownCase{-5, "Ends in 0d 0h 0m 0s"}));

TEST(Countdown, ALanguageMayLeaveAPartOut) {
    // The translation decides what shows: here no days.
    CountdownTexts texts{"", "{0}:", "{0}:", "{0}", "{0} left"};
    // 90061 is 86400 + 3600 + 60 + 1. The empty day text drops the day from view, and the hours
    // still read 1 rather than 25.
    EXPECT_EQ(quillrun::FormatCountdown(90061, texts), "1:1:1 left");
}

TEST(Countdown, EndIsJudgedOn64BitDates) {
    EXPECT_FALSE(quillrun::HasEnded(1000, 999));
    // The end second itself still belongs to the tournament; it is over only once the time is past
    // it.
    EXPECT_FALSE(quillrun::HasEnded(1000, 1000));
    EXPECT_TRUE(quillrun::HasEnded(1000, 1001));
    // Past 2038 the dates go on growing: nothing wraps.
    const std::int64_t after2038 = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 10;
    EXPECT_FALSE(quillrun::HasEnded(after2038 + 60, after2038));
    EXPECT_TRUE(quillrun::HasEnded(after2038 - 1, after2038));
    // The two dates differ by exactly 2^32, so cut to 32 bits they would be equal and the
    // tournament would seem to be still running.
    EXPECT_TRUE(quillrun::HasEnded(after2038, after2038 + (std::int64_t{1} << 32)));
}

TEST(FillText, LeavesUnknownPlaceholdersAndOtherBraces) {
    EXPECT_EQ(quillrun::FillText("{0} of {1}", {"3", "8"}), "3 of 8");
    // Only an index that has a value is filled: with one value given, {2} stays as written, and so
    // do {x} and the lone brace.
    EXPECT_EQ(quillrun::FillText("{2} {x} {", {"a"}), "{2} {x} {");
}

Rank Line(const std::string& name, int rank, int score) {
    Rank line;
    line.U = name;
    line.R = rank;
    line.S = score;
    return line;
}

// Lines come worst first, with rank r scoring 1000 - r, so a view that did not sort would fail. A
// playerRank of 0 matches no line, which leaves "me" out.
std::vector<Rank> Ranking(int count, int playerRank) {
    std::vector<Rank> ranking;
    for (int r = count; r >= 1; --r)
        ranking.push_back(Line(r == playerRank ? "me" : "p" + std::to_string(r), r, 1000 - r));
    return ranking;
}

struct RankingCase {
    const char* what;
    int count;
    int playerRank;  // 0: not ranked
    bool ownLine;
};
class RankingLines : public testing::TestWithParam<RankingCase> {};

TEST_P(RankingLines, SortByScoreAndShowTheOwnLineFromTheTenthPlace) {
    const auto& c = GetParam();
    auto view = quillrun::BuildRanking(Ranking(c.count, c.playerRank), "me");
    ASSERT_EQ(view.lines.size(), static_cast<size_t>(c.count));
    for (size_t i = 1; i < view.lines.size(); ++i)
        EXPECT_GE(view.lines[i - 1].S, view.lines[i].S);
    // Rank 1 was added last and has the highest score, 999, so finding it in front shows that the
    // lines were sorted.
    EXPECT_EQ(view.lines.front().R, 1);
    EXPECT_EQ(view.own.has_value(), c.ownLine) << c.what;
    if (view.own) {
        EXPECT_EQ(view.own->U, "me");
        EXPECT_EQ(view.own->R, c.playerRank);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RankingLines,
                         testing::Values(RankingCase{"ranked ninth", 15, 9, false},
                                         RankingCase{"ranked tenth", 15, 10, true},
                                         RankingCase{"ranked last", 40, 40, true},
                                         RankingCase{"first", 3, 1, false},
                                         RankingCase{"not ranked", 12, 0, false}));

// The sort has to be stable: b moves to the front with 9, while a and c, both at 5, stay in the
// order they came in.
TEST(RankingLines, EqualScoresKeepTheirOrder) {
    auto view = quillrun::BuildRanking({Line("a", 1, 5), Line("b", 2, 9), Line("c", 3, 5)}, "");
    ASSERT_EQ(view.lines.size(), 3u);
    EXPECT_EQ(view.lines[0].U, "b");
    EXPECT_EQ(view.lines[1].U, "a");
    EXPECT_EQ(view.lines[2].U, "c");
    EXPECT_FALSE(view.own) << "a player without a name has no line";
}

struct StateCase {
    const char* what;
    int closed;
    bool reward;
    bool ranked;
    CardState state;
};
class CardStates : public testing::TestWithParam<StateCase> {};

// The closed flag is decisive first, then the reward, then the ranking: an open tournament is Open
// even with the player ranked, and a reward outranks a place in the list.
TEST_P(CardStates, FollowClosedRewardAndRanking) {
    const auto& c = GetParam();
    Tournament t;
    t.Closed = c.closed;
    if (c.reward)
        t.Reward = quillrun::Reward{};
    t.Ranking = c.ranked ? std::vector<Rank>{Line("other", 1, 50), Line("me", 2, 10)}
                         : std::vector<Rank>{Line("other", 1, 50)};
    EXPECT_EQ(quillrun::StateOf(t, "me"), c.state) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardStates,
    testing::Values(StateCase{"open, even when ranked", 0, false, true, CardState::Open},
                    StateCase{"closed with a reward", 1, true, true, CardState::ClosedRewarded},
                    StateCase{"closed, ranked, nothing won", 1, false, true, CardState::ClosedRanked},
                    StateCase{"closed, not ranked", 1, false, false, CardState::ClosedUnranked}));

struct EntryCase {
    const char* what;
    int tryLeft;
    bool canPay;
    bool hasName;
    bool ignoreCreateUser;
    EntryRoute route;
};
class Entry : public testing::TestWithParam<EntryCase> {};

// Having nothing to pay with leads to the store even without an account. Next, a player without a
// name is sent to create one unless told to skip it. Only then is the free try taken, and coins
// when no try is left.
TEST_P(Entry, SpendsTheFreeTryBeforeCoins) {
    const auto& c = GetParam();
    EXPECT_EQ(quillrun::RouteEntry(c.tryLeft, c.canPay, c.hasName, c.ignoreCreateUser), c.route) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Entry,
    testing::Values(EntryCase{"free try left, coins too", 2, true, true, false, EntryRoute::FreeTry},
                    EntryCase{"free try left, no coins", 1, false, true, false, EntryRoute::FreeTry},
                    EntryCase{"no free try, coins", 0, true, true, false, EntryRoute::Coins},
                    EntryCase{"nothing to pay with", 0, false, true, false, EntryRoute::Store},
                    EntryCase{"no account: nothing paid yet", 2, true, false, false, EntryRoute::CreateUser},
                    EntryCase{"no account, told to skip it", 0, true, false, true, EntryRoute::Coins},
                    EntryCase{"no account and no coins", 0, false, false, false, EntryRoute::Store}));

}  // namespace

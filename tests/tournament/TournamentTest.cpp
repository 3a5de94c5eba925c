/*
 * Checks how tournament records are read from JSON, how tries, pending ids and rankings are kept,
 * and that the lobby shows its loader. Parsing goes through static functions returning either a
 * value or an error text, so each test checks Ok() before it uses the value. The tests that read
 * or write the preference store run on the prefs fixture, and the record-only ones are plain
 * tests. Counters and id lists live in the store under keys, not in the Tournament object, which
 * is why several tests build a second object with the same id and expect the earlier state. The
 * last test loads a small lobby scene in a headless host.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/PlayerData.hpp"
#include "tests/catalogue/PrefsFixture.hpp"
#include "tournament/Tournament.hpp"

namespace {

using engine::PrefsStore;
using quillrun::Rank;
using quillrun::Tournament;

using TournamentTest = testsupport::PrefsFixture;

// The first element is an empty object, so each value checked on it is a default. The second
// spells its keys "tournament_id" and "CLOSED", which shows that member names match whatever their
// case.
TEST(TournamentRecord, AbsentMembersKeepTheNewRecordValues) {
    auto list = Tournament::ParseList(
        R"([{}, {"tournament_id":12,"CLOSED":1,"coin_cost":20,"name":{"fr":"Coupe"}}])");
    ASSERT_TRUE(list.Ok()) << list.Error();
    const Tournament& plain = list.Value()[0];
    EXPECT_FALSE(plain.Name.has_value());
    EXPECT_EQ(plain.Tournament_id, 10);
    EXPECT_EQ(plain.Start_date, 1623405788);
    // The default end lies 604800 seconds, or seven days, after the default start.
    EXPECT_EQ(plain.End_date, 1624010588);
    EXPECT_EQ(plain.Closed, 0) << "no Closed member counts as open";
    EXPECT_EQ(plain.Background_color, "#01edd8");
    EXPECT_EQ(plain.Game_color, "#fc6000");
    EXPECT_EQ(plain.Coin_cost, 50);
    EXPECT_EQ(plain.Free_try_count, 4);
    EXPECT_EQ(plain.Card_count, 30);
    EXPECT_EQ(plain.Letter_count, 10);
    EXPECT_EQ(plain.Line_count, 4);
    EXPECT_TRUE(plain.Allow_hint);
    EXPECT_EQ(plain.SpecialCardCount(), 8);
    // The 30 ordinary cards plus the 8 special ones.
    EXPECT_EQ(plain.TotalCards(), 38);
    EXPECT_FALSE(plain.Reward.has_value());
    EXPECT_FALSE(plain.Ranking.has_value());

    const Tournament& named = list.Value()[1];
    EXPECT_EQ(named.Tournament_id, 12);
    EXPECT_EQ(named.Closed, 1);
    ASSERT_TRUE(named.Name.has_value());
    EXPECT_EQ(named.Name->fr, "Coupe");
    EXPECT_EQ(named.Name->en, "");
    // The prices scale with the entry cost: at a Coin_cost of 20 they are 10, 8, 5, 4, 3 and 2
    // times that cost, from first place down to Price50.
    EXPECT_EQ(named.PriceFirst(), 200);
    EXPECT_EQ(named.PriceSecond(), 160);
    EXPECT_EQ(named.PriceThird(), 100);
    EXPECT_EQ(named.Price10(), 80);
    EXPECT_EQ(named.Price25(), 60);
    EXPECT_EQ(named.Price50(), 40);
}

TEST(TournamentRecord, RankingAndEmbeddedRewardAreRead) {
    auto reward = Tournament::ParseReward(
        R"({"rank":2,"reward":400,"score":900,"tournament_id":7,)"
        R"("tournament":{"Tournament_id":7,"Ranking":[{"u":"ann","s":1200},{"U":"bob","R":2,"S":900,"A":3}]}})");
    ASSERT_TRUE(reward.Ok()) << reward.Error();
    // The embedded tournament is held by pointer, so it is checked before the ranking is read
    // through it.
    ASSERT_NE(reward.Value().tournament, nullptr);
    const auto& ranking = *reward.Value().tournament->Ranking;
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0].U, "ann");
    EXPECT_EQ(ranking[0].R, 1) << "absent members keep the placeholder line";
    EXPECT_EQ(ranking[0].A, 112);
    EXPECT_EQ(ranking[1].A, 3);

    // Without an embedded tournament the reward still parses, and callers have to expect a null
    // pointer.
    auto noTournament = Tournament::ParseReward(R"({"tournament_id":7})");
    ASSERT_TRUE(noTournament.Ok());
    EXPECT_EQ(noTournament.Value().tournament, nullptr);
}

// The theme is built on the first call and then kept, so colours must be set before anything asks
// for it. Here a later change of Background_color leaves the old value in the theme.
TEST(TournamentRecord, ThemeIsMadeOnceFromTheColours) {
    Tournament t;
    const auto& theme = t.Theme();
    EXPECT_EQ(theme.BackgroundColor, "#01edd8");
    EXPECT_EQ(theme.GameColor, "#fc6000");
    t.Background_color = "#000000";
    // Comparing addresses shows that the second call returns the same object, not an equal copy.
    EXPECT_EQ(&t.Theme(), &theme);
    EXPECT_EQ(t.Theme().BackgroundColor, "#01edd8");
}

TEST(TournamentRecord, TimeLeftCountsToTheEnd) {
    Tournament ended;
    // The default end date is long past, so the time left is negative rather than stopping at
    // zero.
    EXPECT_LT(ended.TimeLeft(), 0);
    Tournament running;
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    running.End_date = static_cast<int>(now.count() + 3600);
    // The lower bound leaves 100 seconds for a slow run, and 3600 itself is allowed because both
    // clock reads can fall in the same second.
    EXPECT_GT(running.TimeLeft(), 3500);
    EXPECT_LE(running.TimeLeft(), 3600);
}

struct BadCase {
    const char* name;
    const char* document;
    // Looked for in the list error only; the ranking parser just has to fail on the same document.
    const char* errorContains;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadTournamentDocument : public ::testing::TestWithParam<BadCase> {};

// One document goes through both parsers, and each must return an error and log it under its own
// prefix.
TEST_P(BadTournamentDocument, IsAnErrorForEachKind) {
    const auto& c = GetParam();
    auto list = Tournament::ParseList(c.document);
    auto ranking = Tournament::ParseRanking(c.document);
    ASSERT_FALSE(list.Ok());
    ASSERT_FALSE(ranking.Ok());
    EXPECT_NE(list.Error().find(c.errorContains), std::string::npos) << list.Error();
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Tournament: tournament list: "));
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Tournament: ranking: "));
}

// The number and type cases carry a bad member for each parser: Tournament_id or End_date for the
// list, S or U for the ranking. With only one of them, the other parser could skip the member as
// unknown and succeed.
INSTANTIATE_TEST_SUITE_P(Cases, BadTournamentDocument,
                         ::testing::Values(BadCase{"Empty", "", "not JSON"},
                                           BadCase{"Truncated", R"([{"Tournament_id":1,"U":)", "not JSON"},
                                           BadCase{"Garbage", "\x1f\x8b\x08\x00", "not JSON"},
                                           BadCase{"ErrorPage", "Service Unavailable", "not JSON"},
                                           BadCase{"Object", R"({"Tournament_id":1})", "expected an array"},
                                           BadCase{"ElementNotObject", R"([[]])", "[0]: expected an object"},
                                           BadCase{"HugeNumber", R"([{"Tournament_id":1e99,"S":1e99}])",
                                                   "expected a 32-bit integer"},
                                           BadCase{"WrongType", R"([{"End_date":"tomorrow","U":7}])",
                                                   "expected a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault deep inside one tournament fails the whole list instead of falling back to a default.
// The last document holds 2147483648, one more than a 32-bit signed integer can hold.
TEST(TournamentRecord, WrongShapesInsideATournamentAreErrors) {
    for (const char* document :
         {R"([{"Ranking":{}}])", R"([{"Ranking":[{"S":"high"}]}])", R"([{"Reward":{"tournament":[]}}])",
          R"([{"Allow_hint":"yes"}])", R"([{"Name":"Cup"}])", R"([{"Closed":2147483648}])"}) {
        auto list = Tournament::ParseList(document);
        EXPECT_FALSE(list.Ok()) << document;
    }
}

TEST_F(TournamentTest, FreeTryComesFromTheRecordUntilStored) {
    Tournament t;
    t.Tournament_id = 21;
    EXPECT_EQ(t.FreeTry(), 4);
    // Reading the count must not store it; only SetFreeTry creates the key, which ends in the
    // tournament id.
    EXPECT_FALSE(PrefsStore::HasKey("TOURNAMENT_TRY_21"));
    t.SetFreeTry(3);
    EXPECT_EQ(PrefsStore::GetInt("TOURNAMENT_TRY_21"), 3);

    Tournament refetched;  // a later list says 5: the stored count wins
    refetched.Tournament_id = 21;
    refetched.Free_try_count = 5;
    EXPECT_EQ(refetched.FreeTry(), 3);
    refetched.SetFreeTry(0);
    EXPECT_EQ(refetched.FreeTry(), 0) << "a stored 0 is not absent";

    // Another id has its own key, so it still gets the record's default of 4.
    Tournament other;
    other.Tournament_id = 22;
    EXPECT_EQ(other.FreeTry(), 4);
}

// The expected number is the free tries used plus the paid ones. With 2 free tries, the entries
// give 1+0, 2+0, 2+1 and 2+2.
TEST_F(TournamentTest, EachTryFreeOrPaidHasItsOwnNumber) {
    Tournament t;
    t.Tournament_id = 23;
    t.Free_try_count = 2;
    // Entries as the lobby makes them: a free try is taken before the game, then coins.
    std::vector<int> numbers;
    for (int entry = 0; entry < 4; ++entry) {
        if (t.FreeTry() > 0)
            t.SetFreeTry(t.FreeTry() - 1);
        else
            t.AddPaidTry();
        numbers.push_back(t.TryNumber());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4})) << "paid tries do not replay the last free deal";
    EXPECT_EQ(PrefsStore::GetInt("TOURNAMENT_PAID_23"), 2);
    Tournament refetched;  // the count is kept across lists
    refetched.Tournament_id = 23;
    // The free count has to match the first record, since the used tries are measured against it:
    // 2 used and 2 paid give 4 again.
    refetched.Free_try_count = 2;
    EXPECT_EQ(refetched.TryNumber(), 4);
}

struct ListStep {
    enum Op { AddToSend, RemoveToSend, AddWithScore } op;
    int id;
    // The whole stored text expected after the step, not just what the step changed.
    const char* toSend;
    const char* withScore;
};

// The steps build on each other, so their order matters. Adding 12 twice leaves "12,15", removing
// the unknown 99 changes nothing, and removing the last id leaves an empty string. The two lists
// stay independent: 15 leaves the first but remains in the second.
TEST_F(TournamentTest, IdListsKeepInsertionOrderWithoutRepeats) {
    const ListStep steps[] = {
        {ListStep::AddToSend, 12, "12", ""},          {ListStep::AddToSend, 15, "12,15", ""},
        {ListStep::AddToSend, 12, "12,15", ""},       {ListStep::AddWithScore, 15, "12,15", "15"},
        {ListStep::AddWithScore, 3, "12,15", "15,3"}, {ListStep::RemoveToSend, 99, "12,15", "15,3"},
        {ListStep::RemoveToSend, 12, "15", "15,3"},   {ListStep::RemoveToSend, 15, "", "15,3"},
        {ListStep::RemoveToSend, 15, "", "15,3"},     {ListStep::AddToSend, -4, "-4", "15,3"},
    };
    EXPECT_FALSE(Tournament::HasIDToSend());
    for (const auto& step : steps) {
        switch (step.op) {
            case ListStep::AddToSend:
                Tournament::AddIDinListToSend(step.id);
                break;
            case ListStep::RemoveToSend:
                Tournament::RemoveIDinListToSend(step.id);
                break;
            case ListStep::AddWithScore:
                Tournament::AddIDinListWithScore(step.id);
                break;
        }
        SCOPED_TRACE(step.id);
        EXPECT_EQ(PrefsStore::GetString("TOURNAMENT_IDTOSEND"), step.toSend);
        EXPECT_EQ(Tournament::ListStringIdTournamentWithScore(), step.withScore);
        // An emptied list must count as having no ids, just like one that was never written.
        EXPECT_EQ(Tournament::HasIDToSend(), std::string(step.toSend) != "");
        EXPECT_EQ(Tournament::HasIDWithScore(), std::string(step.withScore) != "");
    }
}

TEST_F(TournamentTest, PendingIdsReadAsNumbersOrNone) {
    EXPECT_FALSE(Tournament::ListIntIdTournamentToSend().has_value()) << "absent key";
    Tournament::SetListStringIdTournamentToSend("");
    EXPECT_FALSE(Tournament::ListIntIdTournamentToSend().has_value()) << "empty list is none, not empty";
    Tournament::SetListStringIdTournamentToSend("12,15");
    EXPECT_EQ(Tournament::ListIntIdTournamentToSend(), (std::vector<int>{12, 15}));
    // A bad element is dropped without losing its neighbours: "x" is no number, the next element
    // is empty, and 99999999999 does not fit an int, so 12 and 15 remain.
    Tournament::SetListStringIdTournamentToSend("12,x,,99999999999,15");
    EXPECT_EQ(Tournament::ListIntIdTournamentToSend(), (std::vector<int>{12, 15}));
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "Tournament: pending list element \"x\""));
}

// Names are compared with their case, so "Ann" and "ann" are two players and "ANN" matches
// neither. A tournament without a ranking gives null, the same as an unknown name.
TEST_F(TournamentTest, RankFindsTheExactName) {
    Tournament t;
    t.Ranking = std::vector<Rank>{{"Ann", 1, 50, 1}, {"ann", 2, 40, 2}};
    ASSERT_NE(t.Rank("ann"), nullptr);
    EXPECT_EQ(t.Rank("ann")->S, 40);
    EXPECT_EQ(t.Rank("ANN"), nullptr);
    Tournament empty;
    EXPECT_EQ(empty.Rank("ann"), nullptr);
}

struct RankCase {
    const char* name;
    std::vector<Rank> ranking;
    int score;
    int expectedScore;
    int expectedRank;
    std::size_t expectedLines;
    friend void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a gtest test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class NewRank : public TournamentTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(NewRank, PlacesThePlayer) {
    // The name goes in first because the calculation looks for the player's line, or makes one,
    // under the stored name.
    quillrun::PlayerData::SetPlayerName("me");
    quillrun::PlayerData::SetAvatarID(5);
    Tournament t;
    // An empty vector in the case stands for a tournament whose ranking is absent, so the optional
    // stays unset.
    if (!GetParam().ranking.empty()) {
        t.Ranking = GetParam().ranking;
    }
    // The result is a reference into the ranking vector, so it is only good while that vector is
    // not resized or replaced.
    const Rank& line = t.CalculateNewRank(GetParam().score);
    EXPECT_EQ(line.U, "me");
    EXPECT_EQ(line.S, GetParam().expectedScore);
    EXPECT_EQ(line.R, GetParam().expectedRank);
    ASSERT_TRUE(t.Ranking.has_value());
    EXPECT_EQ(t.Ranking->size(), GetParam().expectedLines);
    EXPECT_EQ(t.Rank("me"), &line) << "the line lives in the ranking";
}

// Equal scores share the better rank: 900 against 1200, 900 and 500 gives 2, and 100 against 900,
// 900 and 100 gives 3. A player already listed keeps one line, so the size grows only when the
// name is new. A score of 2000 replaces a stored 1000, while 700 leaves it in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewRank,
    ::testing::Values(
        RankCase{"AbsentPlayerIsAppended",
                 {{"a", 1, 1200, 1}, {"b", 2, 900, 1}, {"c", 3, 500, 1}},
                 900,
                 900,
                 2,
                 4},
        RankCase{
            "BestScoreIsKept", {{"a", 1, 1500, 1}, {"me", 2, 1000, 5}, {"b", 3, 800, 1}}, 700, 1000, 4, 3},
        RankCase{"BetterScoreReplaces", {{"a", 1, 1500, 1}, {"me", 2, 1000, 5}}, 2000, 2000, 1, 2},
        RankCase{"NoRankingYet", {}, 300, 300, 1, 1},
        RankCase{"TiesShareTheBetterRank",
                 {{"a", 1, 900, 1}, {"b", 2, 900, 1}, {"c", 3, 100, 1}},
                 100,
                 100,
                 3,
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentTest, NewLineCarriesTheStoredAvatar) {
    quillrun::PlayerData::SetPlayerName("me");
    quillrun::PlayerData::SetAvatarID(9);
    Tournament t;
    EXPECT_EQ(t.CalculateNewRank(10).A, 9);
}

}  // namespace

#include "engine/host/HeadlessHost.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"

namespace quillrun {
namespace {

// The lobby finds its loading indicator by its marker, whatever the screen data names it.
TEST(LobbyLoaderTest, TheIndicatorMarkedAsTheLoaderShowsWhileTheListLoads) {
    engine::HeadlessHost host;
    // The scene text names its components by type, so the types are registered before the load.
    RegisterGameComponents(host.GetEngine().GetRegistry());
    auto loaded = engine::SceneManager::Current().LoadSceneFromText("Lobby", R"({"objects": [
      {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "children": [
        {"name": "Carousel", "components": [{"type": "CarouselTournament"}], "children": [
          {"name": "Viewport", "children": [{"name": "Content"}]},
          {"name": "Spinner", "active": false, "components": [{"type": "LoaderUI"}]}]}]}]})");
    // Loading finishes over later host steps, so the test drives the host until it is done, with a
    // limit that turns a stuck load into a failure.
    ASSERT_TRUE(host.RunUntil([&] { return loaded.IsCompleted(); }, 100));
    host.Step();
    auto* spinner = engine::World::Current().FindPath("Canvas/Carousel/Spinner");
    ASSERT_NE(spinner, nullptr);
    // The scene starts this object inactive, so finding it active means the running lobby switched
    // it on.
    EXPECT_TRUE(spinner->ActiveSelf()) << "no list yet: the loader shows";
}

}  // namespace
}  // namespace quillrun

/*
 * Plays short games with fixed letters to their end and checks what is left: cashed words, score,
 * coins, state and cards. A test sets up a level, loads the board, builds known rows, then makes
 * the last move by drop, tap or bin and runs the host until the end has played out. The level must
 * be chosen before the board is loaded, and baselines are read before the last move.
 */
#include <gtest/gtest.h>

#include <optional>

#include "play/LetterSlot.hpp"
#include "play/TrashJokerButton.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tests/support/FaultVfs.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;

class EndOfGameTest : public PlayFixture {
protected:
    // Rows CAT, DOG (both valid and still growing) and H, with the deck about to run out.
    void ThreeRowsTwoWords() {
        // C, D and H open the three rows and A is left on offer, so the first play makes CA.
        StartGame("CDHA");
        Play(0, 'A');
        Play(0, 'T');
        Play(1, 'O');
        Play(1, 'G');
        ASSERT_EQ(Board(), (Strings{"CAT", "DOG", "H"}));
    }
    // Taps the row's first letter, so the row must hold at least one card.
    void TapRow(int row) { Tap(Row(row)->GetLetters().front()->transform().WorldPosition()); }
    std::optional<engine::TimePoint> StateEnteredAt(GameState state) const {
        // Entries are in time order, so this finds the first entry into the state.
        for (const auto& [s, at] : entered_) {
            if (s == state)
                return at;
        }
        return std::nullopt;
    }
    void WatchStates() {
        // Records a state only when a change brings it in, so one that stays on keeps its entry
        // time. The callback uses this fixture, so the test unsubscribes when done.
        unsubscribe_ = Navigator::OnNavigation([this](const StateSet& previous, const StateSet& next) {
            for (GameState s : next) {
                if (!Navigator::HasNewState(s, previous, next))
                    continue;
                entered_.emplace_back(s, engine::Clock::Current().Now());
            }
        });
    }
    std::vector<std::pair<GameState, engine::TimePoint>> entered_;
    std::function<void()> unsubscribe_;
};

// Once HO is down there is no card left to deal. CAT and DOG are cashed in row order, and 250 +
// 250 reaches the target of 500 exactly.
TEST_F(EndOfGameTest, EmptyDeckCashesEveryValidRowAndTheWinPaysOnce) {
    MakeLevel(4, 3, 30, 500, {}, 0, 15);
    LoadBoard();
    int balance = Player::GetBalance();
    ThreeRowsTwoWords();
    // The card on offer has already left the deck, so one more play is possible after this.
    LetterSpawn::Cards.clear();
    Play(2, 'O');
    host_.RunFor(3000ms);
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CAT", "DOG"}));
    EXPECT_EQ(GameManager::CurrentScore, 500);
    EXPECT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_FALSE(Navigator::HasState({GameState::GAME_OVER}));
    EXPECT_EQ(Player::GetBalance(), balance + 15);
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty())
        << "an empty deck is an end, not a fault";
}

// The level record and the coins of a win are one commit: a disk that fills up between two
// commits cannot leave the level won and its coins gone.
TEST_F(EndOfGameTest, WinStoresItsRecordAndCoinsInOneCommit) {
    engine::PrefsStore::Close();
    testsupport::FaultVfs::Install();
    ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db"), testsupport::FaultVfs::kName));
    // A fresh log syncs its header with its first commit; start past that.
    engine::PrefsStore::SetInt("WARM", 1);
    MakeLevel(4, 3, 30, 500, {}, 0, 15);
    LoadBoard();
    int balance = Player::GetBalance();
    ThreeRowsTwoWords();
    LetterSpawn::Cards.clear();
    // Read after the setup, so the difference covers just the last play and the win it causes.
    auto commits = testsupport::FaultVfs::Syncs();
    Play(2, 'O');
    host_.RunFor(3000ms);
    ASSERT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(testsupport::FaultVfs::Syncs() - commits, 1);

    // With the statics reset and the file reopened, the balance below comes from disk and not from
    // a value still in memory.
    engine::PrefsStore::Close();
    Player::ResetStatics();
    ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db")));
    EXPECT_EQ(Player::GetBalance(), balance + 15);
}

TEST_F(EndOfGameTest, EmptyDeckBelowTheTargetShowsGameOverOneSecondLater) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    WatchStates();
    StartGame("CDHO");
    std::optional<engine::TimePoint> attachedAt;
    auto attached = WordRow::LetterAttachedEvent.Connect(
        [&attachedAt](WordRow*) { attachedAt = engine::Clock::Current().Now(); });
    LetterSpawn::Cards.clear();
    Drop(1);
    host_.RunFor(2000ms);
    ASSERT_TRUE(Navigator::HasState({GameState::GAME_OVER}));
    EXPECT_FALSE(Navigator::HasState({GameState::WIN}));
    auto gameOverAt = StateEnteredAt(GameState::GAME_OVER);
    ASSERT_TRUE(gameOverAt && attachedAt);
    // The wait may exceed the full second by less than three frames, because the host moves time
    // on in frames.
    double waited = (*gameOverAt - *attachedAt).count();
    EXPECT_GE(waited, 1000);
    EXPECT_LT(waited, (1000ms + 3 * engine::HeadlessHost::kFrame).count());
    unsubscribe_();
}

// The target of 5000 keeps the 250 points for CAT from ending the game, so the emptied row can be
// refilled.
TEST_F(EndOfGameTest, TapCashesAValidRowAndPlaysTheCardOnOfferIntoIt) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    ThreeRowsTwoWords();
    SetOffer(*LetterSpawn::CurrentLetter, 'B');
    TapRow(2);  // H is no word: nothing happens
    host_.RunFor(500ms);
    EXPECT_EQ(Board(), (Strings{"CAT", "DOG", "H"}));
    TapRow(0);
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CAT"}));
    EXPECT_EQ(GameManager::CurrentScore, 250);
    EXPECT_EQ(Board(), (Strings{"B", "DOG", "H"}));
}

// A cash that wins ends the game there. A card that ended a word and won was followed by a
// new deal played behind the results, so the win paid for one card left fewer.
struct WinningCashCase {
    std::string name;
    bool byTap;
    Strings found;
};
// googletest finds this by argument-dependent lookup and prints the name when a case fails,
// instead of the struct's bytes.
void PrintTo(const WinningCashCase& c, std::ostream* os) {
    *os << c.name;
}

class WinningCashTest : public EndOfGameTest, public ::testing::WithParamInterface<WinningCashCase> {};

// The first cash already reaches the target of 250: CAT gives 250, CATS 500. The end of the game
// then cashes DOG as well, while H is no word and stays.
TEST_P(WinningCashTest, PlaysAndDealsNoMoreCards) {
    MakeLevel(4, 3, 30, 250);
    LoadBoard();
    ThreeRowsTwoWords();
    const auto deck = LetterSpawn::Cards.size();
    const int deals = deals_;
    if (GetParam().byTap) {
        TapRow(0);
    } else {
        SetOffer(*LetterSpawn::CurrentLetter, 'S');  // CATS grows no further: cashed at once
        Drop(0);
    }
    host_.RunFor(3000ms);
    ASSERT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(GameManager::FoundWords, GetParam().found);
    EXPECT_EQ(Board(), (Strings{"", "", "H"}));
    EXPECT_EQ(deals_, deals);
    EXPECT_EQ(LetterSpawn::Cards.size(), deck);
    // With the deck and the deal count unchanged, an empty offer means the card was withdrawn,
    // neither played nor put back.
    EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cashes, WinningCashTest,
                         ::testing::Values(WinningCashCase{"ByTap", true, {"CAT", "DOG"}},
                                           WinningCashCase{"ByTheCardThatEndsTheWord", false, {"CATS", "DOG"}}),
                         [](const auto& info) { return info.param.name; });

// CAT could be cashed, but a tap also plays the card on offer, and there is none at this moment.
// The tap is dropped, not kept for later.
TEST_F(EndOfGameTest, TapWhileTheCardIsStillBeingPlayedDoesNothing) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    ThreeRowsTwoWords();
    Drop(2);  // the offer is gone until this play has dealt the next card
    TapRow(0);
    WaitForOffer();
    EXPECT_TRUE(GameManager::FoundWords.empty());
    EXPECT_EQ(Row(0)->GetWord(), "CAT");
}

struct LevelEventCase {
    int index;
    Strings events;
};

class LevelEventTest : public EndOfGameTest, public ::testing::WithParamInterface<LevelEventCase> {};

TEST_P(LevelEventTest, CompletingALevelSendsItsEvents) {
    MakeLevel(4, 3, 30, 250, {}, GetParam().index);
    LoadBoard();
    ThreeRowsTwoWords();
    TapRow(0);
    host_.RunFor(3000ms);
    ASSERT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(AnalyticsService::TrackedEvents(), GetParam().events);
}

// The index counts from zero and the event names from one, so index 9 sends "Level 10". Index 10
// expects only the common event.
INSTANTIATE_TEST_SUITE_P(Numbers, LevelEventTest,
                         ::testing::Values(LevelEventCase{9, {"Level completed", "Level 10"}},
                                           LevelEventCase{10, {"Level completed"}},
                                           LevelEventCase{0, {"Level completed", "Level 1"}}));

class TournamentEndTest : public EndOfGameTest {
protected:
    void SetUp() override {
        EndOfGameTest::SetUp();
        MakeLevel(4, 3, 30, 5000);
        // Five cards and no specials: three rows and the first offer take four, which leaves one
        // in the deck.
        tournament_.Letter_count = 4;
        tournament_.Line_count = 3;
        tournament_.Card_count = 5;
        tournament_.Special_mystery_count = 0;
        tournament_.Special_double_count = 0;
        tournament_.Special_triple_count = 0;
        tournament_.Special_more_card_count = 0;
        // Selected by address, so the tournament is a member and lives as long as the fixture.
        GameManager::SetSelectedLevel(&tournament_);
        GameManager::CurrentGameMode = GameMode::TOURNAMENT;
        LoadBoard();
    }
    Tournament tournament_;
};

TEST_F(TournamentEndTest, GameEndsWhenTheDeckIsEmptyAfterACardThatFits) {
    int balance = Player::GetBalance();
    StartGame("CDHA");
    ASSERT_EQ(LetterSpawn::Cards.size(), 1u);
    Play(0, 'A');
    ASSERT_TRUE(LetterSpawn::Cards.empty());
    SetOffer(*LetterSpawn::CurrentLetter, 'T');
    Drop(0);
    host_.RunFor(3000ms);
    EXPECT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CAT"}));
    EXPECT_EQ(GameManager::CurrentScore, 250);
    EXPECT_EQ(Player::GetBalance(), balance) << "tournaments pay no level coins";
}

// Running out of cards in a tournament leads to WIN even with no points, where a level below its
// target ends in GAME_OVER.
TEST_F(TournamentEndTest, LastCardThrownAwayEndsTheGameOnTheScoreReached) {
    StartGame("CDHA");
    Play(0, 'A');
    ASSERT_TRUE(LetterSpawn::Cards.empty());
    auto* bin = ShowBin(1);
    (void)GameManager::RunFlow([bin]() { return bin->TrashIt(LetterSpawn::CurrentLetter.Get()); });
    host_.RunFor(3000ms);
    EXPECT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(GameManager::CurrentScore, 0);
}

TEST_F(TournamentEndTest, MoreCardsWordCashedAtTheEndStillEndsTheGame) {
    StartGame("CDHA");
    Play(0, 'A');
    // The MORE_CARDS card is now the whole deck, so dealing it as the T empties the deck again
    // before the last drop.
    LetterSpawn::Cards = {CardType::MORE_CARDS};
    LetterSpawn::Clean();
    (void)GameManager::RunFlow([]() -> engine::Task<void> { co_await LetterSpawn::SpawnLetter('T'); });
    ASSERT_TRUE(WaitForOffer());
    SetOffer(*LetterSpawn::CurrentLetter, 'T');
    Drop(0);
    // Cashing CAT adds three cards, one per letter, when the end has already begun. A deck that is
    // no longer empty must not restart play.
    host_.RunFor(4000ms);
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CAT"}));
    EXPECT_EQ(LetterSpawn::Cards.size(), 3u) << "the cash refilled the deck";
    EXPECT_TRUE(Navigator::HasState({GameState::WIN}));
}

}  // namespace
}  // namespace quillrun::testing

/*
 * Lets the automatic player play whole levels on a simulated host, and checks separately the rule
 * by which it picks a move. The level tests build a level and its board, start the game flow,
 * start the player and then run the host until the player reports an end or a stall. The decision
 * tests need no board on screen: they fill in a view of the rows and the card on offer, and
 * compare the one move that comes back.
 */
#include <gtest/gtest.h>

#include "dictionary/Words.hpp"
#include "play/LetterSpawn.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/AutoplayStrategy.hpp"

namespace quillrun::testing {
namespace {

using autoplay::AutoplayStrategy;
using autoplay::BoardView;
using autoplay::Move;
using autoplay::RowView;

class AutoPlayerTest : public PlayFixture {};

TEST_F(AutoPlayerTest, PlaysALevelToItsWinThroughThePointer) {
    MakeLevel(4, 3, 40, 1000);
    LoadBoard();
    autoplay::AutoPlayer player(host_.GetEngine());
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    player.StartLevel();
    ASSERT_TRUE(host_.RunUntil([&] { return player.Finished(); }, 60000));
    EXPECT_EQ(player.GetOutcome(), autoplay::AutoPlayer::Outcome::Win) << player.ResultLine();
    EXPECT_GE(GameManager::CurrentScore, 1000);
    // A handful of moves at least shows that the win was played for and not reported at once.
    EXPECT_GT(player.MovesMade(), 3);
    EXPECT_EQ(player.ResultLine(),
              "result: WIN score=" + std::to_string(GameManager::CurrentScore) + " target=1000");
}

TEST_F(AutoPlayerTest, ReportsTheFailureWhenTheDeckRunsOutBelowTheTarget) {
    // A deck of 6 cards against a target of 100000 cannot win, so the only end left is the
    // failure.
    MakeLevel(4, 3, 6, 100000);
    LoadBoard();
    autoplay::AutoPlayer player(host_.GetEngine());
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    player.StartLevel();
    ASSERT_TRUE(host_.RunUntil([&] { return player.Finished(); }, 60000));
    EXPECT_EQ(player.GetOutcome(), autoplay::AutoPlayer::Outcome::GameOver);
    EXPECT_TRUE(player.ResultLine().starts_with("result: GAME_OVER score="));
}

TEST_F(AutoPlayerTest, ARunThatCannotGoOnSaysWhereAfterAMinuteOfGameTime) {
    MakeLevel(4, 3, 40, 100000);
    LoadBoard();
    autoplay::AutoPlayer player(host_.GetEngine());
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    player.StartLevel();
    // Waits until a card can be played, so the stall is measured from a game that was really under
    // way.
    ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 600));
    // The card on offer is taken away and none follows: nothing can move.
    LetterSpawn::UnsetCurrentLetter();
    // 50 seconds stay under the limit of 60 and 65 go past it; the margins leave room for the time
    // of the last progress. The run is stalled, but not finished, as the game itself has not
    // ended.
    host_.RunFor(std::chrono::seconds(50));
    EXPECT_FALSE(player.Stalled()) << "not before a minute without progress";
    host_.RunFor(std::chrono::seconds(15));
    ASSERT_TRUE(player.Stalled());
    EXPECT_NE(player.Stalled()->find("no progress for 60 s"), std::string::npos) << *player.Stalled();
    EXPECT_NE(player.Stalled()->find("IN_GAME"), std::string::npos) << *player.Stalled();
    EXPECT_FALSE(player.Finished());
}

// The rows are given in board order and row is an index into them. A move to the bin has no row of
// its own and is expected to give 0.
struct DecisionCase {
    std::string name;
    std::vector<RowView> rows;
    char letter;
    int score;
    int target;
    bool hasBin;
    Move::Kind kind;
    int row;
};

class AutoplayStrategyTest : public PlayFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(AutoplayStrategyTest, ChoosesTheMoveAPlayerWould) {
    // Which move is best depends on the words that exist, so the dictionary is loaded before the
    // decision is asked for.
    Words::LoadWords(4);
    const auto& c = GetParam();
    BoardView board;
    board.rows = c.rows;
    board.letter = c.letter;
    board.score = c.score;
    board.target = c.target;
    board.deckSize = 20;
    board.hasBin = c.hasBin;
    Move move = AutoplayStrategy::Decide(board);
    // In the winning case 800 plus the 250 of DOG makes 1050, past the target of 1000, so DOG is
    // cashed. With a target of 5000 the same DOG is not enough, and the card on offer decides.
    EXPECT_EQ(move.kind, c.kind);
    EXPECT_EQ(move.row, c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, AutoplayStrategyTest,
    ::testing::Values(
        // CAT + S makes CATS: the longest word the row can reach.
        DecisionCase{"ContinuesTowardTheLongestWord",
                     {{"H", 4, 0, false}, {"CAT", 4, 250, false}},
                     'S',
                     0,
                     5000,
                     true,
                     Move::Kind::Drop,
                     1},
        // A ready word that reaches the target is cashed at once.
        DecisionCase{"CashesAWinningWord",
                     {{"DOG", 4, 250, false}, {"C", 4, 0, false}},
                     'A',
                     800,
                     1000,
                     true,
                     Move::Kind::Tap,
                     0},
        // Z starts no word and fits no row: the bin takes it.
        DecisionCase{"BinsACardThatFitsNowhere",
                     {{"DOG", 4, 250, false}, {"CA", 4, 0, false}},
                     'Z',
                     0,
                     5000,
                     true,
                     Move::Kind::Bin,
                     0},
        // Without a bin, a card that fits nowhere still cashes a ready word if it can start one.
        DecisionCase{"CashesWhenTheCardFitsOnlyAnEmptyRow",
                     {{"DOG", 4, 250, false}, {"CA", 4, 0, false}},
                     'H',
                     0,
                     5000,
                     false,
                     Move::Kind::Tap,
                     0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillrun::testing

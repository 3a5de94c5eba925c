// The facts the game and the backend both build from the rules library, pinned once: a change
// here changes both sides together, and must be meant.
#include <gtest/gtest.h>

#include "rules/ScoreSignedText.hpp"
#include "rules/TournamentRules.hpp"
#include "rules/WordValues.hpp"

namespace quillrun::rules {
namespace {

TEST(SharedFacts, WordValuesByLength) {
    EXPECT_EQ(DefaultWordValues(), (std::vector<int>{0, 0, 250, 500, 1000, 2000, 3000, 4000, 5000, 10000}));
}

TEST(SharedFacts, ANewTournamentRecordPlaysTheseRules) {
    LevelRules expected;
    expected.rowCount = 4;
    expected.rowLength = 10;
    expected.deck = {30, 2, 0, 2, 2, 2, 0};
    expected.mode = GameMode::TOURNAMENT;
    expected.target = 0;
    expected.slotRewards = DefaultWordValues();
    expected.freeTrashes = 0;
    EXPECT_EQ(TournamentRules(TournamentBoard{}), expected);
}

TEST(SharedFacts, ARecordsOwnWordValuesAndTrashCardsAreItsRules) {
    TournamentBoard board;
    board.trash = 3;
    board.wordValues = std::vector<int>{0, 0, 100, 200};
    const LevelRules rules = TournamentRules(board);
    EXPECT_EQ(rules.slotRewards, (std::vector<int>{0, 0, 100, 200}));
    EXPECT_EQ(rules.deck.trash, 3);
    EXPECT_EQ(rules.freeTrashes, 3) << "each trash card is a free bin";
}

TEST(SharedFacts, TheSignedScoreText) {
    EXPECT_EQ(ScoreSignedText("5b0c2a4e", 15750, 31, "-score-dev-secret-", 1767225600),
              "5b0c2a4e-15750-31-score-dev-secret-1767225600");
    EXPECT_EQ(ScoreSignedText("u", -5, 7, "-s-", 0), "u--5-7-s-0") << "plain decimal, sign included";
}

}  // namespace
}  // namespace quillrun::rules

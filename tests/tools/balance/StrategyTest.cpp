#include <gtest/gtest.h>

#include "tests/tools/balance/ListOracle.hpp"
#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {
namespace {

const testing::ListOracle kWords({"CAT",  "CATS",  "CAST",  "CASTLE", "DOG",  "DOGS", "HOP",
                                  "HOPE", "HOPES", "ACE",   "ACES",   "TAB",  "TABS", "ZAP",
                                  "DOT",  "DOTE",  "DOTES", "CAR",    "CARS", "CART", "CARTS",
                                  "CARE", "CARES", "CARED", "CARD",   "CARDS"});

RowView Row(const std::string& word, const testing::ListOracle& words = kWords) {
    RowView row;
    row.word = word;
    row.kinds.assign(word.size(), CardType::REGULAR);
    row.valid = words.IsValidWord(word);
    row.value = row.valid ? static_cast<int>(word.size()) * 100 : 0;
    return row;
}

struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    char letter;
    CardType kind;
    int score;
    int target;
    int freeTrashes;
    Action greedy;
    Action careful;
};

class StrategyTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(StrategyTest, BothPlayersChooseTheMoveTheirStyleCallsFor) {
    const auto& c = GetParam();
    BoardView board;
    for (const auto& w : c.rows)
        board.rows.push_back(Row(w));
    board.rowLength = 6;
    board.letter = c.letter;
    board.kind = c.kind;
    board.score = c.score;
    board.target = c.target;
    board.deckLeft = 20;
    board.freeTrashes = c.freeTrashes;
    board.slotRewards = {0, 0, 300, 400, 500, 600};
    const auto greedy = Strategy::Make("greedy");
    const auto careful = Strategy::Make("careful");
    const Action g = greedy->Choose(board, kWords);
    const Action k = careful->Choose(board, kWords);
    EXPECT_EQ(static_cast<int>(g.kind), static_cast<int>(c.greedy.kind)) << "greedy";
    EXPECT_EQ(g.row, c.greedy.row) << "greedy";
    EXPECT_EQ(static_cast<int>(k.kind), static_cast<int>(c.careful.kind)) << "careful";
    EXPECT_EQ(k.row, c.careful.row) << "careful";
}

constexpr auto kPlace = Action::Kind::Place;
constexpr auto kCash = Action::Kind::Cash;
constexpr auto kBin = Action::Kind::Bin;

INSTANTIATE_TEST_SUITE_P(
    Cases, StrategyTest,
    ::testing::Values(
        // CAT cashed reaches the target, and the D starts DOG in the emptied row.
        MoveCase{
            "CashThatWins", {"CAT", "H", "A"}, 'D', CardType::REGULAR, 900, 1000, 0, {kCash, 0}, {kCash, 0}},
        // Only the second row takes an O.
        MoveCase{"TheOnlyRowThatFits",
                 {"CA", "D", "H"},
                 'O',
                 CardType::REGULAR,
                 0,
                 5000,
                 0,
                 {kPlace, 1},
                 {kPlace, 1}},
        // The hasty player cashes CAR at once; the careful one keeps it, with its many ways on,
        // and plays the T where it opens DOT.
        MoveCase{"ReadyWordHastyOrKept",
                 {"CAR", "DO", "HO"},
                 'T',
                 CardType::REGULAR,
                 0,
                 5000,
                 0,
                 {kCash, 0},
                 {kPlace, 1}},
        // Nothing takes a Q and nothing is ready: the free bin.
        MoveCase{"BinWhenNothingFits",
                 {"CA", "DO", "HO"},
                 'Q',
                 CardType::REGULAR,
                 0,
                 5000,
                 1,
                 {kBin, 0},
                 {kBin, 0}},
        // No bin left: the card fails on the first open row.
        MoveCase{"MisfitWithoutBin",
                 {"CA", "DO", "HO"},
                 'Q',
                 CardType::REGULAR,
                 0,
                 5000,
                 0,
                 {kPlace, 0},
                 {kPlace, 0}},
        // A trash card goes to the bin rather than cashing a word to make room for it.
        MoveCase{
            "TrashToTheBin", {"CAT", "DO", "HO"}, 'Q', CardType::TRASH, 0, 5000, 1, {kBin, 0}, {kBin, 0}},
        // ZAP can grow no more: the careful player takes its points before they are lost.
        MoveCase{"RareContinuationsCashed",
                 {"ZAP", "CAS", "HO"},
                 'D',
                 CardType::REGULAR,
                 0,
                 5000,
                 0,
                 {kCash, 0},
                 {kCash, 0}},
        // A bomb clears the row that holds least: D, with no word in sight yet.
        MoveCase{"BombOnTheWeakestRow",
                 {"CAS", "D", "HO"},
                 'T',
                 CardType::BOMB,
                 0,
                 5000,
                 0,
                 {kPlace, 1},
                 {kPlace, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrategyMake, KnowsBothPlayersByName) {
    EXPECT_EQ(Strategy::Make("greedy")->Name(), "greedy");
    EXPECT_EQ(Strategy::Make("careful")->Name(), "careful");
    EXPECT_EQ(Strategy::Make("random"), nullptr);
}

}  // namespace
}  // namespace quillrun::balance

#include <gtest/gtest.h>

#include <sstream>

#include "rules/GameSession.hpp"
#include "rules/TournamentSeed.hpp"
#include "tests/rules/ScriptedLexicon.hpp"

namespace quillrun::rules {
namespace {

using testing::ScriptedLexicon;

const std::vector<std::string> kWords = {"CAT", "CATS", "DOG", "DOGS", "DOT", "BAT", "BATS", "TAB"};
// Points by word length: 3 letters 100, 4 letters 200, 5 letters 400.
const std::vector<int> kRewards = {0, 0, 100, 200, 400};

LevelRules TwoRows(int target = 10000, GameMode mode = GameMode::NORMAL) {
    LevelRules rules;
    rules.rowCount = 2;
    rules.rowLength = 4;
    rules.deck.regular = 30;
    rules.mode = mode;
    rules.target = target;
    rules.slotRewards = kRewards;
    rules.freeTrashes = 1;
    return rules;
}

// Runs "P0 C1 B R H0" (place on row, cash row by tap, bin, rescue, hint on row); stops at the
// first refused action and says which.
std::string Play(GameSession& game, const std::string& actions) {
    std::istringstream in(actions);
    std::string a;
    int index = 0;
    while (in >> a) {
        ActionResult r;
        const int row = a.size() > 1 ? a[1] - '0' : -1;
        switch (a[0]) {
            case 'P':
                r = game.Place(row);
                break;
            case 'C':
                r = game.CashRow(row);
                break;
            case 'B':
                r = game.Bin();
                break;
            case 'R':
                r = game.TakeRescue();
                break;
            case 'H':
                r = game.UseJoker(JokerKind::Hint, row);
                break;
        }
        if (!r)
            return "action " + std::to_string(index) + " refused: " + r.refusal;
        ++index;
    }
    return {};
}

struct KindCase {
    std::string name;
    // The card on offer after the serve, then the deck from its top.
    std::vector<CardType> cards;
    // Letters of the serve (one per row), then of every later deal.
    std::string letters;
    std::string actions;
    int score;
    SessionState state;
    std::string row0;
    size_t deckLeft;
};

class CardKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(CardKinds, ScoreAndBoardMatchTheHandCount) {
    const auto& c = GetParam();
    ScriptedLexicon words(kWords, c.letters);
    GameSession game(TwoRows(), words, 1);
    ASSERT_TRUE(game.Start());
    // The serve dealt regular cards; the case arranges what is on offer and in the deck.
    ASSERT_TRUE(game.CurrentCard());
    game.Data().current->kind = c.cards.front();
    game.Data().deck.assign(c.cards.begin() + 1, c.cards.end());
    EXPECT_EQ(Play(game, c.actions), "");
    EXPECT_EQ(game.Score(), c.score);
    EXPECT_EQ(game.State(), c.state);
    EXPECT_EQ(game.Rows()[0].word, c.row0);
    EXPECT_EQ(game.Deck().size(), c.deckLeft);
}

using CT = CardType;
constexpr CT R = CT::REGULAR;

INSTANTIATE_TEST_SUITE_P(
    Table, CardKinds,
    ::testing::Values(
        // C, D served; A T S go on row 0: CAT waits (CATS exists), CATS cannot grow: 200.
        KindCase{
            "RegularWordOfFour", {R, R, R, R, R}, "CDATSB", "P0 P0 P0", 200, SessionState::Playing, "B", 0},
        KindCase{"DoubleTwicesTheWord",
                 {R, CT::DOUBLE, R, R, R},
                 "CDATSB",
                 "P0 P0 P0",
                 400,
                 SessionState::Playing,
                 "B",
                 0},
        KindCase{"TripleTriplesTheWord",
                 {R, R, CT::TRIPLE, R, R},
                 "CDATSB",
                 "P0 P0 P0",
                 600,
                 SessionState::Playing,
                 "B",
                 0},
        KindCase{"DoubleAndTripleMultiply",
                 {CT::DOUBLE, CT::TRIPLE, R, R, R},
                 "CDATSB",
                 "P0 P0 P0",
                 1200,
                 SessionState::Playing,
                 "B",
                 0},
        // The cashed word had a more-cards card: one regular card per letter joins the deck.
        KindCase{"MoreCardsAddsOnePerLetter",
                 {CT::MORE_CARDS, R, R, R, R},
                 "CDATSB",
                 "P0 P0 P0",
                 200,
                 SessionState::Playing,
                 "B",
                 4},
        // CA, then a bomb with D: the row is cleared and D starts it again.
        KindCase{
            "BombClearsThenStands", {R, CT::BOMB, R, R}, "CDADE", "P0 P0", 0, SessionState::Playing, "D", 1},
        // A mystery card on CA takes T (CATS is the longest continuation).
        KindCase{"MysteryTakesTheLongestWordsLetter",
                 {R, CT::MYSTERY, R, R},
                 "CDAQE",
                 "P0 P0",
                 0,
                 SessionState::Playing,
                 "CAT",
                 1},
        // CAT is ready; a tap cashes it (100) and the card on offer (B) starts the row.
        KindCase{"TapCashesAndTheCardStartsTheRow",
                 {R, R, R, R},
                 "CDATBE",
                 "P0 P0 C0",
                 100,
                 SessionState::Playing,
                 "B",
                 0},
        // Q fits nothing: the game waits on a rescue, the card standing wrong in the row.
        KindCase{"MisfitWaitsOnRescue", {R, R, R}, "CDQE", "P0", 0, SessionState::Oops, "CQ", 2},
        // The rescue takes Q away and shuffles one regular card in.
        KindCase{
            "RescueTakesTheMisfitAway", {R, R, R}, "CDQAE", "P0 R P0", 0, SessionState::Playing, "CA", 1},
        // The bin throws A away and deals the next (T): CT fits nothing.
        KindCase{"BinDealsTheNext", {R, R, R}, "CDATE", "B P0", 0, SessionState::Oops, "CT", 1},
        // The deck runs out: CAT still counts, then the game is over short of the target.
        KindCase{"EmptyDeckCashesThenEnds", {R, R}, "CDATE", "P0 P0", 100, SessionState::GameOver, "", 0},
        // A hint changes nothing.
        KindCase{"HintChangesNothing", {R, R, R}, "CDAE", "H0 P0", 0, SessionState::Playing, "CA", 1}),
    [](const auto& info) { return info.param.name; });

TEST(GameSession, ReachingTheTargetCashesEveryValidWordThenWins) {
    // DOG ready on row 1, then CATS reaches the target: DOG is cashed too.
    ScriptedLexicon words(kWords, "CDOGATSE");
    GameSession game(TwoRows(200), words, 1);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Play(game, "P1 P1 P0 P0"), "");
    EXPECT_EQ(game.Rows()[1].word, "DOG");
    ASSERT_EQ(Play(game, "P0"), "");
    EXPECT_EQ(game.State(), SessionState::Won);
    EXPECT_EQ(game.Score(), 300);
    EXPECT_EQ(game.Data().foundWords, (std::vector<std::string>{"CATS", "DOG"}));
    EXPECT_FALSE(game.CurrentCard());
    EXPECT_EQ(Play(game, "P0"), "action 0 refused: the game is over");
}

TEST(GameSession, TournamentEndsWhenItsDeckIsEmpty) {
    ScriptedLexicon words(kWords, "CDAT");
    auto rules = TwoRows(0, GameMode::TOURNAMENT);
    rules.deck.regular = 4;
    GameSession game(rules, words, 1);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Play(game, "P0"), "");
    EXPECT_EQ(game.State(), SessionState::Playing);
    ASSERT_EQ(Play(game, "P0"), "");
    EXPECT_EQ(game.State(), SessionState::Won);
    EXPECT_EQ(game.Score(), 100);
}

TEST(GameSession, RefusedActionsChangeNothing) {
    ScriptedLexicon words(kWords, "CDAT");
    GameSession game(TwoRows(), words, 1);
    EXPECT_EQ(Play(game, "P0"), "action 0 refused: the game has not started");
    ASSERT_TRUE(game.Start());
    const auto before = game.RowWords();
    EXPECT_EQ(Play(game, "P7"), "action 0 refused: there is no row 7");
    EXPECT_EQ(Play(game, "C0"), "action 0 refused: row 0 holds no valid word");
    EXPECT_EQ(Play(game, "R"), "action 0 refused: no failed card to rescue");
    EXPECT_EQ(game.RowWords(), before);
    EXPECT_FALSE(game.Start());
}

TEST(GameSession, FullRowRefusesACard) {
    ScriptedLexicon words({"CATS", "CATSX", "DOGS"}, "CDATSE");
    auto rules = TwoRows();
    rules.rowLength = 3;
    GameSession game(rules, words, 1);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Play(game, "P0 P0"), "");
    EXPECT_EQ(Play(game, "P0"), "action 0 refused: row 0 is full");
}

TEST(GameSession, FreeBinsRunOutThenBinsArePaid) {
    ScriptedLexicon words(kWords, "CDAAAA");
    GameSession game(TwoRows(), words, 1);
    ASSERT_TRUE(game.Start());
    auto first = game.Bin();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.events.front().count, 0);
    auto second = game.Bin();
    ASSERT_TRUE(second);
    EXPECT_EQ(second.events.front().count, -1);
}

TEST(GameSession, TrashCardsCarryALetterNoRowCanTake) {
    ScriptedLexicon words(kWords, "CDA");
    auto rules = TwoRows();
    rules.deck = {};
    rules.deck.regular = 3;
    rules.deck.trash = 5;
    GameSession game(rules, words, 3);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(Play(game, "P0"), "");  // CA, D: the next card is a trash card
    ASSERT_TRUE(game.CurrentCard());
    ASSERT_EQ(game.CurrentCard()->kind, CardType::TRASH);
    const char letter = game.CurrentCard()->letter;
    for (const auto& row : game.RowWords())
        EXPECT_FALSE(words.HasPossibleWords(row + letter) || words.IsValidWord(row + letter)) << letter;
}

// The screens' deal: the deck's next card with the letter they pass, a trash card with its own.
TEST(GameSession, DealCardTakesTheDecksNextCardAndRefusesAnEmptyDeck) {
    ScriptedLexicon words(kWords, "CDA");
    GameSession game(TwoRows(), words, 3);
    ASSERT_TRUE(game.Start());
    game.Data().deck = {CardType::DOUBLE, CardType::TRASH};
    auto doubled = game.DealCard('T');
    ASSERT_TRUE(doubled);
    ASSERT_EQ(doubled.events.size(), 1u);
    EXPECT_EQ(doubled.events[0].kind, EventKind::CardDealt);
    EXPECT_EQ(doubled.events[0].card, CardType::DOUBLE);
    EXPECT_EQ(doubled.events[0].letter, 'T');
    EXPECT_EQ(game.CurrentCard()->kind, CardType::DOUBLE);

    auto trash = game.DealCard('A');
    ASSERT_TRUE(trash);
    const char letter = trash.events[0].letter;
    EXPECT_EQ(game.CurrentCard()->letter, letter);
    for (const auto& row : game.RowWords())
        EXPECT_FALSE(words.HasPossibleWords(row + letter) || words.IsValidWord(row + letter)) << letter;

    EXPECT_EQ(game.DealCard('A').refusal, "the deck is empty");
    EXPECT_EQ(game.CurrentCard()->kind, CardType::TRASH) << "a refused deal changes nothing";
}

TEST(GameSession, SameSeedSameDeckOtherSeedAnother) {
    auto deckOf = [](uint32_t seed) {
        ScriptedLexicon words(kWords, "CD");
        auto rules = TwoRows();
        rules.deck = {10, 2, 2, 2, 2, 2, 2};
        GameSession game(rules, words, seed);
        game.Start();
        return game.Deck();
    };
    EXPECT_EQ(deckOf(5), deckOf(5));
    EXPECT_NE(deckOf(5), deckOf(6));
}

struct ValueCase {
    int length;
    std::vector<CardType> kinds;
    int value;
};

class WordValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(WordValues, RewardOfTheLengthTimesTheMultipliers) {
    const std::vector<int> table = {0, 0, 250, 500, 750, 1250, 2000, 3000, 5000, 10000};
    EXPECT_EQ(GameSession::WordValue(table, GetParam().length, GetParam().kinds), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, WordValues,
                         ::testing::Values(ValueCase{3, {R, R, R}, 250}, ValueCase{4, {R, R, R, R}, 500},
                                           ValueCase{10, {R}, 10000}, ValueCase{3, {CT::DOUBLE, R, R}, 500},
                                           ValueCase{5, {CT::TRIPLE, R, CT::DOUBLE, R, R}, 4500},
                                           ValueCase{4, {CT::DOUBLE, CT::DOUBLE, R, R}, 2000},
                                           ValueCase{4, {CT::MORE_CARDS, CT::BOMB, CT::MYSTERY, R}, 500},
                                           ValueCase{11, {R}, 0}, ValueCase{0, {}, 0}),
                         [](const auto& info) {
                             return "Length" + std::to_string(info.param.length) + "_" +
                                    std::to_string(info.index);
                         });

TEST(TournamentSeed, SameInputsSameSeedAnyChangeAnother) {
    const uint32_t seed = TournamentSeed("player-1", "T42", 1);
    EXPECT_EQ(seed, TournamentSeed("player-1", "T42", 1));
    EXPECT_NE(seed, TournamentSeed("player-1", "T42", 2));
    EXPECT_NE(seed, TournamentSeed("player-2", "T42", 1));
    EXPECT_NE(seed, TournamentSeed("player-1", "T43", 1));
    // The separator keeps "ab"+"c" apart from "a"+"bc".
    EXPECT_NE(TournamentSeed("ab", "c", 1), TournamentSeed("a", "bc", 1));
}

}  // namespace
}  // namespace quillrun::rules

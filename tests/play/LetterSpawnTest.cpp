/*
 * Checks the card supply: what the deck holds, which card a deal takes, what the counter shows and
 * how mystery and trash cards choose letters. The front of Cards is the top, where deals take from
 * unless a kind was requested, and the back is the bottom. Letter choices are random, so those
 * tests draw many times and compare with the allowed letters. The letter wheel is tested alone,
 * without a board.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "play/CardDeck.hpp"
#include "play/CharacterFlipper.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Kinds = std::vector<CardType>;

class LetterSpawnTest : public PlayFixture {
protected:
    // Deals one card and returns its kind. The old offer is cleaned away first so that the card
    // read afterwards is the new one. WILDCARD means no card came, which is unambiguous because
    // that kind is never dealt.
    CardType Deal() {
        LetterSpawn::Clean();
        auto task =
            GameManager::RunFlow([]() -> engine::Task<void> { co_await LetterSpawn::SpawnLetter('C'); });
        host_.RunUntil([&] { return task.IsCompleted(); }, 10);
        auto* card = LetterSpawn::CurrentLetter.Get();
        return card ? card->GetModifier() : CardType::WILDCARD;
    }
};

TEST_F(LetterSpawnTest, DeckHoldsTheRegularCardsPlusTheSpecialOnesAndTheCounterShowsThem) {
    LevelModifiers specials;
    specials.Double = 1;
    specials.Bomb = 1;
    specials.Wildcard = 3;  // never dealt
    specials.DoubleWord = 2;
    // One double and one bomb join the ten regular cards. The wildcards and the DoubleWord entries
    // are left out, or the deck would hold 17.
    MakeLevel(4, 3, 10, 5000, specials);
    LoadBoard();
    (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    host_.RunFor(100ms);  // within the 500 ms pause, before the first deal
    EXPECT_EQ(LetterSpawn::Cards.size(), 12u);
    EXPECT_EQ(CardDeck::LastCardCount, 12);
    EXPECT_EQ(std::count(LetterSpawn::Cards.begin(), LetterSpawn::Cards.end(), CardType::REGULAR), 10);
}

TEST_F(LetterSpawnTest, PreferredKindsComeFromDeepInTheDeckAndLeaveTheTopCard) {
    MakeLevel(4, 3, 10, 5000);
    LoadBoard();
    LetterSpawn::Cards = {CardType::TRIPLE, CardType::REGULAR, CardType::DOUBLE, CardType::REGULAR,
                          CardType::REGULAR};
    // The three deals take positions 1, 3 and 4 and pass over the triple on top. With the requests
    // used up, the fourth takes the top card.
    LetterSpawn::AddCardTypeRequest(CardType::REGULAR, 3);
    EXPECT_EQ(Deal(), CardType::REGULAR);
    EXPECT_EQ(Deal(), CardType::REGULAR);
    EXPECT_EQ(Deal(), CardType::REGULAR);
    EXPECT_EQ(LetterSpawn::Cards, (Kinds{CardType::TRIPLE, CardType::DOUBLE}));
    EXPECT_EQ(Deal(), CardType::TRIPLE);
}

TEST_F(LetterSpawnTest, RegularRequestWithoutRegularCardsIsDropped) {
    MakeLevel(4, 3, 10, 5000);
    LoadBoard();
    LetterSpawn::Cards = {CardType::DOUBLE, CardType::TRIPLE};
    LetterSpawn::AddCardTypeRequest(CardType::REGULAR, 1);
    EXPECT_EQ(Deal(), CardType::DOUBLE);
    // If the request stayed, a regular card added later would be pulled ahead of the top card.
    EXPECT_TRUE(LetterSpawn::PreferedCards.empty());
    EXPECT_EQ(LetterSpawn::Cards, Kinds{CardType::TRIPLE});
}

TEST_F(LetterSpawnTest, CaptionIsSingularForOneCardAndTheDisplayHidesWhenEmpty) {
    EXPECT_STREQ(CardDeck::CaptionKey(2), "game.card.plural");
    EXPECT_STREQ(CardDeck::CaptionKey(1), "game.card.singular");
    MakeLevel(4, 3, 10, 5000);
    LoadBoard();
    auto* counter = CardDeck::Instance();
    SetDeck({CardType::REGULAR});
    host_.RunFor(50ms);
    EXPECT_EQ(CardDeck::LastCardCount, 1);
    EXPECT_TRUE(counter->gameObject().ActiveSelf());
    SetDeck({});
    host_.RunFor(50ms);
    EXPECT_FALSE(counter->gameObject().ActiveSelf());
    LetterSpawn::AddCards(2, CardType::REGULAR);
    host_.RunFor(50ms);
    EXPECT_TRUE(counter->gameObject().ActiveSelf());
    EXPECT_EQ(CardDeck::LastCardCount, 2);
}

TEST_F(LetterSpawnTest, RescueReshuffleKeepsOneRegularCardAtTheBottom) {
    LetterSpawn::Cards = {CardType::REGULAR, CardType::DOUBLE, CardType::TRIPLE, CardType::BOMB,
                          CardType::MYSTERY};
    // The deck now has two regular cards: the shuffle keeps the last place for one, and the other
    // may land anywhere.
    LetterSpawn::AddCards(1, CardType::REGULAR);
    LetterSpawn::ShuffleDeck();
    ASSERT_EQ(LetterSpawn::Cards.size(), 6u);
    EXPECT_EQ(LetterSpawn::Cards.back(), CardType::REGULAR);
    EXPECT_EQ(std::count(LetterSpawn::Cards.begin(), LetterSpawn::Cards.end(), CardType::REGULAR), 2);
}

TEST_F(LetterSpawnTest, MysteryTakesTheNextLetterOfOneOfTheLongestWords) {
    Words::LoadWords(6);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ModifierCell::MysteryLetter("CA"), 'S');  // CASTLE, CASTES
    Words::LoadWords(4);
    std::set<char> seen;
    // With equal chances, a given letter is missed in all fifty draws with probability (2/3)^50,
    // about two in a billion.
    for (int i = 0; i < 50; ++i)
        seen.insert(*ModifierCell::MysteryLetter("CA"));
    EXPECT_EQ(seen, (std::set<char>{'T', 'B', 'S'}));  // CATS, CABS, CAST
    EXPECT_EQ(ModifierCell::MysteryLetter("CATS"), std::nullopt);
}

struct TrashCase {
    std::string name;
    std::vector<std::string> words;
    std::string allowed;  // letters the trash card may carry
};

class TrashLetterTest : public LetterSpawnTest, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(TrashLetterTest, TrashCardCarriesALetterThatFitsNoRow) {
    UseWords(GetParam().words);
    Words::LoadWords(4);
    for (int i = 0; i < 40; ++i) {
        // The '?' is the fallback, returned when each letter of the alphabet fits, as
        // EveryLetterFits expects.
        char c = ModifierCell::TrashLetter({"", ""}, '?');
        EXPECT_NE(GetParam().allowed.find(c), std::string::npos) << c;
    }
}

// Makes one four-letter word per letter, which must be an ASCII capital: adding 32 turns 'A' (65)
// into 'a' (97), giving "aoon".
std::vector<std::string> WordsStartingWith(std::string_view letters) {
    std::vector<std::string> words;
    for (char c : letters)
        words.push_back(std::string(1, static_cast<char>(c + 32)) + "oon");
    return words;
}

// J, K, W, X, Y and Z are held back while a common letter is free. PlainBoard leaves them out; the
// second case allows them because words begin with all the others.
INSTANTIATE_TEST_SUITE_P(
    Alphabets, TrashLetterTest,
    ::testing::Values(TrashCase{"CommonLetterLeft", WordsStartingWith("ABCDEFGHIJKLMNOPQRSTUVWXY"), "Z"},
                      TrashCase{"OnlyRareLettersLeft", WordsStartingWith("ABCDEFGHILMNOPQRSTUV"), "JKWXYZ"},
                      TrashCase{"EveryLetterFits", WordsStartingWith("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "?"},
                      TrashCase{"PlainBoard", kBoardWords, "EFGILMNOPQRSUV"}),
    [](const auto& info) { return info.param.name; });

TEST(CharacterFlipperTest, WheelPositionsAndStyles) {
    CharacterFlipper wheel;
    wheel.Characters = "ABC ";
    // Lines are 80 high and a position is the middle of one: index 0 gives 40, index 2 gives 2 *
    // 80 + 40 = 200. An unknown character acts as index -1, giving -40.
    EXPECT_FLOAT_EQ(wheel.GetYPosition('A'), 40);
    EXPECT_FLOAT_EQ(wheel.GetYPosition('C'), 200);
    EXPECT_FLOAT_EQ(wheel.GetYPosition('#'), -40) << "half a line above the first character";
    wheel.SetCharacter('B', 0.5f);
    wheel.SetCharacter('B', 0.5f);
    // Setting the letter that is already set starts no second roll.
    EXPECT_EQ(wheel.RollCount(), 1);
    wheel.SetWrongStyle();
    EXPECT_EQ(wheel.BackgroundColor(), CharacterFlipper::kBlack);
    EXPECT_EQ(wheel.LetterColor(), CharacterFlipper::kWrongColor);
    wheel.SetDefaultStyle();
    EXPECT_EQ(wheel.BackgroundColor(), CharacterFlipper::kWhite);
    EXPECT_EQ(wheel.BorderColor(), CharacterFlipper::kBlack);
    EXPECT_EQ(wheel.LetterColor(), CharacterFlipper::kBlack);
}

}  // namespace
}  // namespace quillrun::testing

/*
 * Follows a game from the opening serve through plays, cashes, failure and rescue to the win. The
 * test fixes the letters: StartGame takes one per row and then the card on offer, Script sets
 * those dealt next, and Play puts a given letter into a row. A play extends the row, cashes a word
 * that can grow no further, or fails the game when the row begins no word.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "play/CardDeck.hpp"
#include "play/score/InvalidWordPopup.hpp"
#include "play/LetterSlot.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

using Strings = std::vector<std::string>;

class GameManagerTest : public PlayFixture {};

// 20 regular cards and 3 triples make a deck of 23. Three serves and the first offer take four,
// leaving 19.
TEST_F(GameManagerTest, OpeningServePutsOneRegularCardInEachRowAndOffersTheNext) {
    LevelModifiers specials;
    specials.Triple = 3;
    MakeLevel(4, 3, 20, 5000, specials);
    LoadBoard();
    StartGame("CDH");
    EXPECT_EQ(Board(), (Strings{"C", "D", "H"}));
    EXPECT_EQ(deals_, 4);
    // The line count + 1 opening deals are regular although the deck holds triples.
    EXPECT_EQ(dealtKinds_, std::vector<CardType>(4, CardType::REGULAR));
    EXPECT_EQ(LetterSpawn::Cards.size(), 23u - 4u);
    EXPECT_EQ(GameManager::CurrentScore, 0);
}

// Words have at most four letters here, so CATS cannot grow and is cashed without a tap. Its 500
// points stay below the target, so play goes on.
TEST_F(GameManagerTest, FullLengthWordIsCashedAndTheNextCardGoesStraightIntoItsRow) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    StartGame("CDHA");
    Play(0, 'A');
    Play(0, 'T');
    // CAT is valid but CATS is still ahead: the row waits, wobbling.
    EXPECT_EQ(Row(0)->GetWord(), "CAT");
    EXPECT_TRUE(Row(0)->IsShaking());
    EXPECT_EQ(GameManager::CurrentScore, 0);
    EXPECT_TRUE(GameManager::FoundWords.empty());

    int dealsBefore = deals_;
    Script("DB");  // the card for the emptied row, then the next card on offer
    Play(0, 'S');
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CATS"}));
    EXPECT_EQ(GameManager::CurrentScore, 500);
    EXPECT_EQ(Row(0)->GetWord(), "D") << "the first card after the cash is played into the emptied row";
    EXPECT_EQ(LetterSpawn::CurrentLetter->GetCharacter(), 'B');
    EXPECT_EQ(deals_, dealsBefore + 2);
    EXPECT_FALSE(Row(0)->IsShaking());
}

TEST_F(GameManagerTest, MisfitCardFailsTheGameAndStandsInTheRowInTheWrongStyle) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    StartGame("CDHA");
    Drop(1);  // "DA" begins no word, though row 0 would have taken the A
    host_.RunFor(1000ms);
    EXPECT_TRUE(Navigator::HasState({GameState::OOPS}));
    EXPECT_EQ(Row(1)->GetWord(), "DA");
    EXPECT_EQ(Row(1)->GetLetters().back()->State, LetterState::WRONG);
    EXPECT_EQ(InvalidWordPopup::Letters(), "DA");
    // D and A fill two of the level's four slots.
    EXPECT_EQ(InvalidWordPopup::SlotsLeft(), 2);
    EXPECT_FALSE(LetterSpawn::CurrentLetter.IsAlive()) << "nothing is dealt after a failure";
    auto sounds = AudioPlayer::History();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), Clip::SOUND_OOPS), sounds.end());

    // The rescue removes the failed card and deals again, one regular card richer.
    size_t deck = LetterSpawn::Cards.size();
    // The rescue is started directly, so the test itself has to replace OOPS with IN_GAME first.
    Navigator::ResetStates({GameState::IN_GAME});
    (void)GameManager::RunFlow([] { return GameManager::Rescue(); });
    ASSERT_TRUE(WaitForOffer());
    EXPECT_EQ(Row(1)->GetWord(), "D");
    EXPECT_EQ(LetterSpawn::Cards.size(), deck) << "one card added, one dealt";
    EXPECT_TRUE(WordList::GetInvalidLetters().empty());
}

TEST_F(GameManagerTest, BombClearsTheRowRightToLeftThenStandsAsItsFirstLetter) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    StartGame("CDHA");
    Play(0, 'A');
    ASSERT_EQ(Row(0)->GetWord(), "CA");
    // A Ref can still be asked whether its card is alive after the card is destroyed, when a plain
    // pointer would dangle.
    std::vector<engine::Ref<LetterCell>> before;
    for (auto* card : Row(0)->GetLetters())
        before.emplace_back(card);

    // Deals take from the front of the deck. With the old offer cleaned away, the next spawn
    // brings up the bomb.
    LetterSpawn::Cards.insert(LetterSpawn::Cards.begin(), CardType::BOMB);
    LetterSpawn::Clean();
    (void)GameManager::RunFlow([]() -> engine::Task<void> { co_await LetterSpawn::SpawnLetter('B'); });
    ASSERT_TRUE(WaitForOffer());
    ASSERT_EQ(LetterSpawn::CurrentLetter->GetModifier(), CardType::BOMB);
    SetOffer(*LetterSpawn::CurrentLetter, 'B');
    Drop(0);
    // One card at a time, from the right: after the first 0.3 s only the A is gone.
    host_.RunFor(350ms);
    EXPECT_TRUE(before[0].IsAlive());
    EXPECT_FALSE(before[1].IsAlive());
    WaitForOffer();
    EXPECT_FALSE(before[0].IsAlive());
    EXPECT_EQ(Row(0)->GetWord(), "B");
    EXPECT_EQ(Row(0)->GetModifiers(), std::vector<CardType>{CardType::BOMB});
}

// The bomb's letter is judged alone, once C and A are gone. Z begins no word, so the play fails,
// and the cleared cards do not come back.
TEST_F(GameManagerTest, BombWhoseLetterStartsNoWordFailsAfterClearing) {
    MakeLevel(4, 3, 30, 5000);
    LoadBoard();
    StartGame("CDHA");
    Play(0, 'A');
    LetterSpawn::Cards.insert(LetterSpawn::Cards.begin(), CardType::BOMB);
    LetterSpawn::Clean();
    (void)GameManager::RunFlow([]() -> engine::Task<void> { co_await LetterSpawn::SpawnLetter('Z'); });
    ASSERT_TRUE(WaitForOffer());
    SetOffer(*LetterSpawn::CurrentLetter, 'Z');
    Drop(0);
    host_.RunFor(2000ms);
    EXPECT_TRUE(Navigator::HasState({GameState::OOPS}));
    EXPECT_EQ(Row(0)->GetWord(), "Z");
}

TEST_F(GameManagerTest, MoreCardsWordAddsOneRegularCardPerLetter) {
    MakeLevel(6, 3, 30, 50000);
    LoadBoard();
    StartGame("CDHA");
    for (char c : std::string("AST"))
        Play(0, c);
    // The L is carried by the MORE_CARDS card. Playing it adds nothing yet; the refill comes when
    // the finished word is cashed.
    LetterSpawn::Cards.insert(LetterSpawn::Cards.begin(), CardType::MORE_CARDS);
    LetterSpawn::Clean();
    (void)GameManager::RunFlow([]() -> engine::Task<void> { co_await LetterSpawn::SpawnLetter('L'); });
    ASSERT_TRUE(WaitForOffer());
    Play(0, 'L');
    ASSERT_EQ(Row(0)->GetWord(), "CASTL");
    // The E on offer has already left the deck, so only the refill and the deals of D and B change
    // this count.
    size_t deck = LetterSpawn::Cards.size();
    Script("DB");
    Play(0, 'E');
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CASTLE"}));
    // Six cards went to the bottom of the deck, two were dealt since.
    EXPECT_EQ(LetterSpawn::Cards.size(), deck + 6 - 2);
    EXPECT_EQ(GameManager::CurrentScore, 2000);
}

// CATS brings 500, half the target, and DOGS the other half. The scripted C refills row 0 and,
// being no word, adds nothing at the end.
TEST_F(GameManagerTest, TwoWordsReachTheTargetAndTheWinPaysTheRewardOnce) {
    auto& level = MakeLevel(4, 3, 30, 1000, {}, 0, 15);
    LoadBoard();
    int balance = Player::GetBalance();
    int won = 0;
    auto wins = GameManager::OnGameWon.Connect([&won] { ++won; });
    StartGame("CDHA");
    Play(0, 'A');
    Play(0, 'T');
    Script("C");
    Play(0, 'S');
    Play(1, 'O');
    Play(1, 'G');
    EXPECT_FALSE(Navigator::HasState({GameState::WIN}));
    Play(1, 'S');
    host_.RunFor(1500ms);
    EXPECT_EQ(GameManager::FoundWords, (Strings{"CATS", "DOGS"}));
    EXPECT_EQ(GameManager::CurrentScore, 1000);
    EXPECT_TRUE(Navigator::HasState({GameState::WIN}));
    EXPECT_EQ(Player::GetBalance(), balance + 15);
    EXPECT_EQ(won, 1);
    // MakeLevel returned a reference, so this reads the record from the very level that was
    // played.
    EXPECT_EQ(level.HighScore, 1000);
}

}  // namespace
}  // namespace quillrun::testing

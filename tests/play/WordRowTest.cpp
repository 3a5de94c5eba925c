/*
 * Attaches cards straight to word rows and checks what a row pays, what its slots show, how cashed
 * cards fly off and how a hint is bought. The tests build a level, load the board, create the rows
 * and then fill them through AttachCard, in that order, because the helper looks its row up in the
 * word list. Flows and animations run on the host's clock, so a test starts them, lets the host
 * run for a while and then reads the result. The hint tests go further, into the wallet, the
 * navigator and the stored preferences.
 */
#include <gtest/gtest.h>

#include "play/GameUIScale.hpp"
#include "play/LetterSlot.hpp"
#include "presentation/analytics/AnalyticsService.hpp"
#include "presentation/sound/AudioPlayer.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tests/support/FaultVfs.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

class WordRowTest : public PlayFixture {
protected:
    // A card of the given kind, made from the deck's templates and attached to the row.
    LetterCell* AttachCard(WordRow& row, CardType kind, char letter = 'A') {
        // Both templates come from the deck's LetterSpawn, so a board must be loaded before the
        // first card is made. Anything but REGULAR uses the Modifier template.
        auto* spawn = LetterSpawn::Instance();
        auto made = engine::SceneManager::Current().Instantiate(
            kind == CardType::REGULAR ? spawn->Letter : spawn->Modifier, &spawn->gameObject());
        EXPECT_TRUE(made.Ok());
        auto* cell = made.Value()->GetComponent<LetterCell>();
        // The cast gives null for a plain letter, which then has no kind to set.
        if (auto* special = dynamic_cast<ModifierCell*>(cell))
            special->SetModifierType(kind);
        cell->Character = letter;
        // The board shows what the session holds: put the card in the shown row too.
        auto& rows = GameManager::Shown().rows;
        // A negative index would become a huge unsigned number here, so the bound check below also
        // skips a row that is not in the list.
        const auto index = static_cast<size_t>(WordList::IndexOf(&row));
        if (index < rows.size()) {
            // Word and kinds grow together, one entry per card, and before the card is attached,
            // so the shown state already counts it when the row takes it in.
            rows[index].word += letter;
            rows[index].kinds.push_back(kind);
        }
        (void)row.AttachLetter(cell);
        return cell;
    }
};

struct ValueCase {
    std::string name;
    // Total cards in the word, special ones included.
    int letters;
    // Kinds of the first cards in order; the cards after them are REGULAR.
    std::vector<CardType> specials;
    int expected;
};

class WordValueTest : public WordRowTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(WordValueTest, WordIsWorthItsLengthTimesItsMultipliers) {
    MakeLevel(10, 3, 30, 5000);
    LoadBoard();
    // Twelve slots leave room for the eleven-letter case, so its zero comes from the word's length
    // and not from a full row.
    WordList::CreateRows(1, 12);
    auto& row = *Row(0);
    const auto& c = GetParam();
    for (int i = 0; i < c.letters; ++i) {
        CardType kind =
            i < static_cast<int>(c.specials.size()) ? c.specials[static_cast<size_t>(i)] : CardType::REGULAR;
        AttachCard(row, kind);
    }
    // AttachCard does not wait for the attachment to finish, so the host runs on before the row is
    // read.
    host_.RunFor(400ms);
    EXPECT_EQ(row.GetRewardCount(), c.expected);
}

// The length gives a base value and the multipliers are multiplied with one another. Three letters
// are worth 250, doubled to 500; five are worth 1000, times 2 times 3 is 6000; four are worth 500,
// times 3 times 3 is 4500. Eleven letters have a base of 0, which a double leaves at 0.
INSTANTIATE_TEST_SUITE_P(
    Words, WordValueTest,
    ::testing::Values(ValueCase{"ThreeWithDouble", 3, {CardType::DOUBLE}, 500},
                      ValueCase{"FiveWithDoubleAndTriple", 5, {CardType::DOUBLE, CardType::TRIPLE}, 6000},
                      ValueCase{"FourWithTwoTriples", 4, {CardType::TRIPLE, CardType::TRIPLE}, 4500},
                      ValueCase{"TenPlain", 10, {}, 10000},
                      ValueCase{"ElevenIsWorthNothing", 11, {CardType::DOUBLE}, 0},
                      ValueCase{"OtherKindsChangeNothing", 4, {CardType::MORE_CARDS, CardType::BOMB}, 500}),
    [](const auto& info) { return info.param.name; });

struct MagnifierCase {
    // Both numbers count from zero: level 2 is the third level and slot 3 the fourth slot.
    int levelIndex;
    int slot;
    bool shown;
};

class MagnifierTest : public WordRowTest, public ::testing::WithParamInterface<MagnifierCase> {};

TEST_P(MagnifierTest, HintJokerFromTheFourthSlotOnTheThirdLevel) {
    MakeLevel(5, 3, 30, 5000, {}, GetParam().levelIndex);
    LoadBoard();
    WordList::CreateRows(1, 5);
    auto& row = *Row(0);
    // Filling the slots before the tested one makes it the row's next slot, which the assertion
    // below confirms before the magnifier is checked.
    for (int i = 0; i < GetParam().slot; ++i)
        AttachCard(row, CardType::REGULAR);
    host_.RunFor(400ms);
    auto* slot = row.GetSlots()[static_cast<size_t>(GetParam().slot)];
    ASSERT_EQ(row.NextSlot(), slot);
    EXPECT_EQ(slot->ShowsMagnifier(), GetParam().shown);
    EXPECT_TRUE(slot->ShowsBorder());
}

// The first case sits on both limits. The next two lower the level and the fourth lowers the slot,
// and one step below either limit is enough to hide the magnifier. The last case lies beyond both.
INSTANTIATE_TEST_SUITE_P(Levels, MagnifierTest,
                         ::testing::Values(MagnifierCase{2, 3, true}, MagnifierCase{1, 3, false},
                                           MagnifierCase{0, 3, false}, MagnifierCase{2, 2, false},
                                           MagnifierCase{5, 4, true}));

TEST_F(WordRowTest, SlotsShowTheirRewardOrTheirCardsDescription) {
    MakeLevel(5, 3, 30, 5000);
    LoadBoard();
    WordList::CreateRows(1, 5);
    auto& row = *Row(0);
    AttachCard(row, CardType::DOUBLE);
    AttachCard(row, CardType::MORE_CARDS);
    host_.RunFor(400ms);
    auto slots = row.GetSlots();
    EXPECT_EQ(slots[0]->ScoreText(), "X2");
    EXPECT_EQ(slots[1]->ScoreText(), "");
    // An empty slot shows what a word ending there would pay before multipliers: the third slot
    // 250 and the fifth 1000, although a DOUBLE already lies in the row.
    EXPECT_EQ(slots[2]->ScoreText(), "250");
    EXPECT_EQ(slots[4]->ScoreText(), "1000");
    EXPECT_EQ(slots[2]->BackgroundColor().a, 0.0f) << "the next slot is see-through";
    EXPECT_EQ(slots[3]->BackgroundColor(), slots[3]->DefaultColor);
    // Entering lights up the next free slot, here the third, and leaving must take the mark off
    // again.
    row.OnCardEnter();
    EXPECT_EQ(slots[2]->BackgroundColor(), slots[2]->HighlightColor);
    row.OnCardLeave();
    EXPECT_FALSE(slots[2]->IsHighlight);
}

TEST_F(WordRowTest, MoreCardsWordGoesToTheDeckOneCardEveryHundredMillisecondsLastFirst) {
    MakeLevel(5, 3, 30, 5000);
    LoadBoard();
    WordList::CreateRows(2, 5);
    // Cashing destroys the cards, so they are held as Ref, which can still be asked whether its
    // card is alive; a plain pointer would dangle.
    std::vector<engine::Ref<LetterCell>> plain, toDeck;
    for (int i = 0; i < 3; ++i)
        plain.emplace_back(AttachCard(*Row(0), CardType::REGULAR));
    // One MORE_CARDS card sends its whole word to the deck, the two plain letters included.
    toDeck.emplace_back(AttachCard(*Row(1), CardType::MORE_CARDS));
    for (int i = 0; i < 2; ++i)
        toDeck.emplace_back(AttachCard(*Row(1), CardType::REGULAR));
    host_.RunFor(400ms);

    const engine::TimePoint t0 = engine::Clock::Current().Now();
    // Waits are counted from the common start and not from one another, so the part of a frame by
    // which one wait overshoots does not add to the next.
    auto until = [&](engine::Duration since) {
        host_.RunUntil([&] { return engine::Clock::Current().Now() >= t0 + since; });
    };
    (void)GameManager::RunFlow([] { return Row(0)->CashWord(); });
    (void)GameManager::RunFlow([] { return Row(1)->CashWord(); });
    // Score flights all start at once and last 0.3 s; deck flights start 0.1 s apart, last first.
    until(350ms);
    for (auto& card : plain)
        EXPECT_FALSE(card.IsAlive());
    until(550ms);  // the last card (started at 0) has arrived, the others not
    EXPECT_FALSE(toDeck[2].IsAlive());
    // The middle card starts at 0.1 s and is still flying at 0.55 s, while the last one, started
    // at 0, is already gone: a flight takes between about 0.45 and 0.55 s. The first card starts
    // at 0.2 s and is therefore gone by 0.8 s.
    EXPECT_TRUE(toDeck[1].IsAlive());
    EXPECT_TRUE(toDeck[0].IsAlive());
    until(800ms);
    EXPECT_FALSE(toDeck[0].IsAlive());
}

TEST_F(WordRowTest, WobbleRocksNeighbouringLettersOppositeWaysAndPausesWhenStopped) {
    MakeLevel(5, 3, 30, 5000);
    LoadBoard();
    WordList::CreateRows(1, 5);
    auto& row = *Row(0);
    for (int i = 0; i < 3; ++i)
        AttachCard(row, CardType::REGULAR);
    host_.RunFor(400ms);
    int valid = 0;
    auto c = WordRow::WordValidEvent.Connect([&valid](WordRow*) { ++valid; });
    // The board shows the session's ready word: the row shakes and the alert sounds.
    auto ready = rules::MakeEvent(rules::EventKind::WordReady, 0);
    // The event carries the row's own word and comes with the state already on show, so the step
    // changes nothing on the board but the announcement.
    ready.word = row.GetWord();
    (void)GameManager::ShowStep({{ready}, {GameManager::Shown()}}, {});
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(AudioPlayer::History().back(), Clip::ALERTE_MOT_ENCAISSABLE);
    host_.RunFor(210ms + 110ms);  // first call at 0.21 s, at its peak 0.11 s later
    auto slots = row.GetSlots();
    // The sign alternates from slot to slot. The tolerance of 0.6 allows for a frame that does not
    // fall exactly on the peak.
    EXPECT_NEAR(slots[0]->transform().localRotation, -4, 0.6);
    EXPECT_NEAR(slots[1]->transform().localRotation, 4, 0.6);
    EXPECT_NEAR(slots[2]->transform().localRotation, -4, 0.6);
    EXPECT_EQ(slots[3]->transform().localRotation, 0) << "empty slots stay still";
    row.StopShake();
    host_.RunFor(500ms);
    EXPECT_NEAR(slots[0]->transform().localRotation, 0, 0.01);
}

// The canvas the rows are measured against is the scene's own, found again after a new scene.
TEST_F(WordRowTest, TheCanvasIsTheScenesTaggedRoot) {
    MakeLevel(5, 3, 30, 5000);
    LoadBoard();
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Addresses are compared, so a second canvas with equal values would not pass.
    EXPECT_EQ(GameUIScale::GetCanvasTransform(), &canvas->transform());
    EXPECT_FLOAT_EQ(GameUIScale::CanvasWidth(), canvas->transform().size.x);
}

TEST(GameUIScaleTest, LetterScaleFitsTheRowsToTheCanvas) {
    // The first argument times the letter size times the scale stays below the canvas width of
    // 1080: 8 gives 1000, 5 gives 1045 and 10 gives 1030. With 4 it is just 600, so there the
    // scale is held down by something other than the width.
    EXPECT_FLOAT_EQ(GameUIScale::LetterScaleFor(8, 3, 1080, 100), 1.25f);
    EXPECT_FLOAT_EQ(GameUIScale::LetterScaleFor(5, 5, 1080, 100), 2.09f);
    EXPECT_FLOAT_EQ(GameUIScale::LetterScaleFor(4, 3, 1080, 100), 1.5f);
    EXPECT_FLOAT_EQ(GameUIScale::LetterScaleFor(10, 6, 1080, 100), 1.03f);
}

}  // namespace
}  // namespace quillrun::testing

namespace quillrun::testing {
namespace {

TEST_F(WordRowTest, MagnifierBuysTheHintWhenTheWalletCanPay) {
    MakeLevel(5, 3, 30, 5000, {}, 2);
    LoadBoard();
    WordList::CreateRows(1, 5);
    GameManager::Session().Data().state = rules::SessionState::Playing;  // hints are shown in play
    auto& row = *Row(0);
    // Three letters on level index 2 make the fourth slot the one that offers the hint.
    for (int i = 0; i < 3; ++i)
        AttachCard(row, CardType::REGULAR);
    host_.RunFor(400ms);
    auto* slot = row.GetSlots()[3];
    // The hint costs 50, so 60 coins pay for one and leave 10, too few for a second.
    Player::SetBalance(60);
    (void)GameManager::RunFlow([slot] { return slot->BuyHintJoker(); });
    host_.RunFor(2000ms);
    EXPECT_EQ(Player::GetBalance(), 10);
    EXPECT_TRUE(Player::DidPayForHintJoker());
    EXPECT_TRUE(Navigator::HasState({GameState::MAGNIFIER_JOKER}));
    EXPECT_EQ(AnalyticsService::TrackedEvents(), std::vector<std::string>{"Joker Search"});
    const auto& sounds = AudioPlayer::History();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), Clip::JOKER_SEARCH), sounds.end());

    // Short of coins: the store opens and nothing else happens.
    Navigator::ResetStates({GameState::IN_GAME});
    (void)GameManager::RunFlow([slot] { return slot->BuyHintJoker(); });
    host_.RunFor(500ms);
    // The flag left by the first purchase does not make the second one free. The states were reset
    // before it, so a hint screen found now could not be the earlier one.
    EXPECT_EQ(Player::GetBalance(), 10);
    EXPECT_TRUE(Navigator::HasState({GameState::STORE}));
    EXPECT_FALSE(Navigator::HasState({GameState::MAGNIFIER_JOKER}));
}

// The coins and the paid flag of the hint are one commit, made before the coin flies.
TEST_F(WordRowTest, HintPurchaseIsStoredInOneCommit) {
    engine::PrefsStore::Close();
    testsupport::FaultVfs::Install();
    // The store is closed and opened again through the test's own file layer, which counts the
    // syncs.
    ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db"), testsupport::FaultVfs::kName));
    engine::PrefsStore::SetInt("WARM", 1);  // a fresh log syncs its header with its first commit
    MakeLevel(5, 3, 30, 5000, {}, 2);
    LoadBoard();
    WordList::CreateRows(1, 5);
    GameManager::Session().Data().state = rules::SessionState::Playing;  // hints are shown in play
    auto& row = *Row(0);
    for (int i = 0; i < 3; ++i)
        AttachCard(row, CardType::REGULAR);
    host_.RunFor(400ms);
    Player::SetBalance(60);
    // Counted after the balance is set, because that write has a commit of its own.
    auto commits = testsupport::FaultVfs::Syncs();
    auto* slot = row.GetSlots()[3];
    (void)GameManager::RunFlow([slot] { return slot->BuyHintJoker(); });
    // The host has not run since the flow was started, so coins and flag must both be stored by
    // the call itself. The same count after two seconds shows that the flight writes nothing more.
    EXPECT_EQ(testsupport::FaultVfs::Syncs() - commits, 1);
    EXPECT_TRUE(Player::DidPayForHintJoker()) << "stored with the coins, not after the flight";
    host_.RunFor(2000ms);
    EXPECT_EQ(testsupport::FaultVfs::Syncs() - commits, 1);
    engine::PrefsStore::Close();
    // The statics are dropped and the file is opened again, so the last two checks see what was
    // stored and not what was left in memory.
    Player::ResetStatics();
    ASSERT_TRUE(engine::PrefsStore::Open(dir_.File("prefs.db")));
    EXPECT_EQ(Player::GetBalance(), 10);
    EXPECT_TRUE(Player::DidPayForHintJoker());
}

}  // namespace
}  // namespace quillrun::testing

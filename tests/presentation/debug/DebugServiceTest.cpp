/*
 * Checks the debug service on a real board: the black list, the endless deck, the frozen score,
 * the automatic player, the run switches and the jump to the game screen. A test makes a level,
 * loads a board whose JSON carries the debug fields, deals scripted letters and then steps the
 * host. The service acts on shared static state such as LetterSpawn::Cards,
 * GameManager::CurrentScore and the Navigator's states, and the tests read the results there.
 * Static switches have to be set before the board is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/types/BuildType.hpp"
#include "presentation/debug/DebugJumpToScene.hpp"
#include "presentation/debug/DebugService.hpp"
#include "tests/play/PlayFixture.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// The board with a debug service whose layout fields are `fields` (JSON members).
class DebugFixture : public PlayFixture {
protected:
    // Tests write static members such as DevelopmentBuild and RunSwitches, which outlive a test,
    // so the service is reset both before and after each one.
    void SetUp() override {
        PlayFixture::SetUp();
        DebugService::Reset();
    }
    void TearDown() override {
        PlayFixture::TearDown();
        DebugService::Reset();
    }

    void LoadDebugBoard(const std::string& fields) {
        // The placeholder object comes first, so the text goes on with a comma. The comma before
        // the fields is added only when there are some; a trailing one would be invalid JSON.
        LoadBoard(std::string(kScorePlaceholder) +
                  R"(, {"name": "Debug", "components": [{"type": "DebugService")" +
                  (fields.empty() ? "" : ", " + fields) + "}]}");
        ASSERT_NE(DebugService::Instance(), nullptr);
    }

    // Deals a game of the selected level with these letters first, and lets it run.
    void Deal(const std::string& letters) {
        // The letters must be scripted before the game starts, because the start already deals
        // from them. The flow is not awaited, so callers have to step the host.
        Script(letters);
        (void)GameManager::RunFlow([] { return GameManager::StartGame(); });
    }

    // Looks only at the cards still in the deck. Cards already dealt are checked through
    // dealtKinds_.
    static bool Holds(CardType kind) {
        return std::find(LetterSpawn::Cards.begin(), LetterSpawn::Cards.end(), kind) !=
               LetterSpawn::Cards.end();
    }
};

// The last two members are expectations: whether bombs and trash cards are still in the deck after
// the first frame.
struct DeckCase {
    const char* name;
    bool developmentBuild;
    std::vector<CardType> blackList;
    bool bombsLeft;
    bool trashLeft;
};

class BlackListTest : public DebugFixture, public ::testing::WithParamInterface<DeckCase> {};

TEST_P(BlackListTest, BlackListedKindsAreGoneFromTheFirstFrameInDevelopmentBuildsOnly) {
    const auto& c = GetParam();
    DebugService::DevelopmentBuild = c.developmentBuild;
    LevelModifiers modifiers;
    modifiers.Bomb = 6;
    modifiers.Trash = 3;
    modifiers.Double = 2;
    MakeLevel(4, 3, 20, 100000, modifiers);
    std::string list;
    // The layout field takes kinds as enum numbers, so two listed kinds become two numbers with a
    // comma between them.
    for (CardType kind : c.blackList)
        list += (list.empty() ? "" : ",") + std::to_string(static_cast<int>(kind));
    LoadDebugBoard(R"("ModifierBlackList": [)" + list + "]");
    Deal("");
    host_.Step();
    EXPECT_EQ(Holds(CardType::BOMB), c.bombsLeft);
    EXPECT_EQ(Holds(CardType::TRASH), c.trashLeft);
    // Double cards are in no row's black list, so losing them would mean that the purge takes more
    // than it was told to.
    EXPECT_TRUE(Holds(CardType::DOUBLE));
    // Cards dealt from then on never carry a black-listed kind.
    ASSERT_TRUE(WaitForOffer());
    for (CardType dealt : dealtKinds_) {
        // A release build ignores the list, so a listed kind may well be dealt there and the loop
        // has nothing to check.
        if (!c.developmentBuild)
            break;
        EXPECT_EQ(std::count(c.blackList.begin(), c.blackList.end(), dealt), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlackListTest,
    ::testing::Values(DeckCase{"Bomb", true, {CardType::BOMB}, false, true},
                      DeckCase{"BombAndTrash", true, {CardType::BOMB, CardType::TRASH}, false, false},
                      DeckCase{"ReleaseBuildKeepsThem", false, {CardType::BOMB}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugFixture, TheEndlessDeckNeverDropsBelow99WhileTheAutomaticPlayerPlays) {
    if (!BuildType::Development())
        GTEST_SKIP() << "the deck and score switches act in development builds only";
    MakeLevel(4, 3, 8, 1000000);
    // The paid bin would open the store, and more-cards cards would go past the top-up:
    // neither is in this deck.
    LoadDebugBoard(R"("InfiniteCards": true, "EnableOriven": true, "OrivenWaitingTime": 50,
                      "ModifierBlackList": [7, 6, 3])");
    // The automatic player moves only while a game is on screen, so that state is set before the
    // deal.
    Navigator::ResetStates({GameState::IN_GAME});
    Deal("CDH");
    host_.RunFor(3000ms);
    const int dealtBefore = deals_;
    int smallest = static_cast<int>(LetterSpawn::Cards.size());
    // The size is sampled after each frame, since a short dip would not show in a single check at
    // the end.
    for (int frame = 0; frame < 1200; ++frame) {
        host_.Step();
        smallest = std::min(smallest, static_cast<int>(LetterSpawn::Cards.size()));
    }
    EXPECT_GE(smallest, 99);
    EXPECT_LE(LetterSpawn::Cards.size(), static_cast<size_t>(DebugService::kInfiniteDeckSize));
    // Without this a stalled game would pass as well: a deck nobody draws from never shrinks.
    EXPECT_GT(deals_, dealtBefore + 5) << "the automatic player should have kept playing";
    for (CardType kind : {CardType::WILDCARD, CardType::TRASH, CardType::BOMB, CardType::MORE_CARDS})
        EXPECT_FALSE(Holds(kind)) << static_cast<int>(kind);
}

TEST_F(DebugFixture, DeckAndScoreSwitchesDoNothingInAReleaseBuild) {
    DebugService::DevelopmentBuild = false;
    MakeLevel(4, 3, 8, 1000000);
    LoadDebugBoard(R"("InfiniteCards": true, "FreezeScore": true)");
    // The serve is scripted: a tiny list has letters that start no word.
    Deal("CDH");
    ASSERT_TRUE(WaitForOffer());
    // Set by hand to a value that a frozen score would pull back to 0 within the half second that
    // follows.
    GameManager::CurrentScore = 750;
    host_.RunFor(500ms);
    EXPECT_EQ(GameManager::CurrentScore, 750);
    // The level was made with 8, and the deal has taken cards from the deck. An endless deck would
    // stand at 99 or more.
    EXPECT_LT(LetterSpawn::Cards.size(), 8u);
}

TEST_F(DebugFixture, FrozenScoreStaysAtZeroThroughACashedWord) {
    if (!BuildType::Development())
        GTEST_SKIP() << "the deck and score switches act in development builds only";
    MakeLevel(4, 3, 20, 1000000);
    LoadDebugBoard(R"("FreezeScore": true)");
    // C, D and H open the three rows; A, T and S then complete CATS on row 0. The word must still
    // be found, only its score is held at zero.
    StartGame("CDHATS");
    Play(0, 'A');
    Play(0, 'T');
    Play(0, 'S');
    EXPECT_EQ(GameManager::FoundWords, std::vector<std::string>{"CATS"});
    EXPECT_EQ(GameManager::CurrentScore, 0);
}

// The states are given from the bottom up, so the last one is on top; plays tells whether the
// automatic player may move.
struct OrivenCase {
    const char* name;
    std::vector<GameState> states;
    bool plays;
};

class OrivenStatesTest : public DebugFixture, public ::testing::WithParamInterface<OrivenCase> {};

TEST_P(OrivenStatesTest, PlaysTheNewCardOnTheFirstRowThatTakesItOnlyDuringAGame) {
    MakeLevel(4, 3, 20, 1000000);
    LoadDebugBoard(R"("EnableOriven": true)");
    Navigator::ResetStates(GetParam().states);
    // Rows C, D, H; the O on offer continues only D (DOG); the Z after it fits nowhere.
    Deal("CDHOZ");
    ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 2000));
    auto offered = LetterSpawn::CurrentLetter;
    // The layout sets no waiting time, so the default applies: no move after 300 ms, but one by
    // 1300 ms.
    host_.RunFor(300ms);
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "H"})) << "it waits before moving";
    host_.RunFor(1000ms);
    if (GetParam().plays) {
        EXPECT_EQ(Board(), (std::vector<std::string>{"C", "DO", "H"}));
        // A different card on offer shows that the O was really used up and the next one dealt.
        EXPECT_NE(LetterSpawn::CurrentLetter.Get(), offered.Get());
    } else {
        EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "H"}));
        EXPECT_EQ(LetterSpawn::CurrentLetter.Get(), offered.Get());
    }
}

// IN_GAME somewhere in the list is not enough: a joker popup above it lets play go on, while WIN
// or GAME_OVER above it stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrivenStatesTest,
    ::testing::Values(OrivenCase{"InGame", {GameState::IN_GAME}, true},
                      OrivenCase{"InGameOverPopups", {GameState::IN_GAME, GameState::MAGNIFIER_JOKER}, true},
                      OrivenCase{"Home", {GameState::HOME}, false},
                      OrivenCase{"Won", {GameState::IN_GAME, GameState::WIN}, false},
                      OrivenCase{"GameOver", {GameState::IN_GAME, GameState::GAME_OVER}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugFixture, ACardNoRowTakesIsLeftOnOfferWithOneErrorLine) {
    MakeLevel(4, 3, 20, 1000000);
    LoadDebugBoard(R"("EnableOriven": true)");
    Navigator::ResetStates({GameState::IN_GAME});
    Deal("CDHZ");
    ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 2000));
    host_.RunFor(1000ms);
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "H"}));
    EXPECT_TRUE(LetterSpawn::CanUseLetter());
    // The whole list is compared, so an error repeated on later tries would fail the test. The
    // line names the rows from top to bottom and then the letter.
    EXPECT_EQ(engine::Log::Lines(engine::Log::Level::Error),
              std::vector<std::string>{"Not working: C-D-H : Z"});
}

TEST_F(DebugFixture, ALockedCardIsLeftAlone) {
    MakeLevel(4, 3, 20, 1000000);
    LoadDebugBoard(R"("EnableOriven": true)");
    Navigator::ResetStates({GameState::IN_GAME});
    auto lockFourth = LetterSpawn::LetterReadyForPickEvent.Connect([this](LetterCell* card) {
        // The first three deals fill the rows; the fourth is the O, locked as soon as it is ready
        // and so before the automatic player's wait is over.
        if (deals_ == 4)
            card->Lock();
    });
    Deal("CDHO");
    ASSERT_TRUE(host_.RunUntil([this] { return deals_ >= 4; }, 2000));
    // Longer than the 1300 ms within which an unlocked O is played in OrivenStatesTest, so an
    // unmoved card here is due to the lock.
    host_.RunFor(1500ms);
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "H"}));
    ASSERT_NE(LetterSpawn::CurrentLetter.Get(), nullptr);
    EXPECT_EQ(LetterSpawn::CurrentLetter->GetSlot(), nullptr);
    // Unlike a card that fits nowhere, a locked one is passed over without an error line.
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty());
}

TEST_F(DebugFixture, ACardThePlayerPlacedFirstIsLeftWhereItStands) {
    MakeLevel(4, 3, 20, 1000000);
    // The A fits rows 0 and 2; the player drops it on row 2 before the automatic player moves.
    LoadDebugBoard(R"("EnableOriven": true, "OrivenWaitingTime": 1500)");
    Navigator::ResetStates({GameState::IN_GAME});
    Deal("CDCAZ");
    ASSERT_TRUE(host_.RunUntil([] { return LetterSpawn::CanUseLetter(); }, 2000));
    Drop(2);
    host_.RunFor(1500ms);
    // Row 0 is the first that takes an A, so a move by the automatic player would show as CA
    // there. The Z that follows fits no row and leaves the board alone.
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "CA"}));
}

TEST_F(DebugFixture, ATrashCardGoesToTheBin) {
    LevelModifiers modifiers;
    modifiers.Trash = 1;
    MakeLevel(4, 3, 20, 1000000, modifiers);
    LoadDebugBoard(R"("EnableOriven": true)");
    auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>(true);
    ASSERT_NE(bin, nullptr);
    Navigator::ResetStates({GameState::IN_GAME});
    Deal("CDHOO");
    // The opening serve asks for regular cards; the one left on offer after it is the trash.
    ASSERT_EQ(LetterSpawn::PreferedCards.size(), 4u);
    // Three regular cards open the rows, so the fourth entry decides the kind of the first card on
    // offer.
    LetterSpawn::PreferedCards.back() = CardType::TRASH;
    ASSERT_TRUE(host_.RunUntil([this] { return deals_ >= 4; }, 2000));
    ASSERT_EQ(dealtKinds_.back(), CardType::TRASH);
    ASSERT_TRUE(host_.RunUntil([this] { return deals_ >= 5; }, 200));
    EXPECT_EQ(bin->FreeJokerCount, 0);
    // The fifth deal shows that the trash card is gone, and the unchanged rows show that it was
    // not played on the board.
    EXPECT_EQ(Board(), (std::vector<std::string>{"C", "D", "H"}));
}

TEST_F(DebugFixture, RunSwitchesOverrideOnlyTheLayoutValuesTheyName) {
    auto switches = DebugSwitches::Parse({"EnableOriven=true", "ModifierBlackList=TRASH"});
    ASSERT_TRUE(switches.Ok());
    // Set before the board is loaded, because the service takes its values when it is created
    // there.
    DebugService::RunSwitches = switches.Value();
    MakeLevel(4, 3, 20, 1000000);
    LoadDebugBoard(R"("OrivenWaitingTime": 120, "ModifierBlackList": [6], "FreezeScore": true)");
    auto* service = DebugService::Instance();
    EXPECT_TRUE(service->EnableOriven);
    // No switch names the waiting time or the frozen score, so both keep the layout's values,
    // while the black list is exactly the one from the switch.
    EXPECT_EQ(service->OrivenWaitingTime, 120);
    EXPECT_TRUE(service->FreezeScore);
    EXPECT_EQ(service->ModifierBlackList, std::vector<CardType>{CardType::TRASH});
    EXPECT_FALSE(DebugService::AllowsEnterTournament());
}

TEST_F(DebugFixture, JumpToSceneOpensTheGameScreenAloneOnceTheNavigatorIsReady) {
    auto task = engine::SceneManager::Current().LoadSceneFromText("Jump", R"({"objects": [
        {"name": "Services", "components": [{"type": "Navigator"}]},
        {"name": "Jump", "components": [{"type": "DebugJumpToScene"}]}]})");
    ASSERT_TRUE(host_.RunUntil([&] { return task.IsCompleted(); }, 100));
    host_.RunFor(100ms);
    // The full set is compared, so any other screen left open next to the game would fail.
    EXPECT_EQ(Navigator::ActiveSteps(), (StateSet{GameState::IN_GAME}));
}

}  // namespace
}  // namespace quillrun::testing

/*
 * Tests the tutorial's steps one at a time on the headless host, where the session test plays
 * whole levels. Most tests open a level with StartLevel, bring about one situation through pointer
 * input, a change of screens or a game event fired by hand, let some time pass, and then compare
 * the logged steps, the seen flags and the objects on the screen. Reading the steps empties the
 * list, so each check speaks of the time since the previous one. The last suite leaves play aside
 * and measures the connector arrow's shape on objects of its own.
 */
#include <cstdlib>
#include <memory>

#include "dictionary/Words.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Label.hpp"
#include "home/Carousel.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/ModifierCell.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/jokers/KeepPlayingForFreeButton.hpp"
#include "tests/tutorial/TutorialFixture.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tutorial/ArrowBuilder.hpp"
#include "tutorial/TutoBubble.hpp"
#include "tutorial/TutoReplayPopup.hpp"
#include "tutorial/TutorialArrow.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// Adds to the fixture the ways these tests act on the game. Dragging goes through the screen's
// pointer, as a player's finger would, while special cards are made directly because the deck's
// deal cannot be chosen.
class TutorialSteps : public TutorialFixture {
protected:
    // Launches and opens a solo game of this level, stopping once its first card is on offer.
    void StartLevel(int index) {
        // Calling StartLevel twice in a test is thus a new launch on the same stored data.
        Launch();
        auto* level = LevelCatalogue::GetLevel(index);
        ASSERT_NE(level, nullptr);
        // Lets a test start at any index without winning the levels before it.
        level->Unlocked = true;
        GameManager::SetSelectedLevel(level);
        GameManager::CurrentGameMode = GameMode::NORMAL;
        // Opens the game last, once the level and mode it is to be played with are in place.
        Navigator::ResetStates({GameState::IN_GAME});
        ASSERT_TRUE(host_->RunUntil([] { return LetterSpawn::CanUseLetter(); }, 600));
        host_->RunFor(100ms);
        // Drops what was logged while the level opened, so the test's first TakeSteps starts from
        // the card on offer.
        TakeSteps();
    }
    // To be asked again after another launch, since the instance belongs to the game that launch
    // started.
    TutorialService& Service() { return *TutorialService::Instance(); }
    // With QUILLRUN_TUTORIAL_SHOTS set, a picture of the screen for a person to look at.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QUILLRUN_TUTORIAL_SHOTS"))
            host_->GetScreen().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    // Deals a special card of this kind at the deck, as the deck does.
    void DealSpecial(CardType type) {
        // Copies the spawn's own Modifier object and gives it a type and letter before the event,
        // because listeners choose the explanation by the card's type. The card on offer is not
        // replaced here.
        auto* spawn = LetterSpawn::Instance();
        ASSERT_NE(spawn, nullptr);
        auto made = engine::SceneManager::Current().Instantiate(spawn->Modifier, &spawn->gameObject());
        ASSERT_TRUE(made);
        auto* cell = made.Value()->GetComponent<ModifierCell>();
        ASSERT_NE(cell, nullptr);
        cell->SetModifierType(type);
        cell->SetCharacter('E');
        LetterSpawn::LetterReadyForPickEvent.Invoke(cell);
        host_->Step();
    }

    // The player's hands: a press on the card on offer and a few moves away.
    void StartDraggingTheCard() {
        // Moves the pointer by 30 units in each of four frames, 120 in all, and leaves it down.
        // Release must follow before another press.
        auto* card = LetterSpawn::CurrentLetter.Get();
        ASSERT_NE(card, nullptr);
        auto at = card->transform().WorldPosition();
        host_->GetScreen().PointerDown(at);
        host_->Step();
        for (int i = 1; i <= 4; ++i) {
            host_->GetScreen().PointerMove({at.x, at.y + 30.0f * static_cast<float>(i)});
            host_->Step();
        }
    }
    void Release() {
        // The card on offer may be gone by now; a fixed point then serves, as the pointer has to
        // be lifted somewhere.
        auto* card = LetterSpawn::CurrentLetter.Get();
        engine::Vec2 at = card ? card->transform().WorldPosition() : engine::Vec2{540, 300};
        host_->GetScreen().PointerUp(at);
        host_->RunFor(300ms);
    }
};

// The ways a bubble can be closed: a tap on it, the start of a card drag, or another screen coming
// over the game.
enum class Closer { Tap, CardDrag, ScreenChange };
struct CloseCase {
    const char* name;
    Closer closer;
};

class BubbleCloses : public TutorialSteps, public ::testing::WithParamInterface<CloseCase> {};

// Runs the same checks after each closer: one dismissal, the object gone, the waiting step
// finished, its flag set and the arrow hidden.
TEST_P(BubbleCloses, OnceAndForGoodAndTheStepWaitingForItGoesOn) {
    StartLevel(0);
    auto& service = Service();
    // The score-goal step waits for its banner; any closer ends the wait and sets its flag.
    auto step = service.DisplayScoreTuto();
    // The banner is up as soon as the call returns, without a frame in between, while the step
    // itself is still waiting.
    auto* bubble = service.ActiveBubble.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(TutorialArrow::IsShown());
    int dismissed = 0;
    bubble->OnDismiss.AddListener([&] { ++dismissed; });
    // Becomes empty when the object is destroyed, unlike the plain bubble pointer, which must not
    // be used once the bubble has closed.
    engine::Ref<engine::GameObject> object(&bubble->gameObject());
    host_->RunFor(100ms);
    switch (GetParam().closer) {
        // Press and release go into separate frames so that the input sees both.
        case Closer::Tap: {
            auto at = bubble->transform().WorldPosition();
            host_->GetScreen().PointerDown(at);
            host_->Step();
            host_->GetScreen().PointerUp(at);
            host_->Step();
            break;
        }
        // The pointer stays down on purpose: the start of the drag must close the bubble, not the
        // drop.
        case Closer::CardDrag:
            StartDraggingTheCard();
            break;
        case Closer::ScreenChange:
            Navigator::AddStates({GameState::SETTINGS});
            host_->Step();
            break;
    }
    EXPECT_EQ(dismissed, 1);
    // If the object is still there while it closes, a second dismissal is tried on it, which must
    // not reach the listener again.
    if (auto* still = object.Get())
        (void)still->GetComponent<TutoBubble>()->Dismiss();
    host_->RunFor(300ms);
    // The card is let go before the next part, so no drag is left over when the following banner
    // is asked for.
    if (GetParam().closer == Closer::CardDrag)
        Release();
    EXPECT_EQ(dismissed, 1) << "a bubble closes once";
    EXPECT_FALSE(object) << "the closed bubble is destroyed";
    EXPECT_FALSE(service.ActiveBubble);
    EXPECT_TRUE(step.IsCompletedSuccessfully());
    EXPECT_TRUE(service.HasSeenScoreTuto);
    EXPECT_FALSE(TutorialArrow::IsShown());
    // The next banner may show.
    Navigator::ResetStates({GameState::IN_GAME});
    host_->Step();
    // Shows that closing freed the place for a banner; with one still active the call would return
    // null.
    EXPECT_NE(service.DisplayTopTutoBanner("tutorial.level1.fatal-error"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Closers, BubbleCloses,
                         ::testing::Values(CloseCase{"Tap", Closer::Tap},
                                           CloseCase{"CardDrag", Closer::CardDrag},
                                           CloseCase{"ScreenChange", Closer::ScreenChange}),
                         [](const auto& info) { return std::string(info.param.name); });

// Null is the refusal here: a banner already standing, a results or rescue screen over the game,
// or no progress bar to hang from.
TEST_F(TutorialSteps, OneTopBannerAtATimeAndNoneWithoutTheProgressBar) {
    StartLevel(0);
    auto& service = Service();
    auto* first = service.DisplayTopTutoBanner("tutorial.level1.score-goal");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(service.DisplayTopTutoBanner("tutorial.level1.fatal-error"), nullptr);
    // The refused banner must not be logged either, since a step in the log means it was shown.
    EXPECT_EQ(TakeSteps(), std::vector<std::string>{"score-goal"});
    // A banner gone with its screen lets the next one show.
    engine::GameObject::Destroy(first->gameObject());
    // Destroying the object goes around Dismiss, and the frame lets it take effect before the next
    // banner is asked for.
    host_->Step();
    auto* second = service.DisplayTopTutoBanner("tutorial.level1.fatal-error");
    ASSERT_NE(second, nullptr);
    engine::GameObject::Destroy(second->gameObject());
    host_->Step();
    // IN_GAME stays set beneath the other screen, so the refusal cannot come from the game having
    // been left.
    for (auto over : {GameState::WIN, GameState::OOPS}) {
        Navigator::ResetStates({GameState::IN_GAME, over});
        host_->Step();
        EXPECT_EQ(service.DisplayTopTutoBanner("tutorial.level1.fatal-error"), nullptr)
            << "not behind that screen";
    }
    Navigator::ResetStates({GameState::HOMESOLO});
    // Gives the change of screens a second to finish, so that the bar is really gone when the
    // banner is refused.
    host_->RunFor(1000ms);
    EXPECT_EQ(service.DisplayTopTutoBanner("tutorial.level1.score-goal"), nullptr) << "the bar is hidden";
}

TEST_F(TutorialSteps, TheHandDemonstratesOnTheCardAndGivesItBack) {
    StartLevel(0);
    auto* card = LetterSpawn::CurrentLetter.Get();
    ASSERT_NE(card, nullptr);
    engine::Ref<LetterCell> ref(card);
    // Taken before the hand moves the card, to compare with the place it is brought back to.
    const auto home = card->transform().WorldPosition();
    // Two seconds after the card is ready the hand takes it towards a row.
    host_->RunFor(2600ms);
    auto steps = TakeSteps();
    // Both steps fall into this wait, the banner first. StartLevel has already used 100 ms, which
    // makes about 2.7 s in all and passes the two-second mark.
    ASSERT_EQ(steps, (std::vector<std::string>{"min-word-length", "hand"}));
    auto* drag = card->gameObject().GetComponent<LetterDragNDrop>();
    EXPECT_TRUE(drag->IsDragable) << "the card stays the player's during the demonstration";
    // The hand is a child of the card it demonstrates on, so its presence there tells whether the
    // demonstration is running.
    EXPECT_NE(card->gameObject().FindChild("Hand"), nullptr);
    host_->RunFor(2000ms);
    // The card must have survived the demonstration before the pointers into it are used again.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(drag->IsDragable);
    EXPECT_EQ(card->GetSlot(), nullptr) << "the demonstration plays nothing";
    EXPECT_EQ(card->gameObject().FindChild("Hand"), nullptr);
    EXPECT_NEAR(card->transform().WorldPosition().x, home.x, 1.0f);
    EXPECT_NEAR(card->transform().WorldPosition().y, home.y, 1.0f);
    EXPECT_FALSE(drag->WordRow) << "the row the hand passed over is not the player's drop";
    // Every 8 s while the card waits; the minimum-length banner only once.
    host_->RunFor(8000ms);
    // Comparing the whole vector also proves that the hand came a single time in these eight
    // seconds and the banner not at all.
    EXPECT_EQ(TakeSteps(), std::vector<std::string>{"hand"});
}

TEST_F(TutorialSteps, ThePlayersDragMidDemonstrationStopsItAndPlaysTheCard) {
    StartLevel(0);
    engine::Ref<LetterCell> card(LetterSpawn::CurrentLetter.Get());
    ASSERT_TRUE(card);
    // Takes the first row whose letters followed by this card can still lead to a word, so that
    // the drop is a sensible move.
    WordRow* row = nullptr;
    for (auto* r : WordList::Rows()) {
        if (!row && Words::HasPossibleWords(r->GetWord() + card->GetCharacter()))
            row = r;
    }
    ASSERT_NE(row, nullptr);
    const engine::Vec2 to = row->NextSlot()->transform().WorldPosition();
    // Half-way through the hand's move the player takes the card where it is.
    host_->RunFor(2800ms);
    // Makes sure the demonstration is under way, for otherwise the test would show no more than an
    // ordinary drag.
    ASSERT_EQ(TakeSteps(), (std::vector<std::string>{"min-word-length", "hand"}));
    ASSERT_NE(card->gameObject().FindChild("Hand"), nullptr);
    // The hand has already carried the card away from the deck, so the press must land where the
    // card is now.
    const engine::Vec2 at = card->transform().WorldPosition();
    host_->GetScreen().PointerDown(at);
    host_->Step();
    // Covers the way in ten equal parts, one per frame: half of it at i = 5 and exactly the slot
    // at i = 10.
    for (int i = 1; i <= 10; ++i) {
        const float f = static_cast<float>(i) / 10.0f;
        host_->GetScreen().PointerMove({at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f});
        host_->Step();
    }
    EXPECT_EQ(card->gameObject().FindChild("Hand"), nullptr) << "the hand lets go at once";
    // Checked before the release, while the pointer rests on the slot; a hand still pulling would
    // hold the card elsewhere.
    EXPECT_NEAR(card->transform().WorldPosition().x, to.x, 1.0f)
        << "the card follows the player, not the hand";
    EXPECT_NEAR(card->transform().WorldPosition().y, to.y, 1.0f);
    host_->GetScreen().PointerUp(to);
    host_->RunFor(1500ms);
    // The reference is checked again because the drop and its effects have run since it was last
    // used.
    ASSERT_TRUE(card);
    EXPECT_NE(card->GetSlot(), nullptr) << "the drag played the card";
    EXPECT_FLOAT_EQ(card->Opacity(), 1.0f);
}

TEST_F(TutorialSteps, TheFreeRetriesBannerCountsDownThenTheOrdinaryOneIsBack) {
    StartLevel(0);
    // The argument includes inactive objects, as the popup is not showing before the rescue screen
    // opens.
    auto* popup = engine::World::Current().FindObjectOfType<TutoReplayPopup>(true);
    ASSERT_NE(popup, nullptr);
    auto* count = popup->countLabel->GetComponent<engine::Label>();
    // The count shown is what remains: 2 at the first opening, 1 after one use, and none at the
    // third opening, when the ordinary banner takes over.
    for (const char* expected : {"2", "1"}) {
        Navigator::AddStates({GameState::OOPS});
        host_->RunFor(500ms);
        EXPECT_TRUE(popup->content->ActiveInHierarchy()) << expected;
        EXPECT_FALSE(popup->regularBanner->ActiveInHierarchy()) << expected;
        EXPECT_EQ(count->text, expected);
        Shot(std::string("free-retries-") + expected);
        // The free rescue the banner offers (its button) uses one.
        KeepPlayingForFreeButton::LifeUsed.Invoke();
        // Goes back to the game so that the next round opens the rescue screen anew and the popup
        // reads the count again.
        Navigator::ResetStates({GameState::IN_GAME});
        host_->RunFor(500ms);
    }
    Navigator::AddStates({GameState::OOPS});
    host_->RunFor(500ms);
    EXPECT_FALSE(popup->content->ActiveInHierarchy());
    EXPECT_TRUE(popup->regularBanner->ActiveInHierarchy());
    // Three openings but two logged steps, as the last one shows the ordinary banner.
    EXPECT_EQ(Count(TakeSteps(), "free-retries"), 2u);
}

TEST_F(TutorialSteps, ATournamentGameShowsNoGuidance) {
    StartLevel(0);
    // Switched after a solo game has opened, so everything that could start guidance is in place
    // and the mode alone has to hold it back.
    GameManager::CurrentGameMode = GameMode::TOURNAMENT;
    auto* card = LetterSpawn::CurrentLetter.Get();
    ASSERT_NE(card, nullptr);
    LetterSpawn::LetterReadyForPickEvent.Invoke(card);
    DealSpecial(CardType::BOMB);
    // Fires both word events for each row, which in a solo game could bring up the cash-in and
    // score banners.
    for (auto* row : WordList::Rows()) {
        WordRow::WordValidEvent.Invoke(row);
        WordRow::CashedOutWordEvent.Invoke(row);
    }
    Navigator::AddStates({GameState::OOPS});
    // Twelve seconds are longer than the hand's eight-second rhythm and the two-second wait after
    // a card, so a delayed step would have had time to appear.
    host_->RunFor(12000ms);
    EXPECT_FALSE(TutoReplayPopup::ShowsFreeRetries());
    Navigator::ResetStates({GameState::IN_GAME});
    host_->RunFor(12000ms);
    // The first card's own demonstration was under way before the switch; nothing new starts.
    auto steps = TakeSteps();
    EXPECT_EQ(Count(steps, "card-bomb"), 0u);
    EXPECT_EQ(Count(steps, "cash-in-or-continue"), 0u);
    EXPECT_EQ(Count(steps, "score-goal"), 0u);
    EXPECT_EQ(Count(steps, "free-retries"), 0u);
    // The flag must stay unset too, or a later solo game would leave the bomb unexplained.
    EXPECT_FALSE(Player::HasSeenTuto(CardType::BOMB));
}

TEST_F(TutorialSteps, ASpecialCardIsExplainedOnceAcrossLaunches) {
    StartLevel(0);
    DealSpecial(CardType::DOUBLE);
    host_->RunFor(300ms);
    Shot("card-double");
    DealSpecial(CardType::DOUBLE);
    // Taken after two deals, so a count of one covers both the explanation and the silence at the
    // second card.
    EXPECT_EQ(Count(TakeSteps(), "card-double"), 1u);
    EXPECT_TRUE(Player::HasSeenTuto(CardType::DOUBLE));
    // A new launch on the same data: the stored flag holds, the in-memory ones start again.
    StartLevel(0);
    EXPECT_FALSE(Service().HasSeenMinWordLengthTuto);
    DealSpecial(CardType::DOUBLE);
    // A kind not seen before is still explained, which shows that the silence about the double
    // card comes from its stored flag and not from a tutorial that has stopped.
    DealSpecial(CardType::TRIPLE);
    auto steps = TakeSteps();
    EXPECT_EQ(Count(steps, "card-double"), 0u);
    EXPECT_EQ(Count(steps, "card-triple"), 1u);
}

TEST_F(TutorialSteps, TheTrashScreenConnectsItsBubbleToTheBin) {
    // The first level whose bin differs from the level before it.
    Launch();
    auto* level = LevelCatalogue::GetLevel(60);
    auto* previous = LevelCatalogue::GetLevel(59);
    ASSERT_TRUE(level && previous);
    // States what the test relies on: if the catalogue gave both levels the same bin, there would
    // be nothing new to explain.
    ASSERT_NE(level->LevelDescriptor().Modifiers.Trash, previous->LevelDescriptor().Modifiers.Trash);
    // Opened step by step instead of with StartLevel, which would throw away the steps logged at
    // the opening, the one looked for among them.
    level->Unlocked = true;
    GameManager::SetSelectedLevel(level);
    Navigator::ResetStates({GameState::IN_GAME});
    ASSERT_TRUE(host_->RunUntil([] { return Navigator::HasState({GameState::TRASH_JOKER_TUTO}); }, 600));
    host_->RunFor(600ms);
    auto& service = Service();
    ASSERT_TRUE(Navigator::HasState({GameState::TRASH_JOKER_TUTO}));
    EXPECT_EQ(Count(TakeSteps(), "trash-joker"), 1u);
    auto* connector = service.TrashArrow->GetComponent<ArrowBuilder>();
    ASSERT_NE(connector, nullptr);
    // An arrow that could not be built has no vertices, so this shows that both of its ends were
    // found.
    EXPECT_FALSE(connector->vertices.empty());
    auto bubble = connector->StartRect->transform().WorldRect();
    auto bin = service.TrashJokerButton->transform().WorldRect();
    // Y grows upwards and a rectangle's y is its lower edge, so the bubble's bottom is compared
    // with the bin's top.
    EXPECT_GT(bubble.y, bin.y + bin.h) << "the bubble stays above the bin it points at";
    Shot("trash-joker");
}

TEST_F(TutorialSteps, TheSecondStageOpeningIsAnnouncedOnTheCarousel) {
    Launch();
    Navigator::ResetStates({GameState::HOMESOLO});
    host_->RunFor(1500ms);
    // Clears what the launch and the change to the solo home logged, so the checks below see the
    // announcement alone.
    TakeSteps();
    const auto& stages = LevelCatalogue::Stages();
    // The second stage is read by index below, so the catalogue must hold at least two.
    ASSERT_GE(stages.size(), 2u);
    Carousel::StageUnlockEvent.Invoke(stages[0].Id);
    host_->Step();
    EXPECT_TRUE(TakeSteps().empty()) << "only the second stage is announced";
    Carousel::StageUnlockEvent.Invoke(stages[1].Id);
    host_->RunFor(400ms);
    EXPECT_EQ(TakeSteps(), std::vector<std::string>{"stage-unlocked"});
    auto* carousel = engine::World::Current().FindObjectOfType<Carousel>();
    ASSERT_NE(carousel, nullptr);
    auto* bubble = carousel->gameObject().GetComponentInChildren<TutoBubble>();
    ASSERT_NE(bubble, nullptr);
    auto area = carousel->transform().WorldRect();
    // Compares the bubble's lower edge with the carousel's top; touching is allowed here.
    EXPECT_GE(bubble->transform().WorldRect().y, area.y + area.h) << "it leaves the stages visible";
    Shot("stage-unlocked");
    // Leaving the home closes it.
    Navigator::ResetStates({GameState::IN_GAME});
    host_->RunFor(400ms);
    // Looks through inactive children too, so a bubble that was hidden but not destroyed would be
    // found.
    EXPECT_EQ(carousel->gameObject().GetComponentInChildren<TutoBubble>(true), nullptr);
}

// A level and what idling on it must do. Counting and opening are separate, because a player who
// has paid still has idle time counted though the tutorial stays closed. The level is an index
// from 0, while the case names count from one.
struct IdleCase {
    const char* name;
    int level;
    bool paid;
    // Whether idle time is counted at all on that level.
    bool counts;
    // Idle seconds after which the hint tutorial has opened (0: it never opens).
    float opensAfter;
};

class HintIdle : public TutorialSteps, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(HintIdle, OpensAfterIdlePlayWithARowOfThreeCards) {
    const auto& c = GetParam();
    StartLevel(c.level);
    // Comes after the launch, which opens the stored data, and before any row is long enough for
    // the tutorial to open.
    if (c.paid)
        Player::SetDidPayForHintJoker();
    auto& service = Service();
    // Cards are played until a row holds three, the way a player plays them.
    {
        autoplay::AutoPlayer player(host_->GetEngine());
        // The automatic player lives in this block alone; once it is gone nobody plays and the
        // idle time can run.
        player.FollowGame();
        ASSERT_TRUE(host_->RunUntil(
            [] {
                // Waiting for no touch as well keeps the automatic player from being removed in
                // the middle of a drag.
                return TutorialService::getWordSlotWith4Letters() && LetterSpawn::CanUseLetter() &&
                       engine::Input::TouchCount() == 0;
            },
            20000));
    }
    // With a delay of 0.7 s the tutorial may open while the cards are still being played. That is
    // right for a case that opens at all, but there is no idle time left to measure.
    if (Navigator::HasState({GameState::MAGNIFIER_JOKER_TUTO})) {
        ASSERT_GT(c.opensAfter, 0) << "opened though it never should";
        return;
    }
    // Another screen over the game, or a new card, starts the idle time again.
    Navigator::AddStates({GameState::SETTINGS});
    host_->RunFor(200ms);
    EXPECT_EQ(service.ElaspedSinceLastLetter, 0.0f);
    Navigator::ResetStates({GameState::IN_GAME});
    host_->RunFor(300ms);
    // Three tenths of a second have passed since the game came back: a level that does not count
    // must still read zero.
    if (!c.counts) {
        EXPECT_EQ(service.ElaspedSinceLastLetter, 0.0f);
    } else if (c.opensAfter == 0 || c.opensAfter > 1) {
        // Asks for a little less than the 0.3 s that ran. The 0.7 s case skips this branch, so its
        // idle time is not restarted and goes on from here.
        EXPECT_GT(service.ElaspedSinceLastLetter, 0.2f);
        // The event is handled at once, so the zero is expected without another frame.
        LetterSpawn::LetterReadyForPickEvent.Invoke(LetterSpawn::CurrentLetter.Get());
        EXPECT_EQ(service.ElaspedSinceLastLetter, 0.0f);
    }
    // Twenty seconds are well beyond the longest delay in the cases, which is eight.
    if (c.opensAfter == 0) {
        host_->RunFor(20000ms);
        EXPECT_FALSE(Navigator::HasState({GameState::MAGNIFIER_JOKER_TUTO}));
        return;
    }
    // Stops short of the delay. At 8 s the count was just restarted, so 7.6 s is too early and 600
    // ms more makes 8.2 s. At 0.7 s the earlier 300 ms still count: 300 more make 0.6 s, and the
    // next wait reaches 1.2 s.
    host_->RunFor(std::chrono::duration<double, std::milli>(c.opensAfter * 1000 - 400));
    EXPECT_FALSE(Navigator::HasState({GameState::MAGNIFIER_JOKER_TUTO})) << "too early";
    host_->RunFor(600ms);
    EXPECT_TRUE(Navigator::HasState({GameState::MAGNIFIER_JOKER_TUTO}));
    EXPECT_TRUE(TutorialArrow::IsShown());
    // Once a game: closed, it does not come back however long the player waits.
    Navigator::RemoveStates({GameState::MAGNIFIER_JOKER_TUTO});
    host_->RunFor(500ms);
    EXPECT_FALSE(TutorialArrow::IsShown()) << "the arrow goes with its screen";
    // Long enough for the eight-second level to open it twice more if the tutorial were not
    // limited to once a game.
    host_->RunFor(20000ms);
    EXPECT_FALSE(Navigator::HasState({GameState::MAGNIFIER_JOKER_TUTO}));
}

INSTANTIATE_TEST_SUITE_P(Levels, HintIdle,
                         ::testing::Values(IdleCase{"SecondLevelNever", 1, false, false, 0},
                                           IdleCase{"ThirdLevelQuickly", 2, false, true, 0.7f},
                                           IdleCase{"FourthLevelAfterEightSeconds", 3, false, true, 8.0f},
                                           IdleCase{"NeverOncePaid", 2, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the arrow must end and how many vertices it takes: four for each bar and three for the
// head.
struct ArrowCase {
    const char* name;
    engine::Vec2 end;
    size_t vertices;
    // A nearly aligned end gets the straight bar at the start's x.
    float tipX;
};

class Connector : public TutorialSteps, public ::testing::WithParamInterface<ArrowCase> {};

// Builds the ends and the arrow itself on the game's canvas, so the expected points follow from
// the numbers set here and not from any screen's layout.
TEST_P(Connector, RunsFromBelowTheStartToTheTipOnTheEndsTopEdge) {
    Launch();
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    auto& holder = engine::GameObject::Create("Connector", canvas);
    holder.transform().size = {1080, 1920};
    holder.transform().localPosition = {540, 960};
    auto& start = engine::GameObject::Create("Start", canvas);
    start.transform().size = {200, 100};
    start.transform().localPosition = {540, 1200};
    auto& end = engine::GameObject::Create("End", canvas);
    end.transform().size = {100, 100};
    end.transform().localPosition = GetParam().end;
    auto& arrow = holder.AddComponent<ArrowBuilder>();
    arrow.StartRect = &start;
    arrow.Thickness = 10;
    arrow.ThicknessTriangle = 20;
    arrow.Space = 10;
    arrow.Rebuild();
    // Rebuilt before any end is set, which must give an empty shape and not fail.
    EXPECT_TRUE(arrow.vertices.empty()) << "no ends, no arrow";
    arrow.Ends = {engine::Ref<engine::GameObject>(&end)};
    arrow.Rebuild();
    ASSERT_EQ(arrow.vertices.size(), GetParam().vertices);
    // Indices come in threes, one triangle each; a remainder would mean a broken mesh.
    EXPECT_EQ(arrow.triangles.size() % 3, 0u);
    // The head's tip touches the end's top edge; the first bar starts below the start.
    auto tip = holder.transform().TransformPoint(arrow.vertices.back());
    // The tip is the last vertex and the first bar's start the first one, so their order matters
    // to this test. The end is 100 high and centred at y 500, which puts its top edge at 550.
    EXPECT_NEAR(tip.y, GetParam().end.y + 50, 0.01f);
    EXPECT_NEAR(tip.x, GetParam().tipX, 0.01f);
    auto first = holder.transform().TransformPoint(arrow.vertices.front());
    // The start is centred at 1200 with a height of 100, so its lower edge is 1150, and the space
    // of 10 puts the first vertex at 1140.
    EXPECT_NEAR(first.y, 1200 - 50 - 10, 0.01f);
    end.SetActive(false);
    // Rebuilding must drop the old vertices, not merely skip the inactive end, or the previous
    // arrow would stay on the screen.
    arrow.Rebuild();
    EXPECT_TRUE(arrow.vertices.empty()) << "an inactive end gets no arrow";
}

// An end 10 units to the side of the start (550 against 540) counts as aligned: one bar and the
// head, 7 vertices, with the tip kept at 540. At 360 units to the side it takes three bars and the
// head, 15 vertices, with the tip at the end's own x of 900.
INSTANTIATE_TEST_SUITE_P(Shapes, Connector,
                         ::testing::Values(ArrowCase{"StraightDown", {550, 500}, 4 + 3, 540},
                                           ArrowCase{"Elbow", {900, 500}, 3 * 4 + 3, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing

/*
 * Turns game events into timed tutorial steps. Start connects handlers that hold weak-style
 * references and launch coroutines, while Update runs the idle timer behind the joker hint. On the
 * first level a dealt card goes through CardFlow to HandDemonstration, and the first cashed word
 * leads to the score banner, whose flag then lets the next card bring the game-over warning. Top
 * banners share one place, ActiveBubble, so a step that finds it occupied gives up and leaves its
 * own turn for later. A won first level runs a separate tap-driven sequence, from OnGameWon
 * through OnWinRewarded and WinTap to RevealResults.
 */
#include "tutorial/TutorialService.hpp"

#include <algorithm>
#include <cmath>

#include "app/navigation/Navigator.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "catalogue/RemoteConfigService.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "home/Carousel.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/ModifierCell.hpp"
#include "play/PauseMenu.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/jokers/KeepPlayingForFreeButton.hpp"
#include "play/score/LevelProgressBar.hpp"
#include "player/Player.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "tournament/results/ScoreItem.hpp"
#include "tournament/results/WinOverlay.hpp"
#include "tutorial/ArrowBuilder.hpp"
#include "tutorial/TutoBubble.hpp"
#include "tutorial/TutorialArrow.hpp"

namespace quillrun {
namespace {
// Indexed by results step, in the same order as kLines in ShowWinScoreTuto; reorder both together
// or a text lands on the wrong line.
constexpr const char* kWinTexts[] = {"tutorial.level-completed.level-reward",
                                     "tutorial.level-completed.remaining-cards-bonus",
                                     "tutorial.level-completed.score-bonus"};

// The step a text key names in the log: its last part.
std::string StepOf(const std::string& textId) {
    // "tutorial.level1.score-goal" gives "score-goal"; a key without a dot is returned whole.
    auto dot = textId.rfind('.');
    return dot == std::string::npos ? textId : textId.substr(dot + 1);
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

LetterDragNDrop* DragOf(LetterCell& card) {
    return card.gameObject().GetComponent<LetterDragNDrop>();
}

// Keeps a bubble on the canvas, sliding it sideways (its parent stays where it points).
void KeepOnCanvas(engine::GameObject& bubble) {
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    if (!canvas)
        return;
    constexpr float kMargin = 20.0f;
    auto area = canvas->transform().WorldRect();
    auto rect = bubble.transform().WorldRect();
    // Nonzero only when an edge comes closer than the margin. On an area from 0 to 1000, a left
    // edge at -30 gives a shift of 50, and a right edge at 1010 gives -30. The left edge is tested
    // first, so it wins for a bubble too wide for both.
    float shift = 0;
    if (rect.x < area.x + kMargin)
        shift = area.x + kMargin - rect.x;
    else if (rect.x + rect.w > area.x + area.w - kMargin)
        shift = area.x + area.w - kMargin - (rect.x + rect.w);
    if (shift == 0)
        return;
    bubble.transform().localPosition.x += shift;
    // The tail keeps pointing at the line.
    if (auto* tail = bubble.FindChild("Tail"))
        tail->transform().localPosition.x -= shift;
}
// A bubble made from its template under `parent`; none, and nothing left behind, when the
// template fails or carries no bubble.
TutoBubble* MakeBubble(const engine::TemplateRef& bubbleTemplate, engine::GameObject* parent) {
    auto made = engine::SceneManager::Current().Instantiate(bubbleTemplate, parent);
    if (!made) {
        engine::Log::Warningf("Tutorial: {}", made.Error());
        return nullptr;
    }
    auto* bubble = made.Value()->GetComponent<TutoBubble>();
    if (!bubble)
        engine::GameObject::Destroy(*made.Value());
    return bubble;
}

}  // namespace

void TutorialService::LogShown(const std::string& step) {
    engine::Log::Debugf("Tutorial: {} shown", step);
}

void TutorialService::Fields(engine::FieldVisitor& v) {
    // The members visited here are the ones a scene can set; the seen flags and counters keep
    // their in-class defaults. A scene's DelayBeforeNextJokerHintTuto holds until OnGameStarted
    // overwrites it.
    AInGameSingleton::Fields(v);
    v.Field("HandTemplate", HandTemplate)
        .Field("BubbleTemplate", BubbleTemplate)
        .Field("SmallBubbleTemplate", SmallBubbleTemplate)
        .Field("CarouselTutoBubble", CarouselTutoBubble)
        .Field("JokerBubbles", JokerBubbles)
        .Field("TrashJokerButton", TrashJokerButton)
        .Field("TrashArrow", TrashArrow)
        .Field("WinOverlayBottomBanner", WinOverlayBottomBanner)
        .Field("WinOverlayWordsRecap", WinOverlayWordsRecap)
        .Field("WinOverlayTapToContinue", WinOverlayTapToContinue)
        .Field("DelayBeforeNextJokerHintTuto", DelayBeforeNextJokerHintTuto);
}

bool TutorialService::Solo() {
    return GameManager::CurrentGameMode == GameMode::NORMAL;
}

// Zero-based, with -1 for no level. Tests of "> 0" therefore let -1 pass as if it were the first
// level, while the win sequence asks for exactly 0.
int TutorialService::LevelIndex() {
    return GameManager::Level ? GameManager::Level->LevelIndex() : -1;
}

void TutorialService::Start() {
    // Its own start step: it subscribes for its whole life and needs no initialisation.
    auto self = engine::Ref<TutorialService>(this);
    // The handlers capture a Ref and look it up on each event, so an event that arrives after the
    // service is gone does nothing. The stage id is copied because the coroutine outlives the
    // event's argument.
    connections_.push_back(Carousel::StageUnlockEvent.Connect([self](const std::string& stageId) {
        if (auto* me = self.Get())
            (void)me->StartRoutine([me, stageId]() { return me->DisplayStageUnlockBubble(stageId); });
    }));
    connections_.push_back(GameManager::OnGameStarted.Connect([self](GameLevel*) {
        if (auto* me = self.Get())
            me->OnGameStarted();
    }));
    connections_.push_back(LetterSpawn::LetterReadyForPickEvent.Connect([self](LetterCell* card) {
        if (auto* me = self.Get())
            me->OnCardReady(card);
    }));
    connections_.push_back(WordRow::CashedOutWordEvent.Connect([self](WordRow*) {
        auto* me = self.Get();
        // Several words can be cashed before the flag is set, each starting a routine.
        // DisplayScoreTuto checks the flag again after the delay, and an undismissed banner turns
        // the later routines away.
        if (!me || LevelIndex() > 0 || me->HasSeenScoreTuto || !Solo())
            return;
        (void)me->StartRoutine([me]() -> engine::Task<void> {
            co_await engine::Delay(kScoreTutoDelay);
            co_await me->DisplayScoreTuto();
        });
    }));
    connections_.push_back(WordRow::WordValidEvent.Connect([self](WordRow* row) {
        auto* me = self.Get();
        if (!me || !Solo() || LevelIndex() > 0 || me->HasSeenTutoCashOut)
            return;
        // Held as a Ref, since the routine must be able to notice that the row has gone.
        auto rowRef = engine::Ref<WordRow>(row);
        (void)me->StartRoutine([me, rowRef]() { return me->DisplayCashOutTuto(rowRef); });
    }));
    connections_.push_back(GameManager::OnGameWon.Connect([self] {
        if (auto* me = self.Get())
            me->OnGameWon();
    }));
    connections_.push_back(KeepPlayingForFreeButton::LifeUsed.Connect([self] {
        if (auto* me = self.Get())
            --me->livesLeft;
    }));
    // The joker screens take the single arrow away with them.
    connections_.push_back(
        Navigator::OnNavigationChanged().Connect([](const StateSet& from, const StateSet& to) {
            // Comparing both sets finds the moment a joker state is left. Other navigation changes
            // leave the arrow alone, so one placed by the score or cash-out step stays up.
            for (auto state : {GameState::MAGNIFIER_JOKER_TUTO, GameState::TRASH_JOKER_TUTO}) {
                bool before = std::find(from.begin(), from.end(), state) != from.end();
                bool after = std::find(to.begin(), to.end(), state) != to.end();
                if (before && !after)
                    TutorialArrow::SetInactive();
            }
        }));
    // The hook is static and outlasts this object, which is why OnDestroy clears it. The mode is
    // read at each call, not fixed here.
    WinOverlay::TutorialRevealsFirstLevel() = [] { return Instance() != nullptr && Solo(); };
}

void TutorialService::OnDestroy() {
    WinOverlay::TutorialRevealsFirstLevel() = nullptr;
}

void TutorialService::OnGameStarted() {
    if (!Solo() || !GameManager::Level)
        return;
    const int index = LevelIndex();
    const auto firstHintLevel = RemoteConfigService::RemoteConfig::HintJokerFirstLevel();
    // The remote level number counts from one: with a value of 5, index 4 gets the 0.7 second
    // delay and other levels get 8 seconds. Assigning it here also removes the penalty added after
    // a hint, so each new game can show one again.
    DelayBeforeNextJokerHintTuto = firstHintLevel == index + 1 ? kHintDelayFirstLevel : kHintDelay;
    livesLeft = RemoteConfigService::RemoteConfig::InitialUndoCount();
    // The first level has no predecessor to compare with, and index - 1 would be out of range.
    if (index <= 0)
        return;
    auto* previous = LevelCatalogue::GetLevel(index - 1);
    if (previous &&
        previous->LevelDescriptor().Modifiers.Trash != GameManager::Level->LevelDescriptor().Modifiers.Trash)
        DisplayTrashJokerTuto();
}

void TutorialService::OnCardReady(LetterCell* card) {
    if (!card || !Solo())
        return;
    // A new card restarts the idle count on every level, so this comes before the first-level
    // check below.
    ElaspedSinceLastLetter = 0;
    if (auto* special = dynamic_cast<ModifierCell*>(card)) {
        const CardType type = special->ModifierType;
        auto entry = std::find_if(JokerBubbles.begin(), JokerBubbles.end(),
                                  [type](const JokerBubble& b) { return b.Type == type; });
        auto* spawn = LetterSpawn::Instance();
        // A kind with no entry, an empty template or a stored seen flag shows nothing. The flag is
        // stored only after the template was made, so a failed one is tried again when that kind
        // is next dealt.
        if (entry != JokerBubbles.end() && !entry->BubbleTemplate.Empty() && !Player::HasSeenTuto(type) &&
            spawn) {
            auto made =
                engine::SceneManager::Current().Instantiate(entry->BubbleTemplate, &spawn->gameObject());
            if (made) {
                auto* bubble = made.Value()->GetComponent<TutoBubble>();
                LogShown(bubble && !bubble->Step.empty() ? bubble->Step : std::string("card"));
                Player::SetHasSeenTuto(type);
            } else {
                engine::Log::Warningf("Tutorial: {}", made.Error());
            }
        }
    }
    if (LevelIndex() > 0)
        return;
    // The pending card and its due time are set together with the start of CardFlow's wait of the
    // same length, so PendingGuidance can report the time left without asking the coroutine.
    auto ref = engine::Ref<LetterCell>(card);
    handPendingCard_ = ref;
    handDue_ = engine::Clock::Current().Now() + kCardDelay;
    (void)StartRoutine([this, ref]() { return CardFlow(ref); });
}

// Waits two seconds, gives the game-over warning if its turn has come, then repeats the
// demonstration until the card is placed, destroyed or taken by the player. The Ref is tested anew
// on each pass because the card can disappear during any wait.
engine::Task<void> TutorialService::CardFlow(engine::Ref<LetterCell> card) {
    co_await engine::Delay(kCardDelay);
    if (HasSeenScoreTuto && !HasSeenGameOverTuto) {
        // A player reads the warning, then plays: no demonstration is held for it.
        if (handPendingCard_ == card)
            handPendingCard_.Reset();
        // Returns at once if the banner cannot be shown. The flag then stays false, and the next
        // card tries again.
        co_await DisplayWarningGameOverTuto();
    }
    while (card && !card->GetSlot() && !card->gameObject().IsDestroyPending() && takenCard_ != card) {
        // Not awaited, so the eight seconds run from start to start. A full demonstration takes
        // 1.5 + 0.4 + 0.4 = 2.3 seconds and is over before the next one for the same card.
        DoHandTuto(card);
        co_await engine::Delay(kHandRepeat);
    }
}

void TutorialService::DoHandTuto(engine::Ref<LetterCell> letterToDrag) {
    (void)StartRoutine([this, letterToDrag]() { return HandDemonstration(letterToDrag); });
}

engine::Task<void> TutorialService::HandDemonstration(engine::Ref<LetterCell> card) {
    // Cleared before the checks below, so a demonstration that is skipped no longer counts as
    // pending guidance.
    if (handPendingCard_ == card)
        handPendingCard_.Reset();
    auto* spawn = LetterSpawn::Instance();
    // Only the card on offer in a game on screen is demonstrated.
    if (!card || !spawn || WordList::GetRowWithValidWord() || Navigator::HasState({GameState::WIN}) ||
        card->GetSlot() || LetterSpawn::CurrentLetter != card || !Navigator::HasState({GameState::IN_GAME}) ||
        PauseMenu::Shown())
        co_return;
    auto* drag = DragOf(*card);
    // More than one unit from the deck means the card is still arriving or has been moved.
    // CardFlow comes back to it on its next pass.
    if (!drag || Distance(card->transform().WorldPosition(), spawn->transform().WorldPosition()) > 1.0f)
        co_return;
    if (!HasSeenMinWordLengthTuto) {
        (void)DisplayTopTutoBanner("tutorial.level1.min-word-length");
        HasSeenMinWordLengthTuto = true;
    }
    auto made = engine::SceneManager::Current().Instantiate(HandTemplate, &card->gameObject());
    // If the hand cannot be made the reference stays empty, and the card is demonstrated without
    // it.
    engine::Ref<engine::GameObject> hand = made ? made.Value() : engine::Ref<engine::GameObject>();
    engine::Ref<LetterDragNDrop> dragRef(drag);
    auto& object = card->gameObject();
    // Local position, taken before any movement: both the return to the deck and a player's
    // interrupted drag rely on it.
    const engine::Vec2 home = object.transform().localPosition;
    // The card stays the player's: a drag during the demonstration ends it at once, and the
    // card is dragged from where the deck offers it.
    bool taken = false;
    // taken lives in the coroutine frame and is captured by reference, so the check after each
    // wait sees what the handler wrote.
    auto playerTakes =
        LetterDragNDrop::LetterStartedDragging.Connect([&taken, this, card, dragRef, hand, home] {
            auto* d = dragRef.Get();
            // The event carries no card here, so the playable drag is compared with this card's
            // own; other drags leave the demonstration running.
            if (!card || !d || LetterDragNDrop::Playable() != d)
                return;
            taken = true;
            takenCard_ = card;
            // Stops the move or fade in progress, which would otherwise fight the player's drag.
            // Opacity is restored because the card may be half faded.
            engine::TweenManager::Current().KillAll(card->gameObject());
            card->SetOpacity(1.0f);
            d->InitialPos = home;
            // The demonstration's overlaps are not the player's.
            d->SetWordRow(nullptr);
            d->TrashBin.Reset();
            if (auto* h = hand.Get())
                engine::GameObject::Destroy(*h);
        });
    // Clean-up for the ways out that the player did not cause. When the card is taken, the handler
    // above has already done this, and running it again would clear the row and bin of the
    // player's own drag.
    auto giveBack = [dragRef, hand] {
        if (auto* h = hand.Get())
            engine::GameObject::Destroy(*h);
        if (auto* d = dragRef.Get()) {
            d->SetWordRow(nullptr);
            d->TrashBin.Reset();
        }
    };
    // The first row that can still take the letter wins. With "CA" in a row and a T on offer, the
    // question asked is about "CAT".
    WordRow* target = nullptr;
    for (auto* row : WordList::Rows()) {
        if (Words::HasPossibleWords(row->GetWord() + card->GetCharacter())) {
            target = row;
            break;
        }
    }
    if (!target) {
        engine::Log::Debug("Tutorial: super weird: no row takes the demonstrated card");
        giveBack();
        co_return;
    }
    // A row without a next slot is demonstrated on its last slot; a row with no slots at all ends
    // the demonstration.
    LetterSlot* slot = target->NextSlot();
    if (!slot) {
        auto slots = target->GetSlots();
        slot = slots.empty() ? nullptr : slots.back();
    }
    if (!slot) {
        giveBack();
        co_return;
    }
    // Raised only after the last early exit for a missing target, so PendingGuidance reports zero
    // just for demonstrations that really move the card.
    ++demonstrations_;
    LogShown("hand");
    // Every step is undone by the player's drag: after each wait, a taken card is left alone.
    struct Counted {
        // The destructor lowers the count on every way out, including the returns after a taken
        // card. It is a count and not a flag because routines for different cards run
        // independently.
        int& count;
        ~Counted() { --count; }
    } counted{demonstrations_};
    // The move works in the parent's space, like home, so the slot's world position has to be
    // converted; without a parent the two spaces are the same.
    auto* parent = object.transform().Parent();
    engine::Vec2 to = parent ? parent->InverseTransformPoint(slot->transform().WorldPosition())
                             : slot->transform().WorldPosition();
    engine::Tweens::Move(object, to, kHandMoveSeconds).SetEase(engine::Ease::InOutCubic).SetTarget(object);
    // Waits are timed, not tied to the tweens: a card that goes kills its tweens.
    co_await engine::Delay(std::chrono::duration<double>(kHandMoveSeconds));
    if (taken)
        co_return;
    // The card fades out at the row and back in at the deck, as if a copy had been played.
    auto fadeCard = [card](float to, engine::Ease ease) {
        if (!card)
            return;
        engine::Tweens::Fade(
            card->gameObject(), [card, to] { return card ? card->Opacity() : to; },
            [card](float a) {
                if (card)
                    card->SetOpacity(a);
            },
            to, kHandFadeSeconds)
            .SetEase(ease);
    };
    fadeCard(0.0f, engine::Ease::OutCirc);
    co_await engine::Delay(std::chrono::duration<double>(kHandFadeSeconds));
    if (taken)
        co_return;
    if (auto* h = hand.Get())
        engine::GameObject::Destroy(*h);
    // The jump home happens while the card is fully faded out, so the player does not see it move
    // back.
    if (card)
        card->transform().localPosition = home;
    fadeCard(1.0f, engine::Ease::InCirc);
    co_await engine::Delay(std::chrono::duration<double>(kHandFadeSeconds));
    if (taken)
        co_return;
    // The wait is timed separately from the tween, so full opacity is set outright rather than
    // left to the tween's last step.
    if (card)
        card->SetOpacity(1.0f);
    giveBack();
}

TutoBubble* TutorialService::DisplayTopTutoBanner(const std::string& textId) {
    // A bubble already dismissed but not yet gone does not block the next banner.
    if (ActiveBubble && !ActiveBubble->IsDismissed())
        return nullptr;
    auto* bar = LevelProgressBar::Instance();
    if (!bar || !bar->gameObject().ActiveInHierarchy())
        return nullptr;
    // A banner behind the results or the failure screen would be read by nobody and stay
    // until the next screen change.
    if (Navigator::HasState({GameState::WIN, GameState::OOPS, GameState::GAME_OVER}))
        return nullptr;
    auto* bubble = MakeBubble(BubbleTemplate, &bar->gameObject());
    if (!bubble)
        return nullptr;
    bubble->SetText(LocalizationManager::GetString(textId));
    auto& t = bubble->transform();
    // The vertical offsets are read before the anchors change and written back afterwards. With
    // anchors from 0 to 1 and zero horizontal offsets, the banner spans the full width of the bar.
    const float bottom = t.OffsetMin().y;
    const float top = t.OffsetMax().y;
    t.anchorMin = {0, 0.5f};
    t.anchorMax = {1, 0.5f};
    t.SetOffsetMin({0, bottom});
    t.SetOffsetMax({0, top});
    ActiveBubble = bubble;
    auto self = engine::Ref<TutorialService>(this);
    auto mine = engine::Ref<TutoBubble>(bubble);
    bubble->OnDismiss.AddListener([self, mine] {
        // A new banner may already have replaced this one, so the slot is emptied only if it still
        // holds the bubble being dismissed.
        if (auto* me = self.Get(); me && me->ActiveBubble == mine)
            me->ActiveBubble.Reset();
    });
    LogShown(StepOf(textId));
    return bubble;
}

TutoBubble* TutorialService::ShowWinScoreTuto(int step,
                                              const std::vector<engine::Ref<ScoreItem>>& scoreItems) {
    // Null from step 3 on is what ends the sequence in WinTap.
    if (step < 0 || step > 2)
        return nullptr;
    constexpr size_t kLines[] = {WinOverlay::kLevelRewardLine, WinOverlay::kCardsLeftLine,
                                 WinOverlay::kScoreBonusLine};
    const auto line = kLines[static_cast<size_t>(step)];
    // A line missing from the results also gives null, which the callers take as the end: the
    // results are revealed without the remaining steps.
    if (line >= scoreItems.size() || !scoreItems[line])
        return nullptr;
    auto* label = scoreItems[line]->GetScoreLabel();
    engine::GameObject* parent = label ? &label->gameObject() : &scoreItems[line]->gameObject();
    auto* bubble = MakeBubble(SmallBubbleTemplate, parent);
    if (!bubble)
        return nullptr;
    bubble->SetText(LocalizationManager::GetString(kWinTexts[step]));
    KeepOnCanvas(bubble->gameObject());
    LogShown(StepOf(kWinTexts[step]));
    return bubble;
}

LetterSlot* TutorialService::getWordSlotWith4Letters() {
    for (auto* row : WordList::Rows()) {
        // Three letters are enough. The first such row decides, and a null from its NextSlot is
        // passed on as "no hint possible".
        if (row->GetLetters().size() > 2)
            return row->NextSlot();
    }
    return nullptr;
}

bool TutorialService::DisplayHintJokerTuto() {
    auto* slot = getWordSlotWith4Letters();
    if (!slot)
        return false;
    TutorialArrow::PointAt(slot->gameObject(), kHintAngle);
    // Adding this state means the game screen is no longer alone, so Update stops counting.
    // Leaving it triggers the navigation handler from Start, which hides the arrow.
    Navigator::AddStates({GameState::MAGNIFIER_JOKER_TUTO});
    LogShown("hint-joker");
    return true;
}

void TutorialService::DisplayTrashJokerTuto() {
    // Without a bin the arrow is left out, but the screen state below is still added.
    if (auto* bin = TrashJokerButton.Get()) {
        TutorialArrow::MoveTo(*bin, kTrashTurn);
        if (auto* connector = TrashArrow ? TrashArrow->GetComponent<ArrowBuilder>() : nullptr)
            connector->Ends = {engine::Ref<engine::GameObject>(bin)};
    }
    // Added a frame later: the deal ends inside the in-game screen's own navigation.
    (void)StartRoutine([]() -> engine::Task<void> {
        co_await engine::NextFrame();
        Navigator::AddStates({GameState::TRASH_JOKER_TUTO});
        LogShown("trash-joker");
    });
}

engine::Task<void> TutorialService::DisplayStageUnlockBubble(std::string stageId) {
    const auto& stages = LevelCatalogue::Stages();
    // Only the second stage has a bubble. The size check has to come first, since stages[1] is
    // read right after it.
    if (stages.size() < 2 || stageId != stages[1].Id)
        co_return;
    auto* carousel = engine::World::Current().FindObjectOfType<Carousel>(true);
    engine::GameObject* parent = carousel ? &carousel->gameObject() : nullptr;
    if (!parent)
        co_return;
    auto made = engine::SceneManager::Current().Instantiate(CarouselTutoBubble, parent);
    if (!made) {
        engine::Log::Warningf("Tutorial: {}", made.Error());
        co_return;
    }
    auto* bubble = made.Value()->GetComponent<TutoBubble>();
    LogShown("stage-unlocked");
    if (bubble)
        co_await bubble->DismissTask();
}

engine::Task<void> TutorialService::DisplayScoreTuto() {
    if (HasSeenScoreTuto)
        co_return;
    auto* bubble = DisplayTopTutoBanner("tutorial.level1.score-goal");
    // Without a banner the flag stays false, so the next cashed word tries again.
    if (!bubble)
        co_return;
    auto gone = bubble->DismissTask();
    if (auto* bullet = LevelProgressBar::GetRightBullet())
        TutorialArrow::PointAt(*bullet, kScoreGoalAngle);
    co_await gone;
    TutorialArrow::SetInactive();
    // Set only once the banner is dismissed. From then on CardFlow may show the game-over warning.
    HasSeenScoreTuto = true;
}

engine::Task<void> TutorialService::DisplayCashOutTuto(engine::Ref<WordRow> wordRow) {
    auto* row = wordRow.Get();
    // Checked again because the row may have changed between the event and the start of this
    // routine.
    if (!row || !row->HasValidWord() || HasSeenTutoCashOut)
        co_return;
    auto* bubble = DisplayTopTutoBanner("tutorial.cash-in-or-continue");
    if (!bubble)
        co_return;
    auto gone = bubble->DismissTask();
    TutorialArrow::PointAt(row->gameObject(), kCashOutAngle);
    auto bubbleRef = engine::Ref<TutoBubble>(bubble);
    // Cashing this row dismisses the bubble, so both endings, the player's dismissal and the
    // cash-out, go through the same clean-up after the wait. Other rows are ignored.
    auto cashed = WordRow::CashedOutWordEvent.Connect([wordRow, bubbleRef](WordRow* r) {
        if (r == wordRow.Get())
            if (auto* b = bubbleRef.Get())
                (void)b->Dismiss();
    });
    co_await gone;
    cashed.Disconnect();
    TutorialArrow::SetInactive();
    HasSeenTutoCashOut = true;
}

engine::Task<void> TutorialService::DisplayWarningGameOverTuto() {
    if (HasSeenGameOverTuto)
        co_return;
    auto* bubble = DisplayTopTutoBanner("tutorial.level1.fatal-error");
    if (!bubble)
        co_return;
    co_await bubble->DismissTask();
    HasSeenGameOverTuto = true;
}

void TutorialService::OnGameWon() {
    // Hidden on each win, in any mode; only OnWinRewarded brings it back, once there are lines to
    // explain.
    if (auto* tap = WinOverlayTapToContinue.Get())
        tap->SetActive(false);
    // Drops connections left from an earlier win, so that one tap cannot advance the sequence
    // twice.
    winRewarded_.Disconnect();
    tap_.Disconnect();
    if (!Solo() || LevelIndex() != 0)
        return;
    // These stay hidden until RevealResults, which every ending of the sequence must reach or the
    // player would be left without them.
    for (auto* object : {WinOverlayWordsRecap.Get(), WinOverlayBottomBanner.Get()}) {
        if (object)
            object->SetActive(false);
    }
    auto self = engine::Ref<TutorialService>(this);
    winRewarded_ =
        WinOverlay::OnWinRewarded().Connect([self](const std::vector<engine::Ref<ScoreItem>>& lines) {
            if (auto* me = self.Get())
                me->OnWinRewarded(lines);
        });
}

void TutorialService::OnWinRewarded(const std::vector<engine::Ref<ScoreItem>>& lines) {
    if (!Solo() || LevelIndex() != 0)
        return;
    // Copied, because later taps need the lines after the event has returned.
    winLines_ = lines;
    auto* tap = WinOverlayTapToContinue.Get();
    if (tap) {
        tap->SetActive(true);
        if (auto* button = tap->GetComponent<engine::Button>()) {
            auto self = engine::Ref<TutorialService>(this);
            tap_ = button->onClick.Connect([self] {
                if (auto* me = self.Get())
                    me->OnTapToContinue();
            });
        }
    }
    // Holds the next step to show: step 0 appears now, so the first tap asks for step 1.
    winStep_ = 1;
    winBubble_ = ShowWinScoreTuto(0, winLines_);
    // Without a tap button nobody could go on: the screen is revealed at once.
    if (!tap || !winBubble_)
        RevealResults();
}

void TutorialService::OnTapToContinue() {
    // Taps during the dismissal are dropped. Otherwise two routines would advance winStep_
    // together and a step could be skipped.
    if (winTapBusy_)
        return;
    winTapBusy_ = true;
    (void)StartRoutine([this]() { return WinTap(); });
}

// The first tap replaces step 0 with step 1, the second shows step 2, and the third asks for step
// 3, gets null and reveals the results. The busy flag is released only after winStep_ has moved
// on.
engine::Task<void> TutorialService::WinTap() {
    if (auto* bubble = winBubble_.Get())
        co_await bubble->Dismiss();
    auto* next = ShowWinScoreTuto(winStep_, winLines_);
    winBubble_ = next;
    ++winStep_;
    winTapBusy_ = false;
    if (!next)
        RevealResults();
}

void TutorialService::RevealResults() {
    if (auto* tap = WinOverlayTapToContinue.Get())
        tap->SetActive(false);
    for (auto* object : {WinOverlayBottomBanner.Get(), WinOverlayWordsRecap.Get()}) {
        if (object)
            object->SetActive(true);
    }
    // Ends the sequence for this win; OnGameWon connects again for the next one.
    tap_.Disconnect();
    winRewarded_.Disconnect();
    winLines_.clear();
}

void TutorialService::Update() {
    // Worked out afresh each frame, so every early return, including the one for a pause, leaves
    // PendingGuidance with no hint to announce.
    hintCounting_ = false;
    if (!GameManager::Level || !Solo())
        return;
    // Converts the one-based setting: with 5, indexes 0 to 3 stop here.
    if (LevelIndex() < RemoteConfigService::RemoteConfig::HintJokerFirstLevel() - 1)
        return;
    const auto& states = Navigator::ActiveSteps();
    const bool alone = states.size() == 1 && states.front() == GameState::IN_GAME;
    // Idle means a card waits for the player: none does while a win is being cashed. A paused
    // game is not idle, it waits as it is.
    if (alone && LetterSpawn::CanUseLetter() && getWordSlotWith4Letters()) {
        // Returns without adding or resetting, so a count of 5 seconds is still 5 after the pause.
        if (PauseMenu::Shown())
            return;
        ElaspedSinceLastLetter += engine::Clock::Current().DeltaTime();
        hintCounting_ = true;
    } else {
        ElaspedSinceLastLetter = 0;
    }
    // The bound acts as an off switch: a delay above 16 seconds means no hint. Having paid for the
    // joker also ends the hints.
    if (DelayBeforeNextJokerHintTuto > kHintDelayBound || Player::DidPayForHintJoker() ||
        ElaspedSinceLastLetter < DelayBeforeNextJokerHintTuto ||
        Navigator::HasState({GameState::WIN, GameState::OOPS}))
        return;
    if (DisplayHintJokerTuto()) {
        ElaspedSinceLastLetter = 0;
        // Lifts the delay far over the bound, for example 8 + 10000 = 10008, so the hint appears
        // at most once until OnGameStarted sets the delay again. A hint that found no slot costs
        // nothing.
        DelayBeforeNextJokerHintTuto += kHintShownPenalty;
    }
}

std::optional<engine::Duration> TutorialService::PendingGuidance() {
    auto* me = Instance();
    if (!me)
        return std::nullopt;
    // The cases are tried by urgency: a running demonstration, then the pending card, then the
    // idle hint.
    if (me->demonstrations_ > 0)
        return engine::Duration::zero();
    // A card that is no longer the one on offer is ignored. Asked half a second after the card was
    // ready, this gives 1.5 seconds; an overdue time is clamped to zero.
    if (me->handPendingCard_ && me->handPendingCard_ == LetterSpawn::CurrentLetter)
        return std::max(engine::Duration::zero(), me->handDue_ - engine::Clock::Current().Now());
    if (me->hintCounting_ && me->DelayBeforeNextJokerHintTuto <= kHintDelayBound &&
        !Player::DidPayForHintJoker()) {
        // With a delay of 8 seconds and 5 already counted, 3 are left. The conditions above mirror
        // Update's, so a hint that is switched off is not announced.
        const std::chrono::duration<float> left{me->DelayBeforeNextJokerHintTuto -
                                                me->ElaspedSinceLastLetter};
        return std::max(engine::Duration::zero(), engine::Duration{left});
    }
    return std::nullopt;
}

}  // namespace quillrun

namespace engine {
// Returns an empty string on success, or an error prefixed with the key at fault. Both keys are
// optional: an absent one leaves that member of out as it was, and OnCardReady skips an entry
// whose template is empty.
std::string FieldCodec<quillrun::JokerBubble>::Read(const nlohmann::json& j, quillrun::JokerBubble& out,
                                                    FieldContext& ctx) {
    if (!j.is_object())
        return "expected {\"Type\": kind, \"BubbleTemplate\": name}";
    if (auto it = j.find("Type"); it != j.end()) {
        if (auto error = FieldCodec<quillrun::CardType>::Read(*it, out.Type, ctx); !error.empty())
            return "Type: " + error;
    }
    if (auto it = j.find("BubbleTemplate"); it != j.end()) {
        if (auto error = FieldCodec<TemplateRef>::Read(*it, out.BubbleTemplate, ctx); !error.empty())
            return "BubbleTemplate: " + error;
    }
    return {};
}
}  // namespace engine

/*
 * Shows one word row and animates what happens to it. The word and card kinds come from the shown
 * game state, found through the row's index in WordList, while the slots hold the card objects.
 * Cards enter through AttachLetter and leave through CashWord or CleanWord, whose coroutines work
 * on handles so that they can outlive the row. Static events tell listeners about attaching, valid
 * words and cashing. A row with a valid word can shake, driven by Update.
 */
#include "play/WordRow.hpp"

#include "catalogue/GameLevel.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Awaitables.hpp"
#include "engine/tween/TweenManager.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterDragNDrop.hpp"
#include "play/LetterSlot.hpp"
#include "play/LetterSpawn.hpp"
#include "play/WordList.hpp"
#include "rules/GameSession.hpp"

namespace quillrun {

using namespace std::chrono_literals;

engine::Event<WordRow*> WordRow::LetterAttachedEvent;
engine::Event<WordRow*> WordRow::WordValidEvent;
engine::Event<WordRow*> WordRow::CashingOutWordEvent;
engine::Event<WordRow*> WordRow::CashedOutWordEvent;

void WordRow::Fields(engine::FieldVisitor& v) {
    v.Field("SlotTemplate", SlotTemplate);
}

void WordRow::ResetEvents() {
    LetterAttachedEvent.RemoveAllListeners();
    WordValidEvent.RemoveAllListeners();
    CashingOutWordEvent.RemoveAllListeners();
    CashedOutWordEvent.RemoveAllListeners();
}

// Can be called again: the old slots are destroyed first. If the template gives no LetterSlot, the
// row keeps the slots made so far, although LetterCount already holds the full number.
void WordRow::Init(int letterCount) {
    for (auto& slot : Slots) {
        if (auto* s = slot.Get())
            engine::GameObject::Destroy(s->gameObject());
    }
    Slots.clear();
    LetterCount = letterCount;
    for (int i = 0; i < letterCount; ++i) {
        auto made = engine::SceneManager::Current().Instantiate(SlotTemplate, &gameObject());
        engine::GameObject* object = made ? made.Value().Get() : nullptr;
        auto* slot = object ? object->GetComponent<LetterSlot>() : nullptr;
        if (!slot) {
            engine::Log::Errorf("WordRow: slot template {} gives no LetterSlot{}", SlotTemplate.name,
                                made ? "" : ": " + made.Error());
            return;
        }
        slot->Init(GameLevel::GetRewardCount(i), i, this);
        Slots.emplace_back(slot);
    }
}

std::vector<LetterSlot*> WordRow::GetSlots() const {
    std::vector<LetterSlot*> slots;
    for (const auto& slot : Slots) {
        if (auto* s = slot.Get())
            slots.push_back(s);
    }
    return slots;
}

std::vector<LetterCell*> WordRow::GetLetters() const {
    std::vector<LetterCell*> letters;
    for (auto* slot : GetSlots()) {
        if (auto* letter = slot->Letter.Get())
            letters.push_back(letter);
    }
    return letters;
}

std::vector<LetterSlot*> WordRow::GetEmptySlots() const {
    std::vector<LetterSlot*> empty;
    for (auto* slot : GetSlots()) {
        if (!slot->HasLetter())
            empty.push_back(slot);
    }
    return empty;
}

// Returns the leftmost empty slot, which is what makes rows fill from the left. Null means the row
// is full.
LetterSlot* WordRow::NextSlot() const {
    // Every slot asks this each frame: walk the handles, build no list.
    for (const auto& ref : Slots) {
        if (auto* slot = ref.Get(); slot && !slot->HasLetter())
            return slot;
    }
    return nullptr;
}

// The index is checked against the shown rows, since a row that is off the board gets -1 and the
// two lists can differ in length.
const rules::RowState* WordRow::ShownRow() const {
    const int index = WordList::IndexOf(this);
    const auto& rows = GameManager::Shown().rows;
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    return &rows[static_cast<size_t>(index)];
}

const rules::RowState& WordRow::State() const {
    // Static because State returns a reference, which must stay valid after the call.
    static const rules::RowState kOffBoard;
    const auto* row = ShownRow();
    return row ? *row : kOffBoard;
}

std::string WordRow::GetWord() const {
    return State().word;
}

std::vector<CardType> WordRow::GetModifiers() const {
    return State().kinds;
}

// Judges the word in the shown state, not the letters lying in the slots, so the answer changes
// when that state does.
bool WordRow::HasValidWord() const {
    return Words::IsValidWord(GetWord());
}

int WordRow::GetRewardCount() const {
    // By the word's length: after a rescue the failed card's slot is empty again.
    // The game's own table: a tournament's is the backend's, not the configuration's.
    const auto kinds = GetModifiers();
    std::vector<int> rewards = GameManager::Session().Rules().slotRewards;
    if (rewards.empty()) {
        for (auto reward : GameLevel::WordsSizeReward())
            rewards.push_back(static_cast<int>(reward));
    }
    // The number of kinds serves as the word's length. The configuration's table is used only when
    // the session's rules carry none.
    return rules::GameSession::WordValue(rewards, static_cast<int>(kinds.size()), kinds);
}

engine::Task<void> WordRow::AttachLetter(LetterCell* letter) {
    LetterSlot* slot = NextSlot();
    ENGINE_ASSERT(slot != nullptr, "WordRow::AttachLetter on a full row: drops on full rows are refused");
    if (auto* drag = letter->gameObject().GetComponent<LetterDragNDrop>())
        drag->RemoveDraggable();
    // Read from the slot before the wait, so RewardCount is already set when LetterAttachedEvent
    // fires.
    RewardCount = slot->GetRewardCount();
    auto self = engine::Ref<WordRow>(this);
    co_await slot->Attach(letter);
    // The event is skipped if the row was destroyed while the card was being attached.
    if (auto* row = self.Get())
        LetterAttachedEvent.Invoke(row);
}

engine::Task<void> WordRow::CashWord() {
    return CashAnimation(engine::Ref<WordRow>(this));
}

// Empties the slots first and then sends the cards off, so the row can take new cards while the
// old ones are still flying. CashedOutWordEvent fires after all flights have ended, and only if
// the row still exists.
engine::Task<void> WordRow::CashAnimation(engine::Ref<WordRow> self) {
    CashingOutWordEvent.Invoke(self.Get());
    self->StopShake();
    // The row's state is empty by now: the cards tell where they go.
    bool toDeck = false;
    std::vector<engine::Ref<LetterCell>> cards;
    for (auto* slot : self->GetSlots()) {
        if (auto* card = slot->Detach()) {
            // A single MORE_CARDS card sends the whole word to the deck, which is why all slots
            // are emptied before the first flight is chosen.
            toDeck = toDeck || card->GetModifier() == CardType::MORE_CARDS;
            cards.emplace_back(card);
        }
    }
    std::vector<engine::Task<void>> flights;
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        // Cards leave from the last to the first. On the way to the deck they are spaced out: for
        // three cards, MoveToDeck is called at about 0, 100 and 200 ms. Flights to the score get
        // no delay.
        if (toDeck && it != cards.rbegin())
            co_await engine::Delay(100ms);
        // The card may have been destroyed during the delay, so its handle is resolved only now.
        auto* card = it->Get();
        if (!card)
            continue;
        flights.push_back(toDeck ? card->MoveToDeck() : card->MoveToScore());
    }
    co_await engine::WhenAll(std::move(flights));
    if (auto* row = self.Get())
        CashedOutWordEvent.Invoke(row);
}

engine::Task<void> WordRow::CleanWord() {
    return BombAnimation(engine::Ref<WordRow>(this));
}

// Unlike cashing, this waits for each card to disappear before starting on the next, from the last
// to the first. It raises no event.
engine::Task<void> WordRow::BombAnimation(engine::Ref<WordRow> self) {
    self->StopShake();
    std::vector<engine::Ref<LetterCell>> cards;
    for (auto* slot : self->GetSlots()) {
        if (auto* card = slot->Detach())
            cards.emplace_back(card);
    }
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (auto* card = it->Get())
            co_await card->Disapear();
    }
}

engine::Task<void> WordRow::ClickCashWord() {
    return Tap(engine::Ref<WordRow>(this));
}

engine::Task<void> WordRow::Tap(engine::Ref<WordRow> self) {
    // Both conditions are checked when the tap is handled, so tapping a row without a valid word
    // does nothing.
    if (!LetterSpawn::CanUseLetter() || !self->HasValidWord())
        co_return;
    co_await GameManager::CashRowByTap(self);
}

// Raises WordValidEvent on every call, even if the row is already shaking.
void WordRow::StartShake() {
    WordValidEvent.Invoke(this);
    shaking_ = true;
}

void WordRow::StopShake() {
    shaking_ = false;
}

void WordRow::Update() {
    if (!shaking_)
        return;
    shakeClock_ += engine::Clock::Current().DeltaTime();
    // Runs in fixed steps whatever the frame rate and carries the remainder over: a frame of 0.5 s
    // starting from a clock at 0 gives two shakes and leaves 0.08 s.
    while (shakeClock_ >= kShakeInterval) {
        shakeClock_ -= kShakeInterval;
        Shake();
    }
}

void WordRow::Shake() {
    // Strength flips before use, so the first shake turns the filled slots by -4, 4, -4 and so on,
    // and the next by 4, -4, 4.
    strength_ = -strength_;
    int k = 0;
    for (auto* slot : GetSlots()) {
        if (!slot->HasLetter())
            continue;
        auto& object = slot->gameObject();
        // Out and back takes 2 × 0.11 = 0.22 s against an interval of 0.21 s, so a slot may still
        // be slightly tilted here. Zeroing it starts each swing from level.
        object.transform().localRotation = 0;
        float angle = (k % 2 == 0 ? kShakeAngle : -kShakeAngle) * strength_;
        engine::Tweens::Rotate(object, angle, 0.11f).SetLoops(2, engine::LoopType::Yoyo).SetTarget(object);
        // Counts filled slots only, so neighbouring cards swing in opposite directions even with a
        // gap between them.
        ++k;
    }
}

void WordRow::OnCardEnter() {
    if (auto* next = NextSlot()) {
        next->SetHighlight(true);
        // Remembered because NextSlot may name another slot by the time the card leaves, for
        // instance after a drop.
        highlighted_ = next;
    }
}

void WordRow::OnCardLeave() {
    if (auto* slot = highlighted_.Get())
        slot->SetHighlight(false);
    highlighted_.Reset();
}

// Returns false when no card is selected, and otherwise whatever PlayOn answers.
bool WordRow::OnPointerClick(const engine::PointerEvent&) {
    auto* chosen = LetterDragNDrop::Selected.Get();
    return chosen && chosen->PlayOn(*this);
}

}  // namespace quillrun

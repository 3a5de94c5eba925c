/*
 * Turns taps, drags and trigger overlaps on a card into plays, throws into the bin and row cashes.
 * Overlaps record the row and the bin under the card, and DragEnded reads them to decide where the
 * card goes. A play by tap or key fills in the same fields and calls DragEnded itself, so all
 * plays share one path. Selected is a single static reference shared by the cards, and Update
 * decides after a release whether the selection stays.
 */
#include "play/LetterDragNDrop.hpp"

#include <utility>

#include "base/extensions/TweenExtensions.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/trigger/TriggerArea.hpp"
#include "engine/tween/TweenManager.hpp"
#include "play/GameManager.hpp"
#include "play/LetterCell.hpp"
#include "play/LetterSpawn.hpp"
#include "play/TrashJokerButton.hpp"
#include "play/WordList.hpp"
#include "play/WordRow.hpp"
#include "play/detail/Space.hpp"

namespace quillrun {

engine::Event<> LetterDragNDrop::LetterStartedDragging;
engine::Ref<LetterDragNDrop> LetterDragNDrop::Selected;

namespace {
constexpr float kSelectedScale = 1.95f;
}  // namespace

void LetterDragNDrop::Start() {
    // The place ResetDrag goes back to until DragBegan records a newer one.
    InitialPos = gameObject().transform().localPosition;
}

void LetterDragNDrop::RemoveDraggable() {
    IsDragable = false;
    RemoveAreas();
}

engine::Task<void> LetterDragNDrop::ResetDrag() {
    auto& object = gameObject();
    engine::Tweens::Scale(object, INITIAL_SCALE, 0.1f).SetTarget(object);
    // Both tweens last 0.1, so waiting for the move covers the scale too.
    auto move = engine::Tweens::Move(object, InitialPos, 0.1f).SetTarget(object);
    co_await TweenExtensions::Task(move);
}

// Null unless the spawn allows a play and the card on offer is enabled and still draggable.
// Methods here compare the result with `this` to ask whether their own card may be played.
LetterDragNDrop* LetterDragNDrop::Playable() {
    auto* card = LetterSpawn::CurrentLetter.Get();
    if (!card || !LetterSpawn::CanUseLetter())
        return nullptr;
    auto* drag = card->gameObject().GetComponent<LetterDragNDrop>();
    return drag && drag->IsDragable && drag->IsActiveAndEnabled() ? drag : nullptr;
}

void LetterDragNDrop::SetSelected(bool selected, bool animate) {
    // Besides saving work, this protects another card's selection: OnDisable passes false, and a
    // card that is not chosen must not reset Selected.
    if (selected == IsSelected())
        return;
    if (selected) {
        // The previous card resets Selected as it lets go, so the new one has to be stored after
        // this call.
        if (auto* previous = Selected.Get())
            previous->SetSelected(false);
        Selected = this;
    } else {
        Selected.Reset();
    }
    auto& object = gameObject();
    if (auto* ring = object.FindChild("Selected"))
        ring->SetActive(selected);
    if (animate)
        engine::Tweens::Scale(object, selected ? kSelectedScale : INITIAL_SCALE, 0.1f).SetTarget(object);
}

bool LetterDragNDrop::PlayOn(quillrun::WordRow& row) {
    if (Playable() != this || row.IsFull())
        return false;
    // Sets up what a drop over the row would leave behind. The bin is cleared because DragEnded
    // prefers it to a row.
    WordRow = &row;
    TrashBin.Reset();
    SetSelected(false, false);
    DragEnded();
    return true;
}

bool LetterDragNDrop::OnPointerClick(const engine::PointerEvent&) {
    // Only the card on offer can be chosen; a tap on a board card asked to cash on press.
    if (Playable() != this || WordRow.Get())
        return true;
    // Tells the release check in Update that this card took the tap; otherwise the release that
    // made the selection could also clear it.
    tookTap_ = true;
    SetSelected(!IsSelected());
    return true;
}

void LetterDragNDrop::Update() {
    const bool down = engine::Input::TouchCount() > 0;
    // True only on the frame where the last touch has gone up.
    const bool released = pointerWasDown_ && !down;
    pointerWasDown_ = down;
    if (!IsSelected()) {
        // Flags left over from one selection must not be counted for the next.
        tookTap_ = releaseToCheck_ = false;
        return;
    }
    if (Playable() != this) {
        SetSelected(false);
        return;
    }
    // A release is judged a frame later, once the event system has handed out its click,
    // whichever of the two ran first.
    if (releaseToCheck_) {
        releaseToCheck_ = false;
        // The exchange reads and clears the flag together, so a tap that was taken excuses one
        // release and not the following ones.
        if (!std::exchange(tookTap_, false))
            SetSelected(false);
        return;
    }
    releaseToCheck_ = released;
}

void LetterDragNDrop::PointerPressed() {
    // A chosen card goes to the row of the board card tapped, instead of cashing it.
    if (auto* chosen = Selected.Get(); chosen && chosen != this) {
        if (auto* row = WordRow.Get()) {
            // Set before PlayOn, so the selection outlives the release even when the play is
            // refused, as on a full row.
            chosen->tookTap_ = true;
            chosen->PlayOn(*row);
            return;
        }
    }
    // A card with no row recorded ignores the press.
    if (auto* row = WordRow.Get()) {
        auto rowRef = engine::Ref<quillrun::WordRow>(row);
        (void)GameManager::RunFlow([rowRef]() -> engine::Task<void> {
            if (auto* r = rowRef.Get())
                co_await r->ClickCashWord();
        });
    }
}

void LetterDragNDrop::DragBegan() {
    if (!IsDragable)
        return;
    // A drag replaces the tap selection. The scale is left alone here because Dragged tweens it to
    // the drag scale.
    SetSelected(false, false);
    InitialPos = gameObject().transform().localPosition;
    LetterStartedDragging.Invoke();
}

void LetterDragNDrop::Dragged(engine::Vec2 canvasPosition) {
    if (!IsDragable)
        return;
    auto& object = gameObject();
    engine::Tweens::Scale(object, kDragScale, 0.1f).SetTarget(object);
    object.transform().localPosition = detail::ToParentSpace(object, canvasPosition);
}

void LetterDragNDrop::DragEnded() {
    if (!IsDragable)
        return;
    // A card let go over two rows has entered both; the one it is not played on lets go of
    // its highlight now, since an area that goes sends no leave.
    for (auto* row : WordList::Rows()) {
        // Over the bin no row gets the card, so they all lose the highlight; otherwise the target
        // row keeps its own.
        if (row != WordRow.Get() || TrashBin.Get())
            row->OnCardLeave();
    }
    // The bin is tested before the row: a card let go over both is thrown away, not played.
    if (auto* bin = TrashBin.Get()) {
        auto card = engine::Ref<LetterCell>(gameObject().GetComponent<LetterCell>());
        auto binRef = engine::Ref<TrashJokerButton>(bin);
        (void)GameManager::RunFlow([binRef, card]() -> engine::Task<void> {
            if (auto* b = binRef.Get())
                co_await b->TrashIt(card.Get());
        });
        return;
    }
    auto* row = WordRow.Get();
    if (!row || row->IsFull()) {
        (void)ResetDrag();
        return;
    }
    // The offer is withdrawn before the flow starts, so another drop or key press cannot play the
    // same card again while it moves.
    if (auto* offered = LetterSpawn::CurrentLetter.Get()) {
        if (auto* drag = offered->gameObject().GetComponent<LetterDragNDrop>())
            drag->SetDraggable(false);
    }
    LetterSpawn::UnsetCurrentLetter();
    auto card = engine::Ref<LetterCell>(gameObject().GetComponent<LetterCell>());
    auto rowRef = engine::Ref<quillrun::WordRow>(row);
    (void)GameManager::RunFlow([card, rowRef]() -> engine::Task<void> {
        if (auto* c = card.Get())
            co_await c->GoTo(rowRef);
    });
}

void LetterDragNDrop::AreaEntered(engine::GameObject& other) {
    if (auto* row = other.GetComponent<quillrun::WordRow>()) {
        // The row is recorded even when the card is not draggable; only the highlight is left out
        // then.
        WordRow = row;
        if (IsDragable)
            row->OnCardEnter();
    } else if (auto* bin = other.GetComponent<TrashJokerButton>()) {
        TrashBin = bin;
        if (IsDragable)
            bin->CardOver(true);
    }
}

void LetterDragNDrop::AreaLeft(engine::GameObject& other) {
    // A card that can no longer be dragged keeps its row, which PointerPressed reads to cash it.
    if (!IsDragable)
        return;
    if (auto* row = other.GetComponent<quillrun::WordRow>()) {
        // The row's highlight follows its own area; the card's row only its current one.
        row->OnCardLeave();
        // Going from row 1 to row 2, the card can enter 2 before it leaves 1. The late leave then
        // finds row 2 recorded and must not clear it.
        if (row == WordRow.Get())
            WordRow.Reset();
    } else if (auto* bin = other.GetComponent<TrashJokerButton>(); bin && bin == TrashBin.Get()) {
        bin->CardOver(false);
        TrashBin.Reset();
    }
}

void LetterDragNDrop::RemoveAreas() {
    for (auto* area : gameObject().GetComponents<engine::TriggerArea>())
        engine::GameObject::Destroy(*area);
    for (auto* body : gameObject().GetComponents<engine::PhysicsBody>())
        engine::GameObject::Destroy(*body);
}

bool LetterDragNDrop::OnPointerDown(const engine::PointerEvent&) {
    PointerPressed();
    return true;
}

bool LetterDragNDrop::OnBeginDrag(const engine::PointerEvent&) {
    DragBegan();
    return true;
}

void LetterDragNDrop::OnDrag(const engine::PointerEvent& e) {
    Dragged(e.position);
}

void LetterDragNDrop::OnEndDrag(const engine::PointerEvent&) {
    DragEnded();
}

void LetterDragNDrop::OnTriggerEnter(engine::Ref<engine::GameObject> other) {
    if (auto* o = other.Get())
        AreaEntered(*o);
}

void LetterDragNDrop::OnTriggerExit(engine::Ref<engine::GameObject> other) {
    if (auto* o = other.Get())
        AreaLeft(*o);
}

}  // namespace quillrun

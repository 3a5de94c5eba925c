#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

class TrashJokerButton;
class WordRow;

// Turns the pointer gestures on a card into the game's calls: a drag onto a row plays
// it, onto the bin throws it away, a tap on a card of the board asks to cash its row.
// Without dragging: a tap on the card on offer selects it, and a tap on a row then plays
// it there by the same path as a drop.
class LetterDragNDrop : public engine::Component {
public:
    static constexpr float INITIAL_SCALE = 1.7f;
    static constexpr float kDragScale = 1.5f;

    static engine::Event<> LetterStartedDragging;
    // The card on offer chosen by a tap, waiting for a tap on a row or the bin.
    static engine::Ref<LetterDragNDrop> Selected;

    bool IsDragable = true;
    engine::Vec2 InitialPos;
    engine::Ref<quillrun::WordRow> WordRow;
    engine::Ref<TrashJokerButton> TrashBin;

    void SetDraggable(bool isDraggable) { IsDragable = isDraggable; }
    void SetWordRow(quillrun::WordRow* wordRow) { WordRow = wordRow; }
    // Attached for good: no more drags or overlaps.
    void RemoveDraggable();
    // Back to where the drag began, at the offer scale.
    engine::Task<void> ResetDrag();

    // Plays this card on the row, as a drop there does; false (and nothing done) when the
    // card is not the one on offer or the row is full.
    bool PlayOn(quillrun::WordRow& row);
    // The selected look (a ring and a larger card); `animate` false leaves the scale to
    // whatever moves the card next.
    void SetSelected(bool selected, bool animate = true);
    bool IsSelected() const { return Selected.Get() == this; }
    // The card on offer, when it can be played now.
    static LetterDragNDrop* Playable();

    // Gestures and overlaps, as the event and trigger systems report them.
    void PointerPressed();
    void DragBegan();
    void Dragged(engine::Vec2 canvasPosition);
    void DragEnded();
    void AreaEntered(engine::GameObject& other);
    void AreaLeft(engine::GameObject& other);

    std::string TypeName() const override { return "LetterDragNDrop"; }

    bool OnPointerDown(const engine::PointerEvent& e) override;
    bool OnPointerClick(const engine::PointerEvent& e) override;
    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    void OnTriggerEnter(engine::Ref<engine::GameObject> other) override;
    void OnTriggerExit(engine::Ref<engine::GameObject> other) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { SetSelected(false); }

private:
    // The card's body and area go, so it no longer reacts to overlaps.
    void RemoveAreas();

    // A tap anywhere else lets the selection go: a release this card, a row or the bin did
    // not take.
    bool pointerWasDown_ = false;
    bool tookTap_ = false;
    bool releaseToCheck_ = false;
};

}  // namespace quillrun

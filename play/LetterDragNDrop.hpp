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
class LetterDragNDrop : public engine::Component {
public:
    static constexpr float INITIAL_SCALE = 1.7f;
    static constexpr float kDragScale = 1.5f;

    static engine::Event<> LetterStartedDragging;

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

    // Gestures and overlaps, as the event and trigger systems report them.
    void PointerPressed();
    void DragBegan();
    void Dragged(engine::Vec2 canvasPosition);
    void DragEnded();
    void AreaEntered(engine::GameObject& other);
    void AreaLeft(engine::GameObject& other);

    std::string TypeName() const override { return "LetterDragNDrop"; }

    bool OnPointerDown(const engine::PointerEvent& e) override;
    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    void OnTriggerEnter(engine::Ref<engine::GameObject> other) override;
    void OnTriggerExit(engine::Ref<engine::GameObject> other) override;

protected:
    void Start() override;

private:
    // The card's body and area go, so it no longer reacts to overlaps.
    void RemoveAreas();
};

}  // namespace quillrun

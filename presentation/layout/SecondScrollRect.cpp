/*
 * Splits drags between this view and OtherScrollRect. The distance from the press at the start of
 * a drag decides once, and scrollOther holds that choice until OnEndDrag, so the moves and the end
 * are relayed to the view that got the beginning. The other view is enabled for a handed-over
 * drag, and waitingForRest_ then makes Update switch it off once it stops moving.
 */
#include "presentation/layout/SecondScrollRect.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void SecondScrollRect::Fields(engine::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("OtherScrollRect", OtherScrollRect);
}

bool SecondScrollRect::HandsOver(bool scrollsVertically, float dx, float dy) {
    // Ties stay here: for a vertical view, a drag of 8 across and 3 down goes over, one of 5 and 5
    // does not.
    return scrollsVertically ? dx > dy : dy > dx;
}

void SecondScrollRect::Setup() {
    setUp_ = true;
    scrollOtherHorizontally = vertical;
    if (horizontal && vertical)
        engine::Log::Debug(
            "You have added the SecondScrollRect to a scroll view that already has both directions selected");
    auto* other = OtherScrollRect.Get();
    if (!other)
        return;
    if (vertical && !other->horizontal)
        engine::Log::Debug("The other scroll rect doesnt support scrolling horizontally");
    if (horizontal && !other->vertical)
        engine::Log::Debug("The other scroll rect doesnt support scrolling vertically");
}

bool SecondScrollRect::OnBeginDrag(const engine::PointerEvent& e) {
    if (!setUp_)
        Setup();
    if (auto* other = OtherScrollRect.Get()) {
        float dx = std::abs(e.position.x - e.pressPosition.x);
        float dy = std::abs(e.position.y - e.pressPosition.y);
        if (HandsOver(vertical, dx, dy)) {
            scrollOther = true;
            // Update may have switched the view off after an earlier drag, so it is enabled before
            // it gets the event.
            other->SetEnabled(true);
            other->OnBeginDrag(e);
        }
    }
    // A drag handed over is taken, so its moves keep coming here to be relayed.
    return ScrollRect::OnBeginDrag(e) || scrollOther;
}

void SecondScrollRect::OnDrag(const engine::PointerEvent& e) {
    if (scrollOther) {
        if (auto* other = OtherScrollRect.Get())
            other->OnDrag(e);
    }
    ScrollRect::OnDrag(e);
}

void SecondScrollRect::OnEndDrag(const engine::PointerEvent& e) {
    if (scrollOther) {
        scrollOther = false;
        if (auto* other = OtherScrollRect.Get()) {
            other->OnEndDrag(e);
            waitingForRest_ = true;
        }
    }
    ScrollRect::OnEndDrag(e);
}

void SecondScrollRect::Update() {
    ScrollRect::Update();
    // Once the other view has come to rest it is switched off, so it takes no drag of its own.
    if (!waitingForRest_)
        return;
    auto* other = OtherScrollRect.Get();
    // With the other view gone there is no velocity left to wait for.
    if (!other) {
        waitingForRest_ = false;
        return;
    }
    auto v = other->Velocity();
    // Compares the squared speed, which saves a square root: 1e-10 stands for a speed of 0.00001.
    if (v.x * v.x + v.y * v.y < 1e-10f) {
        other->SetEnabled(false);
        waitingForRest_ = false;
    }
}

}  // namespace quillrun

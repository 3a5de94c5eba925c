/*
 * Routes pointer samples to components by walking up the object tree. Each pointer id has its own
 * state in pointers_, created by its first sample and erased on release, so several fingers can
 * press and drag independently. Down records what was hit and who took the press, Move may turn
 * the press into a drag, and Up settles release, click and drag end in that order. Targets are
 * held as Refs and looked up again for later samples, since handlers may change the scene in
 * between.
 */
#include "engine/input/EventSystem.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/VecMath.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// Calls `fn` on the live, enabled components of one object; true if any took the event.
template <typename Fn>
bool Offer(GameObject& object, Fn&& fn, std::vector<Ref<Component>>* takers = nullptr) {
    // Collected before any handler runs, so handlers may add or remove components without
    // upsetting the iteration.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.Components())
        components.emplace_back(c.get());
    bool taken = false;
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (c == nullptr || !c->IsActiveAndEnabled())
            continue;
        // No early exit: every eligible component of the object is offered the event, even after
        // one took it.
        if (fn(*c)) {
            taken = true;
            if (takers)
                takers->push_back(ref);
        }
    }
    return taken;
}

// From `start` up its parents, the first object a component of which takes the event.
template <typename Fn>
GameObject* Bubble(GameObject* start, Fn&& fn, std::vector<Ref<Component>>* takers = nullptr) {
    for (GameObject* o = start; o != nullptr; o = o->Parent()) {
        if (Offer(*o, fn, takers))
            return o;
    }
    return nullptr;
}

}  // namespace

GameObject* EventSystem::PressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // A hovering pointer has an entry too, so the down flag decides; hit alone is not cleared on
    // release.
    return it == pointers_.end() || !it->second.down ? nullptr : it->second.hit.Get();
}

bool EventSystem::IsDragging(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.event.dragging;
}

void EventSystem::Process(UiSystem& ui) {
    for (const auto& sample : Input::TakePointerSamples()) {
        Pointer& p = pointers_[sample.pointerId];
        p.event.pointerId = sample.pointerId;
        switch (sample.action) {
            // A second Down without an Up first ends the earlier press at the new position, so its
            // target still gets a release.
            case Input::PointerAction::Down:
                if (p.down)
                    Up(ui, p, sample.position);
                Down(ui, p, sample.position);
                break;
            case Input::PointerAction::Move:
                if (p.down)
                    Move(ui, p, sample.position);
                break;
            case Input::PointerAction::Up:
                if (p.down)
                    Up(ui, p, sample.position);
                // p refers into the map and is dead after this, so Up has to run first. An Up
                // without a press just drops the entry.
                pointers_.erase(sample.pointerId);
                break;
        }
    }
}

void EventSystem::Down(UiSystem& ui, Pointer& p, Vec2 position) {
    p.down = true;
    p.event.position = p.event.pressPosition = position;
    p.event.delta = {};
    p.event.dragging = false;
    p.dragTargets.clear();
    p.dragObject.Reset();
    GameObject* hit = ui.Raycast(position);
    p.hit = hit;
    p.event.pressed = hit;
    p.event.current = hit;
    p.eligibleForClick = true;
    const PointerEvent& e = p.event;
    // The taker may be a parent of the element hit, which is why hit and pressTarget are kept
    // apart.
    p.pressTarget = Bubble(hit, [&](Component& c) { return c.OnPointerDown(e); });
}

void EventSystem::Move(UiSystem& ui, Pointer& p, Vec2 position) {
    p.event.delta = position - p.event.position;
    p.event.position = position;
    p.event.current = ui.Raycast(position);
    const PointerEvent& e = p.event;
    // Squares are compared to avoid a root. Pressed at (100, 100), a move to (106, 108) gives 36 +
    // 64 = 100 and begins a drag; (106, 107) gives 85 and does not.
    if (!p.event.dragging &&
        SquaredLength(position - p.event.pressPosition) >= kDragThreshold * kDragThreshold) {
        std::vector<Ref<Component>> takers;
        GameObject* dragObject = Bubble(
            p.hit.Get(), [&](Component& c) { return c.OnBeginDrag(e); }, &takers);
        // With no taker dragging stays false, so the next move beyond the threshold offers the
        // drag again.
        if (dragObject == nullptr)
            return;
        p.event.dragging = true;
        p.dragTargets = std::move(takers);
        p.dragObject = dragObject;
        // A button in a list takes the press, the list takes the drag: the button is released now
        // and gets no click. If one object took both, a click remains possible.
        if (GameObject* press = p.pressTarget.Get(); press != nullptr && press != dragObject) {
            Offer(*press, [&](Component& c) { return c.OnPointerUp(e); });
            p.pressTarget.Reset();
            p.eligibleForClick = false;
        }
    }
    // Also reached by the move that began the drag, so OnDrag follows OnBeginDrag at once; delta
    // covers only the step since the previous sample.
    if (p.event.dragging) {
        for (auto& ref : p.dragTargets) {
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
                c->OnDrag(e);
        }
    }
}

void EventSystem::Up(UiSystem& ui, Pointer& p, Vec2 position) {
    p.event.delta = position - p.event.position;
    p.event.position = position;
    GameObject* current = ui.Raycast(position);
    p.event.current = current;
    const PointerEvent& e = p.event;
    GameObject* press = p.pressTarget.Get();
    if (press != nullptr)
        Offer(*press, [&](Component& c) { return c.OnPointerUp(e); });
    if (p.eligibleForClick && current != nullptr) {
        if (press != nullptr) {
            // Released on the press target or anything inside it.
            if (current == press || current->IsChildOf(*press)) {
                Offer(*press, [&](Component& c) { return c.OnPointerClick(e); });
            }
        } else if (GameObject* hit = p.hit.Get()) {
            // Nobody took the press: the click bubbles from the element pressed, up to the
            // parents the pointer is still over.
            for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
                // Pressed on one child of a panel and released on another: the first child is
                // skipped, and the panel, which contains both, is offered the click.
                if (!(current == o || current->IsChildOf(*o)))
                    continue;
                if (Offer(*o, [&](Component& c) { return c.OnPointerClick(e); }))
                    break;
            }
        }
    }
    if (p.event.dragging) {
        for (auto& ref : p.dragTargets) {
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
                c->OnEndDrag(e);
        }
    }
    // Cleared only after the handlers, which can therefore still see the drag in the event and
    // through IsDragging.
    p.down = false;
    p.event.dragging = false;
    p.dragTargets.clear();
    p.pressTarget.Reset();
}

}  // namespace engine

/*
 * Moves the content from pointer drags and from the per-frame Update, both through
 * SetContentAnchoredPosition, which also raises the event. During a drag OnDrag sets the position
 * and Update measures velocity_ if inertia is on; once OnEndDrag clears dragging_, Update lets
 * ScrollMotion coast with that velocity. Limits are tested by giving CalculateOffset a trial shift
 * before the content moves.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Mask.hpp"

namespace engine {

void ScrollRect::Fields(FieldVisitor& v) {
    v.Field("Content", content)
        .Field("Viewport", viewport)
        .Field("Horizontal", horizontal)
        .Field("Vertical", vertical)
        .Field("MovementType", movementType)
        .Field("Elasticity", elasticity)
        .Field("Inertia", inertia)
        .Field("DecelerationRate", decelerationRate);
}

ScrollMotion ScrollRect::Motion() const {
    ScrollMotion m;
    m.movementType = movementType;
    m.elasticity = elasticity;
    m.inertia = inertia;
    m.decelerationRate = decelerationRate;
    m.horizontal = horizontal;
    m.vertical = vertical;
    return m;
}

void ScrollRect::Start() {
    GameObject& view = viewport ? *viewport : gameObject();
    if (view.GetComponent<Mask>() == nullptr)
        view.AddComponent<Mask>();
    // Seeds the velocity estimate, so the first frame of a drag is not measured from the origin.
    if (Transform* c = ContentTransform())
        previousPosition_ = c->AnchoredPosition();
}

Transform* ScrollRect::ContentTransform() const {
    GameObject* c = content.Get();
    return c ? &c->transform() : nullptr;
}

Transform* ScrollRect::ViewportTransform() const {
    GameObject* v = viewport.Get();
    return v ? &v->transform() : &transform();
}

Rect ScrollRect::ContentBounds(Vec2 delta) const {
    Transform* c = ContentTransform();
    if (c == nullptr)
        return {};
    // The corners go through the matrix one by one because turned content needs a box around it;
    // delta then shifts that box without moving the content.
    Affine2 toViewport = ViewportTransform()->WorldMatrix().Inverse() * c->WorldMatrix();
    auto corners = c->LocalCorners();
    Vec2 lo = toViewport.Apply(corners[0]);
    Vec2 hi = lo;
    for (const auto& corner : corners) {
        Vec2 p = toViewport.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo + delta, hi + delta);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    if (movementType == ScrollMotion::MovementType::Unrestricted)
        return {};
    Vec2 offset = ScrollMotion::Offset(ContentBounds(delta), ViewportTransform()->LocalRect());
    if (!horizontal)
        offset.x = 0;
    if (!vertical)
        offset.y = 0;
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    Transform* c = ContentTransform();
    if (c == nullptr)
        return;
    Vec2 current = c->AnchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position == current)
        return;
    c->SetAnchoredPosition(position);
    // Raised after the move, so listeners get the new position; an unchanged position has already
    // returned.
    onValueChanged.Invoke(NormalizedPosition());
}

bool ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (!content)
        return false;
    Transform* v = ViewportTransform();
    pointerStart_ = v->InverseTransformPoint(e.pressPosition);
    contentStart_ = ContentTransform()->AnchoredPosition();
    // Movement between the press and the threshold is not lost.
    dragging_ = true;
    // OnDrag does nothing unless dragging_ is set, and a listener it triggers may clear the flag,
    // hence the second assignment.
    OnDrag(e);
    dragging_ = true;
    return true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    Transform* c = ContentTransform();
    if (!dragging_ || c == nullptr)
        return;
    Vec2 local = ViewportTransform()->InverseTransformPoint(e.position);
    // Measured from the start of the drag, not added up per event, so damping does not accumulate.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    // Adding offset put the content at the edge; elastic movement gives part of the stretch back.
    // Pulled 100 to the right past the edge of a view 200 wide, offset.x is -100 and the content
    // ends about 43 past it.
    if (movementType == ScrollMotion::MovementType::Elastic) {
        Vec2 view = ViewportTransform()->size;
        if (offset.x != 0)
            position.x -= ScrollMotion::RubberDelta(offset.x, view.x);
        if (offset.y != 0)
            position.y -= ScrollMotion::RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::Update() {
    Transform* c = ContentTransform();
    if (c == nullptr)
        return;
    float dt = Clock::Current().DeltaTime();
    if (dt <= 0)
        return;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->AnchoredPosition();
        Motion().Coast(position, velocity_, offset, dt);
        if (movementType == ScrollMotion::MovementType::Clamped) {
            // Coasting can cross the edge within this step, so the new position is pulled back
            // before it is applied, and velocity is dropped on the axis that hit.
            Vec2 clamp = CalculateOffset(position - c->AnchoredPosition());
            position += clamp;
            if (clamp.x != 0)
                velocity_.x = 0;
            if (clamp.y != 0)
                velocity_.y = 0;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
        Vec2 fresh = (c->AnchoredPosition() - previousPosition_) / dt;
        // Blending keeps one jerky frame from deciding the release speed: dt = 0.02 moves a fifth
        // of the way to the fresh value, 0.1 or more all the way.
        velocity_ = Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    previousPosition_ = c->AnchoredPosition();
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect bounds = ContentBounds({});
    Rect view = ViewportTransform()->LocalRect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize)
            return 0.0f;
        // Content 400 wide starting at -50, in a view 200 wide starting at 0, gives 50 / 200 =
        // 0.25.
        return std::clamp((vMin - cMin) / (cSize - vSize), 0.0f, 1.0f);
    };
    return {axis(bounds.x, bounds.w, view.x, view.w), axis(bounds.y, bounds.h, view.y, view.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    Transform* c = ContentTransform();
    if (c == nullptr)
        return;
    Rect bounds = ContentBounds({});
    Rect view = ViewportTransform()->LocalRect();
    Vec2 delta;
    // Reverses NormalizedPosition: 0.25 with those sizes puts the left edge at 0 - 0.25 * 200 =
    // -50. An axis on which the content fits is not moved.
    if (bounds.w > view.w)
        delta.x = (view.x - value.x * (bounds.w - view.w)) - bounds.x;
    if (bounds.h > view.h)
        delta.y = (view.y - value.y * (bounds.h - view.h)) - bounds.y;
    SetContentAnchoredPosition(c->AnchoredPosition() + delta);
    velocity_ = {};
}

}  // namespace engine

#pragma once

#include "engine/core/Event.hpp"
#include "engine/object/Component.hpp"
#include "engine/ui/ScrollMotion.hpp"

namespace engine {

// A scroll view: dragging moves its Content inside its Viewport (the element itself by
// default, which then clips its children); released, the content coasts and slows by the
// deceleration rate, and springs back inside (elastic) or stops at the edges (clamped).
// The velocity is readable and writable. Derived views may override the drag handlers.
// Scene fields: Content and Viewport ({"ref": path}), Horizontal, Vertical, MovementType
// (0 unrestricted, 1 elastic, 2 clamped), Elasticity, Inertia, DecelerationRate.
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMotion::MovementType movementType = ScrollMotion::MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Raised with the normalised position whenever the content moved.
    Event<Vec2> onValueChanged;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "ScrollRect"; }

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }
    // 0 at the left / bottom end, 1 at the right / top end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);

    bool OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Start() override;
    void Update() override;

    Transform* ContentTransform() const;
    Transform* ViewportTransform() const;
    // The content's bounds in the viewport's space after moving it by delta.
    Rect ContentBounds(Vec2 delta) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    ScrollMotion Motion() const;

private:
    Vec2 velocity_;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previousPosition_;
    bool dragging_ = false;
};

}  // namespace engine

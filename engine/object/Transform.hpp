#pragma once

#include <array>
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/render/Affine2.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

class GameObject;

// Placement of an object relative to its parent, in canvas units. Rotation is in degrees
// about the axis out of the screen; positive turns counter-clockwise on screen.
//
// It is also the element's rectangle transform: `size` is the rectangle, `pivot` the point
// of it (fractions of the size) that `localPosition` places relative to the parent's pivot,
// and the anchors (fractions of the parent's rectangle) say how the rectangle follows its
// parent: when the parent's size changes, the anchored position and the size delta stay.
// World space is the canvas: origin at its bottom-left corner, y up.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec2 localPosition{};
    float localRotation = 0.0f;
    Vec2 localScale{1.0f, 1.0f};
    // The rectangle's size; the layout of the presentation layer reads and writes it.
    Vec2 size{100.0f, 100.0f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    // The transform of the parent object, or null for a root.
    Transform* Parent() const;
    // The rectangle in its own space (the pivot is the origin).
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // The parent's LocalRect; a root has an empty one at the origin.
    Rect ParentRect() const;

    // The pivot relative to the anchor reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    // The size beyond what the anchors span.
    Vec2 SizeDelta() const;
    void SetSizeDelta(Vec2 value);
    // Corners relative to the anchors: bottom-left from the lower anchor, top-right from the upper.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Sets the size on one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float value);
    // Moves the pivot but not the rectangle.
    void SetPivotKeepingRect(Vec2 value);

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 world);
    // Overall scale and rotation after every parent's.
    Vec2 LossyScale() const;
    float WorldRotation() const;
    // World point to this element's own space and back.
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    // Corners of the rectangle: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> LocalCorners() const;
    std::array<Vec2, 4> WorldCorners() const;
    // The bounding box of the world corners.
    Rect WorldRect() const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Makes this root the canvas: `canvasSize` big, with its pivot at its bottom-left
    // corner, so children's positions are canvas units.
    void MakeCanvasRoot(Vec2 canvasSize);

    // Layout pass: keeps anchored position and size delta when the parent's rectangle (size
    // or pivot) changed since the last pass. Called top-down each frame by the presentation layer.
    void FollowParent();
    // Notes the parent's rectangle as the one the current values belong to.
    void MarkLaidOut();

private:
    GameObject& owner_;
    std::optional<Rect> laidOutParentRect_;
    // The rotation's cosine and sine, worked out again only when the angle changes.
    mutable float turnedBy_ = 0.0f;
    mutable float cosine_ = 1.0f;
    mutable float sine_ = 0.0f;
};

}  // namespace engine

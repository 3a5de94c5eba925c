#pragma once

#include "engine/render/Rect.hpp"
#include "engine/render/VecMath.hpp"

namespace engine {

// The rectangle of a UI element relative to its parent's rectangle: anchors (fractions of
// the parent's size), pivot (fraction of its own size), anchored position (pivot relative
// to the anchor reference point) and size delta (size beyond the anchors' span). Pure maths;
// the transform keeps one of these and applies it each time it is asked.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    bool operator==(const RectLayout&) const = default;

    // The element's size inside a parent of the given size.
    Vec2 Size(Vec2 parentSize) const { return Mul(anchorMax - anchorMin, parentSize) + sizeDelta; }
    // The element's rectangle in its own space: the pivot is the origin.
    Rect LocalRect(Vec2 parentSize) const {
        Vec2 size = Size(parentSize);
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // The anchor reference point in the parent's space (parentRect is the parent's LocalRect).
    Vec2 AnchorReference(const Rect& parentRect) const {
        Vec2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
        return parentRect.Min() + Mul(anchor, parentRect.Size());
    }
    // Where the pivot sits in the parent's space.
    Vec2 LocalPosition(const Rect& parentRect) const {
        return AnchorReference(parentRect) + anchoredPosition;
    }
    void SetLocalPosition(const Rect& parentRect, Vec2 position) {
        anchoredPosition = position - AnchorReference(parentRect);
    }

    // Edges relative to the anchors: offsetMin is the bottom-left corner's offset from the
    // lower anchor, offsetMax the top-right corner's offset from the upper anchor.
    Vec2 OffsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    Vec2 OffsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 value) {
        Vec2 offset = value - OffsetMin();
        sizeDelta -= offset;
        anchoredPosition += Mul(offset, Vec2{1, 1} - pivot);
    }
    void SetOffsetMax(Vec2 value) {
        Vec2 offset = value - OffsetMax();
        sizeDelta += offset;
        anchoredPosition += Mul(offset, pivot);
    }
    // Sets the size on one axis (0 x, 1 y) keeping the anchors.
    void SetSize(int axis, float size, Vec2 parentSize) {
        if (axis == 0) {
            sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
        } else {
            sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
        }
    }
    // Moves the pivot without moving the rectangle.
    void SetPivotKeepingRect(Vec2 newPivot, Vec2 parentSize) {
        Vec2 size = Size(parentSize);
        anchoredPosition +=
            Mul(newPivot - pivot, size) - Mul(Mul(anchorMax - anchorMin, parentSize), newPivot - pivot);
        pivot = newPivot;
    }
};

}  // namespace engine

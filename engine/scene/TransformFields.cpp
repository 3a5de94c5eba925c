#include "engine/scene/TransformFields.hpp"

#include <cmath>
#include <limits>

#include "engine/object/GameObject.hpp"

namespace engine {

void VisitTransformFields(FieldVisitor& visitor, Transform& transform) {
    // Anchors and pivot first: the values relative to them below depend on them.
    constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    Vec2 anchoredPosition{kUnset, kUnset};
    Vec2 sizeDelta{kUnset, kUnset};
    Vec2 offsetMin{kUnset, kUnset};
    Vec2 offsetMax{kUnset, kUnset};
    Vec2 size{kUnset, kUnset};
    visitor.Field("anchorMin", transform.anchorMin)
        .Field("anchorMax", transform.anchorMax)
        .Field("pivot", transform.pivot)
        .Field("position", transform.localPosition)
        .Field("rotation", transform.localRotation)
        .Field("scale", transform.localScale)
        .Field("size", size)
        .Field("sizeDelta", sizeDelta)
        .Field("anchoredPosition", anchoredPosition)
        .Field("offsetMin", offsetMin)
        .Field("offsetMax", offsetMax);
    // Without a position, an element sits on its anchors.
    if (std::isnan(anchoredPosition.x) && transform.localPosition == Vec2{})
        anchoredPosition = {};
    if (!std::isnan(size.x)) {
        transform.size = size;
    } else if (std::isnan(sizeDelta.x)) {
        // A stretched axis without a size fills its anchors.
        Vec2 span = transform.anchorMax - transform.anchorMin;
        Vec2 delta = transform.SizeDelta();
        sizeDelta = {span.x != 0 ? 0.0f : delta.x, span.y != 0 ? 0.0f : delta.y};
    }
    if (!std::isnan(sizeDelta.x))
        transform.SetSizeDelta(sizeDelta);
    if (!std::isnan(anchoredPosition.x))
        transform.SetAnchoredPosition(anchoredPosition);
    if (!std::isnan(offsetMin.x))
        transform.SetOffsetMin(offsetMin);
    if (!std::isnan(offsetMax.x))
        transform.SetOffsetMax(offsetMax);
    // The canvas root has its pivot at its bottom-left corner, so its children's positions
    // are canvas units; it is set before they read positions relative to it.
    if (transform.Parent() == nullptr && transform.gameObject().Tag() == "Canvas") {
        if (std::isnan(size.x))
            transform.size = {1080, 1920};
        transform.pivot = {0, 0};
    }
    transform.MarkLaidOut();
}

}  // namespace engine

#include "engine/ui/Canvas.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
    v.Field("ReferenceSize", referenceSize).Field("BackgroundColor", backgroundColor);
}

void Canvas::Fit() {
    Transform& t = transform();
    if (t.Parent() != nullptr)
        return;  // nested canvases lay out like any element
    t.size = referenceSize;
    t.pivot = {0.5f, 0.5f};
    t.localPosition = referenceSize * 0.5f;
    t.localRotation = 0;
    t.localScale = {1, 1};
}

}  // namespace engine

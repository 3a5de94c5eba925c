/*
 * Saves the canvas settings as scene fields and fits the canvas to its reference size, but only
 * when its transform has no parent.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
    v.Field("ReferenceSize", referenceSize).Field("BackgroundColor", backgroundColor);
}

void Canvas::Fit() {
    if (transform().Parent() == nullptr)
        FitRoot(transform(), referenceSize);
}

void Canvas::FitRoot(Transform& t, Vec2 size) {
    t.MakeCanvasRoot(size);
}

}  // namespace engine

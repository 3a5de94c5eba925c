#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {

// The root of a screen: the root object tagged "Canvas" is kept at the reference size
// (1080 x 1920 canvas units) with its pivot at its bottom-left corner (at the world origin
// unless moved), so a child's position is in canvas units; the window shows it scaled to fit. This
// component adds the background colour (and the fit works for it without the tag).
// Scene fields: ReferenceSize, BackgroundColor (what shows where nothing is drawn).
class Canvas : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kCanvas;
    using RoleType = Canvas;
    Canvas() { AddRole(kRole); }
    static constexpr Vec2 kReferenceSize{1080, 1920};

    Vec2 referenceSize = kReferenceSize;
    Color backgroundColor{0, 0, 0, 1};

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "Canvas"; }
    // Puts the element where the canvas is (the layout pass calls it every frame).
    void Fit();
    // The same for any root transform.
    static void FitRoot(Transform& transform, Vec2 size = kReferenceSize);
};

}  // namespace engine

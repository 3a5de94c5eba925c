#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {

// The root of a screen: keeps its element at the reference size (1080 x 1920 canvas
// units) with its bottom-left corner at the world origin. The window shows it scaled to
// fit. The object also carries the tag "Canvas" in scene data.
// Scene fields: ReferenceSize, BackgroundColor (what shows where nothing is drawn).
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    Vec2 referenceSize = kReferenceSize;
    Color backgroundColor{0, 0, 0, 1};

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "Canvas"; }
    // Puts the element where the canvas is (the layout pass calls it every frame).
    void Fit();
};

}  // namespace engine

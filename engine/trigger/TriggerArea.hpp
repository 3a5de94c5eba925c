#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/trigger/Overlap.hpp"

namespace engine {

// A 2-D trigger area on a rectangle. Two areas notify the components of both objects
// (OnTriggerEnter / OnTriggerExit) when they begin and stop overlapping, checked once a
// frame, provided at least one of the two objects carries a PhysicsBody. Removing or
// disabling an area or its body ends its notifications, with no leave.
// Scene fields: Size (zero: the element's rectangle), Offset (of the centre from the pivot,
// or of the rectangle when Size is zero).
class TriggerArea : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kTriggerArea;
    using RoleType = TriggerArea;
    TriggerArea() { AddRole(kRole); }
    Vec2 size;
    Vec2 offset;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "TriggerArea"; }
    // The area's corners on the canvas.
    Quad WorldQuad() const;
};

// Makes the areas of its object take part in overlap checks against areas without one
// (cards carry one; rows and buttons only areas). Scene fields: none.
class PhysicsBody : public Component {
public:
    static constexpr std::uint32_t kRole = roles::kPhysicsBody;
    using RoleType = PhysicsBody;
    PhysicsBody() { AddRole(kRole); }
    std::string TypeName() const override { return "PhysicsBody"; }
};

}  // namespace engine

#pragma once

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;

// Placement of an object relative to its parent, in canvas units. Rotation is in degrees
// about the axis out of the screen; positive turns counter-clockwise on screen.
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

private:
    GameObject& owner_;
};

}  // namespace engine

#pragma once

#include "engine/render/Rect.hpp"
#include "engine/render/VecMath.hpp"

namespace engine {

// The motion maths of a scroll view, apart from any object: how far the content lies
// outside the viewport, how a drag past the edge is damped, and how a released content
// coasts (inertia with a deceleration rate) and springs back (elastic) or stops (clamped).
struct ScrollMotion {
    enum class MovementType { Unrestricted, Elastic, Clamped };

    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting
    bool horizontal = true;
    bool vertical = true;

    // How far content must move (on each axis) to lie inside the viewport as far as it
    // can; zero when it does. Both rectangles in the viewport's space.
    static Vec2 Offset(const Rect& content, const Rect& viewport);
    // The distance a drag of `overStretch` beyond the edge really moves the content.
    static float RubberDelta(float overStretch, float viewSize);
    // One frame of released motion: moves `position` (the content's anchored position) and
    // updates `velocity`. `offset` is Offset() for the current position.
    void Coast(Vec2& position, Vec2& velocity, Vec2 offset, float deltaTime) const;
    // Smooth damping towards target (critically damped spring of the given time).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
};

}  // namespace engine

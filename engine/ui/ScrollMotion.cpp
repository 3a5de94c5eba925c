/*
 * Computes scroll motion one step at a time from plain rectangles and numbers, keeping no state
 * between calls. Offset measures the shift that brings content back inside, and Coast takes that
 * value to choose, per axis, between springing back through SmoothDamp and gliding on. RubberDelta
 * serves drags and plays no part in Coast.
 */
#include "engine/ui/ScrollMotion.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 ScrollMotion::Offset(const Rect& content, const Rect& viewport) {
    Vec2 offset;
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        float cSize = cMax - cMin;
        float vSize = vMax - vMin;
        // Content smaller than the viewport keeps to its start (left or top) edge.
        if (cSize < vSize)
            return 0.0f;
        // With a viewport from 0 to 100, content from 20 to 220 returns -20 and content from -150
        // to 50 returns 50.
        if (cMin > vMin)
            return vMin - cMin;
        if (cMax < vMax)
            return vMax - cMax;
        return 0.0f;
    };
    offset.x = axis(content.x, content.XMax(), viewport.x, viewport.XMax());
    // Vertically, short content sticks to the top edge.
    float cSize = content.h;
    float vSize = viewport.h;
    if (cSize < vSize) {
        offset.y = viewport.YMax() - content.YMax();
    } else {
        offset.y = axis(content.y, content.YMax(), viewport.y, viewport.YMax());
    }
    if (content.w < viewport.w)
        offset.x = viewport.x - content.x;
    return offset;
}

float ScrollMotion::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0)
        return 0;
    float sign = overStretch < 0 ? -1.0f : 1.0f;
    // Keeps the sign and stays below viewSize: 100 over the edge of a view of 200 gives (1 - 1 /
    // 1.275) * 200, about 43.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

float ScrollMotion::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e to the power -x, so a long frame brings the value close to the target instead
    // of blowing up.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

void ScrollMotion::Coast(Vec2& position, Vec2& velocity, Vec2 offset, float deltaTime) const {
    bool enabled[2] = {horizontal, vertical};
    float* pos[2] = {&position.x, &position.y};
    float* vel[2] = {&velocity.x, &velocity.y};
    float off[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            *vel[axis] = 0;
            continue;
        }
        if (movementType == MovementType::Elastic && off[axis] != 0) {
            float v = *vel[axis];
            *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], v, elasticity, deltaTime);
            if (std::fabs(v) < 1)
                v = 0;
            *vel[axis] = v;
        } else if (inertia) {
            *vel[axis] *= std::pow(decelerationRate, deltaTime);
            // The power above makes the slowdown independent of frame length: at a rate of 0.135,
            // a velocity of 100 falls to about 37 in half a second, in one step or many. Small
            // speeds are cut to 0 so that coasting ends.
            if (std::fabs(*vel[axis]) < 1)
                *vel[axis] = 0;
            *pos[axis] += *vel[axis] * deltaTime;
        } else {
            *vel[axis] = 0;
        }
    }
}

}  // namespace engine

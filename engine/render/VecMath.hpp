#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// Small helpers over Vec2 and Color that the drawing and layout code needs.
constexpr Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float SquaredLength(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color WithAlpha(const Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
// Component-wise product (tints and fades).
constexpr Color Modulate(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine

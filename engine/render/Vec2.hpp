/*
 * Provides a small two-float value type with the arithmetic that positions, offsets and sizes
 * need. Everything returns a new value except the compound assignments, which are built on the
 * plain operators.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or offset on the canvas plane, in canvas units (y points up).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares floats exactly, so results of different calculations may differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product (scales, anchors times sizes).
    constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Not constexpr because std::sqrt is not. For comparing distances SquaredLength avoids the
    // root: (3, 4) gives 25 there and 5 here.
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SquaredLength() const { return x * x + y * y; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace engine

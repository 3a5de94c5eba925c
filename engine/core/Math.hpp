/*
 * Small value types for positions and colours, with the arithmetic and blending that go with them,
 * plus an integer sum that cannot wrap. Most of it is constexpr and passed by value. Nothing here
 * clamps a float: components, divisors and blend factors are used as given.
 */
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

// a + b held at the limits of int instead of wrapping (stored counts and balances).
constexpr int SaturatingAdd(int a, int b) {
    // The sum is made in long long because int overflow is undefined: 2147483647 + 1 becomes
    // 2147483648 here and is then held at 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    // A zero divisor is not caught; at run time the components become infinite or NaN.
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
    constexpr Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
    // Exact comparison with no tolerance, so results of different calculations may differ in the
    // last bit.
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// Linear colour with components in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // "#RGB", "#RRGGBB", "#RRGGBBAA" and a few names ("white", "black", "red", "clear", ...).
    static std::optional<Color> FromHtml(std::string_view text);
    // Maps 0..255 to 0..1 without clamping, so 510 would give 2.0.
    static constexpr Color Rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// A t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace engine

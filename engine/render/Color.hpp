#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// An RGBA colour with channels in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // HTML colour text: "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic name ("white", "red", ...).
    // Bad text gives nothing; the caller keeps its fallback.
    static std::optional<Color> FromHtml(std::string_view text);
    // "#RRGGBBAA".
    std::uint32_t ToRgba32() const;
    static Color Lerp(const Color& from, const Color& to, float t);
};

}  // namespace engine

/*
 * Converts colours between text, float channels and packed bytes. FromHtml sends text without a
 * leading '#' to a name table and the rest through a check of its hex digits before decoding by
 * length, so bad input ends as nullopt. ToRgba32 goes the other way, through ToByte, which does
 * the clamping and rounding.
 */
#include "engine/render/Color.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a char above 127 can be.
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

std::uint8_t ToByte(float v) {
    // Clamping first keeps the result within a byte, and rounding rather than cutting lets n /
    // 255.0f come back as n; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    static const std::array<std::pair<std::string_view, Color>, 12> kNames = {{
        {"white", White()},
        {"black", Black()},
        {"clear", Clear()},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
    }};
    // Must come before front(), which is undefined on an empty view.
    if (text.empty())
        return std::nullopt;
    if (text.front() != '#') {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        for (const auto& [name, color] : kNames) {
            if (name == lower)
                return color;
        }
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Checking all digits here means the two lambdas below never see the -1 of HexDigit. A lone
    // "#" passes the loop and fails in the switch with size 0.
    for (char ch : hex) {
        if (HexDigit(ch) < 0)
            return std::nullopt;
    }
    auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // Multiplying by 17 doubles the digit as the short form requires: '8' gives 136, the same as
    // "88".
    auto single = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
    switch (hex.size()) {
        case 3:
            return Color{single(0), single(1), single(2), 1};
        case 4:
            return Color{single(0), single(1), single(2), single(3)};
        case 6:
            return Color{pair(0), pair(2), pair(4), 1};
        case 8:
            return Color{pair(0), pair(2), pair(4), pair(6)};
        default:
            return std::nullopt;
    }
}

std::uint32_t Color::ToRgba32() const {
    // Red lands in the highest byte, so opaque red is 0xFF0000FF. The channels are widened before
    // shifting, since a byte would promote to signed int and 255 << 24 does not fit there.
    return (std::uint32_t{ToByte(r)} << 24) | (std::uint32_t{ToByte(g)} << 16) |
           (std::uint32_t{ToByte(b)} << 8) | ToByte(a);
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // t is not clamped: values outside 0 to 1 run past the end colours, and ToByte clamps the
    // channels only when packing.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace engine

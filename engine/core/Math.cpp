/*
 * Turns colour text into a Color. The text is lowercased and looked up among a few names first;
 * what is left must be '#' and 3, 6 or 8 hex digits. Text of another form gives nullopt.
 */
#include "engine/core/Math.hpp"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    struct Named {
        std::string_view name;
        Color color;
    };
    // Named "green" is exactly 0.5, while "#008000" gives 128 / 255, about 0.502, so the two do
    // not compare equal.
    static constexpr std::array kNames{
        Named{"white", {1, 1, 1, 1}},      Named{"black", {0, 0, 0, 1}},  Named{"red", {1, 0, 0, 1}},
        Named{"green", {0, 0.5f, 0, 1}},   Named{"blue", {0, 0, 1, 1}},   Named{"yellow", {1, 1, 0, 1}},
        Named{"clear", {0, 0, 0, 0}},      Named{"transparent", {0, 0, 0, 0}},
    };
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& named : kNames) {
        if (named.name == lower) return named.color;
    }
    if (lower.empty() || lower[0] != '#') return std::nullopt;
    std::string_view hex = std::string_view(lower).substr(1);
    // Checking each digit first keeps HexDigit's -1 out of the arithmetic below.
    for (char c : hex) {
        if (HexDigit(c) < 0) return std::nullopt;
    }
    auto byteAt = [&](size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
    switch (hex.size()) {
        case 3:
            // A short digit d stands for the pair dd, and d * 16 + d is d * 17: 'f' gives 255, '8'
            // gives 136.
            return Rgba8(HexDigit(hex[0]) * 17, HexDigit(hex[1]) * 17, HexDigit(hex[2]) * 17);
        case 6:
            return Rgba8(byteAt(0), byteAt(2), byteAt(4));
        case 8:
            return Rgba8(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
        default:
            return std::nullopt;
    }
}

}  // namespace engine

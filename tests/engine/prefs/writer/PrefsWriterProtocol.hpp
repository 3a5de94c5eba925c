#pragma once

#include <string>
#include <variant>

// What the crash-test writer stores at step i, so the test can check it without the
// writer having to print values.
namespace prefswriter {

using Value = std::variant<int, float, std::string>;

// Overwritten on every step with the step number: the last acknowledged step or the one
// after it (stored, then killed before it could say so) must be found.
inline constexpr const char* kLastKey = "last";

inline std::string Key(const std::string& tag, int i) {
    return tag + "/" + std::to_string(i);
}

inline Value ValueAt(int i) {
    switch (i % 3) {
        case 0:
            return i * 7919;
        case 1:
            return static_cast<float>(i) + 0.25f;
        default:
            // Varied sizes make rows spill across pages.
            return std::string(static_cast<size_t>(i % 700 + 1), static_cast<char>('a' + i % 26));
    }
}

}  // namespace prefswriter

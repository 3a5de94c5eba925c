#pragma once

#include <string>
#include <string_view>

namespace quillrun {

struct StringExtension {
    // Replaces each match of `identifiersPattern` (a regular expression), left to right, by
    // "{0}", "{1}", ... so translated texts fill with composite formatting.
    static std::string TranslateIosInterpolation(std::string_view s, const std::string& identifiersPattern);
};

}  // namespace quillrun

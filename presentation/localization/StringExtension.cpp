#include "presentation/localization/StringExtension.hpp"

#include <fmt/format.h>

#include <regex>

namespace quillrun {

std::string StringExtension::TranslateIosInterpolation(std::string_view s,
                                                       const std::string& identifiersPattern) {
    const std::regex pattern(identifiersPattern);
    std::string result;
    int counter = 0;
    auto last = s.begin();
    for (std::cregex_iterator it(s.data(), s.data() + s.size(), pattern), end; it != end; ++it) {
        auto matchBegin = s.begin() + it->position();
        result.append(last, matchBegin);
        result += fmt::format("{{{0}}}", counter++);
        last = matchBegin + it->length();
    }
    result.append(last, s.end());
    return result;
}

}  // namespace quillrun

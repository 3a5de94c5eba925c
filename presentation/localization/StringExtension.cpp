/*
 * Replaces regex matches with numbered placeholders in one pass, copying the text between them
 * unchanged: with the pattern "%@", "%@ of %@" becomes "{0} of {1}".
 */
#include "presentation/localization/StringExtension.hpp"

#include <fmt/format.h>

#include <map>
#include <regex>

namespace quillrun {

std::string StringExtension::TranslateIosInterpolation(std::string_view s,
                                                       const std::string& identifiersPattern) {
    // Lookups use two patterns over and over; compiling one costs more than the replacement.
    thread_local std::map<std::string, std::regex> compiled;
    // The map is per thread, so it needs no lock; an invalid pattern throws before anything is
    // stored.
    auto found = compiled.find(identifiersPattern);
    if (found == compiled.end())
        found = compiled.emplace(identifiersPattern, std::regex(identifiersPattern)).first;
    const std::regex& pattern = found->second;
    std::string result;
    int counter = 0;
    auto last = s.begin();
    for (std::cregex_iterator it(s.data(), s.data() + s.size(), pattern), end; it != end; ++it) {
        auto matchBegin = s.begin() + it->position();
        result.append(last, matchBegin);
        // Doubled braces are fmt's escape for literal ones, so counter 0 gives "{0}".
        result += fmt::format("{{{0}}}", counter++);
        last = matchBegin + it->length();
    }
    result.append(last, s.end());
    return result;
}

}  // namespace quillrun

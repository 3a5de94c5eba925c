#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillrun {

struct CultureName {
    std::string name;    // canonical tag, "fr-CA"; empty for the invariant culture
    std::string parent;  // "fr" for fr-CA, empty for a neutral culture
};

// The culture the platform knows by this name ('_' or '-'): its language (and region, if
// given) must be real codes. ICU answers on the desktop, Intl in a browser.
std::optional<CultureName> ResolveCultureName(std::string_view name);

}  // namespace quillrun

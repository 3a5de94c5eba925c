// The browser's side of ResolveCultureName: the page's Intl, so the download carries no
// ICU data. A tag is taken when Intl parses it and knows its language (and region).
#include <emscripten.h>

#include <cstdlib>

#include "dictionary/CultureName.hpp"

namespace quillrun {

namespace {

// "name\nparent", or null for a name Intl does not know; the caller frees it.
EM_JS(char*, IntlResolve, (const char* name), {
    var tag = UTF8ToString(name).replace(/_/g, "-");
    var locale;
    try {
        locale = new Intl.Locale(tag);
    } catch (e) {
        return 0;
    }
    var known = function(type, code) {
        try {
            return new Intl.DisplayNames(["en"], {type : type, fallback : "none"}).of(code) !== undefined;
        } catch (e) {
            return false;
        }
    };
    if (!locale.language || locale.language == "und" || !known("language", locale.language))
        return 0;
    if (locale.region && !known("region", locale.region))
        return 0;
    var parts = locale.baseName.split("-");
    var out = locale.baseName + "\n" + (parts.length > 1 ? parts.slice(0, -1).join("-") : "");
    var size = lengthBytesUTF8(out) + 1;
    var text = _malloc(size);
    stringToUTF8(out, text, size);
    return text;
});

}  // namespace

std::optional<CultureName> ResolveCultureName(std::string_view name) {
    if (name.empty())
        return CultureName{};
    char* text = IntlResolve(std::string(name).c_str());
    if (!text)
        return std::nullopt;
    std::string answer(text);
    std::free(text);
    const auto split = answer.find('\n');
    return CultureName{answer.substr(0, split), answer.substr(split + 1)};
}

}  // namespace quillrun

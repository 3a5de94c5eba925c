/*
 * Judges a raw entry by its ending and by the case of its characters, in one pass over the UTF-8
 * text.
 */
#include "tools/dictionary/EntryFilter.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillrun::tools {

bool EntryFilter::Keep(std::string_view utf8) const {
    if (utf8.empty())
        return false;
    // Covers both the straight and the typographic apostrophe.
    if (utf8.ends_with("'s") || utf8.ends_with("\xE2\x80\x99s"))
        return false;

    bool first = true;
    bool anyUpper = false;
    bool anyLower = false;
    int32_t i = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;  // not UTF-8
        const bool upper = u_isupper(c) || u_istitle(c);
        if (first && upper && !keepCapitalised)
            return false;
        first = false;
        anyUpper = anyUpper || upper;
        anyLower = anyLower || u_islower(c);
    }
    // Even with keepCapitalised "USA" fails, having capitals but no small letter. Text without any
    // case passes.
    return !(anyUpper && !anyLower);
}

}  // namespace quillrun::tools

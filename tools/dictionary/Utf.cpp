/*
 * Converts between UTF-8 and UTF-32 with ICU's macros. Bad input never stops a conversion:
 * decoding marks it, encoding leaves it out.
 */
#include "tools/dictionary/Utf.hpp"

#include <unicode/utf8.h>

namespace quillrun::tools {

std::u32string Utf::Decode(std::string_view utf8) {
    std::u32string out;
    // Enough for any input, as a character takes at least one byte.
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

void Utf::AppendEncoded(std::u32string_view text, std::string& out) {
    for (char32_t c : text) {
        uint8_t buffer[4];
        int32_t length = 0;
        UBool error = false;
        U8_APPEND(buffer, length, 4, static_cast<UChar32>(c), error);
        // Values that are no valid code point, such as surrogates, are skipped.
        if (error)
            continue;
        out.append(reinterpret_cast<const char*>(buffer), length);
    }
}

std::string Utf::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEncoded(text, out);
    return out;
}

}  // namespace quillrun::tools

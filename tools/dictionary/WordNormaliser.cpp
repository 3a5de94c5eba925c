/*
 * Reduces a word-list entry to capital letters A-Z or refuses it. The usual route looks each
 * non-ASCII character up in a memo and runs the ICU transform only on a miss; an entry with a
 * combining mark is handed whole to the transform instead. Both routes end in the same A-Z check,
 * and both give nothing when the constructor could not create the transform.
 */
#include "tools/dictionary/WordNormaliser.hpp"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace quillrun::tools {
namespace {

// Latin-ASCII strips accents and spells out Æ, Œ, ß and the like; Any-Upper then gives SS for ß too.
constexpr const char* kTransform = "Latin-ASCII; Any-Upper";

bool OnlyCapitals(std::string_view text) {
    // An empty text counts as a failure, so an entry that the transform reduces to nothing is
    // dropped as well.
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < 'A' || c > 'Z')
            return false;
    }
    return true;
}

}  // namespace

WordNormaliser::WordNormaliser() {
    UErrorCode status = U_ZERO_ERROR;
    transliterator_.reset(icu::Transliterator::createInstance(kTransform, UTRANS_FORWARD, status));
    // A null pointer is the one sign of failure that Ready and both conversions test.
    if (U_FAILURE(status))
        transliterator_.reset();
}

// Defined here because the header only declares Transliterator, and the unique_ptr needs the
// complete type to delete it.
WordNormaliser::~WordNormaliser() = default;

std::optional<std::string> WordNormaliser::NormaliseWhole(std::string_view utf8) const {
    if (!transliterator_)
        return std::nullopt;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    transliterator_->transliterate(text);
    std::string out;
    text.toUTF8String(out);
    if (!OnlyCapitals(out))
        return std::nullopt;
    return out;
}

std::optional<std::string> WordNormaliser::Normalise(std::string_view utf8) const {
    if (!transliterator_)
        return std::nullopt;
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return std::nullopt;  // not UTF-8
        if (c < 0x80) {
            // Plain ASCII: the transform would only upper-case it.
            const char ascii = static_cast<char>(c);
            if (ascii >= 'a' && ascii <= 'z') {
                out += static_cast<char>(ascii - 'a' + 'A');
            } else if (ascii >= 'A' && ascii <= 'Z') {
                out += ascii;
            } else {
                return std::nullopt;
            }
            continue;
        }
        // A combining mark changes the character before it: only the whole entry says what.
        if (u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK)
            return NormaliseWhole(utf8);
        auto it = characters_.find(static_cast<char32_t>(c));
        // Failures are remembered too: ß is stored as SS, while Ж, which the transform leaves
        // outside A-Z, is stored as an empty string and refuses later entries without another
        // transform.
        if (it == characters_.end()) {
            icu::UnicodeString one(c);
            transliterator_->transliterate(one);
            std::string spelled;
            one.toUTF8String(spelled);
            it =
                characters_.emplace(static_cast<char32_t>(c), OnlyCapitals(spelled) ? spelled : std::string())
                    .first;
        }
        if (it->second.empty())
            return std::nullopt;
        out += it->second;
    }
    // Every piece appended above is A-Z already, so this refuses just the empty entry.
    if (!OnlyCapitals(out))
        return std::nullopt;
    return out;
}

}  // namespace quillrun::tools

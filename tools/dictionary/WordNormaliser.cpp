#include "tools/dictionary/WordNormaliser.hpp"

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace quillrun::tools {
namespace {

// Latin-ASCII strips accents and spells out Æ, Œ, ß and the like; Any-Upper then gives SS for ß too.
constexpr const char* kTransform = "Latin-ASCII; Any-Upper";

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

std::optional<std::string> OnlyCapitals(std::string text) {
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (c < 'A' || c > 'Z')
            return std::nullopt;
    }
    return text;
}

}  // namespace

WordNormaliser::WordNormaliser() {
    UErrorCode status = U_ZERO_ERROR;
    transliterator_.reset(icu::Transliterator::createInstance(kTransform, UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        transliterator_.reset();
}

WordNormaliser::~WordNormaliser() = default;

std::optional<std::string> WordNormaliser::Normalise(std::string_view utf8) const {
    if (IsAscii(utf8)) {
        // Most entries are plain ASCII: the transform would only upper-case them.
        std::string upper(utf8);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return OnlyCapitals(std::move(upper));
    }
    if (!transliterator_)
        return std::nullopt;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    if (text.isBogus())
        return std::nullopt;
    transliterator_->transliterate(text);
    std::string out;
    text.toUTF8String(out);
    return OnlyCapitals(std::move(out));
}

}  // namespace quillrun::tools

/*
 * Checks a player name and builds the key under which equal names meet. The bytes are decoded to
 * code points first, so length and character rules count characters, and each accepted character
 * is then folded and encoded again into the key.
 */
#include "server/NameRules.hpp"

#include <vector>

namespace quillrun::server {
namespace {

constexpr std::size_t kMinLength = 3;
constexpr std::size_t kMaxLength = 16;

// Decodes UTF-8; none on any malformed or overlong sequence.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xc3 starts with bits 110, so one follows. A
        // stray continuation byte such as 0x80 gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // For longer sequences this catches text that ends too early: a two-byte lead at index 3
        // of 4 bytes gives 4 >= 4 and fails.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            return std::nullopt;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) {
                return std::nullopt;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Smallest code point allowed for each count of following bytes. The pair c0 80 decodes to
        // 0, below 0x80, and is refused as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool IsLatinLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xc0 && c <= 0x24f && c != 0xd7 && c != 0xf7);
}

// Adding 32 turns 0xc9 into 0xe9, and 0x100 becomes 0x101 by the pair rule below.
char32_t Fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    if (c >= 0xc0 && c <= 0xde && c != 0xd7) {
        return c + 32;
    }
    // Latin Extended-A pairs an upper case letter (even) with its lower case one (odd), mostly.
    if (c >= 0x100 && c <= 0x17f && c % 2 == 0 && !(c >= 0x138 && c <= 0x148) && c < 0x178) {
        return c + 1;
    }
    return c;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

}  // namespace

std::optional<std::string> UsernameKey(std::string_view name) {
    auto decoded = Decode(name);
    if (!decoded || decoded->size() < kMinLength || decoded->size() > kMaxLength) {
        return std::nullopt;
    }
    const auto& cps = *decoded;
    std::string key;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        // A combining accent is not in these ranges, so an accented letter passes only as a single
        // code point.
        bool ok = IsLatinLetter(c) || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-' || c == U'.';
        if (c == U' ') {
            // A space needs a character on both sides and no space before it: "a b" passes, "a  b"
            // fails at the second space.
            ok = i > 0 && i + 1 < cps.size() && cps[i - 1] != U' ';
        }
        if (!ok) {
            return std::nullopt;
        }
        Encode(Fold(c), key);
    }
    return key;
}

}  // namespace quillrun::server

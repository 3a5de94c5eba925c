#pragma once

#include <string>
#include <string_view>

namespace quillrun::tools {

// UTF-8 and UTF-32 conversions for the compiler; invalid bytes become U+FFFD.
struct Utf {
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);
    static void AppendEncoded(std::u32string_view text, std::string& out);
};

}  // namespace quillrun::tools

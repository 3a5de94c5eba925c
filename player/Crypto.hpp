#pragma once

#include <string>
#include <string_view>

namespace quillrun {

// The digest behind every backend signature.
class Crypto {
public:
    // SHA-256 of the text's UTF-8 bytes as 64 upper-case hex digits.
    static std::string ComputeSHA256Hash(std::string_view text);
    // The signature form of a text: its digest in lower case.
    static std::string Signature(std::string_view text);
    // 32 lower-case hex digits from the system's random source, for ids made on the device.
    static std::string RandomId();
};

}  // namespace quillrun

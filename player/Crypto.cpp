/*
 * Wraps OpenSSL for hashing text and making random ids, both returned as hex. Signature is
 * ComputeSHA256Hash with its letters lowered, so the two differ only in case.
 */
#include "player/Crypto.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <memory>

#include "engine/core/Assert.hpp"

namespace quillrun {

std::string Crypto::ComputeSHA256Hash(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The unique_ptr frees the context on return. The chain below stops at its first failing step,
    // and a null context ends it before any digest call.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(context.get(), text.data(), text.size()) == 1 &&
              EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
    ENGINE_ASSERT(ok, "SHA-256 through OpenSSL failed: the library is not usable");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA3 becomes "A3". The 32 bytes of a SHA-256 digest make 64
        // digits.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string Crypto::Signature(std::string_view text) {
    std::string hash = ComputeSHA256Hash(text);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : hash)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

std::string Crypto::RandomId() {
    // Two digits come from each byte, so 16 bytes give the 32 digits of an id.
    unsigned char bytes[16];
    ENGINE_ASSERT(RAND_bytes(bytes, sizeof bytes) == 1,
                  "no random bytes from OpenSSL: the library is not usable");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0F];
    }
    return id;
}

}  // namespace quillrun

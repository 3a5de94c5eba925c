/*
 * Turns text into SHA-256 hex and random bytes into hex ids. Signature builds on ComputeSHA256Hash
 * and changes only the letter case, while RandomId is independent of both. In a browser build the
 * primitives come from libmd and getentropy, elsewhere from OpenSSL; the hex encoding is shared.
 */
#include "player/Crypto.hpp"

#if defined(__EMSCRIPTEN__)
// The page carries libmd's SHA-2 instead of all of libcrypto; random bytes are the
// browser's crypto.getRandomValues behind getentropy.
#include <libmd/sha2.h>
#include <unistd.h>
#else
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#include <cctype>
#include <cstdint>
#include <memory>

#include "engine/core/Assert.hpp"

namespace quillrun {

std::string Crypto::ComputeSHA256Hash(std::string_view text) {
#if defined(__EMSCRIPTEN__)
    unsigned char digest[SHA256_DIGEST_LENGTH];
    const unsigned int length = SHA256_DIGEST_LENGTH;
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    SHA256Final(digest, &context);
#else
    // Sized for the largest OpenSSL digest; the final call sets length to the 32 bytes SHA-256
    // really fills.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The chain stops at the first failure, so a null context never reaches the digest calls.
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(context.get(), text.data(), text.size()) == 1 &&
              EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
    ENGINE_ASSERT(ok, "SHA-256 through OpenSSL failed: the library is not usable");
#endif
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    // High half first: byte 0x3A becomes "3" then "A", so 32 bytes give 64 digits.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string Crypto::Signature(std::string_view text) {
    std::string hash = ComputeSHA256Hash(text);
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : hash)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

std::string Crypto::RandomId() {
    unsigned char bytes[16];
#if defined(__EMSCRIPTEN__)
    ENGINE_ASSERT(getentropy(bytes, sizeof bytes) == 0, "no random bytes from the browser");
#else
    ENGINE_ASSERT(RAND_bytes(bytes, sizeof bytes) == 1,
                  "no random bytes from OpenSSL: the library is not usable");
#endif
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0F];
    }
    return id;
}

}  // namespace quillrun

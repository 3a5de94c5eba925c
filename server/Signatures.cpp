/*
 * Builds the texts that signatures cover, hashes text to hexadecimal and compares two signatures.
 * The functions here do not call one another; a caller combines them. The order of the fields, the
 * dashes and the place of the salt are part of the format: change one and the digest no longer
 * equals that of a client using the old layout.
 */
#include "server/Signatures.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "rules/ScoreSignedText.hpp"

namespace quillrun::server {

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("sha256 failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    // The high half of the byte goes first, so 0xaf becomes "af", and 32 bytes give 64 digits.
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::string AccountSignedText(const DeploymentSettings& s, std::string_view uuid, std::string_view username,
                              std::int64_t avatarId) {
    // An empty uuid is replaced by the placeholder from the settings, so the text never simply
    // starts at the salt for lack of an id.
    std::string text(uuid.empty() ? std::string_view(s.no_uuid_placeholder) : uuid);
    text += s.account_salt;
    text += username;
    text += "-";
    text += std::to_string(avatarId);
    return text;
}

std::string ScoreSignedText(const DeploymentSettings& s, std::string_view userUuid, std::int64_t score,
                            std::int64_t tournamentId, std::int64_t ts) {
    return rules::ScoreSignedText(userUuid, score, tournamentId, s.score_salt, ts);
}

std::string ClaimSignedText(const DeploymentSettings& s, std::string_view userUuid, std::int64_t tournamentId,
                            std::int64_t score) {
    // User "u1", tournament 7 and score 120 give "u1-7", the claim salt, then "120".
    std::string text(userUuid);
    text += "-" + std::to_string(tournamentId);
    text += s.claim_salt;
    text += std::to_string(score);
    return text;
}

std::string WordReportSignedText(const DeploymentSettings& s, std::string_view reportId,
                                 std::string_view culture, std::string_view word, std::string_view rowLetters,
                                 std::string_view dictionaryVersion) {
    std::string text(reportId);
    text += "-";
    text += culture;
    text += "-";
    text += word;
    text += "-";
    text += rowLetters;
    // The score salt itself separates the row from the dictionary version, with no dash on either
    // side.
    text += s.score_salt;
    text += dictionaryVersion;
    return text;
}

bool SignatureMatches(std::string_view received, std::string_view expected) {
    // The length of a digest is public; only the content comparison must not leak.
    if (received.size() != expected.size()) {
        return false;
    }
    // Reads expected.size() bytes from both sides, which the length check above makes valid. The
    // comparison is byte by byte, so upper-case digits do not match the lower-case ones of
    // Sha256Hex.
    return CRYPTO_memcmp(received.data(), expected.data(), expected.size()) == 0;
}

}  // namespace quillrun::server

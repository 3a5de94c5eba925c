#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/DeploymentSettings.hpp"

namespace quillrun::server {

// SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view text);

// The signed texts, as the game builds them.
std::string AccountSignedText(const DeploymentSettings& s, std::string_view uuid, std::string_view username,
                              std::int64_t avatarId);
std::string ScoreSignedText(const DeploymentSettings& s, std::string_view userUuid, std::int64_t score,
                            std::int64_t tournamentId, std::int64_t ts);
std::string ClaimSignedText(const DeploymentSettings& s, std::string_view userUuid, std::int64_t tournamentId,
                            std::int64_t score);

// A word report: its id, culture, word and row joined by "-", the score salt, then the dictionary.
std::string WordReportSignedText(const DeploymentSettings& s, std::string_view reportId,
                                 std::string_view culture, std::string_view word, std::string_view rowLetters,
                                 std::string_view dictionaryVersion);

// Compares a received signature with the expected one in time independent of where they differ.
bool SignatureMatches(std::string_view received, std::string_view expected);

}  // namespace quillrun::server

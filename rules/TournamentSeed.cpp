/*
 * Hashes the player, tournament and try to 64 bits and folds both halves into the 32-bit seed.
 */
#include "rules/TournamentSeed.hpp"

#include <string>

namespace quillrun::rules {

uint32_t TournamentSeed(std::string_view playerId, std::string_view tournamentId, int tryNumber) {
    const std::string text =
        std::string(playerId) + '\n' + std::string(tournamentId) + '\n' + std::to_string(tryNumber);
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // Without the unsigned cast a byte above 127 would be sign-extended where char is signed,
        // and the seed would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace quillrun::rules

#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/TournamentRecord.hpp"

namespace quillrun::server {

enum class MovesVerdict {
    Verified,     // the log replays from the player's deal to the posted score
    Mismatch,     // it replays to another score, or breaks a rule of the game
    Malformed,    // it is not a move log
    Unavailable,  // this build cannot replay games
};

struct MovesCheck {
    const std::string& userUuid;
    const TournamentRecord& tournament;
    std::int64_t score;
    const nlohmann::ordered_json& moves;  // the post's `moves` member as sent
};

// The one place where a posted move log is judged.
using ScoreVerifier = std::function<MovesVerdict(const MovesCheck&)>;

// Replays the log with the game's rules over the deal of (player, tournament, try).
MovesVerdict ReplayMoves(const MovesCheck& check);

}  // namespace quillrun::server

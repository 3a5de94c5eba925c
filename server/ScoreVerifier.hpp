#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "dictionary/LevelWords.hpp"
#include "rules/LevelRules.hpp"
#include "server/TournamentRecord.hpp"

namespace quillrun::server {

enum class MovesVerdict {
    Verified,     // the log replays from the player's deal to the posted score
    Mismatch,     // it replays to another score, or breaks a rule of the game
    Malformed,    // it is not a move log
    Unavailable,  // this server cannot replay it (no dictionary for its culture)
};

struct MovesCheck {
    const std::string& userUuid;
    const TournamentRecord& tournament;
    std::int64_t score;
    const nlohmann::ordered_json& moves;  // the post's `moves` member as sent: the log or its text
};

// The one place where a posted move log is judged.
using ScoreVerifier = std::function<MovesVerdict(const MovesCheck&)>;

// The rules a tournament's game is played under, from its record: absent members take a new
// record's values, and the word values are the record's own or the rules' built-in table.
rules::LevelRules TournamentRules(const TournamentRecord& tournament);

// Tries paid with coins whose deals are accepted after the free ones; the bound keeps the
// search for a posted deal short.
inline constexpr int kPaidTriesAccepted = 1000;

// Rebuilds the deal of (player, tournament, try) and replays the log with the game's rules on
// the dictionary the log names; verified when the game is won with exactly the posted score.
MovesVerdict ReplayMoves(const MovesCheck& check);

// Loads a culture's words ahead of the first post that needs them.
void PreloadWords(const std::string& culture);

// The words replays of this culture and word length run on: loaded once per culture and
// shared by every thread; none when the culture has no lists here.
std::optional<LevelWords> TournamentWords(const std::string& culture, int wordSize);

}  // namespace quillrun::server

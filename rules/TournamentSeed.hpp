#pragma once

#include <cstdint>
#include <string_view>

namespace quillrun::rules {

// The deal seed of a tournament game: the same player, tournament and try always get the same
// deal, so the backend can rebuild a posted game. FNV-1a over "player\ntournament\ntry".
uint32_t TournamentSeed(std::string_view playerId, std::string_view tournamentId, int tryNumber);

}  // namespace quillrun::rules

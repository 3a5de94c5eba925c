#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/LevelDescriptor.hpp"
#include "tools/balance/GameOutcome.hpp"
#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {

// The one place the report meets the rules library: the dictionary set-up and one game
// played by a strategy from the deal to its end, with no screen.
namespace session {

// Loads the culture's words; false (with a line on stderr) when it has none.
bool LoadCulture(std::string_view culture);
// Narrows the words to rows of this length. Not while games are being played.
void PrepareWords(int rowLength);
// One game of the level; the strategy moves until it is won or lost. Safe on any thread
// once PrepareWords has run for the level's row length.
GameOutcome Play(const LevelDescriptor& level, const Strategy& strategy, std::uint32_t seed);

}  // namespace session

}  // namespace quillrun::balance

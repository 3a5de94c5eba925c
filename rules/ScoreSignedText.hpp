#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillrun::rules {

// The text a score post signs, as the game builds it and the backend checks it:
// user uuid, "-", score, "-", tournament id, the score salt, then the time, numbers in plain
// decimal.
std::string ScoreSignedText(std::string_view userUuid, std::int64_t score, std::int64_t tournamentId,
                            std::string_view scoreSalt, std::int64_t ts);

}  // namespace quillrun::rules

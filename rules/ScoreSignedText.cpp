/*
 * Joins the five values in one format call: user ab, score 120, tournament 7, salt s and time 99
 * give ab-120-7s99.
 */
#include "rules/ScoreSignedText.hpp"

#include <fmt/format.h>

namespace quillrun::rules {

std::string ScoreSignedText(std::string_view userUuid, std::int64_t score, std::int64_t tournamentId,
                            std::string_view scoreSalt, std::int64_t ts) {
    return fmt::format("{}-{}-{}{}{}", userUuid, score, tournamentId, scoreSalt, ts);
}

}  // namespace quillrun::rules

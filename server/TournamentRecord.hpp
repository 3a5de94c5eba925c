#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quillrun::server {

// A tournament as the operator adds it: the document's object plus the members the server acts on.
struct TournamentRecord {
    std::int64_t id = 0;
    std::int64_t startDate = 0;
    std::int64_t endDate = 0;
    std::int64_t coinCost = 50;
    // The operator's object without the members the server owns (Closed, Ranking, Reward).
    nlohmann::ordered_json record;
};

// Member of an object matched without regard to case, as the game reads its documents.
const nlohmann::ordered_json* FindMember(const nlohmann::ordered_json& object, std::string_view name);

// Reads a tournament record; on bad data returns none and sets a one-line reason.
std::optional<TournamentRecord> ParseTournamentRecord(const nlohmann::ordered_json& json,
                                                      std::string* reason);

// Prize of a final rank: 10, 8 and 5 times the entry cost for the podium, then 4, 3 and 2 times it
// down to ranks 10, 25 and 50; nothing below.
std::int64_t PrizeForRank(std::int64_t rank, std::int64_t coinCost);

}  // namespace quillrun::server

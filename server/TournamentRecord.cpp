/*
 * Reads a tournament from JSON and works out the prize of a rank. Member names match in any letter
 * case, and the checks run before anything is copied into the result. A refusal returns no record
 * and leaves one line in the reason; what passes is kept both as typed fields and as a filtered
 * copy of the object.
 */
#include "server/TournamentRecord.hpp"

#include <strings.h>

#include <algorithm>

#include "rules/WordValues.hpp"

namespace quillrun::server {
namespace {

// The views need not end in a null byte, so the sizes are compared first and then bound the
// comparison.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// An empty result means bad data with the reason set. An optional member that is absent gives the
// fallback, but one present with the wrong type is still refused.
std::optional<std::int64_t> IntMember(const nlohmann::ordered_json& json, std::string_view name,
                                      bool required, std::int64_t fallback, std::string* reason) {
    const auto* member = FindMember(json, name);
    if (!member) {
        if (required) {
            *reason = "tournament: member " + std::string(name) + " is missing";
            return std::nullopt;
        }
        return fallback;
    }
    if (!member->is_number_integer()) {
        *reason = "tournament: member " + std::string(name) + " is not an integer";
        return std::nullopt;
    }
    return member->get<std::int64_t>();
}

}  // namespace

const nlohmann::ordered_json* FindMember(const nlohmann::ordered_json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    // Members are tried in document order: if two names differ only in case, the first one wins.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameName(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

std::optional<TournamentRecord> ParseTournamentRecord(const nlohmann::ordered_json& json,
                                                      std::string* reason) {
    if (!json.is_object()) {
        *reason = "tournament: not a JSON object";
        return std::nullopt;
    }
    TournamentRecord t;
    auto id = IntMember(json, "Tournament_id", true, 0, reason);
    auto start = IntMember(json, "Start_date", true, 0, reason);
    auto end = IntMember(json, "End_date", true, 0, reason);
    auto cost = IntMember(json, "Coin_cost", false, 50, reason);
    // All four are read before this test, so with several bad members the reason names the last of
    // them.
    if (!id || !start || !end || !cost) {
        return std::nullopt;
    }
    if (*end <= *start) {
        *reason = "tournament: End_date must come after Start_date";
        return std::nullopt;
    }
    if (*cost < 0) {
        *reason = "tournament: Coin_cost is negative";
        return std::nullopt;
    }
    // The game reads the same values from the documents: one it could read otherwise would
    // make its games and this server's replays score words apart.
    if (const auto* values = FindMember(json, "Word_values");
        values && (!values->is_array() || values->size() > rules::kWordValues.size() ||
                   !std::all_of(values->begin(), values->end(),
                                [](const nlohmann::ordered_json& v) { return v.is_number_integer(); }))) {
        *reason = "tournament: Word_values must be an array of at most 10 integers";
        return std::nullopt;
    }
    t.id = *id;
    t.startDate = *start;
    t.endDate = *end;
    t.coinCost = *cost;
    // Names keep the operator's spelling and order. A Coin_cost left out is 50 in the typed field
    // but is not added here.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (SameName(it.key(), "Closed") || SameName(it.key(), "Ranking") || SameName(it.key(), "Reward")) {
            continue;
        }
        t.record[it.key()] = it.value();
    }
    return t;
}

// With an entry cost of 50, rank 1 gets 500, rank 4 gets 200 and rank 50 gets 100; rank 51, zero
// and negative ranks get 0.
std::int64_t PrizeForRank(std::int64_t rank, std::int64_t coinCost) {
    if (rank == 1) {
        return 10 * coinCost;
    }
    if (rank == 2) {
        return 8 * coinCost;
    }
    if (rank == 3) {
        return 5 * coinCost;
    }
    if (rank >= 4 && rank <= 10) {
        return 4 * coinCost;
    }
    if (rank >= 11 && rank <= 25) {
        return 3 * coinCost;
    }
    if (rank >= 26 && rank <= 50) {
        return 2 * coinCost;
    }
    return 0;
}

}  // namespace quillrun::server

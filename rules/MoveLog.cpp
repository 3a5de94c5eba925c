/*
 * Turns a game record into JSON text and back, refusing text that does not hold a well-formed
 * record. Writing goes through ToJson; reading starts at FromFile, which checks the size and loads
 * the bytes, or directly at FromJson. Inside FromJson a failed check throws, and the one catch at
 * its end turns the exception into the error text and an empty result. Both directions share
 * ActionName and HasRow, and their member names must stay in step for a written log to read back.
 */
#include "rules/MoveLog.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace quillrun::rules {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "quillrun-moves";

// FromJson finds a kind by comparing the logged name with ActionName of each entry, so a kind left
// out of this list could be written but would be refused as unknown on reading.
const MoveAction::Kind kKinds[] = {MoveAction::Kind::Place, MoveAction::Kind::Cash, MoveAction::Kind::Bin,
                                   MoveAction::Kind::Rescue, MoveAction::Kind::Hint};

// Decides for both directions whether an action carries a row. Bin and Rescue are written without
// one, and on reading they keep the default -1 even if the text gives a row.
bool HasRow(MoveAction::Kind kind) {
    return kind == MoveAction::Kind::Place || kind == MoveAction::Kind::Cash ||
           kind == MoveAction::Kind::Hint;
}

// A member that must be an integer in [low, high].
int Int(const Json& j, const char* key, int low, int high) {
    const auto it = j.find(key);
    // A number such as 3.0 parses as floating point and is refused here, as are true and a quoted
    // "3".
    if (it == j.end() || !it->is_number_integer())
        throw std::runtime_error(std::string("member ") + key + " is not an integer");
    // Read as 64 bits so the range is tested before narrowing: 3000000000 fails against a high of
    // INT32_MAX instead of turning into some other int.
    const auto value = it->get<int64_t>();
    if (value < low || value > high)
        throw std::runtime_error(std::string("member ") + key + " is out of range");
    return static_cast<int>(value);
}

std::string Text(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        throw std::runtime_error(std::string("member ") + key + " is not a text");
    return it->get<std::string>();
}

// Seven deck counts at this limit add up to 7000000, which still fits an int.
constexpr int kMaxCount = 1000000;

}  // namespace

const char* ActionName(MoveAction::Kind kind) {
    switch (kind) {
        case MoveAction::Kind::Place:
            return "place";
        case MoveAction::Kind::Cash:
            return "cash";
        case MoveAction::Kind::Bin:
            return "bin";
        case MoveAction::Kind::Rescue:
            return "rescue";
        case MoveAction::Kind::Hint:
            return "hint";
    }
    return "?";
}

std::string MoveLog::ToJson() const {
    Json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["culture"] = culture;
    j["dictionary"] = dictionaryVersion;
    j["mode"] = mode == GameMode::TOURNAMENT ? "TOURNAMENT" : "NORMAL";
    // The mode picks which identifier is written, and FromJson requires the same one; the other
    // keeps its default after reading.
    if (mode == GameMode::TOURNAMENT)
        j["tournament"] = tournamentId;
    else
        j["level"] = levelIndex;
    j["seed"] = seed;
    Json r;
    r["rows"] = rules.rowCount;
    r["length"] = rules.rowLength;
    r["target"] = rules.target;
    r["free_trashes"] = rules.freeTrashes;
    r["rewards"] = rules.slotRewards;
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array of
    // arrays.
    r["deck"] = {{"regular", rules.deck.regular}, {"more_cards", rules.deck.moreCards},
                 {"bomb", rules.deck.bomb},       {"double", rules.deck.doubleCount},
                 {"triple", rules.deck.triple},   {"mystery", rules.deck.mystery},
                 {"trash", rules.deck.trash}};
    j["rules"] = r;
    Json actionList = Json::array();
    for (const auto& a : actions) {
        Json action;
        action["do"] = ActionName(a.kind);
        if (HasRow(a.kind))
            action["row"] = a.row;
        actionList.push_back(action);
    }
    j["actions"] = actionList;
    if (claimed)
        j["result"] = {{"state", claimed->result}, {"score", claimed->score}};
    return j.dump(2) + "\n";
}

std::optional<MoveLog> MoveLog::FromJson(const std::string& text, std::string& error) {
    try {
        const Json j = Json::parse(text);
        if (!j.is_object() || j.value("format", std::string()) != kFormat)
            throw std::runtime_error("not a move log");
        // Int has proved the member present and an integer by the time the message below reads it
        // again; indexing a const object with a missing key would be undefined.
        if (Int(j, "version", 0, 1000) != kVersion)
            throw std::runtime_error("version " + std::to_string(j["version"].get<int>()) +
                                     " is not understood");
        MoveLog log;
        log.culture = Text(j, "culture");
        log.dictionaryVersion = Text(j, "dictionary");
        const std::string mode = Text(j, "mode");
        if (mode == "TOURNAMENT") {
            log.mode = GameMode::TOURNAMENT;
            log.tournamentId = Text(j, "tournament");
        } else if (mode == "NORMAL") {
            // -1 is the default of levelIndex, so a log whose level was never set still reads
            // back.
            log.levelIndex = Int(j, "level", -1, kMaxCount);
        } else {
            throw std::runtime_error("mode " + mode + " is not NORMAL or TOURNAMENT");
        }
        const auto seed = j.find("seed");
        // The parser stores non-negative integers as unsigned, so -1 fails the type test. Int
        // cannot serve here because its bounds are ints, while seeds run up to 4294967295.
        if (seed == j.end() || !seed->is_number_unsigned() || seed->get<uint64_t>() > UINT32_MAX)
            throw std::runtime_error("member seed is not a 32-bit unsigned integer");
        log.seed = static_cast<uint32_t>(seed->get<uint64_t>());
        const auto rules = j.find("rules");
        if (rules == j.end() || !rules->is_object())
            throw std::runtime_error("member rules is not an object");
        auto& r = log.rules;
        // The rules object carries no mode of its own in the text, so it is taken from the log's.
        r.mode = log.mode;
        r.rowCount = Int(*rules, "rows", 1, 64);
        r.rowLength = Int(*rules, "length", 1, 64);
        r.target = Int(*rules, "target", 0, INT32_MAX);
        r.freeTrashes = Int(*rules, "free_trashes", 0, kMaxCount);
        const auto rewards = rules->find("rewards");
        if (rewards == rules->end() || !rewards->is_array() || rewards->size() > 64)
            throw std::runtime_error("member rewards is not a list of at most 64 numbers");
        for (const auto& reward : *rewards) {
            if (!reward.is_number_integer() || reward.get<int64_t>() < 0 || reward.get<int64_t>() > 10000000)
                throw std::runtime_error("a reward is not a number of points");
            r.slotRewards.push_back(reward.get<int>());
        }
        const auto deck = rules->find("deck");
        if (deck == rules->end() || !deck->is_object())
            throw std::runtime_error("member deck is not an object");
        r.deck.regular = Int(*deck, "regular", 0, kMaxCount);
        r.deck.moreCards = Int(*deck, "more_cards", 0, kMaxCount);
        r.deck.bomb = Int(*deck, "bomb", 0, kMaxCount);
        r.deck.doubleCount = Int(*deck, "double", 0, kMaxCount);
        r.deck.triple = Int(*deck, "triple", 0, kMaxCount);
        r.deck.mystery = Int(*deck, "mystery", 0, kMaxCount);
        r.deck.trash = Int(*deck, "trash", 0, kMaxCount);
        const auto actions = j.find("actions");
        if (actions == j.end() || !actions->is_array())
            throw std::runtime_error("member actions is not a list");
        for (const auto& a : *actions) {
            // Each action read is appended before the next one starts, so the size of the list is
            // the zero-based index of the action being read.
            if (!a.is_object())
                throw std::runtime_error("action " + std::to_string(log.actions.size()) +
                                         " is not an object");
            const std::string name = Text(a, "do");
            MoveAction action;
            bool known = false;
            for (auto kind : kKinds) {
                if (name == ActionName(kind)) {
                    action.kind = kind;
                    known = true;
                }
            }
            if (!known)
                throw std::runtime_error("action " + std::to_string(log.actions.size()) + ": unknown \"" +
                                         name + "\"");
            // The row is not compared with the row count here: in a log of 5 rows, row 70 still
            // parses and reaches the game when the log is replayed.
            if (HasRow(action.kind))
                action.row = Int(a, "row", -1000, 1000);
            log.actions.push_back(action);
        }
        // A missing result is allowed and leaves claimed empty; one that is present must have both
        // a state and a score.
        if (const auto result = j.find("result"); result != j.end()) {
            if (!result->is_object())
                throw std::runtime_error("member result is not an object");
            log.claimed = Claim{Text(*result, "state"), Int(*result, "score", INT32_MIN, INT32_MAX)};
        }
        return log;
    } catch (const std::exception& e) {
        // Also catches the JSON library's own parse and type errors, whose messages are passed on
        // as they are. The partly filled log is dropped.
        error = e.what();
        return std::nullopt;
    }
}

std::optional<MoveLog> MoveLog::FromFile(const std::string& path, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) + " a move log may be";
        return std::nullopt;
    }
    // Binary mode keeps the bytes untranslated, so their number agrees with the size measured
    // above.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails both when the file did not open and when it now holds fewer bytes than measured. An
    // empty file passes, and FromJson then refuses the empty text.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return FromJson(text, error);
}

}  // namespace quillrun::rules

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/LevelRules.hpp"

namespace quillrun::rules {

// One action of a player, in the order played.
struct MoveAction {
    enum class Kind { Place, Cash, Bin, Rescue, Hint };
    Kind kind = Kind::Place;
    int row = -1;  // Place, Cash and Hint

    bool operator==(const MoveAction&) const = default;
};

// Everything needed to play a game again: the words, the rules, the seed of the deal and the
// actions. Written as JSON (see the README's "Move log" section); version 1.
struct MoveLog {
    static constexpr int kVersion = 1;

    std::string culture;
    std::string dictionaryVersion;
    GameMode mode = GameMode::NORMAL;
    int levelIndex = -1;       // solo games: the catalogue index
    std::string tournamentId;  // tournament games
    uint32_t seed = 0;
    LevelRules rules;
    std::vector<MoveAction> actions;
    // The result the game itself reached, when it recorded one; a replay must agree with it.
    struct Claim {
        std::string result;  // WIN, GAME_OVER or UNFINISHED
        int score = 0;
    };
    std::optional<Claim> claimed;

    std::string ToJson() const;
    // The log in this text, or nothing with the reason.
    static std::optional<MoveLog> FromJson(const std::string& text, std::string& error);
    // A long game is some thousand actions, a few hundred kilobytes at most.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
    // The log in this file, refused by its size before it is read; nothing with the reason.
    static std::optional<MoveLog> FromFile(const std::string& path, std::string& error);
};

const char* ActionName(MoveAction::Kind kind);

}  // namespace quillrun::rules

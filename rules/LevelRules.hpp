#pragma once

#include <vector>

#include "rules/CardType.hpp"

namespace quillrun::rules {

// The cards a deck is built from.
struct DeckContents {
    int regular = 0;
    int moreCards = 0;
    int bomb = 0;
    int doubleCount = 0;
    int triple = 0;
    int mystery = 0;
    int trash = 0;

    bool operator==(const DeckContents&) const = default;
};

// Everything the rules need to know of a level or a tournament.
struct LevelRules {
    int rowCount = 0;
    int rowLength = 0;
    DeckContents deck;
    GameMode mode = GameMode::NORMAL;
    // Solo: the score that wins. A tournament ends when its deck is empty.
    int target = 0;
    // The points of a word by its last slot: slotRewards[length - 1]; missing entries are 0.
    std::vector<int> slotRewards;
    // Free uses of the bin; further uses are paid by the game, not by the rules.
    int freeTrashes = 0;

    // The backend compares a log's rules with its own tournament's this way.
    bool operator==(const LevelRules&) const = default;
};

}  // namespace quillrun::rules

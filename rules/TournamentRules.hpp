#pragma once

#include <optional>
#include <vector>

#include "rules/LevelRules.hpp"

namespace quillrun::rules {

// The numbers of a tournament record that its game is played under, with the values a record
// without them has. The game reads them from the published tournament document and the backend
// from its own record, so both build the same rules.
struct TournamentBoard {
    int lineCount = 4;
    int letterCount = 10;
    int cardCount = 30;
    int moreCards = 2;
    int bomb = 0;
    int doubleCount = 2;
    int triple = 2;
    int mystery = 2;
    int trash = 0;
    // The record's own word values (index = length - 1); none plays the built-in table.
    std::optional<std::vector<int>> wordValues;
};

// A tournament game's rules: no target (the game ends with the deck), the trash cards as free
// bins, and the record's word values or the built-in ones, never a remote setting.
LevelRules TournamentRules(const TournamentBoard& board);

}  // namespace quillrun::rules

#pragma once

#include <string>

namespace quillrun::balance {

// How one simulated game ended.
struct GameOutcome {
    bool won = false;
    int score = 0;
    int target = 0;
    // Cards still in the deck at the end.
    int cardsLeft = 0;
    // Empty for a win; else "misfit" (a card fitted no row and the bin was spent), "deck"
    // (the deck ran out short of the target) or "stuck" (the game refused every move).
    std::string failure;
    int moves = 0;

    double ScoreOverTarget() const { return target > 0 ? static_cast<double>(score) / target : 0.0; }
};

}  // namespace quillrun::balance

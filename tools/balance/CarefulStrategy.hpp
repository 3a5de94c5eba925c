#pragma once

#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {

// A thoughtful player that looks one move ahead: of the moves the card allows it takes the
// one whose board keeps the most continuations open (with the points each move brings),
// and it cashes a ready word when the row's next letters are rare.
class CarefulStrategy final : public Strategy {
public:
    // A ready word with at most this many continuations is cashed rather than risked.
    static constexpr size_t kRareContinuations = 3;

    std::string Name() const override { return "careful"; }
    Action Choose(const BoardView& board, const WordOracle& words) const override;

    // How much a board of these row words is worth keeping: per row the continuations it
    // still has (log scale, capped) and half the points of its ready word.
    static double Openness(const BoardView& board, const std::vector<RowView>& rows, const WordOracle& words);
};

}  // namespace quillrun::balance

#pragma once

#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {

// A thoughtful player that looks one move ahead: it puts the card where the row's prospect
// (what it may still become, held back when few words continue it) grows most, keeps ready
// words that can still grow, and cashes one when the row's next letters are rare or the
// deck is nearly out.
class CarefulStrategy final : public Strategy {
public:
    // A ready word with at most this many continuations is cashed rather than risked.
    static constexpr size_t kRareContinuations = 3;

    std::string Name() const override { return "careful"; }
    Action Choose(const BoardView& board, const WordOracle& words) const override;

    // What a row may still pay: its ready word, or the next length's points scaled by how
    // open the row still is.
    static double Prospect(const BoardView& board, const RowView& row, const WordOracle& words);
};

}  // namespace quillrun::balance

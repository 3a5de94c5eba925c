#pragma once

#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {

// A hasty player: cashes a word as soon as it is valid, and otherwise puts the card where
// it makes a word now or else lengthens the longest row.
class GreedyStrategy final : public Strategy {
public:
    std::string Name() const override { return "greedy"; }
    Action Choose(const BoardView& board, const WordOracle& words) const override;
};

}  // namespace quillrun::balance

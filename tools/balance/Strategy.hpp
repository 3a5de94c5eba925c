#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/balance/BoardView.hpp"
#include "tools/balance/WordOracle.hpp"

namespace quillrun::balance {

// How a simulated player chooses each move.
class Strategy {
public:
    virtual ~Strategy() = default;
    virtual std::string Name() const = 0;
    virtual Action Choose(const BoardView& board, const WordOracle& words) const = 0;

    // "greedy" or "careful"; null for another name.
    static std::unique_ptr<Strategy> Make(std::string_view name);
};

// The parts both players agree on.
namespace moves {
// The row word once the card stands in it (a bomb clears the row first); a mystery card
// stands as '?' since the rules choose its letter.
std::string WordAfter(const BoardView& board, int row);
// Whether the card on offer may go onto the row without failing the game.
bool CardFits(const BoardView& board, int row, const WordOracle& words);
// A row whose cash reaches the target while the card on offer can start a word there.
int WinningCash(const BoardView& board, const WordOracle& words);
// Whether the card on offer can stand alone in an emptied row.
bool CardStartsAWord(const BoardView& board, const WordOracle& words);
// The valid row that pays most, or -1.
int BestValid(const BoardView& board);
// When the card fits no row: cash a ready word and start that row with the card, else the
// free bin, else the first row that is not full (the game fails there).
Action NoFit(const BoardView& board, const WordOracle& words);
}  // namespace moves

}  // namespace quillrun::balance

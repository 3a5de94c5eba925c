/*
 * Cashes a ready word if the card on offer can start the row again, and otherwise scores the
 * fitting rows and places the card on the best. If no row fits, the shared fallback decides. Equal
 * scores go to the lowest row index.
 */
#include "tools/balance/GreedyStrategy.hpp"

namespace quillrun::balance {

Action GreedyStrategy::Choose(const BoardView& board, const WordOracle& words) const {
    if (board.kind != CardType::TRASH) {
        const int ready = moves::BestValid(board);
        if (ready >= 0 && moves::CardStartsAWord(board, words))
            return {Action::Kind::Cash, ready};
    }
    int best = -1;
    long bestScore = -1;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (!moves::CardFits(board, row, words))
            continue;
        const std::string after = moves::WordAfter(board, row);
        long score = 0;
        if (board.kind == CardType::BOMB) {
            // Spend a bomb where it destroys least.
            score = 100 - static_cast<long>(board.rows[i].word.size());
        } else {
            // The 1000 puts completing a word ahead of length: a valid 4-letter word scores 1004,
            // an unfinished 7-letter row only 7.
            score = (words.IsValidWord(after) ? 1000 : 0) + static_cast<long>(after.size());
        }
        if (score > bestScore) {
            bestScore = score;
            best = row;
        }
    }
    if (best >= 0)
        return {Action::Kind::Place, best};
    return moves::NoFit(board, words);
}

}  // namespace quillrun::balance

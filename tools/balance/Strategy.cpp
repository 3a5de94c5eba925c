/*
 * Turns a name into a player and supplies the move checks that players share. The helpers only
 * read the board and put their word questions to the oracle, so a strategy can combine them
 * freely. A negative row index means that no row qualifies, and among rows of equal value the
 * lowest index wins.
 */
#include "tools/balance/Strategy.hpp"

#include "tools/balance/CarefulStrategy.hpp"
#include "tools/balance/GreedyStrategy.hpp"

namespace quillrun::balance {

std::unique_ptr<Strategy> Strategy::Make(std::string_view name) {
    if (name == "greedy")
        return std::make_unique<GreedyStrategy>();
    if (name == "careful")
        return std::make_unique<CarefulStrategy>();
    return nullptr;
}

namespace moves {

std::string WordAfter(const BoardView& board, int row) {
    const auto& r = board.rows[static_cast<size_t>(row)];
    // A bomb ignores what the row held: with CAT in the row and the letter S the result is S,
    // where a normal card gives CATS.
    if (board.kind == CardType::BOMB)
        return std::string(1, board.letter);
    return r.word + (board.kind == CardType::MYSTERY ? '?' : board.letter);
}

bool CardFits(const BoardView& board, int row, const WordOracle& words) {
    // A full row takes no card, not even a bomb.
    if (board.Full(row))
        return false;
    const auto& word = board.rows[static_cast<size_t>(row)].word;
    // The letter is still open, so there is no finished text to look up. Some longer word must
    // start with the row's word; being a complete word already is not enough.
    if (board.kind == CardType::MYSTERY)
        return word.empty() || words.HasPossibleWords(word);
    return words.Fits(WordAfter(board, row));
}

bool CardStartsAWord(const BoardView& board, const WordOracle& words) {
    return board.kind == CardType::MYSTERY || words.Fits(std::string(1, board.letter));
}

int WinningCash(const BoardView& board, const WordOracle& words) {
    if (board.target <= 0 || !CardStartsAWord(board, words))
        return -1;
    int best = -1;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const auto& r = board.rows[i];
        if (r.valid && board.score + r.value >= board.target &&
            (best < 0 || r.value > board.rows[static_cast<size_t>(best)].value))
            best = static_cast<int>(i);
    }
    return best;
}

int BestValid(const BoardView& board) {
    int best = -1;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const auto& r = board.rows[i];
        if (r.valid && (best < 0 || r.value > board.rows[static_cast<size_t>(best)].value))
            best = static_cast<int>(i);
    }
    return best;
}

Action NoFit(const BoardView& board, const WordOracle& words) {
    const int ready = BestValid(board);
    if (ready >= 0 && CardStartsAWord(board, words))
        return {Action::Kind::Cash, ready};
    if (board.freeTrashes > 0)
        return {Action::Kind::Bin, 0};
    for (size_t i = 0; i < board.rows.size(); ++i) {
        if (!board.Full(static_cast<int>(i)))
            return {Action::Kind::Place, static_cast<int>(i)};
    }
    // Reached only when every row is full; row 0 stands in when none is valid.
    return {Action::Kind::Cash, ready < 0 ? 0 : ready};
}

}  // namespace moves

}  // namespace quillrun::balance

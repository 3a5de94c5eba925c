#include "tools/autoplay/AutoplayStrategy.hpp"

#include <algorithm>

#include "dictionary/Words.hpp"

namespace quillrun::autoplay {

int AutoplayStrategy::Reach(const std::string& word) {
    int reach = Words::IsValidWord(word) ? static_cast<int>(word.size()) : 0;
    for (const auto& w : Words::GetPossibleWords(word))
        reach = std::max(reach, static_cast<int>(w.size()));
    return reach;
}

bool AutoplayStrategy::StartsAWord(char letter) {
    std::string w(1, letter);
    return Words::IsValidWord(w) || Words::HasPossibleWords(w);
}

Move AutoplayStrategy::Decide(const BoardView& board) {
    const std::string letter(1, board.letter);
    // A tap plays the card as the first letter of the row it empties.
    const bool fitsEmptyRow = board.kind == CardType::MYSTERY || StartsAWord(board.letter);

    // A ready word that reaches the target wins at once.
    int bestReady = -1;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const auto& row = board.rows[i];
        if (row.value <= 0)
            continue;
        if (bestReady < 0 || row.value > board.rows[static_cast<size_t>(bestReady)].value)
            bestReady = static_cast<int>(i);
    }
    if (bestReady >= 0 && board.target > 0 && fitsEmptyRow &&
        board.score + board.rows[static_cast<size_t>(bestReady)].value >= board.target) {
        return {Move::Kind::Tap, bestReady};
    }

    // Where the card continues best.
    int bestRow = -1;
    long bestScore = -1;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const auto& row = board.rows[i];
        if (row.full)
            continue;
        std::string w = board.kind == CardType::BOMB ? letter : row.word + letter;
        int reach = 0;
        if (board.kind == CardType::MYSTERY) {
            reach = Reach(row.word);
            w = row.word + "?";
        } else if (Words::IsValidWord(w) || Words::HasPossibleWords(w)) {
            reach = Reach(w);
        }
        if (reach <= 0)
            continue;
        long score = reach * 100L + static_cast<long>(w.size()) * 10;
        // Keep a ready word rather than risk it on a letter that leaves it invalid.
        if (row.value > 0 && !Words::IsValidWord(w))
            score -= 250;
        // A bomb is best spent on a row that leads nowhere good.
        if (board.kind == CardType::BOMB)
            score -= Reach(row.word) * 50L;
        if (score > bestScore) {
            bestScore = score;
            bestRow = static_cast<int>(i);
        }
    }

    // Cash a ready word that the card would only spoil, or when nothing else fits.
    if (bestReady >= 0 && fitsEmptyRow) {
        const auto& ready = board.rows[static_cast<size_t>(bestReady)];
        bool spoils = bestRow == bestReady && !Words::IsValidWord(ready.word + letter);
        if (bestRow < 0 || spoils || board.deckSize <= 1)
            return {Move::Kind::Tap, bestReady};
    }
    if (bestRow >= 0)
        return {Move::Kind::Drop, bestRow};
    if (board.hasBin)
        return {Move::Kind::Bin, 0};
    if (bestReady >= 0)
        return {Move::Kind::Tap, bestReady};
    // Nothing fits: the first row that is not full takes the failure.
    for (size_t i = 0; i < board.rows.size(); ++i) {
        if (!board.rows[i].full)
            return {Move::Kind::Drop, static_cast<int>(i)};
    }
    return {Move::Kind::Drop, 0};
}

}  // namespace quillrun::autoplay

/*
 * Picks a move by a fixed order of checks: a winning cash, then a ready word that is at risk, then
 * the fitting row whose estimated worth rises most, and last the fallback for a card that fits
 * nowhere. The estimate comes from Prospect, which weighs a row's ready value against the points
 * of one more letter. Nothing is kept between calls, so a choice depends only on the board and the
 * words passed in.
 */
#include "tools/balance/CarefulStrategy.hpp"

#include <algorithm>
#include <cmath>

namespace quillrun::balance {

namespace {

// Bonus cards multiply together: one DOUBLE and one TRIPLE in a row give 6. Other kinds leave the
// factor alone.
int Multiplier(const std::vector<CardType>& kinds) {
    int m = 1;
    for (CardType k : kinds) {
        if (k == CardType::DOUBLE)
            m *= 2;
        else if (k == CardType::TRIPLE)
            m *= 3;
    }
    return m;
}

}  // namespace

double CarefulStrategy::Prospect(const BoardView& board, const RowView& row, const WordOracle& words) {
    if (row.word.empty())
        return 0;
    // The row one step on: what it may still become (longer rows pay far more per card),
    // held back when few words continue it.
    const auto count = static_cast<double>(words.CountPossibleWords(row.word));
    // Grows with the logarithm of the count and is capped at 1: no continuations give 0, 3 give
    // 0.5, 15 or more give 1. With 3 continuations and 40 points for the next length, a ready word
    // worth 15 yields max(15, 20) = 20.
    const double open = std::min(1.0, std::log2(1.0 + count) / 4.0);
    const double next = board.Reward(row.word.size() + 1) * Multiplier(row.kinds);
    const double now = row.valid ? row.value : 0.0;
    return std::max(now, open * next);
}

Action CarefulStrategy::Choose(const BoardView& board, const WordOracle& words) const {
    if (int win = moves::WinningCash(board, words); win >= 0)
        return {Action::Kind::Cash, win};
    // Cashing makes the card on offer start the row again, so the cash below is considered only if
    // the card can do that.
    const bool startsAWord = moves::CardStartsAWord(board, words) && board.kind != CardType::TRASH;
    // With the deck nearly out, a word not cashed is a word lost.
    const bool endgame = board.deckLeft <= static_cast<int>(board.rows.size());

    // Ready words whose next letters are rare are cashed before they are lost.
    if (startsAWord) {
        int best = -1;
        for (size_t i = 0; i < board.rows.size(); ++i) {
            const auto& r = board.rows[i];
            if (!r.valid)
                continue;
            const std::string extended = moves::WordAfter(board, static_cast<int>(i));
            // A bomb wipes the row and a mystery card's letter is not settled yet, so neither
            // counts as extending the word.
            const bool cardExtends = board.kind != CardType::BOMB && board.kind != CardType::MYSTERY &&
                                     !board.Full(static_cast<int>(i)) && words.IsValidWord(extended);
            const bool rare = words.CountPossibleWords(r.word) <= kRareContinuations;
            // A word the card would turn into a longer valid one is left for the placing step. The
            // strict comparison keeps the upper row on equal values.
            if ((rare || endgame) && !cardExtends &&
                (best < 0 || r.value > board.rows[static_cast<size_t>(best)].value))
                best = static_cast<int>(i);
        }
        if (best >= 0)
            return {Action::Kind::Cash, best};
    }

    int bestRow = -1;
    // Gains can be negative, since a letter may lower a row's prospect; the very low start lets a
    // fitting row win even then.
    double bestGain = -1e18;
    for (size_t i = 0; i < board.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (!moves::CardFits(board, row, words))
            continue;
        const RowView& before = board.rows[i];
        double gain = 0;
        if (board.kind == CardType::MYSTERY) {
            // It takes a letter that continues: best on the row closest to a long word.
            gain = Prospect(board, before, words) + static_cast<double>(before.word.size());
        } else {
            RowView after = before;
            // A bomb empties the row before its own letter goes in, so the gain also counts what
            // is destroyed.
            if (board.kind == CardType::BOMB) {
                after.word.clear();
                after.kinds.clear();
            }
            after.word.push_back(board.letter);
            after.kinds.push_back(board.kind);
            after.valid = words.IsValidWord(after.word);
            after.value = after.valid ? board.Reward(after.word.size()) * Multiplier(after.kinds) : 0;
            const bool cashedAtOnce = after.valid && !words.HasPossibleWords(after.word);
            const double afterProspect = cashedAtOnce ? after.value : Prospect(board, after, words);
            gain = afterProspect - Prospect(board, before, words);
            // The finished word counts a second time near the end: worth 30 on a row whose
            // prospect was 10, it scores 30 - 10 + 30 = 50.
            if (endgame && after.valid)
                gain += after.value;
        }
        if (gain > bestGain) {
            bestGain = gain;
            bestRow = row;
        }
    }
    if (bestRow >= 0)
        return {Action::Kind::Place, bestRow};
    return moves::NoFit(board, words);
}

}  // namespace quillrun::balance

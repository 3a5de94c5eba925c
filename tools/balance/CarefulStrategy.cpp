#include "tools/balance/CarefulStrategy.hpp"

#include <algorithm>
#include <cmath>

namespace quillrun::balance {

namespace {

constexpr double kOpenRowCap = 6.0;
constexpr double kPointsScale = 100.0;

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

// The row after the card stands in it; a mystery card is scored as the row one letter on.
RowView RowAfter(const BoardView& board, int row, const WordOracle& words) {
    RowView r = board.rows[static_cast<size_t>(row)];
    if (board.kind == CardType::BOMB) {
        r.word.clear();
        r.kinds.clear();
    }
    if (board.kind == CardType::MYSTERY) {
        r.kinds.push_back(board.kind);
        r.word.push_back('?');
        r.valid = false;
        r.value = 0;
        return r;
    }
    r.word.push_back(board.letter);
    r.kinds.push_back(board.kind);
    r.valid = words.IsValidWord(r.word);
    r.value = r.valid ? board.Reward(r.word.size()) * Multiplier(r.kinds) : 0;
    return r;
}

}  // namespace

double CarefulStrategy::Openness(const BoardView& board, const std::vector<RowView>& rows,
                                 const WordOracle& words) {
    double total = 0;
    for (const auto& r : rows) {
        if (r.word.empty()) {
            total += kOpenRowCap;
            continue;
        }
        if (r.word.back() == '?') {
            // A mystery card always takes a letter that continues: one step on, still open.
            total += kOpenRowCap * 0.75;
            continue;
        }
        const auto count = static_cast<double>(words.CountPossibleWords(r.word));
        total += std::min(kOpenRowCap, std::log2(1.0 + count));
        if (r.valid)
            total += r.value / (2 * kPointsScale);
    }
    (void)board;
    return total;
}

Action CarefulStrategy::Choose(const BoardView& board, const WordOracle& words) const {
    if (int win = moves::WinningCash(board, words); win >= 0)
        return {Action::Kind::Cash, win};

    const bool startsAWord = moves::CardStartsAWord(board, words) && board.kind != CardType::TRASH;
    Action best = moves::NoFit(board, words);
    double bestScore = -1e18;
    bool found = false;
    auto consider = [&](Action action, double score) {
        if (score > bestScore) {
            bestScore = score;
            best = action;
            found = true;
        }
    };

    for (size_t i = 0; i < board.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const auto& current = board.rows[i];
        // Placing the card on the row.
        if (moves::CardFits(board, row, words)) {
            std::vector<RowView> rows = board.rows;
            RowView after = RowAfter(board, row, words);
            double points = 0;
            if (after.valid && !words.HasPossibleWords(after.word)) {
                // Cashed at once; the row opens again.
                points = after.value;
                after = RowView{};
            }
            rows[i] = after;
            double score = points / kPointsScale + Openness(board, rows, words);
            // Spoiling a ready word risks its points.
            if (current.valid && !after.valid && points == 0)
                score -= current.value / (2 * kPointsScale);
            consider({Action::Kind::Place, row}, score);
        }
        // Cashing the row's ready word; the card starts the row again.
        if (current.valid && startsAWord) {
            std::vector<RowView> rows = board.rows;
            RowView fresh;
            fresh.word = board.kind == CardType::MYSTERY ? "?" : std::string(1, board.letter);
            fresh.kinds = {board.kind};
            fresh.valid = false;
            rows[i] = fresh;
            double score = current.value / kPointsScale + Openness(board, rows, words);
            // Rare next letters: take the points while they are there.
            if (words.CountPossibleWords(current.word) <= kRareContinuations)
                score += current.value / kPointsScale;
            consider({Action::Kind::Cash, row}, score);
        }
    }
    if (!found)
        return moves::NoFit(board, words);
    return best;
}

}  // namespace quillrun::balance

#pragma once

#include <string>
#include <vector>

#include "base/types/GameTypes.hpp"

namespace quillrun::balance {

// What a player sees of one row.
struct RowView {
    std::string word;
    // The kind of each card in the row, one per letter.
    std::vector<CardType> kinds;
    // The word is valid and would pay `value` if cashed now.
    bool valid = false;
    int value = 0;
};

// What a player sees of the board when a card is on offer.
struct BoardView {
    std::vector<RowView> rows;
    int rowLength = 0;
    CardType kind = CardType::REGULAR;
    char letter = ' ';
    int score = 0;
    int target = 0;
    int deckLeft = 0;
    int freeTrashes = 0;
    // The points of a word by its length: slotRewards[length - 1].
    std::vector<int> slotRewards;

    bool Full(int row) const {
        return static_cast<int>(rows[static_cast<size_t>(row)].word.size()) >= rowLength;
    }
    // The points of a plain word of this many letters.
    int Reward(size_t length) const {
        return length >= 1 && length <= slotRewards.size() ? slotRewards[length - 1] : 0;
    }
};

// One move: the card on offer onto a row, a tap that cashes a row (the card on offer then
// starts that row again), or the card thrown into the bin.
struct Action {
    enum class Kind { Place, Cash, Bin };
    Kind kind = Kind::Place;
    int row = 0;

    bool operator==(const Action&) const = default;
};

}  // namespace quillrun::balance

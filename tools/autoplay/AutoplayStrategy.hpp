#pragma once

#include <string>
#include <vector>

#include "base/types/GameTypes.hpp"

namespace quillrun::autoplay {

// What the player sees of one row.
struct RowView {
    std::string word;
    int letterCount = 0;
    // The points a cash would bring now (0 when the word is not valid).
    int value = 0;
    bool full = false;
};

struct BoardView {
    std::vector<RowView> rows;
    char letter = ' ';
    CardType kind = CardType::REGULAR;
    int score = 0;
    int target = 0;  // 0 in a tournament
    int deckSize = 0;
    bool hasBin = false;
};

struct Move {
    enum class Kind { Drop, Tap, Bin };
    Kind kind = Kind::Drop;
    int row = 0;
};

// Chooses where the card on offer goes, as a player would: cash a word that wins; else
// play the card where it continues a word toward the longest reachable valid word; cash
// a ready word when the card fits nowhere else; throw away a card that fits nowhere.
class AutoplayStrategy {
public:
    static Move Decide(const BoardView& board);

    // How promising a row word is: the longest valid word it can still become (its own
    // length when it is valid and can grow no more), 0 when it leads nowhere.
    static int Reach(const std::string& word);
    // Whether a card with this letter may stand as the first letter of an empty row.
    static bool StartsAWord(char letter);
};

}  // namespace quillrun::autoplay

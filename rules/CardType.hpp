#pragma once

namespace quillrun {

// The kinds of card; WILDCARD is never dealt.
enum class CardType {
    REGULAR = 0,
    DOUBLE = 1,
    TRIPLE = 2,
    MORE_CARDS = 3,
    MYSTERY = 4,
    WILDCARD = 5,
    BOMB = 6,
    TRASH = 7
};

enum class GameMode { NORMAL = 0, TOURNAMENT = 1 };

}  // namespace quillrun

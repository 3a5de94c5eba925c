#pragma once

#include <string>

#include "rules/CardType.hpp"

namespace quillrun::rules {

// What an action did, in the order it happened; the screens animate these, the tools count them.
enum class EventKind {
    CardDealt,        // card, letter: the card now on offer
    CardPlaced,       // row, card, letter: the card stands in the row
    MysteryRevealed,  // row, letter: a mystery card took this letter
    RowCleared,       // row: a bomb emptied it before standing in it
    CardMisfit,       // row, card, letter, word: the card fits no word; the game waits on a rescue
    WordReady,        // row, word: a valid word that can still grow waits for a tap
    WordCashed,       // row, word, points
    CardsAdded,       // count: regular cards added at the bottom of the deck (more cards)
    CardBinned,       // card, letter, count: free bin uses left (-1 when this one was paid)
    HintShown,        // row, count: the words that continue the row
    RescueTaken,      // the failed card left the board, one regular card was shuffled in
    LevelWon,         // points: the final score
    GameOver,         // points: the deck ran out short of the target
};

struct GameEvent {
    EventKind kind = EventKind::CardDealt;
    int row = -1;
    CardType card = CardType::REGULAR;
    char letter = ' ';
    std::string word;
    int points = 0;
    int count = 0;
};

// An event of this kind on this row (-1: none), its other fields empty.
inline GameEvent MakeEvent(EventKind kind, int row = -1) {
    GameEvent e;
    e.kind = kind;
    e.row = row;
    return e;
}

const char* EventName(EventKind kind);

}  // namespace quillrun::rules

/*
 * Copies a tournament's numbers into level rules; the deck's values are positional, so they must
 * stay in the order of its type's fields.
 */
#include "rules/TournamentRules.hpp"

#include "rules/WordValues.hpp"

namespace quillrun::rules {

LevelRules TournamentRules(const TournamentBoard& b) {
    LevelRules r;
    r.rowCount = b.lineCount;
    r.rowLength = b.letterCount;
    r.deck = {b.cardCount, b.moreCards, b.bomb, b.doubleCount, b.triple, b.mystery, b.trash};
    r.mode = GameMode::TOURNAMENT;
    r.target = 0;
    r.slotRewards = b.wordValues ? *b.wordValues : DefaultWordValues();
    // The same count also goes into the deck, so 3 trash cards give 3 free trashes.
    r.freeTrashes = b.trash;
    return r;
}

}  // namespace quillrun::rules

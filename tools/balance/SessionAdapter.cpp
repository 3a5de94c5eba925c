/*
 * Runs one simulated game by carrying data between a strategy and a rules session. LoadCulture
 * comes first, then PrepareWords for each row length, then Play, which only reads the shared
 * lexicons. Play turns the level into rules, and on each turn shows the strategy a fresh view of
 * the board, applies the action it returns and stops when the session leaves the playing state,
 * refuses a move or reaches the move limit.
 */
#include "tools/balance/SessionAdapter.hpp"

#include <map>

#include "catalogue/GameLevel.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Assert.hpp"
#include "rules/GameSession.hpp"
#include "rules/WordsLexicon.hpp"

namespace quillrun::balance::session {

namespace {

// A game that long is refused or looping; a real one ends far sooner.
constexpr int kMaxMoves = 5000;

// Holds a reference, so the lexicon must outlive it; Play keeps both within one call.
class LexiconOracle final : public WordOracle {
public:
    explicit LexiconOracle(const rules::Lexicon& lexicon) : lexicon_(lexicon) {}
    bool IsValidWord(std::string_view word) const override { return lexicon_.IsValidWord(word); }
    bool HasPossibleWords(std::string_view word) const override { return lexicon_.HasPossibleWords(word); }
    size_t CountPossibleWords(std::string_view word) const override {
        return lexicon_.CountPossibleWords(word);
    }

private:
    const rules::Lexicon& lexicon_;
};

// Converts a catalogue level to session rules. The Trash modifier is used twice, once for the deck
// and once for the free trashes.
rules::LevelRules RulesOf(const LevelDescriptor& level) {
    rules::LevelRules r;
    r.rowCount = level.LineCount;
    r.rowLength = level.LetterCount;
    r.deck.regular = level.CardCount;
    r.deck.moreCards = level.Modifiers.MoreCards;
    r.deck.bomb = level.Modifiers.Bomb;
    r.deck.doubleCount = level.Modifiers.Double;
    r.deck.triple = level.Modifiers.Triple;
    r.deck.mystery = level.Modifiers.Mystery;
    r.deck.trash = level.Modifiers.Trash;
    r.mode = GameMode::NORMAL;
    r.target = level.TargetScore;
    r.freeTrashes = level.Modifiers.Trash;
    for (auto points : GameLevel::WordsSizeReward())
        r.slotRewards.push_back(static_cast<int>(points));
    // WordsSizeReward's entry i is a word of i + 1 letters, as slotRewards wants.
    return r;
}

// Copies the session's state, so a strategy cannot change the game through its view. With no
// current card the view keeps its default kind and letter; Play checks for a card before calling
// this.
BoardView ViewOf(const rules::GameSession& game) {
    BoardView view;
    const auto& data = game.Data();
    view.rowLength = game.Rules().rowLength;
    view.slotRewards = game.Rules().slotRewards;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        RowView row;
        row.word = data.rows[i].word;
        row.kinds = data.rows[i].kinds;
        row.valid = game.RowHasValidWord(static_cast<int>(i));
        // Zero for a row without a valid word, so the points are asked for only when a cash could
        // pay them.
        row.value = row.valid ? game.RowValue(static_cast<int>(i)) : 0;
        view.rows.push_back(std::move(row));
    }
    if (data.current) {
        view.kind = data.current->kind;
        view.letter = data.current->letter;
    }
    view.score = data.score;
    view.target = game.Target();
    view.deckLeft = static_cast<int>(data.deck.size());
    view.freeTrashes = data.freeTrashes;
    return view;
}

// One lexicon per row length, each a value over the culture's lists that every worker reads
// without a lock. Written only by PrepareWords, between batches.
std::map<int, rules::WordsLexicon>& Lexicons() {
    static std::map<int, rules::WordsLexicon> lexicons;
    return lexicons;
}

}  // namespace

bool LoadCulture(std::string_view culture) {
    // PrepareWords skips a length it already holds, so without this clear a second culture would
    // go on using the first one's words. It also destroys lexicons that a running Play refers to,
    // so no game may be in progress.
    Lexicons().clear();
    return Words::Init(culture);
}

// Repeated calls for the same length do nothing.
void PrepareWords(int rowLength) {
    if (!Lexicons().contains(rowLength))
        Lexicons().emplace(rowLength, rules::WordsLexicon(Words::LoadedCultureWords().Narrow(rowLength)));
}

GameOutcome Play(const LevelDescriptor& level, const Strategy& strategy, std::uint32_t seed) {
    const auto found = Lexicons().find(level.LetterCount);
    ENGINE_ASSERT(found != Lexicons().end(),
                  "balance: PrepareWords the level's row length before playing it");
    const rules::WordsLexicon& lexicon = found->second;
    const LexiconOracle oracle(lexicon);
    rules::GameSession game(RulesOf(level), lexicon, seed);
    GameOutcome outcome;
    outcome.target = level.TargetScore;
    // Reads the session as it stands at the call, so each exit reports the current score and deck.
    // A won session drops the given reason, which keeps failure empty for every win.
    auto finish = [&](std::string failure) {
        outcome.score = game.Score();
        outcome.cardsLeft = static_cast<int>(game.Deck().size());
        outcome.won = game.State() == rules::SessionState::Won;
        outcome.failure = outcome.won ? "" : std::move(failure);
        return outcome;
    };
    if (!game.Start())
        return finish("stuck");
    while (game.State() == rules::SessionState::Playing && outcome.moves < kMaxMoves) {
        if (!game.CurrentCard())
            return finish("stuck");
        // The view is rebuilt for each move because the previous action may have changed rows,
        // card, score and deck.
        const Action action = strategy.Choose(ViewOf(game), oracle);
        rules::ActionResult result;
        switch (action.kind) {
            case Action::Kind::Place:
                result = game.Place(action.row);
                break;
            case Action::Kind::Cash:
                result = game.CashRow(action.row);
                break;
            case Action::Kind::Bin:
                result = game.Bin();
                break;
        }
        // Counted before the result is checked, so a refused move is included in the total.
        ++outcome.moves;
        if (!result)
            return finish("stuck");
    }
    switch (game.State()) {
        case rules::SessionState::Won:
            return finish("");
        case rules::SessionState::Oops:
            // The simulated player buys no rescue.
            return finish("misfit");
        case rules::SessionState::GameOver:
            return finish("deck");
        default:
            // Reached when the move limit ends the loop while the session is still playing.
            return finish("stuck");
    }
}

}  // namespace quillrun::balance::session

#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/GameEvent.hpp"
#include "rules/LevelRules.hpp"
#include "rules/Lexicon.hpp"
#include "rules/SessionRandom.hpp"

namespace quillrun::rules {

// One game from the deal to the win or the failure, with no screen, engine or clock:
//
//     auto culture = CultureWords::Load(name);   // once; shared by every session
//     WordsLexicon words(culture->Narrow(rules.rowLength));
//     GameSession game(rules, words, seed);
//     game.Start();                          // deals and serves one card into each row
//     auto r = game.Place(1);                // the card on offer onto row 1
//     if (!r) ... r.refusal says why the action is not allowed now
//     for (auto& e : r.events) ...           // what happened, in order
//     game.State(), game.Score(), game.CurrentCard() ...
//
// Every random draw comes from the seed, so the same seed and actions give the same game.
// The lexicon must outlive the session. A refused action changes nothing.
//
// In stepwise mode (SetStepwise) an action stops before each play it would chain on its own
// (the opening serve, the card into a row an automatic cash emptied, the card into a tapped
// row): Pending() names it and Continue() plays it. Taken to the end, the steps give the same
// events and state as the whole action.
enum class SessionState { NotStarted, Playing, Oops, Won, GameOver };

enum class JokerKind { Trash, Hint };

struct Card {
    CardType kind = CardType::REGULAR;
    char letter = ' ';
};

struct RowState {
    std::string word;
    std::vector<CardType> kinds;  // one per letter
    bool wrong = false;           // the last letter is a misfit waiting on a rescue
};

struct ActionResult {
    // Empty when the action was played; else why it was refused.
    std::string refusal;
    std::vector<GameEvent> events;

    explicit operator bool() const { return refusal.empty(); }
};

// A play the session makes on its own: the card on offer goes into this row.
struct PendingPlay {
    enum class Cause {
        Serve,   // the opening serve, one card into each row
        Refill,  // an automatic cash emptied the row
        Tap,     // a tap cashed the row
    };
    int row = -1;
    Cause cause = Cause::Serve;

    bool operator==(const PendingPlay&) const = default;
};

// The state of a game in plain fields: the game's screens read them as views (the deck, the
// score); only the actions below change them.
struct SessionData {
    SessionState state = SessionState::NotStarted;
    std::vector<RowState> rows;
    // Element 0 is the top card.
    std::vector<CardType> deck;
    // Kinds asked for the next deals, first element first.
    std::vector<CardType> preferred;
    std::optional<Card> current;
    int score = 0;
    std::vector<std::string> foundWords;
    int freeTrashes = 0;
};

class GameSession {
public:
    // An empty game with no rows and no words (before the first level is chosen).
    GameSession();
    GameSession(LevelRules rules, const Lexicon& lexicon, uint32_t seed);

    // Builds and shuffles the deck, deals, and serves the opening cards, one per row.
    ActionResult Start();
    // The start of Start, for the screens, which deal and serve one card at a time: the deck
    // built and shuffled, regular cards asked for the serve and the first offer.
    ActionResult BeginDeal();
    // The rest of Start, after BeginDeal: the first card dealt and the opening serve.
    ActionResult Serve();
    // Plays the card on offer on a row that is not full.
    ActionResult Place(int row);
    // Throws the card on offer away (the trash joker) and deals the next.
    ActionResult Bin();
    // Trash: as Bin. Hint: shows the words that continue a row; nothing else changes.
    ActionResult UseJoker(JokerKind kind, int row = -1);
    // After a misfit: the failed card goes, one regular card is shuffled in, the next is dealt.
    ActionResult TakeRescue();
    // A tap on a row holding a valid word: cashes it, and the card on offer goes into it.
    ActionResult CashRow(int row);

    // Off by default: the actions run whole, chained plays included. On: each action, and
    // each Continue, stops before its next chained play. Switching off leaves what is pending
    // to Continue, which then runs the rest.
    void SetStepwise(bool stepwise) { stepwise_ = stepwise; }
    bool Stepwise() const { return stepwise_; }
    // The play Continue would make; nothing when no play is pending. While one is, every
    // other action is refused.
    std::optional<PendingPlay> Pending() const;
    // Makes the pending play and returns its events, which may leave another pending.
    // Refused, changing nothing, when nothing is pending.
    ActionResult Continue();

    // On: the session keeps a copy of its fields after each event it raises, so a screen that
    // shows a game one event at a time can show the state each one left. Off by default.
    void SetKeepStates(bool keep) { keepStates_ = keep; }
    // The states kept since the last call, one per event raised, in order.
    std::vector<SessionData> TakeStates() { return std::exchange(states_, {}); }

    const std::optional<Card>& CurrentCard() const { return data_.current; }
    int Score() const { return data_.score; }
    int Target() const { return rules_.target; }
    SessionState State() const { return data_.state; }
    const std::vector<RowState>& Rows() const { return data_.rows; }
    std::vector<std::string> RowWords() const;
    const std::vector<CardType>& Deck() const { return data_.deck; }
    const LevelRules& Rules() const { return rules_; }
    uint32_t Seed() const { return seed_; }
    // What cashing the row would pay now: its word's reward times its cards' multipliers.
    int RowValue(int row) const;
    bool RowHasValidWord(int row) const;

    // The fields behind the views. The game's screens bind to them; tests may arrange a
    // board through them. A move log replays only from actions.
    SessionData& Data() { return data_; }
    const SessionData& Data() const { return data_; }

    // The points of a word of this many letters with these cards (rules tables, tests).
    static int WordValue(const std::vector<int>& slotRewards, int length, const std::vector<CardType>& kinds);

    // The steps the actions chain, for the game's screens, which take them one at a time with
    // animations between. Every draw comes from the session's generator, in the actions' order.
    struct Placement {
        bool isValidWord = false;
        bool hasPossibleWords = false;
        bool Fits() const { return isValidWord || hasPossibleWords; }
    };
    // The placement rule: a row word plus a card fits when it is a word or starts one.
    Placement Judge(std::string_view word) const;
    // The deck of these contents in a new order, replacing the deck; no kinds asked for.
    void BuildDeck(const DeckContents& contents);
    // The next card's letter for these row words ('E' when no row can continue).
    char SuggestLetter(const std::vector<std::string>& rowWords);
    // A trash card's letter: one that no row can take, common letters first.
    char TrashLetter(const std::vector<std::string>& rowWords, char suggested);
    // A mystery card's letter on this row, nothing when the row cannot continue.
    std::optional<char> MysteryLetter(std::string_view rowWord);
    // Reshuffles keeping one regular card at the bottom (after a rescue).
    void ShuffleDeck();
    // The kind of the next card, taken from the deck (a kind asked for first, when the deck
    // holds one); nothing when the deck is empty.
    std::optional<CardType> TakeNextKind();
    // Deals the next card of the deck on offer with this letter (a trash card takes one no row
    // can use): one CardDealt. Refused when the deck is empty; the screens check the end of the
    // deck first, with its animations.
    ActionResult DealCard(char letter);

private:
    using Events = std::vector<GameEvent>;

    // Every event goes out through here, so the state it left can be kept with it.
    void Emit(Events& events, GameEvent event);

    void Deal(const std::vector<std::string>& suggestRows, Events& events);
    void DealWith(char letter, Events& events);
    void CheckCardCount(Events& events);
    void PlaceCard(int row, Card card, Events& events);
    void CashWord(int row, Events& events);
    void WonLevel(Events& events);
    bool HasWinningScore() const;
    std::string CheckCardOnOffer() const;
    std::string CheckNothingPending() const;
    // Whole: every chained play; stepwise: none, the next stays pending.
    void RunChainedPlays(Events& events);
    bool PlayNextPending(Events& events);
    // A pending play happens only while the game is on and a card is on offer; once it cannot,
    // neither can those queued after it.
    void DropStalePending();

    LevelRules rules_;
    const Lexicon* lexicon_;
    uint32_t seed_;
    SessionRandom random_;
    SessionData data_;
    bool stepwise_ = false;
    bool keepStates_ = false;
    // Between BeginDeal and Serve.
    bool awaitingServe_ = false;
    std::vector<SessionData> states_;
    // The next play first; a chained play goes before those its action had queued.
    std::deque<PendingPlay> pending_;
};

}  // namespace quillrun::rules

/*
 * Runs one word-card game as a state machine: an action either returns a refusal and leaves the
 * game data as it was, or changes data_ and lists what happened as ordered events. Placing a card
 * judges the row's new word, may cash it, and deals the next card, so one action can run through
 * PlaceCard, CashWord, Deal and WonLevel. Plays that follow by themselves wait in pending_ and
 * block the other actions until they are made, at once or one per Continue. The order is
 * BeginDeal, then Serve, then the player's moves. Shuffles and letter picks share random_, so
 * reordering draws changes what a seed gives.
 */
#include "rules/GameSession.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quillrun::rules {
namespace {

// The deck's kinds in a fixed order before the shuffle: the shuffle is stable over it, so a
// seed repeats a deck.
std::vector<CardType> OrderedDeck(const DeckContents& d) {
    std::vector<CardType> deck;
    // A negative count would convert to a huge size in insert, so it is raised to zero.
    auto append = [&deck](CardType kind, int count) { deck.insert(deck.end(), std::max(count, 0), kind); };
    append(CardType::MORE_CARDS, d.moreCards);
    append(CardType::BOMB, d.bomb);
    append(CardType::DOUBLE, d.doubleCount);
    append(CardType::TRIPLE, d.triple);
    append(CardType::MYSTERY, d.mystery);
    append(CardType::TRASH, d.trash);
    append(CardType::REGULAR, d.regular);
    return deck;
}

// Ordered by a random key each, ascending and stable.
std::vector<CardType> Shuffled(const std::vector<CardType>& cards, SessionRandom& random) {
    // One key is drawn per card, in the order given. Keys 7, 3, 7 on cards A, B, C give B, A, C:
    // the tie keeps A ahead of C.
    std::vector<std::pair<uint32_t, CardType>> keyed;
    keyed.reserve(cards.size());
    for (CardType kind : cards)
        keyed.emplace_back(random.Key(), kind);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CardType> out;
    out.reserve(keyed.size());
    for (const auto& entry : keyed)
        out.push_back(entry.second);
    return out;
}

bool Contains(const std::vector<CardType>& kinds, CardType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The lexicon of a session made before any level: no word at all.
class NoWords final : public Lexicon {
public:
    bool IsValidWord(std::string_view) const override { return false; }
    bool HasPossibleWords(std::string_view) const override { return false; }
    std::vector<char> PossibleLetters(std::span<const std::string>) const override { return {}; }
    std::optional<char> SuggestLetter(std::span<const std::string>, SessionRandom&) const override {
        return std::nullopt;
    }
    std::optional<char> MysteryLetter(std::string_view, SessionRandom&) const override {
        return std::nullopt;
    }
    size_t CountPossibleWords(std::string_view) const override { return 0; }
};

// Sessions keep only the lexicon's address, so this one lives as long as the program.
const NoWords kNoWords;

}  // namespace

const char* EventName(EventKind kind) {
    switch (kind) {
        case EventKind::CardDealt:
            return "card dealt";
        case EventKind::CardPlaced:
            return "card placed";
        case EventKind::MysteryRevealed:
            return "mystery revealed";
        case EventKind::RowCleared:
            return "row cleared";
        case EventKind::CardMisfit:
            return "card misfit";
        case EventKind::WordReady:
            return "word ready";
        case EventKind::WordCashed:
            return "word cashed";
        case EventKind::CardsAdded:
            return "cards added";
        case EventKind::CardBinned:
            return "card binned";
        case EventKind::HintShown:
            return "hint shown";
        case EventKind::RescueTaken:
            return "rescue taken";
        case EventKind::LevelWon:
            return "level won";
        case EventKind::GameOver:
            return "game over";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new kind lacks its case.
    return "?";
}

GameSession::GameSession() : GameSession(LevelRules{}, kNoWords, 0) {}

// The lexicon is held by address and must outlive the session. A negative row count gives a board
// without rows.
GameSession::GameSession(LevelRules rules, const Lexicon& lexicon, uint32_t seed)
    : rules_(std::move(rules)), lexicon_(&lexicon), seed_(seed), random_(seed) {
    data_.rows.assign(static_cast<size_t>(std::max(rules_.rowCount, 0)), RowState{});
    data_.freeTrashes = rules_.freeTrashes;
}

// The reward is looked up by length, then multiplied by each double and triple card. Three letters
// read slotRewards[2]; if that is 10, one double and one triple make it 60. A length of zero or
// beyond the table is worth 0.
int GameSession::WordValue(const std::vector<int>& slotRewards, int length,
                           const std::vector<CardType>& kinds) {
    const int slot = length - 1;
    int64_t value =
        slot >= 0 && slot < static_cast<int>(slotRewards.size()) ? slotRewards[static_cast<size_t>(slot)] : 0;
    for (CardType kind : kinds) {
        if (kind == CardType::DOUBLE)
            value *= 2;
        if (kind == CardType::TRIPLE)
            value *= 3;
    }
    return static_cast<int>(value);
}

std::vector<std::string> GameSession::RowWords() const {
    std::vector<std::string> words;
    words.reserve(data_.rows.size());
    for (const auto& row : data_.rows)
        words.push_back(row.word);
    return words;
}

// The checked access throws std::out_of_range for a row that does not exist, negative ones
// included, since they turn into huge indexes.
int GameSession::RowValue(int row) const {
    const auto& r = data_.rows.at(static_cast<size_t>(row));
    return WordValue(rules_.slotRewards, static_cast<int>(r.word.size()), r.kinds);
}

bool GameSession::RowHasValidWord(int row) const {
    return lexicon_->IsValidWord(data_.rows.at(static_cast<size_t>(row)).word);
}

// A normal game is won on points, a tournament by using up the deck. CashWord asks this after
// adding its extra cards, so a tournament word that refills the deck does not end the game.
bool GameSession::HasWinningScore() const {
    if (rules_.mode == GameMode::NORMAL)
        return data_.score >= rules_.target;
    return data_.deck.empty();
}

// An empty text means the card may be played. The last check matters while Playing too: between
// BeginDeal and Serve no card is on offer yet.
std::string GameSession::CheckCardOnOffer() const {
    switch (data_.state) {
        case SessionState::NotStarted:
            return "the game has not started";
        case SessionState::Oops:
            return "the game waits on a rescue";
        case SessionState::Won:
        case SessionState::GameOver:
            return "the game is over";
        case SessionState::Playing:
            break;
    }
    if (!data_.current)
        return "no card on offer";
    return {};
}

std::string GameSession::CheckNothingPending() const {
    if (Pending())
        return "a chained play is pending (Continue makes it)";
    return {};
}

// A queued play counts only while the game is running and has a card to play; otherwise the queue
// is stale, even if it still has entries.
std::optional<PendingPlay> GameSession::Pending() const {
    if (pending_.empty() || data_.state != SessionState::Playing || !data_.current)
        return std::nullopt;
    return pending_.front();
}

// The whole queue goes at once, because what makes its front unplayable holds for every entry.
// After a misfit this drops the serve's remaining rows; left in place, they would come alive again
// when a rescue deals a card.
void GameSession::DropStalePending() {
    if (!Pending())
        pending_.clear();
}

bool GameSession::PlayNextPending(Events& events) {
    DropStalePending();
    if (pending_.empty())
        return false;
    // The entry is popped and the card taken off offer before the placement, because PlaceCard may
    // queue a refill at the front and deals the next card into data_.current. Doing either
    // afterwards would lose the new one.
    const PendingPlay next = pending_.front();
    pending_.pop_front();
    Card card = *data_.current;
    data_.current.reset();
    PlaceCard(next.row, card, events);
    return true;
}

// In stepwise mode the plays stay queued for Continue; otherwise they are made here until none is
// left, including those that the plays themselves add.
void GameSession::RunChainedPlays(Events& events) {
    if (stepwise_) {
        DropStalePending();
        return;
    }
    while (PlayNextPending(events)) {
    }
}

ActionResult GameSession::Continue() {
    ActionResult result;
    DropStalePending();
    if (pending_.empty()) {
        result.refusal = "no chained play is pending";
        return result;
    }
    // Makes one play; in stepwise mode the call after it only clears a queue that this play left
    // stale.
    PlayNextPending(result.events);
    RunChainedPlays(result.events);
    return result;
}

ActionResult GameSession::BeginDeal() {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (!result)
        return result;
    if (data_.state != SessionState::NotStarted) {
        result.refusal = "the game has already started";
        return result;
    }
    data_.state = SessionState::Playing;
    awaitingServe_ = true;
    // BuildDeck clears data_.preferred, so the preferences below must be set after it. With 4 rows
    // there are 5: one for each row and one for the card then on offer.
    BuildDeck(rules_.deck);
    // The opening serve and the first card on offer are regular cards.
    data_.preferred.assign(static_cast<size_t>(std::max(rules_.rowCount + 1, 0)), CardType::REGULAR);
    return result;
}

ActionResult GameSession::Start() {
    ActionResult result = BeginDeal();
    if (!result)
        return result;
    return Serve();
}

// Deals one card and queues a play for each row; every placement deals the card for the next. With
// 3 rows, three cards go down and a fourth ends on offer, unless a misfit or the end of the game
// comes first.
ActionResult GameSession::Serve() {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (result.refusal.empty() && !awaitingServe_)
        result.refusal = "the opening serve follows the deal of a new deck";
    if (!result)
        return result;
    awaitingServe_ = false;
    Deal(RowWords(), result.events);
    for (int row = 0; row < rules_.rowCount; ++row)
        pending_.push_back({row, PendingPlay::Cause::Serve});
    RunChainedPlays(result.events);
    return result;
}

ActionResult GameSession::Place(int row) {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (result.refusal.empty())
        result.refusal = CheckCardOnOffer();
    if (result.refusal.empty()) {
        // The length limit holds for every kind of card, bombs included, and is tested before the
        // card leaves the offer.
        if (row < 0 || row >= static_cast<int>(data_.rows.size()))
            result.refusal = "there is no row " + std::to_string(row);
        else if (static_cast<int>(data_.rows[static_cast<size_t>(row)].word.size()) >= rules_.rowLength)
            result.refusal = "row " + std::to_string(row) + " is full";
    }
    if (!result)
        return result;
    Card card = *data_.current;
    data_.current.reset();
    PlaceCard(row, card, result.events);
    RunChainedPlays(result.events);
    return result;
}

ActionResult GameSession::Bin() {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (result.refusal.empty())
        result.refusal = CheckCardOnOffer();
    if (!result)
        return result;
    GameEvent binned = MakeEvent(EventKind::CardBinned);
    binned.card = data_.current->kind;
    binned.letter = data_.current->letter;
    // With 2 free uses left the event says 1; with none it says -1 and the bin still works, so
    // charging for it is up to the caller.
    if (data_.freeTrashes > 0) {
        --data_.freeTrashes;
        binned.count = data_.freeTrashes;
    } else {
        binned.count = -1;
    }
    data_.current.reset();
    Emit(result.events, binned);
    Deal(RowWords(), result.events);
    return result;
}

ActionResult GameSession::UseJoker(JokerKind kind, int row) {
    if (kind == JokerKind::Trash)
        return Bin();
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (!result)
        return result;
    // Outside Playing, CheckCardOnOffer always returns a reason, so it is called here for its
    // wording. A hint needs no card on offer and changes neither board nor deck.
    if (data_.state != SessionState::Playing)
        result.refusal = CheckCardOnOffer();
    else if (row < 0 || row >= static_cast<int>(data_.rows.size()))
        result.refusal = "there is no row " + std::to_string(row);
    if (!result)
        return result;
    GameEvent hint = MakeEvent(EventKind::HintShown, row);
    hint.word = data_.rows[static_cast<size_t>(row)].word;
    hint.count = static_cast<int>(lexicon_->CountPossibleWords(hint.word));
    Emit(result.events, hint);
    return result;
}

ActionResult GameSession::TakeRescue() {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (!result)
        return result;
    if (data_.state != SessionState::Oops) {
        result.refusal = "no failed card to rescue";
        return result;
    }
    // Only the failed card is taken back. A row that a bomb emptied before its own letter failed
    // therefore ends up empty and does not regain its old word.
    for (auto& row : data_.rows) {
        if (!row.wrong)
            continue;
        row.word.pop_back();
        row.kinds.pop_back();
        row.wrong = false;
    }
    data_.state = SessionState::Playing;
    // Added before the shuffle, this card ensures that the deck is not empty, so the Deal below
    // cannot end the game.
    data_.deck.push_back(CardType::REGULAR);
    ShuffleDeck();
    Emit(result.events, MakeEvent(EventKind::RescueTaken));
    Deal(RowWords(), result.events);
    return result;
}

ActionResult GameSession::CashRow(int row) {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (result.refusal.empty())
        result.refusal = CheckCardOnOffer();
    if (result.refusal.empty()) {
        if (row < 0 || row >= static_cast<int>(data_.rows.size()))
            result.refusal = "there is no row " + std::to_string(row);
        else if (!RowHasValidWord(row))
            result.refusal = "row " + std::to_string(row) + " holds no valid word";
    }
    if (!result)
        return result;
    // The card is held aside while the word is cashed. If that wins the game it is dropped;
    // otherwise it returns and goes into the row just emptied.
    Card card = *data_.current;
    data_.current.reset();
    CashWord(row, result.events);
    if (data_.state == SessionState::Playing) {
        // The card stays on offer until its play, which may wait for Continue.
        data_.current = card;
        pending_.push_front({row, PendingPlay::Cause::Tap});
        RunChainedPlays(result.events);
    }
    return result;
}

// A kept state is a copy of data_ at the moment of the event, one per event, so whatever an event
// reports should be in data_ before this call.
void GameSession::Emit(Events& events, GameEvent event) {
    events.push_back(std::move(event));
    if (keepStates_)
        states_.push_back(data_);
}

// PlaceCard unpacks this pair by position: valid as it stands first, able to grow second.
GameSession::Placement GameSession::Judge(std::string_view word) const {
    return {lexicon_->IsValidWord(word), lexicon_->HasPossibleWords(word)};
}

void GameSession::BuildDeck(const DeckContents& contents) {
    data_.preferred.clear();
    data_.deck = Shuffled(OrderedDeck(contents), random_);
}

char GameSession::SuggestLetter(const std::vector<std::string>& rowWords) {
    // Only a board of full rows has no continuation; any letter fails there.
    return lexicon_->SuggestLetter(rowWords, random_).value_or('E');
}

void GameSession::ShuffleDeck() {
    // One regular card stays at the bottom, so the deck never ends on a special card.
    const auto regular = std::find(data_.deck.begin(), data_.deck.end(), CardType::REGULAR);
    // With no regular card in the deck, all of it is shuffled and nothing is put at the bottom.
    const bool removed = regular != data_.deck.end();
    if (removed)
        data_.deck.erase(regular);
    data_.deck = Shuffled(data_.deck, random_);
    if (removed)
        data_.deck.push_back(CardType::REGULAR);
}

std::optional<CardType> GameSession::TakeNextKind() {
    if (data_.deck.empty())
        return std::nullopt;
    CardType kind = data_.deck.front();
    // A preferred kind is taken from anywhere in the deck: with bomb, regular, double and a wish
    // for regular, the regular card is dealt and bomb, double remain. The wish is used up even
    // when the deck lacks that kind, and the top card is dealt instead.
    if (!data_.preferred.empty()) {
        const CardType wanted = data_.preferred.front();
        if (Contains(data_.deck, wanted))
            kind = wanted;
        data_.preferred.erase(data_.preferred.begin());
    }
    data_.deck.erase(std::find(data_.deck.begin(), data_.deck.end(), kind));
    return kind;
}

std::optional<char> GameSession::MysteryLetter(std::string_view rowWord) {
    return lexicon_->MysteryLetter(rowWord, random_);
}

void GameSession::Deal(const std::vector<std::string>& suggestRows, Events& events) {
    // The letter is drawn before the deck is looked at, as the deck draws it.
    const char letter = SuggestLetter(suggestRows);
    // This may end the game, or refill the deck by cashing a more-cards word, so both are tested
    // again before a card is dealt.
    CheckCardCount(events);
    if (data_.state != SessionState::Playing || data_.deck.empty())
        return;
    DealWith(letter, events);
}

// Deals with the caller's letter in place of a suggested one. The kind still comes from the deck,
// and a trash card still picks its own letter.
ActionResult GameSession::DealCard(char letter) {
    ActionResult result;
    result.refusal = CheckNothingPending();
    if (!result)
        return result;
    if (data_.deck.empty()) {
        result.refusal = "the deck is empty";
        return result;
    }
    DealWith(letter, result.events);
    return result;
}

void GameSession::DealWith(char letter, Events& events) {
    // The deck must not be empty here, as the result is used unchecked; Deal and DealCard both
    // test it first.
    const CardType kind = *TakeNextKind();
    Card card{kind, kind == CardType::TRASH ? TrashLetter(RowWords(), letter) : letter};
    data_.current = card;
    GameEvent dealt = MakeEvent(EventKind::CardDealt);
    dealt.card = card.kind;
    dealt.letter = card.letter;
    Emit(events, dealt);
}

void GameSession::CheckCardCount(Events& events) {
    if (!data_.deck.empty())
        return;
    // The last words on the board still count.
    std::vector<int> valid;
    for (int row = 0; row < static_cast<int>(data_.rows.size()); ++row) {
        if (RowHasValidWord(row))
            valid.push_back(row);
    }
    for (int row : valid) {
        // Cashing one row can win the game, and WonLevel then empties the other valid rows itself,
        // so each is checked again. With a target of 100 and a score of 80, a word worth 30 turns
        // an empty deck into a win.
        if (data_.state == SessionState::Playing && RowHasValidWord(row))
            CashWord(row, events);
    }
    // A more-cards word among those cashed has refilled the deck, in which case play goes on.
    if (data_.state != SessionState::Playing || !data_.deck.empty())
        return;
    if (rules_.mode == GameMode::NORMAL) {
        data_.state = SessionState::GameOver;
        GameEvent over = MakeEvent(EventKind::GameOver);
        over.points = data_.score;
        Emit(events, over);
    } else {
        // A tournament ends on the score its deck reached.
        WonLevel(events);
    }
}

void GameSession::PlaceCard(int row, Card card, Events& events) {
    auto& r = data_.rows[static_cast<size_t>(row)];
    if (card.kind == CardType::MYSTERY) {
        // When the lexicon has no letter for the row, the card keeps the one it was dealt with and
        // no reveal is reported.
        if (auto letter = MysteryLetter(r.word)) {
            card.letter = *letter;
            GameEvent revealed = MakeEvent(EventKind::MysteryRevealed, row);
            revealed.letter = card.letter;
            Emit(events, revealed);
        }
    }
    // The row is emptied before the new word is formed, so the bomb's own letter becomes its
    // first.
    if (card.kind == CardType::BOMB) {
        r.word.clear();
        r.kinds.clear();
        Emit(events, MakeEvent(EventKind::RowCleared, row));
    }
    const std::string word = r.word + card.letter;
    const auto [isValidWord, hasPossibleWords] = Judge(word);
    r.word = word;
    r.kinds.push_back(card.kind);
    GameEvent placed =
        MakeEvent(hasPossibleWords || isValidWord ? EventKind::CardPlaced : EventKind::CardMisfit, row);
    placed.card = card.kind;
    placed.letter = card.letter;
    placed.word = word;
    if (!hasPossibleWords && !isValidWord) {
        // The card stands in the row in the wrong style until a rescue takes it away.
        r.wrong = true;
        data_.state = SessionState::Oops;
        Emit(events, placed);
        // Nothing is dealt after a misfit, so there is no card on offer until TakeRescue deals
        // one.
        return;
    }
    Emit(events, placed);
    if (isValidWord && !hasPossibleWords) {
        // A word that cannot grow is cashed at once; the next card goes into the emptied row.
        CashWord(row, events);
        Deal({std::string()}, events);
        // The front of the queue puts the refill ahead of serve plays still waiting: if row 0 is
        // cashed with rows 1 and 2 to come, the order is 0, 1, 2. If the cashing ended the game,
        // this entry is stale and gets dropped.
        pending_.push_front({row, PendingPlay::Cause::Refill});
        return;
    }
    if (isValidWord) {
        GameEvent ready = MakeEvent(EventKind::WordReady, row);
        ready.word = word;
        Emit(events, ready);
    }
    // The last tournament card ends the game here. WonLevel sets the state before cashing, so a
    // more-cards word on the board no longer prolongs play.
    if (rules_.mode == GameMode::TOURNAMENT && data_.deck.empty()) {
        WonLevel(events);
        return;
    }
    Deal(RowWords(), events);
}

void GameSession::CashWord(int row, Events& events) {
    auto& r = data_.rows[static_cast<size_t>(row)];
    GameEvent cashed = MakeEvent(EventKind::WordCashed, row);
    cashed.word = r.word;
    // The word and its points are read before the row is reset below, which wipes the letters and
    // kinds they come from.
    cashed.points = RowValue(row);
    data_.foundWords.push_back(r.word);
    if (Contains(r.kinds, CardType::MORE_CARDS)) {
        // One regular card per letter, however many more-cards cards the word holds: five letters
        // add five. This event comes before the score and row change, so a state kept with it
        // still shows the word standing.
        const int count = static_cast<int>(r.word.size());
        data_.deck.insert(data_.deck.end(), static_cast<size_t>(count), CardType::REGULAR);
        GameEvent added = MakeEvent(EventKind::CardsAdded, row);
        added.count = count;
        Emit(events, added);
    }
    data_.score += cashed.points;
    r = RowState{};
    Emit(events, cashed);
    // The state test keeps WonLevel, which cashes rows after setting Won, from being entered
    // again.
    if (data_.state == SessionState::Playing && HasWinningScore())
        WonLevel(events);
}

void GameSession::WonLevel(Events& events) {
    // The game is won: every word still valid on the board is cashed first, top to bottom.
    data_.state = SessionState::Won;
    for (int row = 0; row < static_cast<int>(data_.rows.size()); ++row) {
        if (RowHasValidWord(row))
            CashWord(row, events);
    }
    // With no card on offer and the state at Won, any play still queued is stale.
    data_.current.reset();
    GameEvent won = MakeEvent(EventKind::LevelWon);
    won.points = data_.score;
    Emit(events, won);
}

char GameSession::TrashLetter(const std::vector<std::string>& rowWords, char suggested) {
    // Picks a letter that the lexicon does not list as continuing any row. If A, E and S continue
    // one, 23 letters remain, 17 of them common, and the draw is among those 17.
    const auto following = lexicon_->PossibleLetters(rowWords);
    std::vector<char> candidates;
    std::vector<char> common;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (std::find(following.begin(), following.end(), c) != following.end())
            continue;
        candidates.push_back(c);
        // Rare letters only when nothing else is left.
        if (std::string_view("WXYZKJ").find(c) == std::string_view::npos)
            common.push_back(c);
    }
    if (!common.empty())
        return common[random_.Index(common.size())];
    if (!candidates.empty())
        return candidates[random_.Index(candidates.size())];
    // Every letter continues some row, so the suggested one stands and nothing is drawn from
    // random_.
    return suggested;
}

}  // namespace quillrun::rules

/*
 * Plays the same moves on two games with the same rules and seed, one running each action through
 * and one stopping before each chained play, and checks that events, refusals and final state
 * agree. Play drives a game and ContinueToTheEnd takes its pending plays, while the Describe
 * functions turn events and state into text that can be compared and printed. The scripted cases
 * fix cards and letters by hand; the word games record one game's actions and replay them on two
 * fresh ones. The last tests cover Continue with nothing pending and leaving stepwise mode during
 * the serve.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/Words.hpp"
#include "rules/GameSession.hpp"
#include "rules/MoveLog.hpp"
#include "rules/WordsLexicon.hpp"
#include "tests/rules/ScriptedLexicon.hpp"
#include "tests/rules/SessionAutoplay.hpp"

namespace quillrun::rules {
namespace {

using testing::ScriptedLexicon;

// This text is what the runs are compared by, so a field left out of it is not checked. The word
// games also read it back: they look for the event name at the start and the number after "card=".
std::string Describe(const GameEvent& e) {
    std::ostringstream out;
    out << EventName(e.kind) << " row=" << e.row << " card=" << static_cast<int>(e.card)
        << " letter=" << e.letter << " word=" << e.word << " points=" << e.points << " count=" << e.count;
    return out.str();
}

// Card kinds are written as bare numbers with nothing between them, so two different decks are
// sure to give different text only while each kind is a single digit. A pending play is not part
// of the text and has to be compared separately.
std::string Describe(const SessionData& d) {
    std::ostringstream out;
    out << "state=" << static_cast<int>(d.state) << " score=" << d.score << " bins=" << d.freeTrashes
        << " rows=";
    for (const auto& row : d.rows) {
        out << row.word << (row.wrong ? "!" : "") << "(";
        for (CardType kind : row.kinds)
            out << static_cast<int>(kind);
        out << ")";
    }
    out << " deck=";
    for (CardType kind : d.deck)
        out << static_cast<int>(kind);
    out << " preferred=";
    for (CardType kind : d.preferred)
        out << static_cast<int>(kind);
    // With no card on offer nothing is written, so a game that has run out of cards differs from
    // one that still holds a card.
    if (d.current)
        out << " current=" << static_cast<int>(d.current->kind) << d.current->letter;
    out << " found=";
    for (const auto& word : d.foundWords)
        out << word << ",";
    return out.str();
}

// Gives each cause one letter, so the steps of a run read as a short string such as "SSR". A cause
// missing from the switch shows up as '?' and fails the comparison with the expected string.
char CauseLetter(PendingPlay::Cause cause) {
    switch (cause) {
        case PendingPlay::Cause::Serve:
            return 'S';
        case PendingPlay::Cause::Refill:
            return 'R';
        case PendingPlay::Cause::Tap:
            return 'T';
    }
    return '?';
}

// Turns a listed move into the call on the game. Bin and Rescue take no row, so the row stored
// with them is ignored.
ActionResult Act(GameSession& game, const MoveAction& a) {
    switch (a.kind) {
        case MoveAction::Kind::Place:
            return game.Place(a.row);
        case MoveAction::Kind::Cash:
            return game.CashRow(a.row);
        case MoveAction::Kind::Bin:
            return game.Bin();
        case MoveAction::Kind::Rescue:
            return game.TakeRescue();
        case MoveAction::Kind::Hint:
            return game.UseJoker(JokerKind::Hint, a.row);
    }
    return {};
}

// What a game did: the events of Start and of each action, one list each (a stepwise action
// with its steps), and the causes of the steps taken, in order.
struct GameRun {
    // The first list belongs to Start and its serve, so the action at index i of the actions has
    // its events at index i + 1.
    std::vector<std::vector<std::string>> events;
    std::string causes;
    // One entry for each action and none for Start, so this is one shorter than the events.
    std::vector<std::string> refusals;
};

// While a play is pending every action is refused and changes nothing.
void ExpectActionsRefused(GameSession& game) {
    const std::string before = Describe(game.Data());
    // The pending play is read through without a check below, so the caller must make sure there
    // is one.
    const auto pending = game.Pending();
    const int row = pending->row;
    // The calls run in the order written, on the same game, and aim at the very row the pending
    // play is about to fill. The state is compared once after all of them, so a change made by any
    // one call is caught there.
    const std::vector<ActionResult> tries = {game.Start(),
                                             game.BeginDeal(),
                                             game.Place(row),
                                             game.CashRow(row),
                                             game.Bin(),
                                             game.UseJoker(JokerKind::Trash),
                                             game.UseJoker(JokerKind::Hint, row),
                                             game.TakeRescue(),
                                             game.DealCard('A')};
    for (const auto& r : tries) {
        EXPECT_EQ(r.refusal, "a chained play is pending (Continue makes it)");
        EXPECT_TRUE(r.events.empty());
    }
    EXPECT_EQ(Describe(game.Data()), before);
    EXPECT_EQ(game.Pending(), pending);
}

// Takes the pending plays one by one until none is left, adding their events to the list.
void ContinueToTheEnd(GameSession& game, std::vector<std::string>& events, GameRun& run) {
    // Asks again after each step, because a continued play can leave another one pending. In a
    // whole run nothing should be pending, so the body is skipped and the causes stay empty.
    while (const auto pending = game.Pending()) {
        ExpectActionsRefused(game);
        // The card about to be played is the one on offer.
        ASSERT_TRUE(game.CurrentCard());
        // Noted before Continue, which uses up the pending play.
        run.causes += CauseLetter(pending->cause);
        auto step = game.Continue();
        ASSERT_TRUE(step) << step.refusal;
        ASSERT_FALSE(step.events.empty());
        // A step begins with its card landing in the pending row.
        EXPECT_EQ(step.events.front().row, pending->row) << Describe(step.events.front());
        for (const auto& e : step.events)
            events.push_back(Describe(e));
    }
}

std::vector<std::string> Described(const ActionResult& r) {
    std::vector<std::string> out;
    for (const auto& e : r.events)
        out.push_back(Describe(e));
    return out;
}

// Plays Start, the arrangement, then the actions; stepwise, each followed by its steps.
template <typename Arrange>
GameRun Play(GameSession& game, bool stepwise, Arrange arrange, const std::vector<MoveAction>& actions) {
    GameRun run;
    // Set before Start, because the serve is itself made of chained plays.
    game.SetStepwise(stepwise);
    auto start = game.Start();
    run.events.push_back(Described(start));
    // The list is a reference into run.events, which is passed along as part of run. That holds
    // because ContinueToTheEnd adds to the list and to the causes but never to run.events itself,
    // which could move the lists.
    ContinueToTheEnd(game, run.events.back(), run);
    // Runs only once the serve is finished, since the arrangement changes the card then on offer
    // and replaces the deck behind it.
    arrange(game);
    for (const auto& a : actions) {
        auto r = Act(game, a);
        run.refusals.push_back(r.refusal);
        run.events.push_back(Described(r));
        ContinueToTheEnd(game, run.events.back(), run);
    }
    return run;
}

void ExpectSameRun(const GameRun& whole, const GameRun& steps) {
    EXPECT_EQ(steps.refusals, whole.refusals);
    // A difference in size stops here, before the loop indexes both lists.
    ASSERT_EQ(steps.events.size(), whole.events.size());
    // Index 0 is Start, so "action 3" in a failure message means the third action of the list.
    for (size_t i = 0; i < whole.events.size(); ++i)
        EXPECT_EQ(steps.events[i], whole.events[i]) << "action " << i;
    EXPECT_TRUE(whole.causes.empty()) << "a whole run left a play pending";
}

// "P0 C1 B R H0": place on row, cash row by tap, bin, rescue, hint on row.
std::vector<MoveAction> Parse(const std::string& actions) {
    std::istringstream in(actions);
    std::vector<MoveAction> out;
    std::string a;
    while (in >> a) {
        // The row is a single digit: "P0" gives 0 and "P5" gives 5, which is out of range for two
        // rows and serves to test a refusal. A lone "B" gives -1. An unknown letter adds no
        // action.
        const int row = a.size() > 1 ? a[1] - '0' : -1;
        switch (a[0]) {
            case 'P':
                out.push_back({MoveAction::Kind::Place, row});
                break;
            case 'C':
                out.push_back({MoveAction::Kind::Cash, row});
                break;
            case 'B':
                out.push_back({MoveAction::Kind::Bin, -1});
                break;
            case 'R':
                out.push_back({MoveAction::Kind::Rescue, -1});
                break;
            case 'H':
                out.push_back({MoveAction::Kind::Hint, row});
                break;
        }
    }
    return out;
}

// CAT, DOG and BAT can each still grow by an S, so they wait in their row, while DOT and TAB lead
// to nothing longer.
const std::vector<std::string> kWords = {"CAT", "CATS", "DOG", "DOGS", "DOT", "BAT", "BATS", "TAB"};

// Rows of four letters are filled by CATS, so the serve and three placements are enough to bring
// about an automatic cash.
LevelRules TwoRows(int target, GameMode mode, int regular) {
    LevelRules rules;
    rules.rowCount = 2;
    rules.rowLength = 4;
    rules.deck.regular = regular;
    rules.mode = mode;
    rules.target = target;
    rules.slotRewards = {0, 0, 100, 200, 400};
    rules.freeTrashes = 1;
    return rules;
}

using CT = CardType;
constexpr CT R = CT::REGULAR;

struct ScriptCase {
    std::string name;
    // The card on offer after the serve, then the deck from its top; empty keeps the deal.
    std::vector<CardType> cards;
    // Dealt in order. With CDATSB the serve puts C and D into rows 0 and 1, A, T and S then make
    // CATS in row 0, and B is the card that refills it.
    std::string letters;
    std::string actions;
    // The causes of the steps a stepwise run takes, in order.
    std::string causes;
    // High enough that a case ends by winning only when it sets a lower target itself.
    int target = 10000;
    GameMode mode = GameMode::NORMAL;
    int regular = 30;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class StepwiseScripted : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(StepwiseScripted, StepsGiveTheWholeActionsEventsAndState) {
    const auto& c = GetParam();
    auto arrange = [&c](GameSession& game) {
        if (c.cards.empty())
            return;
        // Only the kind changes; the letter already dealt to the card stays, so the script of
        // letters is not disturbed.
        game.Data().current->kind = c.cards.front();
        game.Data().deck.assign(c.cards.begin() + 1, c.cards.end());
    };
    // Each game has a lexicon of its own, so that dealing letters in one cannot move the other
    // along its script.
    ScriptedLexicon wholeWords(kWords, c.letters);
    ScriptedLexicon stepWords(kWords, c.letters);
    const auto rules = TwoRows(c.target, c.mode, c.regular);
    GameSession whole(rules, wholeWords, 7);
    GameSession steps(rules, stepWords, 7);
    const auto actions = Parse(c.actions);
    const GameRun a = Play(whole, false, arrange, actions);
    const GameRun b = Play(steps, true, arrange, actions);
    ExpectSameRun(a, b);
    // Equal events alone would also pass if the stepwise game never stopped. The causes prove that
    // it did, and for which reasons.
    EXPECT_EQ(b.causes, c.causes);
    EXPECT_EQ(Describe(steps.Data()), Describe(whole.Data()));
    EXPECT_FALSE(steps.Pending());
}

// Each causes string starts with SS, the serve of the two rows. TapCashPlaysTheCard and
// TapCashWins make the same moves: the first adds a T for the play after the tap, while the
// second, with a target of 100, is over at the cash and stays at SS.
INSTANTIATE_TEST_SUITE_P(
    Table, StepwiseScripted,
    ::testing::Values(
        // CATS cannot grow: cashed at once, and the next card (B) refills row 0.
        ScriptCase{"AutomaticCashRefills", {R, R, R, R, R}, "CDATSB", "P0 P0 P0", "SSR"},
        ScriptCase{"MultipliersAndMoreCards",
                   {CT::DOUBLE, CT::TRIPLE, CT::MORE_CARDS, R, R},
                   "CDATSB",
                   "P0 P0 P0",
                   "SSR"},
        ScriptCase{"BombClears", {R, CT::BOMB, R, R}, "CDADE", "P0 P0", "SS"},
        ScriptCase{"MysteryReveals", {R, CT::MYSTERY, R, R}, "CDAQE", "P0 P0", "SS"},
        ScriptCase{"TrashCard", {CT::TRASH, R, R}, "CDAE", "P1", "SS"},
        // CAT waits; the tap cashes it and the card on offer goes into the row.
        ScriptCase{"TapCashPlaysTheCard", {R, R, R, R}, "CDATBE", "P0 P0 C0", "SST"},
        ScriptCase{"MisfitThenRescue", {R, R, R}, "CDQAE", "P0 R P0", "SS"},
        ScriptCase{"BinAndHint", {R, R, R}, "CDATE", "H0 B P0", "SS"},
        ScriptCase{"EndOfDeckCashesThenGameOver", {R, R}, "CDATE", "P0 P0", "SS"},
        // The last card makes CATS: cashed, and no card is left to refill the row.
        ScriptCase{"AutomaticCashEmptiesTheDeck", {R, R, R}, "CDATSE", "P0 P0 P0", "SS"},
        // Reaching the target ends the game: no play is left pending after the cash.
        ScriptCase{"AutomaticCashWins", {R, R, R, R, R}, "CDATSB", "P0 P0 P0", "SS", 200},
        ScriptCase{"TapCashWins", {R, R, R, R}, "CDATBE", "P0 P0 C0", "SS", 100},
        ScriptCase{"TournamentEndOfDeck", {}, "CDAT", "P0 P0", "SS", 0, GameMode::TOURNAMENT, 4},
        // Refused actions are refused alike in both modes.
        ScriptCase{"RefusalsAlike", {R, R, R}, "CDQE", "C0 P5 P0 P1 B", "SS"}),
    [](const auto& info) { return info.param.name; });

// Whole games of the shipped English words, played by the autoplayer's strategy with a hint
// and a deliberate misfit now and then, and a rescue after each misfit.
class StepwiseWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The word data is reached through static calls and not through the fixture, so it is set
        // up once for the suite and reset after it.
        DictionaryHost::Reset();
        ASSERT_TRUE(Words::Init("en-GB"));
    }
    static void TearDownTestSuite() { Words::Reset(); }

    // Plays the regular card on offer where it fits nothing, when there is such a row.
    static bool Misfit(GameSession& game, std::vector<MoveAction>& actions) {
        if (game.CurrentCard()->kind != CardType::REGULAR)
            return false;
        for (int row = 0; row < game.Rules().rowCount; ++row) {
            const std::string word = game.Rows()[static_cast<size_t>(row)].word;
            // The row needs room for one more letter, and the row's word with that letter added
            // must fit nothing. If no row qualifies the result is false, nothing is recorded, and
            // the caller makes an ordinary move.
            if (static_cast<int>(word.size()) < game.Rules().rowLength &&
                !game.Judge(word + game.CurrentCard()->letter).Fits()) {
                actions.push_back({MoveAction::Kind::Place, row});
                game.Place(row);
                return true;
            }
        }
        return false;
    }

    std::vector<MoveAction> Record(GameSession& game) {
        std::vector<MoveAction> actions;
        game.Start();
        // The cap ends the recording even if the game does not end. The replays then simply
        // compare the moves made so far.
        for (int i = 0; i < 400; ++i) {
            if (game.State() == SessionState::Oops) {
                actions.push_back({MoveAction::Kind::Rescue, -1});
                game.TakeRescue();
                continue;
            }
            if (game.State() != SessionState::Playing)
                break;
            // Comes up on turns 4, 13, 22 and so on. With three rows each of these picks row 1. A
            // hint does not use up the turn, so a card is still played below.
            if (i % 9 == 4) {
                actions.push_back({MoveAction::Kind::Hint, i % game.Rules().rowCount});
                game.UseJoker(JokerKind::Hint, actions.back().row);
            }
            // Comes up on turns 7, 18, 29 and so on. After a misfit the loop starts over, so that
            // the Oops state is met by a rescue first.
            if (i % 11 == 7 && Misfit(game, actions))
                continue;
            testing::PlayWithStrategy(game, actions, 1);
        }
        return actions;
    }

    WordsLexicon words_;
};

TEST_F(StepwiseWords, StepsGiveTheWholeGamesEventsAndState) {
    struct Level {
        GameMode mode;
        int target;
        DeckContents deck;
    };
    // All three decks hold at least one card of each of the seven kinds, which the count of placed
    // kinds at the end depends on.
    const std::vector<Level> levels = {
        {GameMode::NORMAL, 4000, {40, 2, 2, 2, 2, 2, 1}},
        {GameMode::NORMAL, 100000, {30, 3, 3, 3, 3, 3, 2}},
        {GameMode::TOURNAMENT, 0, {25, 2, 2, 2, 2, 2, 1}},
    };
    // These three gather over all games, since a single game need not show every cause, action or
    // card.
    std::string causes;
    std::set<int> actionKinds;
    std::set<std::string> placed;
    for (const auto& level : levels) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(level.mode)) + " seed " +
                         std::to_string(seed));
            LevelRules rules;
            rules.mode = level.mode;
            rules.rowCount = 3;
            rules.rowLength = 5;
            rules.deck = level.deck;
            rules.target = level.target;
            rules.slotRewards = {0, 0, 250, 500, 750};
            rules.freeTrashes = 1;
            Words::LoadWords(rules.rowLength);
            // The recorded actions only mean the same thing on the same deal, so all three games
            // share the seed.
            GameSession recorder(rules, words_, seed);
            const auto actions = Record(recorder);
            GameSession whole(rules, words_, seed);
            GameSession steps(rules, words_, seed);
            auto none = [](GameSession&) {};
            const GameRun a = Play(whole, false, none, actions);
            const GameRun b = Play(steps, true, none, actions);
            ExpectSameRun(a, b);
            EXPECT_EQ(Describe(steps.Data()), Describe(whole.Data()));
            // Two replays could agree with each other and still have strayed from the recorded
            // game. This ties them to it.
            EXPECT_EQ(Describe(whole.Data()), Describe(recorder.Data()));
            // Three rows take three serve steps before anything else can happen.
            EXPECT_EQ(b.causes.substr(0, 3), "SSS");
            causes += b.causes;
            for (const auto& action : actions)
                actionKinds.insert(static_cast<int>(action.kind));
            for (const auto& events : a.events) {
                for (const auto& e : events) {
                    // Seven characters from "card=" cover the name, one digit and the space after
                    // it, as in "card=3 ", so the set counts different kinds.
                    if (e.rfind("card placed", 0) == 0)
                        placed.insert(e.substr(e.find("card="), 7));
                }
            }
        }
    }
    // The games took every kind of step.
    EXPECT_NE(causes.find('R'), std::string::npos);
    EXPECT_NE(causes.find('T'), std::string::npos);
    // And every action and every kind of card.
    EXPECT_EQ(actionKinds.size(), 5u);
    EXPECT_EQ(placed.size(), 7u);
}

TEST(Stepwise, ContinueWithNothingPendingIsRefusedAndChangesNothing) {
    ScriptedLexicon words(kWords, "CDATE");
    GameSession game(TwoRows(10000, GameMode::NORMAL, 30), words, 3);
    game.SetStepwise(true);
    // Run at three moments: before Start, after the serve has been used up, and with stepwise mode
    // off.
    auto nothing = [&game](const char* when) {
        SCOPED_TRACE(when);
        const std::string before = Describe(game.Data());
        const auto r = game.Continue();
        EXPECT_EQ(r.refusal, "no chained play is pending");
        EXPECT_TRUE(r.events.empty());
        EXPECT_EQ(Describe(game.Data()), before);
    };
    nothing("before the start");
    ASSERT_TRUE(game.Start());
    while (game.Pending())
        ASSERT_TRUE(game.Continue());
    nothing("after the serve");
    game.SetStepwise(false);
    nothing("whole");
}

TEST(Stepwise, SwitchedOffContinueRunsTheRest) {
    ScriptedLexicon words(kWords, "CDATE");
    GameSession game(TwoRows(10000, GameMode::NORMAL, 30), words, 3);
    game.SetStepwise(true);
    ASSERT_TRUE(game.Start());
    // In stepwise mode Start stops before its first play, so row 0 is still waiting for its card.
    ASSERT_EQ(game.Pending(), (PendingPlay{0, PendingPlay::Cause::Serve}));
    game.SetStepwise(false);
    const auto r = game.Continue();
    ASSERT_TRUE(r);
    EXPECT_FALSE(game.Pending());
    // One Continue made both remaining serve plays, since the mode was off by then. C and D are in
    // the rows and A, the third letter, is on offer.
    EXPECT_EQ(game.RowWords(), (std::vector<std::string>{"C", "D"}));
    ASSERT_TRUE(game.CurrentCard());
    EXPECT_EQ(game.CurrentCard()->letter, 'A');
}

}  // namespace
}  // namespace quillrun::rules

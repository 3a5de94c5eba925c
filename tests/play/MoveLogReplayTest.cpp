/*
 * Plays whole games on the headless board, then checks that the rules alone, fed the game's own
 * move log, reach the same result, score and events. Each pass of the play loop handles an end or
 * OOPS state, compares the session with the screen, takes the case's one-off action if it is due,
 * and otherwise makes the move the strategy picks. Events heard during play are turned into text
 * and matched with those of the replay. A separate test at the end leaves objects, coroutine
 * frames and connections alive on purpose to prove that the leak check reports them.
 */
#include <fmt/format.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/task/Awaitables.hpp"
#include "engine/ui/Button.hpp"
#include "rules/Replay.hpp"
#include "rules/WordsLexicon.hpp"
#include "tests/play/PlayFixture.hpp"
#include "tools/autoplay/AutoplayStrategy.hpp"

namespace quillrun::testing {

using namespace std::chrono_literals;
namespace {

// Games played through the board (pointer, bin, rescue and hint as a player uses them) with
// their natural deal, then replayed from their move log by the rules alone.
struct ReplayCase {
    std::string name;
    int target;
    LevelModifiers modifiers;
    // Needs a card and row that do not go together, from move 3 on; the test fails if the deal
    // never brings one.
    bool failOnPurpose;    // drops a card where it fits nothing
    bool rescue;           // then takes the rescue and plays on
    bool bin;              // throws one card away
    bool hint;             // buys one hint
    // GAME_OVER also covers a game that stops in OOPS without a rescue, since the test only tells
    // WIN from the rest.
    const char* expected;  // the result the game reaches: WIN or GAME_OVER
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

// One text line per event, with every compared field in it, so two sequences can be matched with
// == and a difference is readable in the failure message.
std::vector<std::string> Described(const std::vector<rules::GameEvent>& events) {
    std::vector<std::string> lines;
    for (const auto& e : events) {
        lines.push_back(fmt::format("{} row={} card={} letter={} word={} points={} count={}",
                                    rules::EventName(e.kind), e.row, static_cast<int>(e.card), e.letter,
                                    e.word, e.points, e.count));
    }
    return lines;
}

class MoveLogReplayTest : public PlayFixture, public ::testing::WithParamInterface<ReplayCase> {
protected:
    // Gathers what the strategy decides on into plain values. It reads the card on offer without a
    // null check, so call it only while a card is there, as the loop asserts first.
    autoplay::BoardView ReadBoard() const {
        autoplay::BoardView board;
        for (auto* row : WordList::Rows()) {
            // A row whose letters are not yet a valid word is worth 0 to the strategy, whatever
            // its reward count says.
            board.rows.push_back({row->GetWord(), row->LetterCount,
                                  row->HasValidWord() ? row->GetRewardCount() : 0, row->IsFull()});
        }
        auto* card = LetterSpawn::CurrentLetter.Get();
        board.letter = card->GetCharacter();
        board.kind = card->GetModifier();
        board.score = GameManager::CurrentScore;
        board.target = GameManager::Level->LevelDescriptor().TargetScore;
        board.deckSize = static_cast<int>(LetterSpawn::Cards.size());
        auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>();
        // The bin counts only while it is shown and has a free throw left, so the strategy is not
        // offered a throw that must be paid for.
        board.hasBin = bin && bin->gameObject().ActiveInHierarchy() && bin->FreeJokerCount > 0;
        return board;
    }

    // A row where the card on offer fits nothing, -1 when it fits everywhere.
    int MisfitRow() const {
        auto* card = LetterSpawn::CurrentLetter.Get();
        if (card->GetModifier() == CardType::MYSTERY || card->GetModifier() == CardType::BOMB)
            return -1;
        auto rows = WordList::Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // A misfit must be neither a word nor the start of one according to both lookups; full
            // rows are passed over, as they take no card at all.
            const std::string w = rows[i]->GetWord() + card->GetCharacter();
            if (!rows[i]->IsFull() && !Words::IsValidWord(w) && !Words::HasPossibleWords(w))
                return static_cast<int>(i);
        }
        return -1;
    }

    // Taps the row's first letter through the pointer. The assertion leaves only this helper, so
    // the calling test goes on after a failure here.
    void TapRow(int row) {
        auto letters = Row(row)->GetLetters();
        ASSERT_FALSE(letters.empty());
        Tap(letters.front()->transform().WorldPosition());
    }

    // Presses the button component directly, without the pointer, so the bin must be active for
    // this to stand for a player's tap.
    void TapBin() {
        auto* bin = engine::World::Current().FindObjectOfType<TrashJokerButton>();
        ASSERT_TRUE(bin->gameObject().ActiveInHierarchy());
        bin->gameObject().GetComponent<engine::Button>()->Press();
    }
};

TEST_P(MoveLogReplayTest, ReplayReachesThePlayedResult) {
    const auto& c = GetParam();
    // The shipped English words, so the deal is the game's own.
    engine::Resources::Reset();
    // The fixture's SetUp has already loaded its short word list under the same language, hence
    // the reset before this second load.
    ASSERT_TRUE(Words::Init("en-GB"));
    auto modifiers = c.modifiers;
    if (c.bin)
        modifiers.Trash = 1;
    // Five letters per row, three rows and 40 cards. The altered replay at the end wraps its row
    // number by the same three rows, so change both together.
    MakeLevel(5, 3, 40, c.target, modifiers);
    LoadBoard();
    Player::SetBalance(1000);
    std::vector<rules::GameEvent> shown;
    // Connected before the game starts so that the opening events are caught too. It is declared
    // after the vector its listener writes to, and so is destroyed before it.
    auto heard =
        GameManager::OnSessionEvent.Connect([&shown](const rules::GameEvent& e) { shown.push_back(e); });
    // With an empty script the fixture's deal listener leaves each card's letter as dealt.
    StartGame("");
    bool failed = false, rescued = false, binned = false, hinted = false;
    // The limit stops a game that never ends. A pass spent on a rescue, hint or throw counts as a
    // move here too.
    for (int move = 0; move < 200; ++move) {
        if (Navigator::HasState({GameState::WIN, GameState::GAME_OVER}))
            break;
        if (Navigator::HasState({GameState::OOPS})) {
            if (!c.rescue || rescued)
                break;
            rescued = true;
            // If OOPS were still set on the next pass, the test would break out above, because
            // rescued is now true.
            Navigator::RemoveStates({GameState::OOPS});
            (void)GameManager::RunFlow([] { return GameManager::Rescue(); });
            ASSERT_TRUE(WaitForOffer());
            continue;
        }
        ASSERT_TRUE(LetterSpawn::CanUseLetter()) << "no card on offer at move " << move;
        // The session holds the card the screen offers, and the rows the board shows.
        const auto& offered = GameManager::Session().CurrentCard();
        ASSERT_TRUE(offered) << "the session has no card on offer at move " << move;
        EXPECT_EQ(offered->letter, LetterSpawn::CurrentLetter->GetCharacter()) << "move " << move;
        EXPECT_EQ(offered->kind, LetterSpawn::CurrentLetter->GetModifier()) << "move " << move;
        for (size_t i = 0; i < WordList::Rows().size(); ++i) {
            std::string shown;
            for (auto* letter : WordList::Rows()[i]->GetLetters())
                shown += letter->GetCharacter();
            EXPECT_EQ(GameManager::Session().Rows()[i].word, shown) << "row " << i << " at move " << move;
        }
        if (c.hint && !hinted) {
            hinted = true;
            // The lambda copies the slot pointer, since the flow may still be running when this
            // local is gone.
            auto* slot = Row(1)->NextSlot();
            (void)GameManager::RunFlow([slot] { return slot->BuyHintJoker(); });
            host_.RunFor(100ms);
            Navigator::RemoveStates({GameState::MAGNIFIER_JOKER});
            continue;
        }
        // Waits for two passes so that the throw falls in the middle of a game, and is skipped if
        // the strategy has already used the bin.
        if (c.bin && !binned && move >= 2) {
            binned = true;
            TapBin();
            WaitForOffer();
            continue;
        }
        if (c.failOnPurpose && !failed && move >= 3) {
            // Searched again on each pass until some row refuses the card; with -1 the pass goes
            // on to an ordinary move.
            if (const int row = MisfitRow(); row >= 0) {
                failed = true;
                Drop(row);
                host_.RunUntil([] { return Navigator::HasState({GameState::OOPS}); }, 2000);
                host_.RunFor(600ms);
                continue;
            }
        }
        const auto next = autoplay::AutoplayStrategy::Decide(ReadBoard());
        if (next.kind == autoplay::Move::Kind::Tap) {
            TapRow(next.row);
        } else if (next.kind == autoplay::Move::Kind::Bin) {
            // Counts as the case's one throw, so the forced one above does not follow it.
            binned = true;
            TapBin();
        } else {
            Drop(next.row);
        }
        // The move may have ended the game, and then no further card need come, so the end states
        // and OOPS stop the wait as well.
        host_.RunUntil(
            [] {
                return LetterSpawn::CanUseLetter() ||
                       Navigator::HasState({GameState::WIN, GameState::GAME_OVER, GameState::OOPS});
            },
            3000);
        host_.RunFor(600ms);
    }
    host_.RunFor(1500ms);
    const std::string played = Navigator::HasState({GameState::WIN}) ? "WIN" : "GAME_OVER";
    EXPECT_EQ(played, c.expected);
    // The Failure case stops while the rescue is still open, so its session is in Oops although
    // played reads GAME_OVER. The Rescue case goes on to win and expects Won.
    const auto sessionState = played == "WIN"                ? rules::SessionState::Won
                              : c.failOnPurpose && !c.rescue ? rules::SessionState::Oops
                                                             : rules::SessionState::GameOver;
    EXPECT_EQ(GameManager::Session().State(), sessionState);
    // Guards against a case that passes without ever having done what it is there to test.
    EXPECT_EQ(failed, c.failOnPurpose);
    EXPECT_EQ(rescued, c.rescue);

    const auto& log = GameManager::Moves();
    auto has = [&log](rules::MoveAction::Kind kind) {
        return std::any_of(log.actions.begin(), log.actions.end(),
                           [kind](const auto& a) { return a.kind == kind; });
    };
    EXPECT_EQ(has(rules::MoveAction::Kind::Rescue), c.rescue);
    EXPECT_EQ(has(rules::MoveAction::Kind::Bin), c.bin);
    EXPECT_EQ(has(rules::MoveAction::Kind::Hint), c.hint);
    // The replay judges words with the loaded dictionary, so the log must name that same version.
    EXPECT_EQ(log.dictionaryVersion, Words::Version());

    // Through its JSON text, as the tool reads it.
    std::string error;
    auto parsed = rules::MoveLog::FromJson(log.ToJson(), error);
    ASSERT_TRUE(parsed) << error;
    rules::WordsLexicon words;
    const auto replayed = rules::Replay(*parsed, words);
    ASSERT_TRUE(replayed.ok) << replayed.line;
    // For the Failure case the replay's line says GameOver, although the live session above was
    // still in Oops.
    EXPECT_EQ(replayed.line,
              rules::ResultLine(played == "WIN" ? rules::SessionState::Won : rules::SessionState::GameOver,
                                GameManager::CurrentScore, c.target));
    // The board showed the session's events, the same ones in the same order. A tap that wins
    // still plays its card on the board after the end (the remaining-cards bonus counts that
    // deal), which the session does not: only the events up to the session's end are compared.
    auto board = Described(shown);
    const auto session = Described(replayed.events);
    // Also ensures that the resize below can only cut the board's list, never pad it with empty
    // lines.
    ASSERT_GE(board.size(), session.size());
    const bool tapWon =
        played == "WIN" && !log.actions.empty() && log.actions.back().kind == rules::MoveAction::Kind::Cash;
    if (tapWon)
        board.resize(session.size());
    // Mismatch stops at the end of the shorter list, so both iterators must be at their ends. With
    // 12 board lines and 10 equal session lines, b stops at index 10 and the check fails.
    const auto [b, s] = std::mismatch(board.begin(), board.end(), session.begin(), session.end());
    EXPECT_TRUE(b == board.end() && s == session.end())
        << "the board's event " << (b - board.begin()) << " of " << board.size() << ": "
        << (b == board.end() ? "none" : *b) << "; the session's: " << (s == session.end() ? "none" : *s);

    // One action changed: refused, or it scores differently from what the game reached.
    ASSERT_FALSE(parsed->actions.empty());
    for (auto& action : parsed->actions) {
        if (action.kind != rules::MoveAction::Kind::Place)
            continue;
        // Moves the first placed card one row down, wrapping round: row 0 becomes 1 and row 2
        // becomes (2 + 1) % 3 = 0.
        action.row = (action.row + 1) % 3;
        break;
    }
    // Gives the replay the played result and score to disagree with, in case the altered moves are
    // all still legal.
    parsed->claimed = rules::MoveLog::Claim{played, GameManager::CurrentScore};
    const auto altered = rules::Replay(*parsed, words);
    EXPECT_FALSE(altered.ok) << altered.line;
}

// The four flags stand in the order failOnPurpose, rescue, bin, hint. The case name becomes part
// of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Games, MoveLogReplayTest,
    ::testing::Values(ReplayCase{"Win", 1500, {}, false, false, false, false, "WIN"},
                      ReplayCase{
                          "WinWithSpecialCards", 2500,
                          LevelModifiers{.Bomb = 2, .Double = 2, .MoreCards = 2, .Mystery = 2, .Triple = 2},
                          false, false, false, false, "WIN"},
                      ReplayCase{"Failure", 1500, {}, true, false, false, false, "GAME_OVER"},
                      ReplayCase{"Rescue", 1500, {}, true, true, false, false, "WIN"},
                      ReplayCase{"Bin", 1500, {}, false, false, true, false, "WIN"},
                      ReplayCase{"Hint", 1500, {}, false, false, false, true, "WIN"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillrun::testing

namespace quillrun::testing {
namespace {

// The leak check itself: each kind of leftover fails the test that leaves it.
TEST(LeakCheck, ObjectsFramesAndConnectionsLeftBehindFail) {
    testsupport::LeakCheck check;
    check.Watch("GameManager::OnGameWon", [] { return GameManager::OnGameWon.ListenerCount(); });
    // Nothing has been left yet, so this must pass; it shows that the failures below come from the
    // leftovers.
    check.Verify();

    const auto listener = GameManager::OnGameWon.AddListener([] {});
    // The macro passes only if exactly one non-fatal failure occurs and its message contains this
    // text.
    EXPECT_NONFATAL_FAILURE(check.Verify(), "connections to GameManager::OnGameWon left alive");
    GameManager::OnGameWon.RemoveListener(listener);

    {
        engine::HeadlessHost host;
        auto object = std::make_unique<engine::Object>();
        EXPECT_NONFATAL_FAILURE(check.Verify(), "objects left alive");
    }
    {
        engine::HeadlessHost host;
        // No frame is run after the launch, so the coroutine is still waiting on its long delay
        // when the check looks.
        auto waiting = engine::Launch([]() -> engine::Task<void> { co_await engine::Delay(100000ms); });
        EXPECT_NONFATAL_FAILURE(check.Verify(), "coroutine frames left alive");
    }
    // Both blocks have closed and the listener is removed, so the same check must pass again.
    check.Verify();
}

}  // namespace
}  // namespace quillrun::testing

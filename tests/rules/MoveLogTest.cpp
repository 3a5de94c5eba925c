/*
 * Plays whole games with an automatic strategy, keeps them as move logs and replays those logs,
 * both in process and through the command line tool, to see that an honest log gives the played
 * result and an altered one is refused. A log carries rules, seed, dictionary version, actions and
 * claimed result, which is what a replay needs besides the words themselves. Record also leaves
 * the final state and score in the fixture, so it has to run before a test builds its expected
 * line. The last cases give the parser broken text and look for the reason it reports.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/Words.hpp"
#include "rules/MoveLog.hpp"
#include "rules/Replay.hpp"
#include "rules/WordsLexicon.hpp"
#include "tests/rules/SessionAutoplay.hpp"

namespace quillrun::rules {
namespace {

// The rewards are indexed by word length less one: three letters earn 250, four 500 and five, a
// full row, 750.
LevelRules Level(int target) {
    LevelRules rules;
    rules.rowCount = 3;
    rules.rowLength = 5;
    rules.deck = {40, 2, 2, 2, 2, 2, 1};
    rules.target = target;
    rules.slotRewards = {0, 0, 250, 500, 750};
    rules.freeTrashes = 1;
    return rules;
}

// A game of the shipped English words played by the autoplayer's strategy, as its log.
class RecordedGame : public ::testing::Test {
protected:
    // The dictionary is static, so it is loaded once per suite and not per test. The fixtures
    // derived from this one inherit the function, and it runs again for their suites.
    static void SetUpTestSuite() {
        DictionaryHost::Reset();
        ASSERT_TRUE(Words::Init("en-GB"));
    }
    static void TearDownTestSuite() { Words::Reset(); }

    // Fills the log in the order a game runs: first what determines the deal, then the actions,
    // and last the claim, which can be read only from the finished game.
    MoveLog Record(int target, uint32_t seed) {
        MoveLog log;
        log.culture = "en-GB";
        log.dictionaryVersion = Words::Version();
        log.levelIndex = 4;
        log.seed = seed;
        log.rules = Level(target);
        // The words for this row length have to be there before the session starts to deal and
        // judge words.
        Words::LoadWords(log.rules.rowLength);
        GameSession game(log.rules, words_, seed);
        game.Start();
        testing::PlayWithStrategy(game, log.actions);
        log.claimed = MoveLog::Claim{ResultName(game.State()), game.Score()};
        state_ = game.State();
        score_ = game.Score();
        return log;
    }

    WordsLexicon words_;
    // State and score of the latest Record call; a further call overwrites both.
    SessionState state_ = SessionState::NotStarted;
    int score_ = 0;
};

TEST_F(RecordedGame, ThroughJsonTheReplayReachesThePlayedResult) {
    // Each pass sends another game through JSON and back. A field lost on the way shows up as
    // different actions or rules, or as another final line.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        const MoveLog log = Record(2000, seed);
        std::string error;
        const auto parsed = MoveLog::FromJson(log.ToJson(), error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->actions, log.actions);
        EXPECT_EQ(parsed->rules, log.rules);
        const auto replayed = Replay(*parsed, words_);
        ASSERT_TRUE(replayed.ok) << replayed.line;
        EXPECT_EQ(replayed.line, ResultLine(state_, score_, 2000)) << "seed " << seed;
    }
}

TEST_F(RecordedGame, AnActionPlayedAfterTheEndIsNamedWithItsIndex) {
    MoveLog log = Record(1000, 5);
    // The expected refusal is that the game is over, so the recorded game must really have ended,
    // here by reaching its target of 1000.
    ASSERT_EQ(state_, SessionState::Won);
    log.actions.push_back({MoveAction::Kind::Place, 0});
    const auto replayed = Replay(log, words_);
    EXPECT_FALSE(replayed.ok);
    // Indexes count from zero: after 12 recorded actions the added one is the 13th and has index
    // 12.
    EXPECT_EQ(replayed.failedAction, static_cast<int>(log.actions.size()) - 1);
    EXPECT_EQ(replayed.line,
              "illegal action " + std::to_string(log.actions.size() - 1) + ": place row 0: the game is over");
}

TEST_F(RecordedGame, AForgedScoreIsRefused) {
    MoveLog log = Record(1000, 6);
    // The actions stay legal, so the replay runs to its end and only the comparison with the claim
    // can refuse the log. 250 is what one plain three-letter word earns in Level.
    log.claimed->score += 250;
    const auto replayed = Replay(log, words_);
    EXPECT_FALSE(replayed.ok);
    EXPECT_NE(replayed.line.find("result mismatch"), std::string::npos) << replayed.line;
}

// The tool itself: its result line, and one line with exit 1 for what it refuses.
class ReplayTool : public RecordedGame {
protected:
    std::pair<int, std::string> Run(const MoveLog& log) { return Run(log.ToJson()); }
    std::pair<int, std::string> Run(const std::string& text) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test has a name such as OneLineAndExitOne/OtherSeed, and the slash would
        // point into a directory that does not exist.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name keep the files of tests running side by side apart.
        const auto file = std::filesystem::temp_directory_path() /
                          ("quillrun-replay-" + std::to_string(getpid()) + "-" + name + ".json");
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the tool opens it.
        std::ofstream(file) << text;
        auto result = RunFile(file);
        std::filesystem::remove(file);
        return result;
    }
    static std::pair<int, std::string> RunFile(const std::filesystem::path& file) {
        // The error stream is joined to the output, so the tests that count lines see both.
        const std::string command = std::string(QUILLRUN_REPLAY_TOOL) + " " + file.string() + " 2>&1";
        // The deleter closes the pipe if appending to the output throws. Otherwise release gives
        // the pipe up to the explicit pclose below, whose return value is needed for the exit
        // code.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[256];
        // A read takes at most 255 characters, so a longer line arrives in pieces that are joined
        // here.
        while (pipe && fgets(buffer, sizeof(buffer), pipe.get()))
            out += buffer;
        const int status = pclose(pipe.release());
        // pclose returns a wait status, from which the macro takes the tool's exit code.
        return {WEXITSTATUS(status), out};
    }
};

TEST_F(ReplayTool, PrintsTheResultLine) {
    const MoveLog log = Record(2000, 7);
    const auto [code, out] = Run(log);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, ResultLine(state_, score_, 2000) + "\n");
}

// A file far over the cap is refused by its size: a sparse 50 MB file, never read.
TEST_F(ReplayTool, ALogLargerThanItsCapIsRefusedUnread) {
    const auto file = std::filesystem::temp_directory_path() / ("quillrun-replay-" + std::to_string(getpid()) + "-big");
    // resize_file needs an existing file, so one byte is written first; the rest, up to 52,428,800
    // bytes, reads as zeros.
    std::ofstream(file) << "{";
    std::filesystem::resize_file(file, 50u * 1024 * 1024);
    const auto [code, out] = RunFile(file);
    std::filesystem::remove(file);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("a move log may be"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// One way to spoil a valid log: alter changes the recorded log in place before it is written out
// for the tool.
struct RefusalCase {
    std::string name;
    std::function<void(MoveLog&)> alter;
    std::string expected;  // the start of the tool's one line
};

// GoogleTest finds this by the type's namespace and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolRefusals : public ReplayTool, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ToolRefusals, OneLineAndExitOne) {
    MoveLog log = Record(2000, 8);
    GetParam().alter(log);
    const auto [code, out] = Run(log);
    EXPECT_EQ(code, 1);
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out.rfind(GetParam().expected, 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ToolRefusals,
    ::testing::Values(RefusalCase{"OtherDictionary",
                                  [](MoveLog& l) { l.dictionaryVersion = "0123456789abcdef"; },
                                  "replay: dictionary version mismatch"},
                      RefusalCase{"RowOffTheBoard",
                                  [](MoveLog& l) {
                                      // Placed first, so the tool names index 0. The board has
                                      // three rows, 0 to 2, and row 9 is refused before any
                                      // recorded action is played.
                                      l.actions.insert(l.actions.begin(), {MoveAction::Kind::Place, 9});
                                  },
                                  "illegal action 0: place row 9: there is no row 9"},
                      RefusalCase{"RescueWithoutFailure",
                                  [](MoveLog& l) {
                                      // Placed second, so the first recorded action is played and
                                      // the refusal names index 1. A rescue has no row, hence -1.
                                      l.actions.insert(l.actions.begin() + 1, {MoveAction::Kind::Rescue, -1});
                                  },
                                  "illegal action 1: rescue: no failed card to rescue"},
                      RefusalCase{"OtherSeed", [](MoveLog& l) { l.seed += 1; }, ""}),
    [](const auto& info) { return info.param.name; });

// The reason may stand anywhere in the parser's message, unlike the expected start of a line in
// RefusalCase.
struct BadLogCase {
    std::string name;
    std::string text;
    std::string reason;
};

void PrintTo(const BadLogCase& c, std::ostream* os) {
    *os << c.name;
}

class BadLogs : public ::testing::TestWithParam<BadLogCase> {};

TEST_P(BadLogs, AreRefusedWithTheirReason) {
    std::string error;
    EXPECT_FALSE(MoveLog::FromJson(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Left open after its last comma: each case adds the remaining fields and the closing brace.
const std::string kHead =
    R"({"format": "quillrun-moves", "version": 1, "culture": "en-GB", "dictionary": "x", "mode": "NORMAL",
        "level": 0, "seed": 5, )";
// Rules that the parser accepts, for the cases whose error lies further on, in the actions.
const std::string kRules =
    R"("rules": {"rows": 3, "length": 5, "target": 100, "free_trashes": 0, "rewards": [0, 0, 250],
        "deck": {"regular": 10, "more_cards": 0, "bomb": 0, "double": 0, "triple": 0, "mystery": 0, "trash": 0}}, )";

// Each text goes wrong at a later point than a plain syntax error: the format, the version, a
// field of the head, an action. HugeBoard gives nothing but its rows, and the range error is the
// one reported, not the absent fields.
INSTANTIATE_TEST_SUITE_P(
    Logs, BadLogs,
    ::testing::Values(
        BadLogCase{"NotJson", "{", "parse"},
        BadLogCase{"OtherFormat", R"({"format": "x"})", "not a move log"},
        BadLogCase{"NewerVersion", R"({"format": "quillrun-moves", "version": 2})", "version 2"},
        BadLogCase{"NegativeSeed", kHead + R"("seed": -1})", "seed"},
        BadLogCase{"UnknownAction", kHead + kRules + R"("actions": [{"do": "undo"}]})", "unknown \"undo\""},
        BadLogCase{"ActionWithoutRow", kHead + kRules + R"("actions": [{"do": "place"}]})", "row"},
        BadLogCase{"HugeBoard", kHead + R"("rules": {"rows": 1000}, "actions": []})",
                   "rows is out of range"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillrun::rules

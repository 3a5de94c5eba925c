/*
 * Checks the balance tool at two levels: whole games played in-process through the session
 * adapter, and runs of the built program through the shell. The in-process tests load the en-GB
 * words once for the suite, prepare them for a level's letter count before playing it, and reset
 * them at the end. The program's tests look at its exit status and at the files in its output
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalogue/LevelCatalogue.hpp"
#include "dictionary/Words.hpp"
#include "tests/support/TestSupport.hpp"
#include "tools/balance/SessionAdapter.hpp"
#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {
namespace {

class SessionAdapterTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(session::LoadCulture("en-GB")); }
    static void TearDownTestSuite() { Words::Reset(); }
};

// Whole games of shipped levels with the rules alone: each ends, a win has reached the
// target, a loss says how, and the same seed plays the same game.
TEST_P(SessionAdapterTest, PlaysShippedLevelsToTheirEndRepeatably) {
    auto stages = LevelCatalogue::LoadShipped();
    ASSERT_TRUE(stages.Ok()) << stages.Error();
    const auto strategy = Strategy::Make(GetParam());
    for (int index : {0, 25, 70}) {
        // Points into the loaded stages, so those have to stay alive and unchanged while the games
        // are played.
        const LevelDescriptor* level = nullptr;
        for (const auto& stage : stages.Value()) {
            for (const auto& l : stage.Levels) {
                if (l.Index == index)
                    level = &l;
            }
        }
        ASSERT_NE(level, nullptr);
        session::PrepareWords(level->LetterCount);
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const auto first = session::Play(*level, *strategy, seed);
            const auto again = session::Play(*level, *strategy, seed);
            EXPECT_EQ(first.score, again.score) << index << " seed " << seed;
            EXPECT_EQ(first.moves, again.moves);
            EXPECT_GT(first.moves, level->LineCount);
            EXPECT_EQ(first.target, level->TargetScore);
            if (first.won) {
                EXPECT_GE(first.score, first.target);
                EXPECT_TRUE(first.failure.empty());
            } else {
                EXPECT_TRUE(first.failure == "misfit" || first.failure == "deck") << first.failure;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strategies, SessionAdapterTest, ::testing::Values("greedy", "careful"));

// Throws away everything the program prints and returns its exit status alone, or -1 when the
// command did not exit normally.
int RunTool(const std::string& arguments) {
    const std::string command = std::string(QUILLRUN_BALANCE_TOOL) + " " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BalanceTool, WritesTheReportOfARange) {
    testsupport::TempDir dir;
    const auto out = dir.Path() / "report";
    ASSERT_EQ(RunTool("--levels 0-1 --seeds 2 --culture en-GB --jobs 2 --out " + out.string()), 0);
    auto lines = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            ++count;
        return count;
    };
    // A heading and one line for each of the two levels.
    EXPECT_EQ(lines(out / "balance.csv"), 3);
    // A heading, then 2 levels × 2 seeds × 2 strategies, nine lines in all; both strategies are
    // played because no --strategy is given.
    EXPECT_EQ(lines(out / "games.csv"), 1 + 2 * 2 * 2);
    EXPECT_TRUE(std::filesystem::exists(out / "balance.png"));
}

// Without a target every game plays its whole deck; it counts as won when it got there.
TEST(BalanceTool, WithoutATargetEachGameRunsItsDeckOut) {
    testsupport::TempDir dir;
    const auto out = dir.Path() / "capacity";
    ASSERT_EQ(
        RunTool("--levels 0-0 --seeds 4 --culture en-GB --strategy greedy --no-target --out " + out.string()),
        0);
    std::ifstream in(out / "games.csv");
    std::string line;
    // Steps over the heading, so that only games are counted and checked.
    std::getline(in, line);
    int games = 0;
    while (std::getline(in, line)) {
        ++games;
        // index,strategy,seed,score,target,won,cards_left,failure,moves
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        // An empty failure cell still counts, as it stands between two commas, so a full row
        // splits into nine.
        ASSERT_EQ(cells.size(), 9u) << line;
        // The won cell has to agree with score and target both ways: no win below the target, and
        // no loss at or above it.
        EXPECT_EQ(cells[5] == "1", std::stoi(cells[3]) >= std::stoi(cells[4])) << line;
        // A misfit ends a game early and may leave cards over, so those rows are exempt.
        if (cells[7] != "misfit")
            EXPECT_EQ(cells[6], "0") << "the deck is played out: " << line;
    }
    // Without this count a file holding just the heading would pass, as the loop would check
    // nothing.
    EXPECT_EQ(games, 4);
}

// The three runs fail for a level range beyond the shipped ones, for missing seeds and for an
// unknown strategy.
TEST(BalanceTool, RefusesABadRunWithExitCode2) {
    testsupport::TempDir dir;
    EXPECT_EQ(RunTool("--levels 0-50000 --seeds 2 --culture en-GB --out " + dir.File("r")), 2);
    EXPECT_EQ(RunTool("--levels 0-1 --culture en-GB --out " + dir.File("r")), 2);
    EXPECT_EQ(RunTool("--levels 0-1 --seeds 2 --culture en-GB --strategy lucky --out " + dir.File("r")), 2);
}

}  // namespace
}  // namespace quillrun::balance

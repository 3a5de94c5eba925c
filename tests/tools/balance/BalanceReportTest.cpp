/*
 * Checks the balance report from the statistics up to the files it writes. Percentiles come first,
 * then the summary of a handful of games, then a report of three levels in two stages played by
 * two strategies. From that one fixture the tests compare the CSV table, the line per stage and
 * the plot script as text, and finally write the real files to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.hpp"
#include "tools/balance/BalanceReport.hpp"

namespace quillrun::balance {
namespace {

// The values may come unsorted; p runs from 0 to 100.
struct PercentileCase {
    std::vector<double> values;
    double p;
    double expected;
};

class PercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, InterpolatesBetweenClosestRanks) {
    EXPECT_DOUBLE_EQ(Percentile(GetParam().values, GetParam().p), GetParam().expected);
}

// The rank is p/100 times (n - 1), counted from 0 in sorted order. For 1, 2, 3, 4 at 50 it is 1.5,
// halfway between 2 and 3, so 2.5. For 0 and 10 at 10 it is 0.1, which gives 1. An empty list
// gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, PercentileTest,
                         ::testing::Values(PercentileCase{{}, 50, 0}, PercentileCase{{7}, 10, 7},
                                           PercentileCase{{3, 1, 2}, 50, 2},
                                           PercentileCase{{1, 2, 3, 4}, 50, 2.5},
                                           PercentileCase{{0, 10}, 10, 1}, PercentileCase{{0, 10}, 90, 9},
                                           PercentileCase{{5, 1, 9}, 0, 1},
                                           PercentileCase{{5, 1, 9}, 100, 9}));

// The target is fixed at 1000, so a score of 1100 reads as 1.1 over target. A won game drops any
// failure passed in.
GameOutcome Game(bool won, int score, int left, std::string failure = "") {
    GameOutcome g;
    g.won = won;
    g.score = score;
    g.target = 1000;
    g.cardsLeft = left;
    g.failure = won ? "" : std::move(failure);
    return g;
}

// Two wins in five games give 0.4. The scores over target sort to 0.5, 0.7, 0.9, 1.0, 1.1 and the
// cards left to 0, 0, 2, 3, 6, so the medians are 0.9 and 2. Deck fails twice, misfit once.
TEST(StrategyStats, SumsUpWinsScoresCardsAndTheCommonestFailure) {
    auto stats =
        StrategyStats::Of({Game(true, 1100, 6), Game(false, 500, 0, "deck"), Game(false, 700, 3, "misfit"),
                           Game(false, 900, 0, "deck"), Game(true, 1000, 2)});
    EXPECT_EQ(stats.games, 5);
    EXPECT_DOUBLE_EQ(stats.winRate, 0.4);
    EXPECT_DOUBLE_EQ(stats.medianScoreOverTarget, 0.9);
    EXPECT_DOUBLE_EQ(stats.medianCardsLeft, 2);
    EXPECT_EQ(stats.commonestFailure, "deck");
    // A tie goes to the first of misfit, deck, stuck; no failure at all reads "-".
    EXPECT_EQ(StrategyStats::Of({Game(false, 0, 0, "deck"), Game(false, 0, 0, "misfit")}).commonestFailure,
              "misfit");
    EXPECT_EQ(StrategyStats::Of({Game(true, 1200, 1)}).commonestFailure, "-");
}

class BalanceReportTest : public ::testing::Test {
protected:
    // SetStats takes the position of the level, then that of the strategy: 0 is greedy and 1 is
    // careful, as in the list given to the constructor. Levels hold different numbers of games,
    // which matters for the stage lines.
    BalanceReportTest()
        : report_({{0, 1, "Morning Meadow", 700, 4},
                   {1, 1, "Morning Meadow", 800, 4},
                   {2, 2, "Lemon Grove", 1600, 5}},
                  {"greedy", "careful"}) {
        report_.SetStats(0, 0, StrategyStats::Of({Game(true, 1000, 5), Game(false, 400, 0, "deck")}));
        report_.SetStats(0, 1, StrategyStats::Of({Game(true, 1000, 5), Game(true, 1100, 4)}));
        report_.SetStats(1, 0, StrategyStats::Of({Game(false, 500, 0, "misfit")}));
        report_.SetStats(1, 1, StrategyStats::Of({Game(true, 1000, 1)}));
        report_.SetStats(2, 0, StrategyStats::Of({Game(false, 500, 0, "deck")}));
        report_.SetStats(2, 1, StrategyStats::Of({Game(false, 900, 0, "deck")}));
    }
    BalanceReport report_;
};

TEST_F(BalanceReportTest, CsvHasOneRowPerLevelWithEachStrategysColumns) {
    std::istringstream csv(report_.Csv());
    std::string header, first;
    std::getline(csv, header);
    std::getline(csv, first);
    EXPECT_EQ(
        header,
        "index,stage,target,greedy_win_rate,greedy_median_score_over_target,greedy_p10_score_over_target,"
        "greedy_p90_score_over_target,greedy_median_cards_left,greedy_commonest_failure,careful_win_rate,"
        "careful_median_score_over_target,careful_p10_score_over_target,careful_p90_score_over_target,"
        "careful_median_cards_left,careful_commonest_failure");
    // Greedy scored 1.0 and 0.4 over target on level 0: the median is 0.7, and the 10th and 90th
    // percentiles lie 0.06 inside either end, at 0.46 and 0.94. Cards left of 5 and 0 give 2.5.
    // Careful lost no game, so its failure reads "-".
    EXPECT_EQ(first, "0,1,700,0.500,0.700,0.460,0.940,2.5,deck,1.000,1.050,1.010,1.090,4.5,-");
    int rows = 0;
    for (std::string line; std::getline(csv, line);)
        ++rows;
    // The header and the first row are already read, so two of the three levels remain.
    EXPECT_EQ(rows, 2);
}

// The win rate pools the games of a stage: greedy won 1 of 3, so 33%, where averaging the two
// level rates would give 25%. The score works from the level medians instead: 0.7 and 0.5 give
// 0.60, while the median of the three games would be 0.50.
TEST_F(BalanceReportTest, OneLinePerStage) {
    EXPECT_EQ(report_.StageLines(),
              (std::vector<std::string>{"stage 1 Morning Meadow, levels 0-1: greedy 33% won, score/target "
                                        "0.60; careful 100% won, score/target 1.02",
                                        "stage 2 Lemon Grove, levels 2-2: greedy 0% won, score/target 0.50; "
                                        "careful 0% won, score/target 0.90"}));
}

// Inside a single-quoted gnuplot string a quote is written twice, otherwise the path would end at
// "it". The stage boundary falls at 1.5, between level 1, the last of stage 1, and level 2.
TEST_F(BalanceReportTest, PlotScriptQuotesPathsAndMarksStageBoundaries) {
    const std::string script = report_.PlotScript("/tmp/it's/balance.csv", "/tmp/it's/balance.png");
    EXPECT_NE(script.find("set output '/tmp/it''s/balance.png'"), std::string::npos) << script;
    EXPECT_NE(script.find("set arrow from 1.5,graph 0 to 1.5,graph 1"), std::string::npos) << script;
    EXPECT_NE(script.find("'Lemon Grove'"), std::string::npos);
}

TEST_F(BalanceReportTest, WritesTheTableAndAPicture) {
    testsupport::TempDir dir;
    // The test does not create this folder, so Write has to. The spaces in its name check that the
    // path reaches the plotting step in one piece.
    const auto out = dir.Path() / "report with space";
    auto status = report_.Write(out.string());
    ASSERT_TRUE(status.Ok()) << status.Error();
    std::ifstream png(out / "balance.png", std::ios::binary);
    // Zeroed, so that a picture that cannot be opened fails the comparison instead of leaving
    // random bytes. A PNG file carries the letters PNG in bytes 1 to 3 of its signature.
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // A size limit catches a picture that is valid but practically blank.
    EXPECT_GT(std::filesystem::file_size(out / "balance.png"), 10000u);
    EXPECT_TRUE(std::filesystem::exists(out / "balance.csv"));
}

}  // namespace
}  // namespace quillrun::balance

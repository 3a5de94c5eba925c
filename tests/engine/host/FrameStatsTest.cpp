/*
 * Feeds fixed times to the statistics and compares the whole summary line, then checks on a
 * headless host when frames start to count. Frame times and present times are two separate series
 * with their own percentiles.
 */
#include <gtest/gtest.h>

#include "engine/host/FrameStats.hpp"
#include "engine/host/HeadlessHost.hpp"

namespace engine {
namespace {

struct StatsCase {
    const char* name;
    std::vector<double> frames;
    const char* line;
    // Left out by cases without presents; both present figures then read 0.000.
    std::vector<double> presents = {};
};

class FrameStatsTest : public ::testing::TestWithParam<StatsCase> {};

// Nearest-rank percentiles: p50 and p99 are times some frame really took.
TEST_P(FrameStatsTest, SumsUpTheRunInOneLine) {
    FrameStats stats;
    for (double ms : GetParam().frames)
        stats.Add(Duration{ms});
    // Two presents of 16 and 22 give p50 from rank 1, which is 16, and p99 from rank 2, which is
    // 22.
    for (double ms : GetParam().presents)
        stats.AddPresent(Duration{ms});
    EXPECT_EQ(stats.Line(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FrameStatsTest,
    ::testing::Values(StatsCase{"None", {}, "frame-stats: frames=0 p50=0.000 p99=0.000 max=0.000 present-p50=0.000 present-p99=0.000"},
                      StatsCase{"One", {2.5}, "frame-stats: frames=1 p50=2.500 p99=2.500 max=2.500 present-p50=0.000 present-p99=0.000"},
                      StatsCase{"OneSlowAmongMany",
                                [] {
                                    // Sorted, the 200 times are one 0.5, 198 of 1.0 and one 9.0.
                                    // Rank 198 is p99, still 1.0, so the single slow frame shows
                                    // only in max.
                                    std::vector<double> f(199, 1.0);
                                    f.push_back(9.0);
                                    f[10] = 0.5;
                                    return f;
                                }(),
                                "frame-stats: frames=200 p50=1.000 p99=1.000 max=9.000 present-p50=0.000 "
                                "present-p99=0.000"},
                      // The screen's figure is its own: cheap work, slow presents.
                      StatsCase{"SlowPresents",
                                {1.0, 1.0, 1.0},
                                "frame-stats: frames=3 p50=1.000 p99=1.000 max=1.000 present-p50=16.000 "
                                "present-p99=22.000",
                                {16.0, 22.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessFrameStatsTest, CountsEveryMeasuredFrameWithItsDrawList) {
    HeadlessHost host;
    host.RunFrames(3);
    EXPECT_EQ(host.Stats().Count(), 0u) << "frames are timed only when asked";
    host.MeasureFrames();
    host.RunFrames(5);
    // The three frames run before measuring are not added afterwards: the count is 5, not 8.
    EXPECT_EQ(host.Stats().Count(), 5u);
    EXPECT_GE(host.Stats().Max().count(), host.Stats().Percentile(0.5).count());
    EXPECT_EQ(host.Stats().PresentCount(), 4u) << "one time between each two measured frames";
}

}  // namespace
}  // namespace engine

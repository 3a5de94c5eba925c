/*
 * Checks how the balance runner schedules games over threads, with fake callbacks in place of real
 * play. The play callback records each game and returns a score made from its seed; the prepare
 * callback records which row length is loaded. Shared counters note a game on the wrong words or a
 * load during play. Afterwards the records and the returned outcomes are compared with the full
 * set of expected games.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <tuple>

#include "tools/balance/BalanceRunner.hpp"
#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {
namespace {

// Sets only what this test needs; the row length goes into LetterCount.
LevelDescriptor Level(int index, int rowLength) {
    LevelDescriptor d;
    d.Index = index;
    d.LetterCount = rowLength;
    d.TargetScore = 1000;
    return d;
}

// The parameter is the number of threads.
class BalanceRunnerTest : public ::testing::TestWithParam<int> {};

// Every game is played once, on the words of its own row length, which never change while
// any game is being played; the result does not depend on the number of threads.
TEST_P(BalanceRunnerTest, PlaysEachGameOnceOnTheWordsOfItsRowLength) {
    // Row lengths are mixed on purpose: levels of equal length are not neighbours, so the runner
    // has to group them to load each length once.
    const std::vector<LevelDescriptor> levels{Level(0, 4), Level(1, 5), Level(2, 4), Level(3, 6),
                                              Level(4, 5)};
    const auto greedy = Strategy::Make("greedy");
    const auto careful = Strategy::Make("careful");
    // The play callback may run on several threads at once, so the counters are atomic and the set
    // of played games has a lock.
    std::atomic<int> playing{0};
    std::atomic<int> loadedLength{0};
    std::atomic<int> wrongWords{0};
    std::atomic<int> preparedWhilePlaying{0};
    std::mutex lock;
    std::multiset<std::tuple<int, std::string, std::uint32_t>> played;
    std::vector<int> prepared;
    BalanceRunner runner(
        [&](const LevelDescriptor& level, const Strategy& strategy, std::uint32_t seed) {
            ++playing;
            if (loadedLength != level.LetterCount)
                ++wrongWords;
            {
                std::lock_guard guard(lock);
                played.insert({level.Index, strategy.Name(), seed});
            }
            GameOutcome outcome;
            // Ties the outcome to its seed, so that a result stored in the wrong place shows up
            // below.
            outcome.score = static_cast<int>(seed % 1000);
            outcome.target = 1000;
            --playing;
            return outcome;
        },
        [&](int rowLength) {
            if (playing != 0)
                ++preparedWhilePlaying;
            loadedLength = rowLength;
            // Written without a lock, as is lastDone below; both rely on the runner not
            // overlapping calls of the same callback.
            prepared.push_back(rowLength);
        });
    size_t lastDone = 0;
    auto outcomes =
        runner.Run(levels, {greedy.get(), careful.get()}, 7, GetParam(), [&](size_t done, size_t total) {
            EXPECT_GE(done, lastDone);
            EXPECT_EQ(total, 70u);
            lastDone = done;
        });
    EXPECT_EQ(lastDone, 70u);
    // Each length is prepared once, in ascending order, although 4 and 5 occur in two levels each.
    EXPECT_EQ(prepared, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(wrongWords, 0);
    EXPECT_EQ(preparedWhilePlaying, 0);
    // 5 levels by 2 strategies by 7 games make 70. With this total and each expected game found
    // once, no game can be missing, repeated or extra.
    ASSERT_EQ(played.size(), 70u);
    for (size_t l = 0; l < levels.size(); ++l) {
        for (const char* name : {"greedy", "careful"}) {
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(played.count({levels[l].Index, name, BalanceRunner::SeedOf(levels[l], k)}), 1u);
        }
        // Outcomes are indexed by level, strategy and game, in the order of the input and not of
        // play. The seed depends on level and game only, so both strategies face the same seeds.
        for (size_t s = 0; s < 2; ++s) {
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(outcomes[l][s][static_cast<size_t>(k)].score,
                          static_cast<int>(BalanceRunner::SeedOf(levels[l], k) % 1000));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, BalanceRunnerTest, ::testing::Values(1, 4));

}  // namespace
}  // namespace quillrun::balance

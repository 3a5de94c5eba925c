/*
 * Checks the random pick, the shuffle and the repeated-value helper. Picks and shuffles draw from
 * one shared generator that Seed restarts, so the tests that depend on the drawn values seed it
 * first and give the same result on every run.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>

#include "dictionary/IEnumerableExtension.hpp"
#include "engine/core/Log.hpp"

namespace quillrun::testing {
namespace {

TEST(IEnumerableExtension, RandomOfAnEmptyInputIsNothingNotACrash) {
    EXPECT_EQ(IEnumerableExtension::Random(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(IEnumerableExtension::Random(std::list<int>{}), std::nullopt);
    EXPECT_TRUE(engine::Log::Contains(engine::Log::Level::Error, "empty list"));
}

TEST(IEnumerableExtension, RandomReachesEveryElementUniformly) {
    IEnumerableExtension::Seed(1);
    const std::vector<char> letters = {'A', 'B', 'C', 'D'};
    std::map<char, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[*IEnumerableExtension::Random(letters)];
    ASSERT_EQ(counts.size(), 4u);
    // 4000 draws over 4 letters should give about 1000 each. The standard deviation is near 27, so
    // a margin of 150 tolerates chance but not a real bias.
    for (const auto& [letter, count] : counts)
        EXPECT_NEAR(count, 1000, 150) << letter;
    EXPECT_EQ(IEnumerableExtension::Random(std::list<int>{9}), 9);
}

TEST(IEnumerableExtension, ShuffleIsANewPermutationEachCall) {
    IEnumerableExtension::Seed(3);
    std::vector<int> values(50);
    for (int i = 0; i < 50; ++i)
        values[i] = i;
    const auto first = IEnumerableExtension::Shuffle(values);
    const auto second = IEnumerableExtension::Shuffle(values);
    EXPECT_NE(first, values);
    EXPECT_NE(first, second);
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting the shuffled copy must give back 0 to 49, which proves that no element was lost or
    // doubled.
    EXPECT_EQ(sorted, values);

    // The same seed must replay the first shuffle exactly.
    IEnumerableExtension::Seed(3);
    EXPECT_EQ(IEnumerableExtension::Shuffle(values), first);
    EXPECT_EQ(IEnumerableExtension::CreateEnumerable(3, 'E'), (std::vector<char>{'E', 'E', 'E'}));
}

}  // namespace
}  // namespace quillrun::testing

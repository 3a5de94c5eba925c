/*
 * Compares the length index with a brute-force list of the positions whose words fit a limit. Only
 * word lengths matter here, so each word is just a run of the same letter. Every limit from zero
 * to one past the longest length is tried, which covers both nothing fitting and everything
 * fitting.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dictionary/LengthIndex.hpp"

namespace quillrun::testing {
namespace {

struct IndexCase {
    const char* name;
    size_t words;
    size_t shortest;
    size_t longest;
};

class LengthIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Rank, select and the next fitting word against a plain count, at every limit, across
// block edges.
TEST_P(LengthIndexTest, CountsAndFindsLikeAPlainWalk) {
    const auto& c = GetParam();
    std::mt19937 random(7);
    WordArray words;
    std::vector<size_t> lengths;
    for (size_t i = 0; i < c.words; ++i) {
        // Gives lengths from shortest to longest inclusive. The generator has a fixed seed, so the
        // lists are the same on each run.
        lengths.push_back(c.shortest + random() % (c.longest - c.shortest + 1));
        words.Add(std::string(lengths.back(), 'A'));
    }
    LengthIndex index;
    index.Build(words);
    for (size_t limit = 0; limit <= c.longest + 1; ++limit) {
        std::vector<size_t> fitting;
        for (size_t i = 0; i < c.words; ++i) {
            if (lengths[i] <= limit)
                fitting.push_back(i);
        }
        // The step varies, visiting 0, 1, 3, 7, 15, 31 and so on, to sample uneven positions
        // without testing each one.
        for (size_t i = 0; i <= c.words; i += 1 + i % 37) {
            // Counts the fitting words before i. With lengths 3, 5, 4 and limit 4, fitting is {0,
            // 2}; at i = 1 the rank is 1 and the next fitting word is 2.
            size_t below =
                static_cast<size_t>(std::lower_bound(fitting.begin(), fitting.end(), i) - fitting.begin());
            ASSERT_EQ(index.Rank(limit, i), below) << "limit " << limit << " at " << i;
            size_t next = below < fitting.size() ? fitting[below] : c.words;
            ASSERT_EQ(index.NextFitting(limit, i, c.words), next) << "limit " << limit << " from " << i;
        }
        for (size_t k = 0; k < fitting.size(); k += 1 + k % 29)
            ASSERT_EQ(index.Select(limit, k), fitting[k]) << "limit " << limit << " k " << k;
        // Asking for one word past the last must return the word count, the same "none" value
        // NextFitting uses.
        EXPECT_EQ(index.Select(limit, fitting.size()), c.words);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, LengthIndexTest,
                         ::testing::Values(IndexCase{"Empty", 0, 3, 3}, IndexCase{"OneLength", 300, 5, 5},
                                           IndexCase{"AcrossBlocks", LengthIndex::kBlock * 3 + 5, 3, 12},
                                           IndexCase{"MostlyLong", 2000, 3, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrun::testing

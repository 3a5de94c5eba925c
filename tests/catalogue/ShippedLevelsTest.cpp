/*
 * Checks the level catalogue that ships with the game as data: its size and numbering, the stage
 * names and colours, whether the target scores can be reached, and the order in which special
 * cards turn up. The catalogue is loaded once for the whole suite into a static pointer that the
 * tests only read, so they can run in any order. The checks on single stages and levels carry on
 * after a failure, so one run reports the bad entries by Id.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <utility>

#include "catalogue/GameLevel.hpp"
#include "catalogue/LevelCatalogue.hpp"

namespace {

using quillrun::GameLevel;
using quillrun::LevelCatalogue;

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto result = LevelCatalogue::LoadShipped();
        // A failure here returns before stages_ is set. The pointer then stays null, which is why
        // each test asserts on it before using it.
        ASSERT_TRUE(result.Ok()) << result.Error();  // parse plus the Index invariant and bounds
        stages_ = new std::vector<quillrun::StageLevels>(std::move(result).Value());
    }
    static void TearDownTestSuite() {
        delete stages_;
        stages_ = nullptr;
    }
    static std::vector<quillrun::StageLevels>* stages_;
};

std::vector<quillrun::StageLevels>* ShippedLevels::stages_ = nullptr;

TEST_F(ShippedLevels, HasEnoughStagesAndLevelsInIndexOrder) {
    ASSERT_NE(stages_, nullptr);
    // Levels that do not run out: a thousand in a hundred stages.
    EXPECT_GE(stages_->size(), 100u);
    // Runs on across stages and is not reset for each one: if the first stage holds levels 0 to 9,
    // the second must start at 10. After the loops it is the total number of levels.
    int position = 0;
    for (const auto& stage : *stages_) {
        EXPECT_FALSE(stage.Levels.empty()) << stage.Id;
        for (const auto& level : stage.Levels) {
            EXPECT_EQ(level.Index, position++) << level.Id;
        }
    }
    EXPECT_GE(position, 1000);
}

TEST_F(ShippedLevels, EveryStageIsNamedAndColouredDistinctly) {
    ASSERT_NE(stages_, nullptr);
    const std::regex colour("#[0-9a-fA-F]{6}");
    std::set<std::pair<std::string, std::string>> pairs;
    std::set<std::string> names;
    for (const auto& stage : *stages_) {
        // Each language its own text, not the English one lent to it.
        const auto& n = stage.Name;
        for (const std::string* text : {&n.en, &n.en_GB, &n.fr, &n.de, &n.es, &n.it, &n.pt_BR, &n.pt_PT}) {
            EXPECT_FALSE(text->empty()) << stage.Id;
        }
        EXPECT_TRUE(names.insert(stage.Name.en).second) << stage.Name.en;
        EXPECT_TRUE(std::regex_match(stage.Theme.BackgroundColor, colour)) << stage.Id;
        EXPECT_TRUE(std::regex_match(stage.Theme.GameColor, colour)) << stage.Id;
        EXPECT_NE(stage.Theme.BackgroundColor, stage.Theme.GameColor) << stage.Id;
        EXPECT_TRUE(pairs.emplace(stage.Theme.BackgroundColor, stage.Theme.GameColor).second) << stage.Id;
        EXPECT_GT(stage.FreeCoinCount, 0) << stage.Id;
    }
}

TEST_F(ShippedLevels, EveryTargetIsReachableWithTheRegularCards) {
    ASSERT_NE(stages_, nullptr);
    for (const auto& stage : *stages_) {
        for (const auto& level : stage.Levels) {
            // Full-length words from the regular cards alone, no multiplier.
            const long long words = level.CardCount / level.LetterCount;
            // The division drops leftover cards: 52 cards at 5 letters count as 10 words, and the
            // last 2 add nothing. It relies on LetterCount not being zero.
            const long long best = words * GameLevel::GetRewardCount(level.LetterCount - 1);
            EXPECT_GT(level.TargetScore, 0) << level.Id;
            EXPECT_LE(level.TargetScore, best) << level.Id;
            EXPECT_GE(level.CardCount, level.LineCount + 1)
                << level.Id << ": the deal needs a card per row and one";
            EXPECT_GT(level.CoinReward, 0) << level.Id;
        }
    }
}

TEST_F(ShippedLevels, StartsSmallAndIntroducesSpecialCardsOneAtATime) {
    ASSERT_NE(stages_, nullptr);
    const auto& first = stages_->front().Levels.front();
    EXPECT_EQ(first.LineCount, 3);
    EXPECT_LE(first.LetterCount, 5);

    // The first level holding each kind holds no other special card.
    std::set<std::string> seen;
    for (const auto& stage : *stages_) {
        for (const auto& level : stage.Levels) {
            const auto& m = level.Modifiers;
            const std::pair<const char*, int> kinds[] = {{"Double", m.Double},       {"Triple", m.Triple},
                                                         {"MoreCards", m.MoreCards}, {"Mystery", m.Mystery},
                                                         {"Bomb", m.Bomb},           {"Trash", m.Trash}};
            int present = 0;
            std::vector<std::string> fresh;
            for (const auto& [name, count] : kinds) {
                if (count > 0) {
                    ++present;
                    if (!seen.count(name)) {
                        fresh.push_back(name);
                    }
                }
            }
            EXPECT_LE(fresh.size(), 1u) << level.Id << " introduces two kinds";
            if (!fresh.empty()) {
                // Counts known kinds too: a level that brings in Bomb beside an already seen
                // Double has one fresh kind but present is 2, so it fails. Once seen, a kind may
                // be mixed freely.
                EXPECT_EQ(present, 1) << level.Id << " introduces " << fresh[0] << " beside other kinds";
                seen.insert(fresh[0]);
            }
            EXPECT_EQ(m.Wildcard, 0) << level.Id;
        }
    }
    // Six is the number of entries in kinds, so a kind added there must be counted here as well.
    EXPECT_EQ(seen.size(), 6u) << "every special kind appears somewhere";
}

}  // namespace

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

#include "catalogue/LevelCatalogue.hpp"
#include "tools/levels/LevelGenerator.hpp"
#include "tools/levels/LevelPlan.hpp"

namespace quillrun::levels {
namespace {

struct TargetCase {
    std::vector<int> scores;
    double rate;
    int target;
};

class TargetForScores : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetForScores, IsTheScoreThePlannedShareReaches) {
    EXPECT_EQ(LevelGenerator::TargetFor(GetParam().scores, GetParam().rate), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetForScores,
                         ::testing::Values(
                             // Four of five games reach 2000; rounded down to 50.
                             TargetCase{{1000, 2000, 3000, 4000, 5000}, 0.8, 2000},
                             TargetCase{{1010, 2049, 3000, 4000, 5000}, 0.8, 2000},
                             // A share between games takes the lower score, so at least it is won.
                             TargetCase{{1000, 2000, 3000, 4000, 5000}, 0.7, 2000},
                             TargetCase{{1000, 2000, 3000, 4000, 5000}, 1.0, 1000},
                             TargetCase{{1000, 2000, 3000, 4000, 5000}, 0.0, 5000},
                             TargetCase{{4000, 1000, 5000, 3000, 2000}, 0.4, 4000}, TargetCase{{}, 0.9, 0}));

TEST(LevelPlan, FallsWithinAStageAndStepsBackAtTheNext) {
    for (int stage = 10; stage < 40; ++stage) {
        for (int level = 1; level < 10; ++level)
            EXPECT_LT(LevelPlan::Rate(stage, level, 10), LevelPlan::Rate(stage, level - 1, 10)) << stage;
        EXPECT_GT(LevelPlan::Rate(stage + 1, 0, 10), LevelPlan::Rate(stage, 9, 10)) << stage;
        EXPECT_GT(LevelPlan::Rate(stage, 9, 10), 0.5);
    }
    // A new round of stages starts again from the easy end.
    EXPECT_DOUBLE_EQ(LevelPlan::Rate(20, 0, 10), LevelPlan::Rate(10, 0, 10));
}

// A stand-in player whose whole-deck score grows with the deck and the game, and who wins a
// game exactly when that score reaches the target: the generator's arithmetic, not the rules.
std::vector<std::vector<balance::GameOutcome>> FakePlay(const std::vector<LevelDescriptor>& levels, int games,
                                                        int firstGame) {
    std::vector<std::vector<balance::GameOutcome>> out;
    for (const auto& level : levels) {
        auto& played = out.emplace_back();
        for (int k = firstGame; k < firstGame + games; ++k) {
            const int score = level.CardCount * 100 + ((k * 37) % games) * 50;
            played.push_back({score >= level.TargetScore, score, level.TargetScore, 0, "", 10});
        }
    }
    return out;
}

std::vector<StageLook> Looks(int count) {
    std::vector<StageLook> looks;
    for (int i = 0; i < count; ++i) {
        const std::string n = "Stage " + std::to_string(i);
        looks.push_back({Name{n, n, n, n, n, n, n, n}, i % 5 == 4});
    }
    return looks;
}

std::vector<StageLevels> Base() {
    auto shipped = LevelCatalogue::LoadShipped();
    EXPECT_TRUE(shipped.Ok());
    std::vector<StageLevels> stages(shipped.Value().begin(), shipped.Value().begin() + 3);
    return stages;
}

int CountLevels(const std::vector<StageLevels>& stages) {
    int n = 0;
    for (const auto& s : stages)
        n += static_cast<int>(s.Levels.size());
    return n;
}

TEST(LevelGenerator, AppendsPlayableStagesOfTenAfterTheKeptOnes) {
    const auto base = Base();
    const int from = CountLevels(base);
    LevelGenerator generator(FakePlay, Looks(20));
    auto generated = generator.Generate(base, {from, 34, 7, 40});
    ASSERT_TRUE(generated.Ok()) << generated.Error();
    const auto& stages = generated.Value().stages;
    EXPECT_TRUE(LevelCatalogue::Faults(stages).empty()) << LevelCatalogue::Faults(stages).front();
    ASSERT_EQ(stages.size(), base.size() + 3);
    for (size_t s = 0; s < base.size(); ++s)
        EXPECT_EQ(stages[s].Levels.size(), base[s].Levels.size());
    // 34 levels: two stages of ten, and a remainder too small for its own stage joins the last.
    EXPECT_EQ(stages[base.size()].Levels.size(), 10u);
    EXPECT_EQ(stages[base.size() + 1].Levels.size(), 10u);
    EXPECT_EQ(stages[base.size() + 2].Levels.size(), 14u);
    EXPECT_EQ(stages[base.size()].Id, "STAGE_04");
    EXPECT_EQ(stages[base.size()].Levels.front().Id, fmt::format("LEVEL_{:03}", from + 1));
    EXPECT_EQ(stages[base.size()].Levels.front().Index, from);

    std::set<std::string> names;
    std::set<std::pair<std::string, std::string>> themes;
    std::set<int> shapes;
    for (const auto& stage : stages) {
        EXPECT_TRUE(names.insert(stage.Name.en).second) << stage.Name.en;
        EXPECT_TRUE(themes.emplace(stage.Theme.BackgroundColor, stage.Theme.GameColor).second) << stage.Id;
    }
    ASSERT_EQ(generated.Value().levels.size(), 34u);
    for (const auto& g : generated.Value().levels) {
        const auto& level = g.level;
        shapes.insert(level.LetterCount * 100 + level.LineCount);
        EXPECT_GT(level.TargetScore, 0) << level.Id;
        EXPECT_LE(level.TargetScore, LevelGenerator::Reachable(level)) << level.Id;
        EXPECT_EQ(level.TargetScore % 50, 0) << level.Id;
        EXPECT_GT(level.CoinReward, 0) << level.Id;
        EXPECT_GE(level.CardCount, level.LineCount + 1) << level.Id;
        // The fake player reaches the target on at least the planned share of other decks.
        EXPECT_GE(g.measured + 1e-9, g.planned - 0.05) << level.Id;
    }
    EXPECT_GE(shapes.size(), 8u) << "boards of one shape throughout";
}

TEST(LevelGenerator, TheSameSeedGivesTheSameLevelsAndAnotherSeedOthers) {
    const auto base = Base();
    const int from = CountLevels(base);
    LevelGenerator generator(FakePlay, Looks(5));
    auto a = generator.Generate(base, {from, 20, 1, 10});
    auto b = generator.Generate(base, {from, 20, 1, 10});
    auto c = generator.Generate(base, {from, 20, 2, 10});
    ASSERT_TRUE(a.Ok() && b.Ok() && c.Ok());
    auto shape = [](const Generated& g) {
        std::vector<int> out;
        for (const auto& l : g.levels)
            out.insert(out.end(), {l.level.LetterCount, l.level.LineCount, l.level.CardCount,
                                   l.level.TargetScore, l.level.Modifiers.Double, l.level.Modifiers.Bomb});
        return out;
    };
    EXPECT_EQ(shape(a.Value()), shape(b.Value()));
    EXPECT_NE(shape(a.Value()), shape(c.Value()));
}

TEST(LevelGenerator, RefusesWhatWouldBreakTheCatalogue) {
    const auto base = Base();
    const int from = CountLevels(base);
    LevelGenerator generator(FakePlay, Looks(2));
    // Inside a stage: the stage would be cut in two.
    EXPECT_FALSE(generator.Generate(base, {from - 1, 10, 1, 10}).Ok());
    // Past the end: a gap in the indices.
    EXPECT_FALSE(generator.Generate(base, {from + 1, 10, 1, 10}).Ok());
    EXPECT_FALSE(generator.Generate(base, {from, 0, 1, 10}).Ok());
    // Two names for three stages.
    auto short_ = generator.Generate(base, {from, 30, 1, 10});
    ASSERT_FALSE(short_.Ok());
    EXPECT_NE(short_.Error().find("names run out"), std::string::npos) << short_.Error();
    // From the start of a kept stage its stages are replaced.
    auto replaced = generator.Generate(base, {static_cast<int>(base[0].Levels.size()), 10, 1, 10});
    ASSERT_TRUE(replaced.Ok()) << replaced.Error();
    EXPECT_EQ(replaced.Value().stages.size(), 2u);
}

}  // namespace
}  // namespace quillrun::levels

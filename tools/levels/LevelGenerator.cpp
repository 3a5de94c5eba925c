#include "tools/levels/LevelGenerator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <set>

#include "catalogue/GameLevel.hpp"
#include "tools/levels/LevelDesigner.hpp"
#include "tools/levels/LevelPlan.hpp"

namespace quillrun::levels {

namespace {

constexpr int kTargetStep = 50;
// Halvings of the step between the whole-deck target and half as much again.
constexpr int kCalibrationSteps = 6;
// Draws of a level's board before its target is capped at what the board can make.
constexpr int kDraws = 5;

int CoinsOf(int stagePosition, bool lastOfStage) {
    // The hand-made stages end at 30 a level; generated ones go on rising slowly.
    return std::min(30 + 2 * (stagePosition / LevelPlan::kStagesPerRound), 50) + (lastOfStage ? 10 : 0);
}

int StageCoinsOf(int stagePosition) {
    return std::min(250 + 10 * (stagePosition / LevelPlan::kStagesPerRound), 400);
}

}  // namespace

int LevelGenerator::TargetFor(std::vector<int> scores, double rate) {
    if (scores.empty())
        return 0;
    std::sort(scores.begin(), scores.end(), std::greater<>());
    const auto reaching = std::clamp<size_t>(
        static_cast<size_t>(std::ceil(rate * static_cast<double>(scores.size()) - 1e-9)), 1, scores.size());
    return scores[reaching - 1] / kTargetStep * kTargetStep;
}

int LevelGenerator::Reachable(const LevelDescriptor& level) {
    const long long words = level.CardCount / level.LetterCount;
    return static_cast<int>(words * GameLevel::GetRewardCount(level.LetterCount - 1));
}

engine::Result<Generated> LevelGenerator::Generate(const std::vector<StageLevels>& catalogue,
                                                   const GenerateRequest& request) const {
    using R = engine::Result<Generated>;
    if (request.count < 1 || request.games < 1)
        return R::Fail("the count of levels and of games must be at least 1");
    // Keep the stages wholly before `from`; new levels go after them.
    Generated out;
    int kept = 0;
    for (const auto& stage : catalogue) {
        if (kept >= request.from)
            break;
        out.stages.push_back(stage);
        kept += static_cast<int>(stage.Levels.size());
    }
    if (kept != request.from) {
        int total = 0;
        for (const auto& stage : catalogue)
            total += static_cast<int>(stage.Levels.size());
        return R::Fail(
            fmt::format("--from {}: new levels start at the end of the catalogue ({}) or where one of "
                        "its stages starts",
                        request.from, total));
    }

    std::set<std::string> usedNames;
    std::set<std::string> usedIds;
    for (const auto& stage : out.stages) {
        usedNames.insert(stage.Name.en);
        usedIds.insert(stage.Id);
        for (const auto& level : stage.Levels)
            usedIds.insert(level.Id);
    }
    auto look = looks_.begin();

    // Shape every level first, so that all of them are played in one batch per row length.
    std::vector<LevelDescriptor> designed;
    std::vector<double> planned;
    std::vector<size_t> stageOf;
    std::vector<int> positionOf;
    std::vector<std::unique_ptr<std::mt19937>> randoms;
    int index = request.from;
    for (int left = request.count; left > 0;) {
        // A short remainder joins the last stage rather than making a small one of its own.
        const int size = left < kLevelsPerStage + kLevelsPerStage / 2 ? left : kLevelsPerStage;
        left -= size;
        const int position = static_cast<int>(out.stages.size());
        while (look != looks_.end() && usedNames.contains(look->name.en))
            ++look;
        if (look == looks_.end())
            return R::Fail(
                fmt::format("the stage names run out at stage {}: add names to the list", position + 1));
        StageLevels stage;
        stage.Id = fmt::format("STAGE_{:02}", position + 1);
        if (usedIds.contains(stage.Id))
            return R::Fail(fmt::format("stage id {} is already in the catalogue", stage.Id));
        stage.Name = look->name;
        stage.Theme = StageLook::ThemeOf(position, look->night);
        stage.FreeCoinCount = StageCoinsOf(position);
        usedNames.insert(look->name.en);
        ++look;
        for (int l = 0; l < size; ++l, ++index) {
            LevelDescriptor level = LevelDesigner::Design(
                position, *randoms.emplace_back(std::make_unique<std::mt19937>(
                              request.seed * 1000003u + static_cast<std::uint32_t>(index))));
            level.Id = fmt::format("LEVEL_{:03}", index + 1);
            if (usedIds.contains(level.Id))
                return R::Fail(fmt::format("level id {} is already in the catalogue", level.Id));
            level.Index = index;
            level.CoinReward = CoinsOf(position, l == size - 1);
            level.StagedRewards = true;
            level.TargetScore = kUnreachable;
            designed.push_back(level);
            planned.push_back(LevelPlan::Rate(position, l, size));
            stageOf.push_back(out.stages.size());
            positionOf.push_back(position);
        }
        out.stages.push_back(std::move(stage));
    }

    // The whole-deck scores give a first target; a player who knows the target cashes the
    // winning word at once and wins a little more often, so the target then rises by halving
    // steps, played with the target on the same decks, while the planned share still wins.
    // Scores come in word-sized steps, so the share jumps between neighbouring targets: the
    // level takes whichever of the two last tried lies nearer the plan.
    std::vector<int> low(designed.size()), high(designed.size());
    std::vector<double> lowShare(designed.size()), highShare(designed.size(), -1.0);
    // A level whose planned share scores more than its regular cards can make in plain words
    // is too generous for any fair target: it is drawn again.
    std::vector<size_t> pending(designed.size());
    std::iota(pending.begin(), pending.end(), size_t{0});
    for (int draw = 0; !pending.empty(); ++draw) {
        std::vector<LevelDescriptor> batch;
        for (size_t i : pending)
            batch.push_back(designed[i]);
        const auto whole = sampler_(batch, request.games, 0);
        std::vector<size_t> again;
        for (size_t b = 0; b < pending.size(); ++b) {
            const size_t i = pending[b];
            std::vector<int> scores;
            for (const auto& game : whole[b])
                scores.push_back(game.score);
            const int reachable = std::max(Reachable(designed[i]) / kTargetStep * kTargetStep, kTargetStep);
            const int target = TargetFor(scores, planned[i]);
            if (target > reachable && draw + 1 < kDraws) {
                LevelDescriptor redrawn = LevelDesigner::Design(positionOf[i], *randoms[i]);
                redrawn.Id = designed[i].Id;
                redrawn.Index = designed[i].Index;
                redrawn.CoinReward = designed[i].CoinReward;
                redrawn.StagedRewards = designed[i].StagedRewards;
                redrawn.TargetScore = kUnreachable;
                designed[i] = redrawn;
                again.push_back(i);
                continue;
            }
            low[i] = std::clamp(target, kTargetStep, reachable);
            lowShare[i] = static_cast<double>(std::count_if(scores.begin(), scores.end(),
                                                            [&](int s) { return s >= low[i]; })) /
                          static_cast<double>(scores.size());
            high[i] = std::min(reachable, low[i] * 3 / 2 / kTargetStep * kTargetStep + kTargetStep);
        }
        pending = std::move(again);
    }
    for (int step = 0; step < kCalibrationSteps; ++step) {
        std::vector<LevelDescriptor> trial = designed;
        for (size_t i = 0; i < trial.size(); ++i)
            trial[i].TargetScore = (low[i] + high[i]) / 2 / kTargetStep * kTargetStep;
        const auto played = sampler_(trial, request.games, 0);
        for (size_t i = 0; i < trial.size(); ++i) {
            if (trial[i].TargetScore <= low[i])
                continue;
            const auto wins =
                std::count_if(played[i].begin(), played[i].end(), [](const auto& g) { return g.won; });
            const double share = static_cast<double>(wins) / static_cast<double>(played[i].size());
            if (share >= planned[i] - 1e-9) {
                low[i] = trial[i].TargetScore;
                lowShare[i] = share;
            } else {
                high[i] = trial[i].TargetScore;
                highShare[i] = share;
            }
        }
    }
    for (size_t i = 0; i < designed.size(); ++i) {
        const bool higher = highShare[i] >= 0 && planned[i] - highShare[i] < lowShare[i] - planned[i];
        designed[i].TargetScore = higher ? high[i] : low[i];
    }
    const auto checked = sampler_(designed, request.games, request.games);
    for (size_t i = 0; i < designed.size(); ++i) {
        const auto wins =
            std::count_if(checked[i].begin(), checked[i].end(), [](const auto& g) { return g.won; });
        out.stages[stageOf[i]].Levels.push_back(designed[i]);
        out.levels.push_back({static_cast<int>(stageOf[i]), designed[i], planned[i],
                              static_cast<double>(wins) / static_cast<double>(checked[i].size())});
    }
    return out;
}

}  // namespace quillrun::levels

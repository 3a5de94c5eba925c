#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/StageLevels.hpp"
#include "engine/core/Result.hpp"
#include "tools/balance/GameOutcome.hpp"
#include "tools/levels/StageLook.hpp"

namespace quillrun::levels {

// What to generate: `count` levels from catalogue index `from` (the end of the catalogue,
// or the start of one of its stages, whose stages are then replaced), in stages of ten.
struct GenerateRequest {
    int from = 0;
    int count = 0;
    std::uint32_t seed = 0;
    // Games per level to set a target, and as many again, on other decks, to check it.
    int games = 40;
};

// One generated level beside its plan.
struct GeneratedLevel {
    int stage = 0;
    LevelDescriptor level;
    // Share of games the careful player should win, and the share it won on the decks the
    // target was not chosen on.
    double planned = 0;
    double measured = 0;
};

struct Generated {
    std::vector<StageLevels> stages;
    std::vector<GeneratedLevel> levels;
};

// New stages of levels whose targets make the careful simulated player win at the planned
// rate (LevelPlan): each level is played with its whole deck, the target is the score
// reached in the planned share of those games, and the share is measured again on other decks.
class LevelGenerator {
public:
    static constexpr int kLevelsPerStage = 10;
    static constexpr int kUnreachable = 1'000'000'000;

    // outcomes[level][game] of the careful player on games firstGame .. firstGame + games - 1
    // of each level; a level whose target is kUnreachable plays its whole deck.
    using Sampler = std::function<std::vector<std::vector<balance::GameOutcome>>(
        const std::vector<LevelDescriptor>&, int games, int firstGame)>;

    LevelGenerator(Sampler sampler, std::vector<StageLook> looks)
        : sampler_(std::move(sampler)), looks_(std::move(looks)) {}

    engine::Result<Generated> Generate(const std::vector<StageLevels>& catalogue,
                                       const GenerateRequest& request) const;

    // The highest target, in steps of 50, that at least `rate` of these scores reach.
    static int TargetFor(std::vector<int> scores, double rate);
    // What the regular cards alone make in full-length words with no multiplier.
    static int Reachable(const LevelDescriptor& level);

private:
    Sampler sampler_;
    std::vector<StageLook> looks_;
};

}  // namespace quillrun::levels

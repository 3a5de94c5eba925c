#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "catalogue/LevelDescriptor.hpp"
#include "tools/balance/GameOutcome.hpp"
#include "tools/balance/Strategy.hpp"

namespace quillrun::balance {

// Plays every level of a plan N times per strategy on worker threads. The dictionary is
// narrowed per row length, so games are batched by it: the preparer runs on the calling
// thread between batches, never while a game is played.
class BalanceRunner {
public:
    using PlayFn = std::function<GameOutcome(const LevelDescriptor&, const Strategy&, std::uint32_t seed)>;
    using PrepareFn = std::function<void(int rowLength)>;
    // Games done and games in all, called on the calling thread a few times a second.
    using ProgressFn = std::function<void(size_t done, size_t total)>;

    // outcomes[level][strategy][seed]
    using Outcomes = std::vector<std::vector<std::vector<GameOutcome>>>;

    BalanceRunner(PlayFn play, PrepareFn prepare) : play_(std::move(play)), prepare_(std::move(prepare)) {}

    // Games firstGame .. firstGame + seeds - 1 of each level (see SeedOf).
    Outcomes Run(const std::vector<LevelDescriptor>& levels, const std::vector<const Strategy*>& strategies,
                 int seeds, int jobs, const ProgressFn& progress = {}, int firstGame = 0) const;

    // The seed of a level's k-th game: the same for every strategy, so they meet the same decks.
    static std::uint32_t SeedOf(const LevelDescriptor& level, int k);

private:
    PlayFn play_;
    PrepareFn prepare_;
};

}  // namespace quillrun::balance

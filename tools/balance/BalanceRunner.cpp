/*
 * Plays each level, strategy and game number once and files the result under
 * outcomes[level][strategy][game]. Run groups the games by row length, calls the preparer for one
 * group, lets threads draw games from a shared counter, and joins them before the next group. That
 * join is what keeps the preparer from overlapping a game.
 */
#include "tools/balance/BalanceRunner.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace quillrun::balance {

// Unsigned arithmetic, so large inputs wrap instead of overflowing. Level index 2 with k = 3 gives
// 200006 + 23757 + 1 = 223764.
std::uint32_t BalanceRunner::SeedOf(const LevelDescriptor& level, int k) {
    return static_cast<std::uint32_t>(level.Index) * 100003u + static_cast<std::uint32_t>(k) * 7919u + 1u;
}

BalanceRunner::Outcomes BalanceRunner::Run(const std::vector<LevelDescriptor>& levels,
                                           const std::vector<const Strategy*>& strategies, int seeds,
                                           int jobs, const ProgressFn& progress, int firstGame) const {
    // Sized in full before any thread starts, so workers write to separate elements and need no
    // lock.
    Outcomes outcomes(levels.size(),
                      std::vector<std::vector<GameOutcome>>(
                          strategies.size(), std::vector<GameOutcome>(static_cast<size_t>(seeds))));
    struct Game {
        size_t level, strategy;
        int seed;
    };
    std::map<int, std::vector<Game>> batches;
    for (size_t l = 0; l < levels.size(); ++l) {
        for (size_t s = 0; s < strategies.size(); ++s) {
            for (int k = 0; k < seeds; ++k)
                batches[levels[l].LetterCount].push_back({l, s, k});
        }
    }
    const size_t total = levels.size() * strategies.size() * static_cast<size_t>(seeds);
    std::atomic<size_t> done{0};
    const int threads = std::max(1, jobs);
    for (auto& [rowLength, games] : batches) {
        prepare_(rowLength);
        std::atomic<size_t> next{0};
        auto work = [&, gamesPtr = &games] {
            // Each fetch-and-increment hands an index to one thread only; a thread stops once its
            // index is past the end.
            for (size_t i = next++; i < gamesPtr->size(); i = next++) {
                const Game& g = (*gamesPtr)[i];
                outcomes[g.level][g.strategy][static_cast<size_t>(g.seed)] = play_(
                    levels[g.level], *strategies[g.strategy], SeedOf(levels[g.level], firstGame + g.seed));
                ++done;
            }
        };
        std::vector<std::thread> workers;
        const int count = std::min<int>(threads, static_cast<int>(games.size()));
        for (int t = 1; t < count; ++t)
            workers.emplace_back(work);
        if (!progress) {
            work();
        } else {
            // The calling thread reports; the workers play.
            if (count >= 1)
                workers.emplace_back(work);
            // This ends when the last game is claimed, not finished, hence the join and the
            // closing progress call below.
            while (next < games.size()) {
                progress(done, total);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        for (auto& w : workers)
            w.join();
        if (progress)
            progress(done, total);
    }
    return outcomes;
}

}  // namespace quillrun::balance

// Games per second per core of the balance report: whole games of a catalogue level played
// by one strategy with the rules alone, on one thread, with the British dictionary. The
// report's wall time is about (levels x seeds x strategies) / (this rate x cores).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "catalogue/LevelCatalogue.hpp"
#include "tools/balance/SessionAdapter.hpp"
#include "tools/balance/Strategy.hpp"

namespace {

using namespace quillrun;
using namespace quillrun::balance;

const LevelDescriptor& LevelAt(int index) {
    static const auto stages = [] {
        auto loaded = LevelCatalogue::LoadShipped();
        if (!loaded || !session::LoadCulture("en-GB"))
            std::abort();
        return std::move(loaded).Value();
    }();
    for (const auto& stage : stages) {
        for (const auto& level : stage.Levels) {
            if (level.Index == index)
                return level;
        }
    }
    std::abort();
}

void BM_Game(benchmark::State& state, const char* strategyName) {
    const LevelDescriptor& level = LevelAt(static_cast<int>(state.range(0)));
    session::PrepareWords(level.LetterCount);
    const auto strategy = Strategy::Make(strategyName);
    std::uint32_t seed = 1;
    int wins = 0;
    for (auto _ : state) {
        const auto outcome = session::Play(level, *strategy, seed++);
        wins += outcome.won ? 1 : 0;
        benchmark::DoNotOptimize(outcome.score);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["win_rate"] = benchmark::Counter(wins, benchmark::Counter::kAvgIterations);
    state.SetLabel("games/s/core = items_per_second");
}

// A level of each row length that the catalogue uses: 4, 5, 6, 7, 8, 9 and 10 letters.
BENCHMARK_CAPTURE(BM_Game, greedy, "greedy")->Arg(0)->Arg(10)->Arg(30)->Arg(55)->Arg(80)->Arg(92)->Arg(105);
BENCHMARK_CAPTURE(BM_Game, careful, "careful")->Arg(0)->Arg(10)->Arg(30)->Arg(55)->Arg(80)->Arg(92)->Arg(105);

}  // namespace

BENCHMARK_MAIN();

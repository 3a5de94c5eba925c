// Games per second played by the rules library alone: no engine, no screens, one thread.
// Each game is a fresh deal (its own seed) played to its end by the autoplayer's strategy.
#include <benchmark/benchmark.h>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/Words.hpp"
#include "rules/GameSession.hpp"
#include "rules/WordsLexicon.hpp"
#include "tests/rules/SessionAutoplay.hpp"

namespace {

using namespace quillrun;

// A mid-catalogue solo level: 3 rows of 5 letters, 40 cards with a few of each special kind.
rules::LevelRules MidLevel(int rows, int length) {
    rules::LevelRules r;
    r.rowCount = rows;
    r.rowLength = length;
    r.deck = {40, 2, 2, 2, 2, 2, 1};
    r.target = 3000;
    r.slotRewards = {0, 0, 250, 500, 750, 1250, 2000, 3000, 5000, 10000};
    r.freeTrashes = 1;
    return r;
}

void BM_GamesPerSecond(benchmark::State& state) {
    const char* culture = state.range(2) == 0 ? "en-GB" : "de-DE";
    if (Words::LoadedCulture() != culture && !Words::Init(culture)) {
        state.SkipWithError("no word graph: build quillrun_word_graphs first");
        return;
    }
    const auto level = MidLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Words::LoadWords(level.rowLength);
    rules::WordsLexicon words;
    uint32_t seed = 0;
    int64_t actions = 0;
    int64_t wins = 0;
    for (auto _ : state) {
        rules::GameSession game(level, words, ++seed);
        game.Start();
        std::vector<rules::MoveAction> moves;
        rules::testing::PlayWithStrategy(game, moves);
        actions += static_cast<int64_t>(moves.size());
        wins += game.State() == rules::SessionState::Won;
        benchmark::DoNotOptimize(game.Score());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["actions_per_game"] = benchmark::Counter(static_cast<double>(actions) / state.iterations());
    state.counters["win_rate"] = benchmark::Counter(static_cast<double>(wins) / state.iterations());
    state.SetLabel(culture);
}

BENCHMARK(BM_GamesPerSecond)->Args({3, 5, 0})->Args({5, 10, 0})->Args({3, 5, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

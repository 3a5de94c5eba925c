// The catalogue is read once per start, and every level's progress with it: these
// measure what that start costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/GameLevel.hpp"
#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/json/JsonBinder.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace {

using quillrun::LevelCatalogue;

std::string ShippedText() {
    // A resource that cannot be loaded gives an empty text here instead of ending the run.
    return engine::Resources::LoadText(LevelCatalogue::kShippedResource).value_or("");
}

// The shipped catalogue's whole stages up to `levels` levels (0: all of it), as a document.
std::vector<quillrun::StageLevels> ShippedStages(int64_t levels) {
    auto stages = LevelCatalogue::Parse(ShippedText()).Value();
    if (levels <= 0)
        return stages;
    int64_t kept = 0;
    size_t count = 0;
    while (count < stages.size() && kept + static_cast<int64_t>(stages[count].Levels.size()) <= levels)
        kept += static_cast<int64_t>(stages[count++].Levels.size());
    stages.resize(count);
    return stages;
}

// The catalogue of the first release (110 levels) beside today's whole one.
void BM_ParseShippedCatalogue(benchmark::State& state) {
    const std::string text = engine::JsonBinder::Write(ShippedStages(state.range(0)));
    for (auto _ : state) {
        auto result = LevelCatalogue::Parse(text);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseShippedCatalogue)->Arg(110)->Arg(0)->Unit(benchmark::kMicrosecond);

// Building the level list reads one stored record per level.
void BM_BuildCatalogueWithStoredProgress(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "quillrun-bench-prefs.db";
    std::filesystem::remove(path);
    engine::PrefsStore::Open(path.string());
    auto stages = ShippedStages(state.range(0));
    for (const auto& stage : stages) {
        for (const auto& level : stage.Levels) {
            engine::PrefsStore::SetString(level.Id,
                                          R"({"HighScore":1250,"Unlocked":true,"BeatHighscoreCount":0})");
        }
    }
    for (auto _ : state) {
        LevelCatalogue::Build(stages);
        benchmark::DoNotOptimize(LevelCatalogue::GetLevel(0));
    }
    LevelCatalogue::Reset();
    engine::PrefsStore::Close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_BuildCatalogueWithStoredProgress)->Arg(110)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ProgressRoundTrip(benchmark::State& state) {
    // Works on a value in memory, without the store; one iteration is a serialisation plus a
    // parse, so the time covers both.
    quillrun::ALevelMutableData data;
    data.HighScore = 1250;
    data.Unlocked = true;
    for (auto _ : state) {
        auto text = quillrun::GameLevel::SerializeProgress(data);
        auto back = quillrun::GameLevel::ParseProgress(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ProgressRoundTrip);

}  // namespace

int main(int argc, char** argv) {
    // Set before any benchmark runs, so that echoed log lines do not add to the measured times.
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Times construction of the localization manager, plain and upper-case string lookups, and
 * placeholder conversion on its own. The lookup benchmarks build a manager and make one untimed
 * French lookup before their loops, so the timings describe repeated use.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.hpp"
#include "presentation/localization/LocalizationManager.hpp"
#include "presentation/localization/StringExtension.hpp"

namespace {

using quillrun::LocalizationManager;

// The eight registrations over the culture catalogue, done once per scene start.
void BM_Registration(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop, so each pass pays for construction and destruction of a whole
        // manager.
        LocalizationManager manager;
        benchmark::DoNotOptimize(manager.Translations.size());
    }
}
BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond);

// A lookup as a label makes it: walk, then placeholder conversion (document already parsed).
void BM_GetString(benchmark::State& state) {
    LocalizationManager manager;
    (void)LocalizationManager::GetString("common.points-format", "fr");
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::GetString("tournament.countdown.format", "fr"));
}
BENCHMARK(BM_GetString)->Unit(benchmark::kMicrosecond);

void BM_GetUpperString(benchmark::State& state) {
    LocalizationManager manager;
    (void)LocalizationManager::GetString("common.points-format", "fr");
    for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::GetUpperString("eula.welcome", "fr"));
}
BENCHMARK(BM_GetUpperString)->Unit(benchmark::kMicrosecond);

// The sample mixes bracketed text with %d, %li and %@, so one pass meets several placeholder
// forms.
void BM_TranslateIosInterpolation(benchmark::State& state) {
    const std::string text = "Touche [le mot] pour %d points en %li coups, %@ !";
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillrun::StringExtension::TranslateIosInterpolation(
            text, LocalizationManager::kIdentifiersPattern));
    }
}
BENCHMARK(BM_TranslateIosInterpolation)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Echo is switched off once here, because the benchmark bodies do not do it themselves.
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The hint list of the empty beginning on a 10-letter level of the largest dictionary
// (pt-BR, 949 750 words): the continuations are looked up on a worker thread while the
// main thread keeps its frames, then the list grows by one line a frame, then it closes.
// Each frame is timed on the main thread (the engine's frame plus the layout and draw list
// of the screen, no pixels); the worker is not waited for, as on a device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <vector>

#include "app/navigation/Navigator.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/host/Screen.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"
#include "play/PlayComponents.hpp"
#include "play/jokers/MagnifierJokerBanner.hpp"

namespace {

using namespace quillrun;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = R"({"objects": [
  {"name": "Canvas", "tag": "Canvas", "transform": {"size": [1080, 1920]}, "components": [{"type": "Canvas"}],
   "children": [{"template": "screens/MagnifierJoker", "name": "MagnifierJoker"}]}]})";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The main thread's own processor time: on a busy machine the wall clock also counts the
// times the thread was waiting for a processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_HintListOfTheEmptyBeginning(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!Words::Init("pt-BR")) {
        state.SkipWithError("the pt-BR dictionary is not built");
        return;
    }
    Words::LoadWords(10);
    const auto lines = static_cast<size_t>(state.range(0));
    double worst = 0, total = 0, lookupWorst = 0, closeWorst = 0, worstCpu = 0, closeWorstCpu = 0;
    std::vector<double> times;
    std::int64_t frames = 0, lookupFrames = 0;
    size_t rows = 0, children = 0, shownLines = 0;
    for (auto _ : state) {
        engine::HeadlessHost host;
        RegisterGameComponents(host.GetEngine().GetRegistry());
        auto loaded = engine::SceneManager::Current().LoadSceneFromText("Hint", kScreen);
        host.RunUntil([&] { return loaded.IsCompleted(); }, 100);
        host.RunFrames(2);
        // A window has drawn the screen before the list opens (its pictures are made).
        host.GetScreen().BuildFrame(1.0f, true);
        auto* banner = MagnifierJokerBanner::Instance();
        auto* content = banner->ScrollViewContent.Get();
        auto fill = banner->Populate("");
        bool listed = false;
        double cpu = 0;
        auto frame = [&] {
            auto start = Clock::now();
            double cpuStart = ThreadCpuMs();
            host.GetEngine().Frame(engine::HeadlessHost::kFrame);
            host.GetScreen().BuildFrame(1.0f, true);
            cpu = ThreadCpuMs() - cpuStart;
            return Ms(Clock::now() - start);
        };
        while (!fill.IsCompleted() && banner->LineCount() < lines) {
            double ms = frame();
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, cpu);
            times.push_back(ms);
            total += ms;
            ++frames;
            if (!listed && banner->LineCount() == 0) {
                lookupWorst = std::max(lookupWorst, ms);
                ++lookupFrames;
            } else {
                listed = true;
            }
        }
        rows = banner->RowCount();
        children = content->ChildCount();
        shownLines = banner->LineCount();
        // Closing: the list is emptied and its rows go at the end of that frame.
        banner->gameObject().SetActive(false);
        for (int i = 0; i < 3; ++i) {
            closeWorst = std::max(closeWorst, frame());
            closeWorstCpu = std::max(closeWorstCpu, cpu);
        }
        host.GetEngine().GetScheduler().WaitForWorkers(std::chrono::seconds(60));
        ResetPlayState();
        Navigator::Reset();
    }
    std::sort(times.begin(), times.end());
    state.counters["worst_frame_ms"] = worst;
    state.counters["p99_frame_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["frames_over_4ms"] =
        static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 4.0));
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["lookup_worst_frame_ms"] = lookupWorst;
    state.counters["lookup_frames"] =
        benchmark::Counter(static_cast<double>(lookupFrames), benchmark::Counter::kAvgIterations);
    state.counters["close_worst_frame_ms"] = closeWorst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["close_worst_frame_cpu_ms"] = closeWorstCpu;
    state.counters["lines"] = static_cast<double>(shownLines);
    state.counters["row_objects"] = static_cast<double>(rows);
    state.counters["content_children"] = static_cast<double>(children);
    state.counters["words"] = static_cast<double>(Words::GetPossibleWords("").size());
    engine::Screen::Shutdown();
}
BENCHMARK(BM_HintListOfTheEmptyBeginning)
    ->Arg(500)
    ->Arg(3000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

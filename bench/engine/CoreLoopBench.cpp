// Per-frame cost of the engine core: updates of many active objects, and resuming many
// pending delays on one frame. The core is the engine's own frame; the headless host adds
// the presentation passes (layout, triggers, draw list) on top.
#include <benchmark/benchmark.h>

#include "engine/host/HeadlessHost.hpp"
#include "engine/task/Awaitables.hpp"

namespace {

class Spin : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

void MakeSpinners(int count) {
    auto& root = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i) engine::GameObject::Create("o", &root).AddComponent<Spin>();
}

void BM_CoreFrameWithUpdatingObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    MakeSpinners(static_cast<int>(state.range(0)));
    engine.Frame(16.0);  // starts
    for (auto _ : state) engine.Frame(16.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoreFrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithUpdatingObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    MakeSpinners(static_cast<int>(state.range(0)));
    host.Step();
    for (auto _ : state) host.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Task<void> Waiter(int* resumed) {
    co_await engine::Delay(10);
    ++*resumed;
}

void BM_CoreFrameResumingPendingDelays(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    auto count = static_cast<int>(state.range(0));
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) (void)Waiter(&resumed);
        state.ResumeTiming();
        engine.Frame(16.0);  // every delay is due on this frame
    }
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CoreFrameResumingPendingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

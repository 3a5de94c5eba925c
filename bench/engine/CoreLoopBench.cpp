// Per-frame cost of the engine core: updates of many active objects, and resuming many
// pending delays on one frame.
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

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    auto count = static_cast<int>(state.range(0));
    auto& root = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i) engine::GameObject::Create("o", &root).AddComponent<Spin>();
    host.Step();  // starts
    for (auto _ : state) host.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Task<void> Waiter(int* resumed) {
    co_await engine::Delay(10);
    ++*resumed;
}

void BM_FrameResumingPendingDelays(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    auto count = static_cast<int>(state.range(0));
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) (void)Waiter(&resumed);
        state.ResumeTiming();
        host.Step();  // every delay is due on this frame
    }
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameResumingPendingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

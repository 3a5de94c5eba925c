// Per-frame cost of the engine core as the work grows: updates of many active objects,
// routines owned by one component or by nobody, pending delays, and objects created under
// one parent then destroyed one by one. Each runs at 1 000, 10 000 and 100 000; at the end
// the program prints the cost per item at 100 000 against 1 000 (1.0 is linear; the goal
// is at most 2). The core is the engine's own frame; the headless host adds the
// presentation passes (layout, triggers, draw list) on top.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/host/HeadlessHost.hpp"
#include "engine/task/Awaitables.hpp"

namespace {

using namespace std::chrono_literals;

class Spin : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

class Owner : public engine::Component {};

void MakeSpinners(int count) {
    auto& root = engine::GameObject::Create("root");
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("o", &root).AddComponent<Spin>();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

void BM_Updates(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    MakeSpinners(static_cast<int>(state.range(0)));
    engine.Frame(16ms);  // starts
    for (auto _ : state)
        engine.Frame(16ms);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Updates)->Apply(Sizes);

void BM_HeadlessFrameWithUpdatingObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    MakeSpinners(static_cast<int>(state.range(0)));
    host.Step();
    for (auto _ : state)
        host.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Task<void> Waiter(int* resumed) {
    co_await engine::Delay(10ms);
    ++*resumed;
}

// Every delay is due on the one frame measured.
void BM_Delays(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    auto count = static_cast<int>(state.range(0));
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            (void)Waiter(&resumed);
        state.ResumeTiming();
        engine.Frame(16ms);
    }
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Delays)->Apply(Sizes);

// Routines started (timed) and ended by their delay on the next frame (timed): with an
// owner, each that ends leaves the owner's list.
void Routines(benchmark::State& state, bool owned) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    auto& owner = engine::GameObject::Create("owner").AddComponent<Owner>();
    engine.Frame(16ms);
    auto count = static_cast<int>(state.range(0));
    int resumed = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            if (owned) {
                (void)owner.StartRoutine([&resumed]() -> engine::Task<void> { co_await Waiter(&resumed); });
            } else {
                (void)Waiter(&resumed);
            }
        }
        engine.Frame(16ms);
    }
    if (owner.RoutineCount() != 0)
        state.SkipWithError("routines left in the owner's list");
    benchmark::DoNotOptimize(resumed);
    state.SetItemsProcessed(state.iterations() * count);
}
void BM_OwnedRoutines(benchmark::State& state) {
    Routines(state, true);
}
void BM_UnownedRoutines(benchmark::State& state) {
    Routines(state, false);
}
BENCHMARK(BM_OwnedRoutines)->Apply(Sizes);
BENCHMARK(BM_UnownedRoutines)->Apply(Sizes);

// Children created under one parent, then each destroyed on its own (the list teardown).
void BM_CreateDestroy(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    auto& parent = engine::GameObject::Create("list");
    auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            engine::GameObject::Create("entry", &parent).AddComponent<Spin>();
        for (size_t i = 0; i < parent.ChildCount(); ++i)
            engine::GameObject::Destroy(parent.Child(i));
        engine.Frame(16ms);
    }
    if (parent.ChildCount() != 0)
        state.SkipWithError("entries left");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateDestroy)->Apply(Sizes);

// Keeps each run's time per item, then prints the growth of every family.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            const std::string& family = run.run_name.function_name;
            if (run.run_name.args.empty())
                continue;
            double items = std::stod(run.run_name.args);
            // The best of the repetitions: other work on the machine only ever adds time.
            double perItem = run.GetAdjustedRealTime() / items;
            auto& kept = perItem_[family];
            auto it = kept.find(static_cast<int>(items));
            if (it == kept.end() || perItem < it->second)
                kept[static_cast<int>(items)] = perItem;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\ngrowth (time per item at 100 000 / at 1 000; linear is 1.0, goal <= 2.0)\n");
        for (const auto& [family, sizes] : perItem_) {
            auto small = sizes.find(1000);
            auto large = sizes.find(100000);
            if (small == sizes.end() || large == sizes.end())
                continue;
            std::printf("growth %-24s %6.2f\n", family.c_str(), large->second / small->second);
        }
    }

private:
    std::map<std::string, std::map<int, double>> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

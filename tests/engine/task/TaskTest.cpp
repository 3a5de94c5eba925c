/*
 * Runs coroutine tasks on a headless engine and checks when they resume, where failures end up,
 * which thread they continue on, and when their frames are destroyed. A test starts its
 * coroutines, which run at once up to their first wait, and then drives the host frame by frame so
 * that engine time passes. Routines started through a component are tied to it, while plain calls
 * and launched tasks are not. The concepts before the tests are checked while compiling and run
 * nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/task/Awaitables.hpp"

namespace {

using namespace std::chrono_literals;

using engine::GameObject;
using engine::Task;

// Counts destructions, to see that a frame was destroyed rather than resumed.
struct Sentinel {
    // Points at a counter in the test, which is still there to be read once the frame holding the
    // sentinel is gone. A normal finish counts too, so tests pair it with a flag set after the
    // wait.
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

class TaskTest : public ::testing::Test {
protected:
    // A new fixture is made for each test, so each one gets its own host.
    engine::HeadlessHost host;
};

// Both arguments are taken by value and so live in the coroutine's frame across the wait.
Task<int> AfterDelay(engine::Duration wait, int value) {
    co_await engine::Delay(wait);
    co_return value;
}

// Every time the engine takes is a duration: a bare number, whose unit a reader would have
// to guess, does not compile.
template <typename T>
concept TakesADelay = requires(T wait) {
    // A requires expression is only checked for validity, never run. Because it depends on T, a
    // type that does not fit makes the concept false instead of breaking the build.
    engine::Delay(wait);
};
template <typename T>
concept AdvancesTheClock = requires(engine::Clock& clock, T delta) {
    clock.Advance(delta);
};
template <typename T>
concept RunsAFrame = requires(engine::Engine& engine, T delta) {
    engine.Frame(delta);
};
template <typename T>
concept RunsFor = requires(engine::HeadlessHost& host, T wait) {
    host.RunFor(wait);
};
template <typename T>
concept WaitsForWorkers = requires(engine::Scheduler& scheduler, T timeout) {
    scheduler.WaitForWorkers(timeout);
};
template <typename T>
concept SchedulesAt = requires(engine::Scheduler& scheduler, T due) {
    // The nullptr only fills the place of the second argument; nothing is scheduled.
    scheduler.ResumeAt(due, nullptr);
};
template <typename T>
concept TimesAFrame = requires(engine::FrameStats& stats, T frame) {
    stats.Add(frame);
};
template <typename T>
concept TimesOutAfter = requires(engine::HttpOptions& options, T timeout) {
    options.totalTimeout = timeout;
};

// The accepted types matter as much as the refused ones: a concept with a misspelt call would be
// false for every type, and the negative checks alone would still pass.
static_assert(TakesADelay<std::chrono::milliseconds> && TakesADelay<std::chrono::duration<double>>);
static_assert(!TakesADelay<int> && !TakesADelay<double>);
static_assert(AdvancesTheClock<engine::Duration> && !AdvancesTheClock<double>);
static_assert(RunsAFrame<std::chrono::milliseconds> && !RunsAFrame<double>);
static_assert(RunsFor<std::chrono::seconds> && !RunsFor<int>);
static_assert(WaitsForWorkers<std::chrono::seconds> && !WaitsForWorkers<double>);
static_assert(SchedulesAt<engine::TimePoint> && !SchedulesAt<double>);
static_assert(!SchedulesAt<engine::Duration>, "a due time is a moment on the clock, not a wait");
static_assert(TimesAFrame<engine::Duration> && !TimesAFrame<double>);
static_assert(TimesOutAfter<std::chrono::seconds> && !TimesOutAfter<long>);

TEST_F(TaskTest, DelayResumesOnTheFirstFrameAtOrAfterItsTime) {
    auto task = AfterDelay(100ms, 7);
    EXPECT_FALSE(task.IsCompleted());
    engine::TimePoint start = engine::Clock::Current().Now();
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 100));
    double waited = (engine::Clock::Current().Now() - start).count();
    EXPECT_GE(waited, 100.0);
    // The wait ends on a frame, so it may be late by up to one frame. With frames of about 16.7
    // ms, six add up to about 100 ms; if rounding leaves that sum a hair short, the seventh frame
    // ends the wait near 116.7 ms, which the 1e-9 still lets through.
    EXPECT_LT(waited, 100.0 + engine::HeadlessHost::kFrame.count() + 1e-9);
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(TaskTest, LongWaitCostsFewFramesNotWallTime) {
    auto task = AfterDelay(10000ms, 1);
    // The extra frame makes sure that a frame at or after the due time is run.
    host.RunFor(10000ms + engine::HeadlessHost::kFrame);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, ManyAwaitersResumeWithTheSameValue) {
    engine::TaskCompletionSource<int> source;
    std::vector<int> seen;
    // The captures live in the lambda object, not in the coroutine frames, so waiter has to
    // outlive the coroutines it starts. The task is taken by value and stays in the frame.
    auto waiter = [&](Task<int> t) -> Task<void> { seen.push_back(co_await t); };
    std::vector<Task<void>> waiters;
    for (int i = 0; i < 5; ++i) waiters.push_back(waiter(source.Task()));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(source.TrySetResult(42));
    // The first result stands: a second attempt returns false, and no waiter sees 43.
    EXPECT_FALSE(source.TrySetResult(43));
    // No frame was run in between, so the waiters resumed inside TrySetResult itself.
    EXPECT_EQ(seen, std::vector<int>(5, 42));
    // Awaiting after completion resumes at once.
    auto late = waiter(source.Task());
    EXPECT_TRUE(late.IsCompleted());
}

Task<void> Fails() {
    // Waiting first makes the throw happen in a resumed frame, after the caller has gone on.
    co_await engine::Delay(10ms);
    throw std::runtime_error("disk on fire");
}

// The frame keeps a reference, so the caller's bool has to live until the chain ends.
Task<void> Chain(bool& afterFailure) {
    co_await Fails();
    afterFailure = true;
}

TEST_F(TaskTest, UnobservedFailureIsLoggedOnceAndTheLoopGoesOn) {
    bool afterFailure = false;
    (void)Chain(afterFailure);  // fire and forget
    // Due at 50 ms, well after the failure at 10 ms, so its completion shows that the loop kept
    // running.
    auto other = AfterDelay(50ms, 3);
    host.RunFor(100ms);
    EXPECT_FALSE(afterFailure) << "a failure ends its chain";
    EXPECT_TRUE(other.IsCompleted()) << "and only its chain";
    auto errors = engine::Log::Lines(engine::Log::Level::Error);
    // Two tasks fail here but one line is logged: awaiting Fails() counts as observing it, which
    // leaves only Chain's own failure. The assert also guards the errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Task: unobserved failure: disk on fire");
}

TEST_F(TaskTest, ObservedFailureIsNotLogged) {
    auto catcher = []() -> Task<bool> {
        try {
            co_await Fails();
        } catch (const std::runtime_error&) {
            co_return true;
        }
        // Reached only if Fails() does not throw, which would make the result false.
        co_return false;
    };
    auto task = engine::Launch(catcher);
    host.RunFor(50ms);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_TRUE(engine::Log::Lines(engine::Log::Level::Error).empty());
}

TEST_F(TaskTest, WorkerResultComesBackOnTheMainThread) {
    auto mainId = std::this_thread::get_id();
    std::thread::id workerId, resumedId;
    auto task = engine::Launch([&]() -> Task<int> {
        int v = co_await engine::OnWorker([&] {
            workerId = std::this_thread::get_id();
            return 21;
        });
        // Runs after the await has resumed, so it records the thread the coroutine continues on.
        resumedId = std::this_thread::get_id();
        co_return v * 2;
    });
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 600));
    // 21 * 2 also proves that the worker's body ran; a thread id left at its default would differ
    // from mainId as well.
    EXPECT_EQ(task.Result(), 42);
    EXPECT_NE(workerId, mainId);
    EXPECT_EQ(resumedId, mainId);
}

TEST_F(TaskTest, WorkerFailureReachesTheAwaiter) {
    // The return type is spelt out because a lambda that only throws would be deduced as void.
    auto task = engine::RunOnWorker([]() -> int { throw std::logic_error("bad input"); });
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 600));
    // A faulted task counts as completed too, which is why the loop above ends.
    EXPECT_TRUE(task.IsFaulted());
    // Result() throws the worker's exception again with its own type.
    EXPECT_THROW((void)task.Result(), std::logic_error);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTask) {
    auto all = engine::WhenAll(
        std::vector<Task<int>>{AfterDelay(100ms, 1), AfterDelay(10ms, 2), AfterDelay(50ms, 3)});
    // By now the 10 ms and 50 ms tasks are done and the 100 ms one is not. Three more frames bring
    // the time to about 117 ms.
    host.RunFrames(4);  // 67 ms
    EXPECT_FALSE(all.IsCompleted());
    host.RunFrames(3);
    ASSERT_TRUE(all.IsCompleted());
    // Results keep the order of the tasks given, not the order of finishing, which would be 2, 3,
    // 1.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

class Owner : public engine::Component {};

struct RoutineCase {
    // Also used as the end of the generated test's name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(GameObject&, Owner&)> stop;
};

class OwnedRoutineTest : public TaskTest, public ::testing::WithParamInterface<RoutineCase> {};

// A routine whose owner is stopped mid-delay is destroyed, never resumed; a nested
// coroutine it called belongs to the same owner.
TEST_P(OwnedRoutineTest, StopsWithItsOwner) {
    auto& object = GameObject::Create("owner");
    auto& owner = object.AddComponent<Owner>();
    int destroyed = 0;
    bool resumed = false, innerResumed = false;
    // Captures by reference and is called from inside the routine, so it is a named local that
    // stays alive through all the frames below.
    auto inner = [&]() -> Task<void> {
        co_await engine::Delay(100ms);
        innerResumed = true;
    };
    auto routine = owner.StartRoutine([&]() -> Task<void> {
        Sentinel sentinel{&destroyed};
        co_await inner();
        resumed = true;
    });
    // Two already, since StartRoutine ran the outer coroutine up to its await and so started the
    // inner one.
    EXPECT_EQ(owner.RoutineCount(), 2u);
    host.RunFor(50ms);
    GetParam().stop(object, owner);
    // Goes well past the 100 ms due time, so a timer left behind would show up as a resume.
    host.RunFor(200ms);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(innerResumed);
    EXPECT_EQ(destroyed, 1) << "the frame's locals were destroyed";
    // A stopped routine never completes, so code that waits for IsCompleted() on it would wait
    // without end.
    EXPECT_FALSE(routine.IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(Stops, OwnedRoutineTest,
                         ::testing::Values(RoutineCase{"ObjectDeactivated", [](GameObject& o, Owner&) { o.SetActive(false); }},
                                           RoutineCase{"ComponentDisabled", [](GameObject&, Owner& c) { c.SetEnabled(false); }},
                                           RoutineCase{"ObjectDestroyed", [](GameObject& o, Owner&) { GameObject::Destroy(o); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, RoutineThatDeactivatesItsOwnOwnerNeverResumes) {
    auto& object = GameObject::Create("owner");
    auto& owner = object.AddComponent<Owner>();
    int destroyed = 0;
    bool after = false;
    (void)owner.StartRoutine([&]() -> Task<void> {
        Sentinel sentinel{&destroyed};
        co_await engine::Delay(10ms);
        object.SetActive(false);  // this very frame is running now
        // The frame runs on past the deactivation to this wait, and does not come back from it.
        co_await engine::Delay(10ms);
        after = true;
    });
    host.RunFor(100ms);
    EXPECT_FALSE(after);
    // Exactly one: the frame is neither leaked nor destroyed twice.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, UnownedCoroutineOutlivesTheComponentThatStartedIt) {
    auto& object = GameObject::Create("owner");
    object.AddComponent<Owner>();
    auto task = AfterDelay(100ms, 5);  // not started as a routine
    GameObject::Destroy(object);
    host.RunFor(150ms);
    EXPECT_TRUE(task.IsCompleted());
}

// The host sits in an inner block instead of a fixture, so the test can look at the counts after
// it is gone.
TEST(TaskTeardownTest, EngineGoingAwayDestroysWaitingFrames) {
    int destroyed = 0;
    {
        engine::HeadlessHost host;
        (void)engine::Launch([&]() -> Task<void> {
            Sentinel sentinel{&destroyed};
            // 1e9 ms is more than eleven days of engine time, so two frames never reach it.
            co_await engine::Delay(std::chrono::duration<double, std::milli>(1e9));
        });
        engine::TaskCompletionSource<int> never;
        (void)engine::Launch([&, t = never.Task()]() -> Task<void> {
            Sentinel sentinel{&destroyed};
            // Nothing ever sets a result here, so this frame waits on a task and not on a timer:
            // the second way to be left hanging.
            co_await t;
        });
        host.RunFrames(2);
    }
    EXPECT_EQ(destroyed, 2);
    // Also catches frames that hold no sentinel.
    EXPECT_EQ(engine::detail::LiveFrameCount(), 0u);
}

}  // namespace

namespace {

// Temporaries inside a co_await expression must survive the suspension intact (some
// compilers copy them bitwise into the frame, which breaks a text's inline buffer).
engine::Task<std::string> EchoOnWorker(std::string text) {
    // The lambda and its copy of the text are the temporaries in question. The copy also means the
    // worker does not read the coroutine's own string.
    co_return co_await engine::OnWorker([text] { return text + "!"; });
}

TEST(TaskTemporariesTest, LambdaCapturingTextInsideAwaitSurvives) {
    engine::HeadlessHost host;
    auto task = EchoOnWorker("short");
    // Too long for the usual inline buffer, so this one covers text stored on the heap, while
    // "short" covers text stored inside the object.
    auto longer = EchoOnWorker(std::string(100, 'x'));
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted() && longer.IsCompleted(); }, 600));
    EXPECT_EQ(task.Result(), "short!");
    EXPECT_EQ(longer.Result(), std::string(100, 'x') + "!");
}

}  // namespace

namespace {

class Keeper : public engine::Component {};

// Routines leave their owner's list in any order; the ones left are still stopped with it,
// and timers set out of order still resume in due order.
TEST_F(TaskTest, RoutinesEndingInAnyOrderLeaveTheRestOwnedAndTimersKeepTheirOrder) {
    auto& owner = GameObject::Create("owner").AddComponent<Keeper>();
    host.Step();
    std::vector<int> resumed;
    const int delays[] = {50, 10, 30, 10, 70, 20, 1000, 40};
    // The index and the delay are copied into each lambda, since the loop's variable is gone by
    // the time the routines resume.
    for (int i = 0; i < 8; ++i) {
        (void)owner.StartRoutine([&resumed, i, ms = delays[i]]() -> Task<void> {
            co_await engine::Delay(std::chrono::duration<double, std::milli>(ms));
            resumed.push_back(i);
        });
    }
    EXPECT_EQ(owner.RoutineCount(), 8u);
    host.RunFor(100ms);
    // Indices sorted by delay: 10, 10, 20, 30, 40, 50, 70. The equal ones keep their starting
    // order, 1 before 3. Several fall due within one frame, such as 20 and 30 by about 33 ms, and
    // still have to resume by due time.
    EXPECT_EQ(resumed, (std::vector<int>{1, 3, 5, 2, 7, 0, 4}));
    // Index 6, with its 1000 ms, is the one left.
    EXPECT_EQ(owner.RoutineCount(), 1u);
    GameObject::Destroy(owner.gameObject());
    // Long enough to pass the 1000 ms mark, had its timer survived.
    host.RunFor(2000ms);
    EXPECT_EQ(resumed.size(), 7u) << "the last routine ended with its owner";
}

}  // namespace

#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/task/Scheduler.hpp"
#include "engine/task/Task.hpp"

namespace engine {

namespace detail {

struct DelayAwaiter {
    Duration wait;
    bool await_ready() const noexcept { return wait <= Duration::zero(); }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto token = handle.promise().token;
        if (!SuspendPoint(token)) return;
        auto& scheduler = Scheduler::Current();
        scheduler.ResumeAt(scheduler.Now() + wait, std::move(token));
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto token = handle.promise().token;
        if (!SuspendPoint(token)) return;
        Scheduler::Current().ResumeNextFrame(std::move(token));
    }
    void await_resume() const noexcept {}
};

template <typename F>
struct WorkerJob {
    using R = std::invoke_result_t<F>;
    explicit WorkerJob(F w) : work(std::move(w)) {}
    F work;
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

// Holds only a shared pointer: the work and its result live on the heap, shared with the
// worker, so neither the awaiting frame's fate nor how the compiler places awaiters in
// the frame can touch them.
template <typename F>
struct WorkerAwaiter {
    using R = std::invoke_result_t<F>;
    std::shared_ptr<WorkerJob<F>> job;

    bool await_ready() const noexcept { return false; }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto token = handle.promise().token;
        if (!SuspendPoint(token)) return;
        auto& scheduler = Scheduler::Current();
        scheduler.RunOnWorkerThread([job = job, token, &scheduler] {
            try {
                if constexpr (std::is_void_v<R>) {
                    job->work();
                } else {
                    job->value.emplace(job->work());
                }
            } catch (...) {
                job->error = std::current_exception();
            }
            scheduler.Post([token] { Resume(token); });
        });
    }
    R await_resume() {
        if (job->error) std::rethrow_exception(job->error);
        if constexpr (!std::is_void_v<R>) return std::move(*job->value);
    }
};

}  // namespace detail

// Resumes after at least `wait` of clock time, on a later frame. A wait is a duration, so a
// bare number (whose unit a reader must guess) does not compile: Delay(500ms), Delay(0.5s).
inline detail::DelayAwaiter Delay(Duration wait) {
    return {wait};
}
inline Task<void> DelayTask(Duration wait) {
    co_await Delay(wait);
}

// Resumes on the next frame.
inline detail::NextFrameAwaiter NextFrame() { return {}; }

// Runs `work` on a worker thread; the awaiting coroutine resumes on the main thread with
// its result (or its exception). `work` must not touch main-thread state.
template <typename F>
detail::WorkerAwaiter<std::decay_t<F>> OnWorker(F&& work) {
    return {std::make_shared<detail::WorkerJob<std::decay_t<F>>>(std::forward<F>(work))};
}
template <typename F>
auto RunOnWorker(F work) -> Task<std::invoke_result_t<F>> {
    co_return co_await OnWorker(std::move(work));
}

// Completes when every task has; the first failure in order is rethrown.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& task : tasks) co_await task;
}
template <typename T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(co_await task);
    co_return results;
}

// A task that has already completed.
template <typename T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.TrySetResult(std::forward<T>(value));
    return source.Task();
}
inline Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.TrySetResult();
    return source.Task();
}
template <typename T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.TrySetException(std::move(error));
    return source.Task();
}

}  // namespace engine

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "engine/core/Current.hpp"
#include "engine/core/Duration.hpp"
#include "engine/task/Task.hpp"

namespace engine {

// Resumes suspended coroutines on the main thread, once a frame, from the host's clock:
// results posted by worker threads, delays that are due, and next-frame waits.
class Scheduler : public Current<Scheduler> {
public:
    explicit Scheduler(unsigned workerCount = 2);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running engine; awaitables use it.
    static Scheduler& Current() { return Get(); }
    static bool HasCurrent() { return Exists(); }

    // Called by the host once a frame with the clock's time.
    void Tick(TimePoint now);
    TimePoint Now() const { return now_; }

    void ResumeAt(TimePoint due, detail::TokenPtr token);
    void ResumeNextFrame(detail::TokenPtr token);
    // Thread-safe: runs `work` on the main thread at the next tick.
    void Post(std::function<void()> work);
    // Runs `job` on a worker thread.
    void RunOnWorkerThread(std::function<void()> job);
    // Blocks until every queued and running job has finished (and posted its result), or
    // the timeout passes; false on timeout. The headless host calls it before each frame so
    // that worker results always arrive on the same frame.
    bool WaitForWorkers(Duration timeout);
    // Frames cancelled while running, destroyed at the next safe point.
    void Bury(detail::TokenPtr token);
    void FlushGraveyard();

    size_t PendingTimers() const { return timers_.size() + inOrder_.size(); }

    // A browser page that is not cross-origin isolated has no threads: jobs then run on the
    // main thread, one per tick.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kHasThreads = false;
#else
    static constexpr bool kHasThreads = true;
#endif

private:
    struct Timer {
        TimePoint due;
        std::uint64_t sequence;
        detail::TokenPtr token;
        bool operator>(const Timer& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    void WorkerLoop();
    // Runs the oldest queued job on this thread; false when none was queued.
    bool RunOneJob();

    TimePoint now_{};
    std::uint64_t sequence_ = 0;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    // Timers set in due order (the common case: equal delays started one after another)
    // queue here at O(1); only the others pay for the heap.
    std::deque<Timer> inOrder_;
    // The earliest pending timer if it is due now: taken out of its queue.
    bool TakeDue(detail::TokenPtr& token);
    std::vector<detail::TokenPtr> nextFrame_;
    std::vector<detail::TokenPtr> graveyard_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<std::function<void()>> jobs_;
    std::condition_variable jobsIdle_;
    size_t jobsInFlight_ = 0;  // queued or running
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine

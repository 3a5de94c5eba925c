/*
 * Drives coroutine frames through shared tokens: a new frame joins the live list and the ambient
 * owner's list, if there is one, and is later resumed from a queue or destroyed. Resume,
 * SuspendPoint and StopAllRoutines share the token's `running` and `cancelled` flags, which decide
 * whether a frame can be destroyed now or only once it suspends. Tick runs posted work, then due
 * timers, then next-frame waits, and flushes the graveyard last. Frame lists and timer queues have
 * no lock and belong to the main thread; jobs and posted callbacks cross threads, each queue under
 * its own mutex.
 */
#include "engine/task/Scheduler.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

RoutineOwner* gAmbientOwner = nullptr;
// Taken during static initialisation, so the thread that initialises this code counts as the main
// one.
std::thread::id gMainThread = std::this_thread::get_id();

}  // namespace

namespace detail {

RoutineOwner* AmbientOwner() {
    return gAmbientOwner;
}

AmbientOwnerScope::AmbientOwnerScope(RoutineOwner* owner) : previous_(gAmbientOwner) {
    gAmbientOwner = owner;
}
AmbientOwnerScope::~AmbientOwnerScope() {
    gAmbientOwner = previous_;
}

void AssertMainThread(const char* what) {
    if (std::this_thread::get_id() != gMainThread) {
        Log::Errorf("Task: {} called from a worker thread", what);
        ENGINE_ASSERT(false,
                      "coroutines are resumed and awaited on the main thread only: post work back with "
                      "Scheduler::Post or await RunOnWorker");
    }
}

void Resume(const TokenPtr& token) {
    AssertMainThread("Resume");
    if (!token->handle)
        return;
    {
        AmbientOwnerScope scope(token->owner);
        token->running = true;
        token->handle.resume();
    }
    // A frame cancelled while it ran is destroyed once it is suspended again.
    if (token->handle && token->cancelled && !token->running)
        token->handle.destroy();
}

// Clears `running` first, because Resume and FlushGraveyard destroy only frames that are not
// running. A cancelled frame is also buried, since its first run is started by the call itself,
// with no Resume beneath it to destroy it. If Resume does destroy it, the graveyard finds a null
// handle and skips it.
bool SuspendPoint(const TokenPtr& token) {
    token->running = false;
    if (!token->cancelled)
        return true;
    if (Scheduler::HasCurrent())
        Scheduler::Current().Bury(token);
    return false;
}

void AdoptByAmbientOwner(const TokenPtr& token) {
    RoutineOwner* owner = gAmbientOwner;
    if (!owner)
        return;
    token->owner = owner;
    token->ownerIndex = owner->routines_.size();
    owner->routines_.push_back(token);
}

void ReleaseFromOwner(FrameToken* token) {
    RoutineOwner* owner = token->owner;
    if (!owner)
        return;
    token->owner = nullptr;
    auto& routines = owner->routines_;
    const size_t at = token->ownerIndex;
    ENGINE_ASSERT(at < routines.size() && routines[at].get() == token,
                  "routine not found in its owner's list");
    routines[at].reset();
    // Dropping the holes before a popped place keeps the last place occupied, so `holes_` counts
    // only gaps further in.
    if (at + 1 == routines.size()) {
        routines.pop_back();
        while (!routines.empty() && routines.back() == nullptr) {
            routines.pop_back();
            --owner->holes_;
        }
    } else {
        ++owner->holes_;
    }
    // Of five routines, ending those at 0, 1 and 2 leaves three holes; 6 > 5, so the list shrinks
    // to two. Their indices become 0 and 1, because a later release finds its place by index.
    if (owner->holes_ * 2 > routines.size()) {
        std::erase_if(routines, [](const TokenPtr& t) { return t == nullptr; });
        owner->holes_ = 0;
        for (size_t i = 0; i < routines.size(); ++i)
            routines[i]->ownerIndex = i;
    }
}

namespace {
FrameToken* gLiveFrames = nullptr;
size_t gLiveCount = 0;
}  // namespace

void ListLiveFrame(FrameToken* token) {
    token->nextLive = gLiveFrames;
    if (gLiveFrames)
        gLiveFrames->previousLive = token;
    gLiveFrames = token;
    ++gLiveCount;
}

void UnlistLiveFrame(FrameToken* token) {
    if (token->previousLive)
        token->previousLive->nextLive = token->nextLive;
    if (token->nextLive)
        token->nextLive->previousLive = token->previousLive;
    if (gLiveFrames == token)
        gLiveFrames = token->nextLive;
    token->previousLive = token->nextLive = nullptr;
    --gLiveCount;
}

size_t LiveFrameCount() {
    return gLiveCount;
}

size_t DestroyAllSuspendedFrames() {
    size_t destroyed = 0;
    // Each search starts again at the head: destructors run by a destroyed frame may remove other
    // frames, so a saved next pointer could dangle.
    for (;;) {
        FrameToken* victim = gLiveFrames;
        while (victim && (victim->running || !victim->handle))
            victim = victim->nextLive;
        if (!victim)
            return destroyed;
        victim->cancelled = true;
        victim->handle.destroy();  // unlists itself
        ++destroyed;
    }
}

StateBase::~StateBase() {
    if (!error || observed)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Errorf("Task: unobserved failure: {}", e.what());
    } catch (...) {
        Log::Error("Task: unobserved failure of unknown type");
    }
}

// `done` is set before the callbacks run, so awaiting this state from one of them does not
// suspend. The loop touches only the local list, so a callback may drop the last reference to the
// state.
void StateBase::Finish() {
    done = true;
    auto callbacks = std::move(waiters);
    waiters.clear();
    for (auto& callback : callbacks)
        callback();
}

}  // namespace detail

RoutineOwner::~RoutineOwner() {
    StopAllRoutines();
}

void RoutineOwner::StopAllRoutines() {
    auto routines = std::move(routines_);
    routines_.clear();
    holes_ = 0;
    for (auto& token : routines) {
        if (!token)
            continue;
        // With the owner cleared, the promise's destructor gets an early return from
        // ReleaseFromOwner instead of searching the list emptied above.
        token->owner = nullptr;
        if (!token->handle)
            continue;
        if (token->running) {
            // It is on the call stack now: destroy it when it next suspends.
            token->cancelled = true;
        } else {
            token->handle.destroy();
        }
    }
}

Scheduler::Scheduler(unsigned workerCount) {
    if (!kHasThreads)
        return;
    // A count of 0 still gives one worker, or queued jobs would never run.
    for (unsigned i = 0; i < std::max(1u, workerCount); ++i)
        workers_.emplace_back([this] { WorkerLoop(); });
}

Scheduler::~Scheduler() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    // Workers leave only once the queue is empty, so remaining jobs still run and may call Post;
    // joining here keeps the queues and mutexes alive until they finish.
    for (auto& worker : workers_)
        worker.join();
}

void Scheduler::Tick(TimePoint now) {
    detail::AssertMainThread("Scheduler::Tick");
    now_ = now;
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out so that callbacks run without the mutex, which Post locks too; what they
        // post waits for the next tick.
        posted.swap(posted_);
    }
    for (auto& work : posted)
        work();
    // Without threads a job runs here, one a frame: a slice of the frame instead of a worker.
    if (!kHasThreads)
        RunOneJob();

    detail::TokenPtr token;
    while (TakeDue(token))
        detail::Resume(token);

    // Moved out whole, so a routine that awaits NextFrame again in this loop waits for another
    // tick and does not grow the list being walked.
    auto frame = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& token : frame)
        detail::Resume(token);
    FlushGraveyard();
}

bool Scheduler::TakeDue(detail::TokenPtr& token) {
    const bool heap = !timers_.empty() && (inOrder_.empty() || inOrder_.front() > timers_.top());
    const Timer* next = heap ? &timers_.top() : inOrder_.empty() ? nullptr : &inOrder_.front();
    if (next == nullptr || next->due > now_)
        return false;
    // Copied before the pop, which destroys the timer that `next` points to.
    token = next->token;
    if (heap) {
        timers_.pop();
    } else {
        inOrder_.pop_front();
        // Frames lie all over the heap: asking for the next ones early hides the wait for
        // memory once they no longer fit the caches.
        constexpr size_t kAhead = 8;
        if (inOrder_.size() > kAhead)
            __builtin_prefetch(inOrder_[kAhead].token.get());
        // A token fetched at index 8 stands at index 4 after four more pops, so its handle can be
        // read here to fetch the frame itself.
        if (inOrder_.size() > kAhead / 2 && inOrder_[kAhead / 2].token->handle)
            __builtin_prefetch(inOrder_[kAhead / 2].token->handle.address());
    }
    return true;
}

// A timer joins `inOrder_` only if it is not earlier than the last one there. With 5 and 8 queued,
// one due at 6 goes to the heap and one due at 9 to the queue; TakeDue compares both fronts and
// yields 5, 6, 8, 9. Equal times resume in the order they were set, by sequence.
void Scheduler::ResumeAt(TimePoint due, detail::TokenPtr token) {
    Timer timer{due, sequence_++, std::move(token)};
    if (inOrder_.empty() || !(inOrder_.back() > timer)) {
        inOrder_.push_back(std::move(timer));
    } else {
        timers_.push(std::move(timer));
    }
}

void Scheduler::ResumeNextFrame(detail::TokenPtr token) {
    nextFrame_.push_back(std::move(token));
}

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void Scheduler::RunOnWorkerThread(std::function<void()> job) {
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
        // Counted when queued, not when started, so WaitForWorkers cannot see zero while a job
        // waits for a worker.
        ++jobsInFlight_;
    }
    jobsReady_.notify_one();
}

bool Scheduler::WaitForWorkers(Duration timeout) {
    if (!kHasThreads) {
        // The timeout plays no part here: jobs run on the caller until none is queued, including
        // those that jobs add.
        while (RunOneJob()) {
        }
        return true;
    }
    std::unique_lock lock(jobsMutex_);
    return jobsIdle_.wait_for(lock, timeout, [this] { return jobsInFlight_ == 0; });
}

void Scheduler::Bury(detail::TokenPtr token) {
    graveyard_.push_back(std::move(token));
}

void Scheduler::FlushGraveyard() {
    // Repeats because destructors run here may bury further frames.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        for (auto& token : dead) {
            if (token->handle && !token->running)
                token->handle.destroy();
        }
    }
}

bool Scheduler::RunOneJob() {
    std::function<void()> job;
    {
        std::lock_guard lock(jobsMutex_);
        if (jobs_.empty())
            return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    job();
    {
        std::lock_guard lock(jobsMutex_);
        --jobsInFlight_;
    }
    return true;
}

void Scheduler::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;  // stopping, and every queued job has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so jobs can overlap and queue others. A job must catch its own
        // exceptions, as WorkerAwaiter's does: one leaving a thread's function terminates the
        // program.
        job();
        {
            std::lock_guard lock(jobsMutex_);
            --jobsInFlight_;
        }
        jobsIdle_.notify_all();
    }
}

}  // namespace engine

#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assert.hpp"
#include "engine/core/SlotPool.hpp"

namespace engine {

class RoutineOwner;
template <typename T = void>
class Task;

namespace detail {

// Identifies one coroutine frame for as long as it lives. Everything that will resume a
// frame later (timers, task waiters, worker results) holds the token, never the raw
// handle, so a frame destroyed with its owner is skipped instead of resumed.
struct FrameToken {
    std::coroutine_handle<> handle;
    RoutineOwner* owner = nullptr;
    size_t ownerIndex = 0;  // place in the owner's list, so an ending routine leaves it in O(1)
    bool running = false;
    bool cancelled = false;
    // Every live frame is listed, so an engine going away can destroy the ones still waiting.
    FrameToken* previousLive = nullptr;
    FrameToken* nextLive = nullptr;
};
using TokenPtr = std::shared_ptr<FrameToken>;

// The owner that coroutines created now are bound to (main thread only).
RoutineOwner* AmbientOwner();
class AmbientOwnerScope {
public:
    explicit AmbientOwnerScope(RoutineOwner* owner);
    ~AmbientOwnerScope();
    AmbientOwnerScope(const AmbientOwnerScope&) = delete;
    AmbientOwnerScope& operator=(const AmbientOwnerScope&) = delete;

private:
    RoutineOwner* previous_;
};

void AssertMainThread(const char* what);
// Resumes a suspended frame on the main thread, unless it was destroyed meanwhile.
void Resume(const TokenPtr& token);
// Every awaiter calls this when its coroutine suspends; false means the frame was
// cancelled while running and must not be registered anywhere (it is destroyed soon).
bool SuspendPoint(const TokenPtr& token);
void AdoptByAmbientOwner(const TokenPtr& token);
void ReleaseFromOwner(FrameToken* token);
void ListLiveFrame(FrameToken* token);
void UnlistLiveFrame(FrameToken* token);
// Destroys every suspended frame (engine teardown); returns how many.
size_t DestroyAllSuspendedFrames();
size_t LiveFrameCount();

struct StateBase {
    bool done = false;
    // What the coroutine needs beyond its frame (the lambda whose captures it reads).
    std::shared_ptr<void> keepAlive;
    bool observed = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> waiters;

    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    ~StateBase();  // writes a failure nobody looked at to the error log

    void AddWaiter(std::function<void()> waiter) { waiters.push_back(std::move(waiter)); }
    void Finish();
    void RethrowIfFailed() {
        observed = true;
        if (error)
            std::rethrow_exception(error);
    }
};

template <typename T>
struct State : StateBase {
    std::optional<T> value;
};
template <>
struct State<void> : StateBase {};

struct PromiseBase {
    TokenPtr token = std::allocate_shared<FrameToken>(SlotAllocator<FrameToken>());

    // Frames made together lie together: the timers that resume them walk memory in order.
    static void* operator new(std::size_t size) { return SlotPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { SlotPool::Free(frame, size); }

    PromiseBase() { ListLiveFrame(token.get()); }
    ~PromiseBase() {
        token->handle = nullptr;
        ReleaseFromOwner(token.get());
        UnlistLiveFrame(token.get());
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    std::suspend_never initial_suspend() noexcept { return {}; }
};

template <typename Promise>
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        auto state = handle.promise().state;
        handle.destroy();  // the frame goes first; its result lives in the shared state
        state->Finish();
    }
    void await_resume() noexcept {}
};

template <typename T>
struct Promise : PromiseBase {
    std::shared_ptr<State<T>> state = std::allocate_shared<State<T>>(SlotAllocator<State<T>>());

    Task<T> get_return_object();
    FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
    template <typename U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { state->value.emplace(std::forward<U>(value)); }
};

template <>
struct Promise<void> : PromiseBase {
    std::shared_ptr<State<void>> state = std::allocate_shared<State<void>>(SlotAllocator<State<void>>());

    Task<void> get_return_object();
    FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
    void return_void() {}
};

template <typename P>
concept EnginePromise = std::derived_from<P, PromiseBase>;

// The awaiting side shared by Task and every other awaitable that completes a state.
template <typename T>
struct StateAwaiter {
    std::shared_ptr<State<T>> state;

    bool await_ready() const noexcept { return state->done; }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto token = handle.promise().token;
        if (!SuspendPoint(token))
            return;
        state->AddWaiter([token] { Resume(token); });
    }
    T await_resume() {
        state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return *state->value;
    }
};

}  // namespace detail

// One coroutine task. It starts at once when called (callers may fire and forget), can be
// awaited by any number of coroutines, and resumes them on the main thread when done. A
// failure that nobody awaited or read is written to the error log when the last copy of
// the task goes; it ends only its own chain.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::State<T>> state) : state_(std::move(state)) {}

    bool Valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }

    // The value of a completed task; rethrows its failure.
    decltype(auto) Result() const {
        ENGINE_ASSERT(IsCompleted(), "Task::Result before completion: await the task instead");
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state_->value);
    }
    // Marks a failure as seen (the caller handles it itself) and returns it.
    std::exception_ptr Error() const {
        if (!state_)
            return nullptr;
        state_->observed = true;
        return state_->error;
    }
    // Calls back on the main thread when the task completes (at once if it already has).
    void OnCompleted(std::function<void()> callback) const {
        ENGINE_ASSERT(Valid(), "Task::OnCompleted on an empty task");
        if (state_->done) {
            callback();
        } else {
            state_->AddWaiter(std::move(callback));
        }
    }

    detail::StateAwaiter<T> operator co_await() const {
        ENGINE_ASSERT(Valid(), "co_await on an empty task");
        return {state_};
    }

    // Keeps `object` alive for as long as the coroutine or any copy of the task lives.
    void KeepAlive(std::shared_ptr<void> object) const {
        if (state_)
            state_->keepAlive = std::move(object);
    }

private:
    std::shared_ptr<detail::State<T>> state_;
};

// Calls a coroutine lambda so that the lambda, and so its captures, live as long as the
// coroutine: a lambda object is otherwise gone after the full expression that called it,
// while the coroutine still reads its captures after its first suspension.
template <typename Start>
auto Launch(Start&& start) -> std::invoke_result_t<std::decay_t<Start>&> {
    auto holder = std::allocate_shared<std::decay_t<Start>>(SlotAllocator<std::decay_t<Start>>(),
                                                            std::forward<Start>(start));
    auto task = (*holder)();
    task.KeepAlive(std::move(holder));
    return task;
}

// As Launch, owned by no component even when called from one's routine: for work that must
// finish although the screen that began it goes (a payment, a flow that destroys its caller).
template <typename Start>
auto LaunchUnowned(Start&& start) -> std::invoke_result_t<std::decay_t<Start>&> {
    detail::AmbientOwnerScope none(nullptr);
    return Launch(std::forward<Start>(start));
}

template <typename T>
Task<T> detail::Promise<T>::get_return_object() {
    token->handle = std::coroutine_handle<Promise>::from_promise(*this);
    token->running = true;
    AdoptByAmbientOwner(token);
    return Task<T>(state);
}

inline Task<void> detail::Promise<void>::get_return_object() {
    token->handle = std::coroutine_handle<Promise>::from_promise(*this);
    token->running = true;
    AdoptByAmbientOwner(token);
    return Task<void>(state);
}

// The producer side of a task completed by hand.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::State<T>>()) {}

    engine::Task<T> Task() const { return engine::Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    // Each returns false when the source was already completed.
    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state_->done)
            return false;
        state_->value.emplace(std::move(value));
        state_->Finish();
        return true;
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (state_->done)
            return false;
        state_->Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->done)
            return false;
        state_->error = std::move(error);
        state_->Finish();
        return true;
    }

private:
    std::shared_ptr<detail::State<T>> state_;
};

// Groups coroutines under an owner (a component): when the owner stops them, on
// deactivation or destruction, their frames are destroyed and never resumed. Every
// coroutine created while an owned routine runs belongs to the same owner.
class RoutineOwner {
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;
    virtual ~RoutineOwner();

    // Runs `start` (a coroutine lambda, kept alive as Launch does) with this as the owner.
    template <typename Start>
    auto StartRoutine(Start&& start) -> std::invoke_result_t<std::decay_t<Start>&> {
        detail::AssertMainThread("StartRoutine");
        detail::AmbientOwnerScope scope(this);
        return Launch(std::forward<Start>(start));
    }
    void StopAllRoutines();
    size_t RoutineCount() const { return routines_.size() - holes_; }

private:
    friend void detail::AdoptByAmbientOwner(const detail::TokenPtr&);
    friend void detail::ReleaseFromOwner(detail::FrameToken*);
    // A routine that ends leaves an empty place (O(1)); the places are closed up once they
    // are half of the list, so the cost per routine stays constant.
    std::vector<detail::TokenPtr> routines_;
    size_t holes_ = 0;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(ListenerId id) = 0;
};
}  // namespace detail

// Removes its listener when it goes out of scope, or earlier by Disconnect. Safe to
// outlive the event.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventCore> core, ListenerId id) : core_(std::move(core)), id_(id) {}
    ScopedConnection(ScopedConnection&& other) noexcept { *this = std::move(other); }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (auto core = core_.lock(); core && id_ != 0) core->Remove(id_);
        core_.reset();
        id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    ListenerId id_ = 0;
};

// A typed multicast event. Listeners are called in the order they were added; an
// invocation works on the listeners present when it began, as a multicast delegate
// does, so adding or removing during a call affects the next invocation only.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Handler handler) {
        ListenerId id = ++core_->nextId;
        core_->listeners.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void RemoveListener(ListenerId id) { core_->Remove(id); }
    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        ListenerId id = AddListener(std::move(handler));
        return ScopedConnection(core_, id);
    }
    void RemoveAllListeners() { core_->listeners.clear(); }
    size_t ListenerCount() const { return core_->listeners.size(); }

    void Invoke(Args... args) const {
        auto keep = core_;  // a listener may destroy the event's owner
        auto snapshot = keep->listeners;
        for (auto& listener : snapshot) (*listener.handler)(args...);
    }

private:
    struct Listener {
        ListenerId id;
        std::shared_ptr<Handler> handler;
    };
    struct Core : detail::EventCore {
        std::vector<Listener> listeners;
        ListenerId nextId = 0;
        void Remove(ListenerId id) override {
            std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine

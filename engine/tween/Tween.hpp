#pragma once

#include <functional>
#include <memory>

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore {
    float duration = 0.0f;  // seconds
    float delay = 0.0f;
    float elapsed = 0.0f;   // seconds since the delay ended, within the current loop
    float delayElapsed = 0.0f;
    int loops = 1;          // -1: for ever
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool started = false;
    bool active = true;
    bool hasTarget = false;
    Ref<GameObject> target;
    bool hasLink = false;
    Ref<Component> link;
    std::function<void()> captureStart;    // reads the start value when the tween begins
    std::function<void(float)> apply;      // eased progress in [0, 1] (may overshoot)
    std::function<void()> onStart;
    std::function<void()> onComplete;
};
}  // namespace detail

// A handle to a running tween; copies name the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // loops: total plays, -1 for ever; Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnStart(std::function<void()> callback);
    // Replaces any completion callback set before.
    Tween& OnComplete(std::function<void()> callback);
    // Ends with the object: a tween never touches a destroyed object.
    Tween& SetTarget(GameObject& target);
    // Ends when the component is disabled or destroyed.
    Tween& SetLink(Component& component);

    // Stops where it is; with complete, jumps to the end and completes first.
    void Kill(bool complete = false);
    bool IsActive() const { return core_ && core_->active; }
    float Duration() const { return core_ ? core_->duration : 0.0f; }
    float Elapsed() const { return core_ ? core_->elapsed : 0.0f; }
    bool Valid() const { return core_ != nullptr; }
    // A handle that does not keep the tween alive (for the tween's own callbacks).
    std::weak_ptr<detail::TweenCore> Weak() const { return core_; }
    static Tween FromWeak(const std::weak_ptr<detail::TweenCore>& weak) { return Tween(weak.lock()); }

private:
    friend class TweenManager;
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine

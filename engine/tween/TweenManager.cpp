/*
 * Runs tweens from creation to retirement. The factories in Tweens build a TweenCore with closures
 * that read a start value and write progress, and hand it to the current manager; the Tween
 * setters then change that shared core through the handle. Update takes a core through its delay,
 * Begin, the loop count and ApplyProgress, and ends it in CompleteNow after its last loop.
 * Stopping a tween just clears its active flag; the sweep at the end of Update removes the core
 * and empties its closures.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/object/World.hpp"

namespace engine {
namespace {


// A std::exception from a user callback is logged here, so it does not cut short the update of the
// other tweens.
void Guarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("Tween: {} callback failed: {}", what, e.what());
    }
}

// The has flags tell a tween that never had an owner from one whose owner is gone; the empty
// reference alone could not.
bool OwnersAlive(const detail::TweenCore& core) {
    if (core.hasTarget && !core.target) return false;
    if (core.hasLink && (!core.link || !core.link->IsActiveAndEnabled())) return false;
    return true;
}

// The linear progress of the current loop, turned for yoyo loops.
float LoopProgress(const detail::TweenCore& core) {
    // A zero duration counts as finished, which also avoids dividing by zero.
    float t = core.duration <= 0.0f ? 1.0f : std::min(core.elapsed / core.duration, 1.0f);
    // With duration 2, elapsed 0.5 and one loop done, a yoyo tween turns 0.25 into 0.75.
    bool backwards = core.loopType == LoopType::Yoyo && core.loopsDone % 2 == 1;
    return backwards ? 1.0f - t : t;
}

// Easing comes after the yoyo turn, so a backward loop retraces the same curve instead of easing
// afresh from the far end.
void ApplyProgress(detail::TweenCore& core) {
    if (core.apply) core.apply(Evaluate(core.ease, LoopProgress(core)));
}

// The start value is read before onStart runs, so a change that callback makes to the animated
// value does not move the starting point.
void Begin(detail::TweenCore& core) {
    core.started = true;
    if (core.captureStart) core.captureStart();
    Guarded(core.onStart, "start");
}

// Also serves Kill(true) on a tween still in its delay, which must read its start value before
// anything is applied.
void CompleteNow(detail::TweenCore& core) {
    if (!core.started) Begin(core);
    core.elapsed = core.duration;
    // Jumping to the last loop settles where a yoyo tween ends: with 2 loops, loopsDone becomes 1
    // and the value returns to its start. An endless tween finishes the loop it is in.
    if (core.loops > 0) core.loopsDone = core.loops - 1;
    ApplyProgress(core);
    // Cleared before the callback, so a Kill from inside it does nothing. The callback runs from a
    // local, so it stays intact even if it sets a new one on the same tween.
    core.active = false;
    auto onComplete = std::move(core.onComplete);
    core.onComplete = nullptr;
    Guarded(onComplete, "completion");
}

// A finished tween lets go of what its callbacks hold (often a task that holds the tween).
void Retire(detail::TweenCore& core) {
    core.captureStart = nullptr;
    core.apply = nullptr;
    core.onStart = nullptr;
    core.onComplete = nullptr;
}

}  // namespace

// Like the other setters, does nothing on an empty handle and still returns it for chaining.
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Zero plays would mean nothing to run, so it counts as one; any negative number repeats
        // for ever.
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    if (core_) core_->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::SetTarget(GameObject& target) {
    if (core_) {
        core_->hasTarget = true;
        core_->target = Ref<GameObject>(target);
    }
    return *this;
}
Tween& Tween::SetLink(Component& component) {
    if (core_) {
        core_->hasLink = true;
        core_->link = Ref<Component>(component);
    }
    return *this;
}
void Tween::Kill(bool complete) {
    if (!core_ || !core_->active) return;
    // With an owner gone the tween stops without a last step or completion callback, since its
    // setter could reach a destroyed object.
    if (complete && OwnersAlive(*core_)) {
        CompleteNow(*core_);
    } else {
        core_->active = false;
    }
}

TweenManager::TweenManager(World& world) {
    // Ends linked tweens at the moment of disabling. The check in Update alone would miss a
    // component disabled and enabled again between two frames.
    disabledConnection_ = world.ComponentDisabled.Connect([this](Component& component) {
        Ref<Component> ref(component);
        for (auto& core : tweens_) {
            if (core->active && core->hasLink && core->link == ref) core->active = false;
        }
    });
}

// Handles elsewhere can keep a core alive beyond the manager, so its closures are released here.
TweenManager::~TweenManager() {
    for (auto& core : tweens_) Retire(*core);
}


Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    tweens_.push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Update(float deltaSeconds) {
    // Tweens added by callbacks during this update begin on the next frame.
    auto running = tweens_;
    for (auto& shared : running) {
        auto& core = *shared;
        // A callback of an earlier tween in this same pass may have killed this one.
        if (!core.active) continue;
        if (!OwnersAlive(core)) {
            core.active = false;
            continue;
        }
        float dt = deltaSeconds;
        if (core.delayElapsed < core.delay) {
            core.delayElapsed += dt;
            if (core.delayElapsed < core.delay) continue;
            // Time beyond the delay goes to the tween: with delay 0.5, 0.4 already waited and a
            // frame of 0.2, it starts 0.1 in.
            dt = core.delayElapsed - core.delay;
        }
        if (!core.started) {
            Begin(core);
            // The start callback may have killed the tween or destroyed its owner.
            if (!core.active || !OwnersAlive(core)) continue;
        }
        core.elapsed += dt;
        // A long frame can pass several loops: duration 1, 3 loops and 2.5 seconds leave loopsDone
        // 2 and elapsed 0.5. The last loop is not subtracted, so that the test below can see its
        // end.
        while (core.active && core.duration > 0.0f && core.elapsed >= core.duration &&
               (core.loops < 0 || core.loopsDone + 1 < core.loops)) {
            core.elapsed -= core.duration;
            ++core.loopsDone;
        }
        if (core.loops > 0 && core.loopsDone + 1 >= core.loops && core.elapsed >= core.duration) {
            CompleteNow(core);
        } else {
            ApplyProgress(core);
        }
    }
    // Closures are emptied only after the loop, so a tween killed from its own setter does not
    // destroy the function still running.
    std::erase_if(tweens_, [](const auto& core) {
        if (core->active) return false;
        Retire(*core);
        return true;
    });
}

int TweenManager::KillAll(const GameObject& target, bool complete) {
    Ref<GameObject> ref(const_cast<GameObject&>(target));
    int killed = 0;
    // Works on a copy because completion callbacks may add tweens, which can reallocate the list.
    // Tweens added that way are not killed.
    for (auto& core : std::vector(tweens_)) {
        if (core->active && core->hasTarget && core->target == ref) {
            Tween(core).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) { return core->active; });
}

namespace Tweens {
namespace {

// The start value lives in shared storage because one closure writes it when the tween begins and
// another reads it at each step.
template <typename T>
Tween MakeTo(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = std::max(0.0f, duration);
    auto from = std::make_shared<T>();
    core->captureStart = [getter = std::move(getter), from] { *from = getter(); };
    core->apply = [setter = std::move(setter), from, to](float t) { setter(Lerp(*from, to, t)); };
    return TweenManager::Current().Add(std::move(core));
}

// The start is given, so there is no captureStart and nothing is read when the tween begins.
template <typename T>
Tween MakeValue(T from, T to, float duration, std::function<void(T)> setter) {
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = std::max(0.0f, duration);
    core->apply = [setter = std::move(setter), from, to](float t) { setter(Lerp(from, to, t)); };
    return TweenManager::Current().Add(std::move(core));
}

// Holds the object by Ref, not by plain reference, and sets it as target so that the tween ends
// with it.
template <typename T>
Tween OnObject(GameObject& object, std::function<T(Transform&)> get, std::function<void(Transform&, T)> set, T to,
               float duration) {
    Ref<GameObject> ref(object);
    // The target check runs before every step, so the accessors only see a live object.
    auto tween = MakeTo<T>([ref, get] { return get(ref->transform()); },
                           [ref, set](T value) { set(ref->transform(), value); }, to, duration);
    tween.SetTarget(object);
    return tween;
}

}  // namespace

Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    return MakeValue<float>(from, to, duration, std::move(setter));
}
Tween Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
    return MakeValue<Vec2>(from, to, duration, std::move(setter));
}
Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter) {
    return MakeValue<Color>(from, to, duration, std::move(setter));
}
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return MakeTo<float>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return MakeTo<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return MakeTo<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween Move(GameObject& object, Vec2 to, float duration) {
    return OnObject<Vec2>(
        object, [](Transform& t) { return t.localPosition; }, [](Transform& t, Vec2 v) { t.localPosition = v; },
        to, duration);
}
// Writes x alone, so it can run beside MoveY on the same object; Move writes both axes and would
// compete with either.
Tween MoveX(GameObject& object, float to, float duration) {
    return OnObject<float>(
        object, [](Transform& t) { return t.localPosition.x; }, [](Transform& t, float v) { t.localPosition.x = v; },
        to, duration);
}
Tween MoveY(GameObject& object, float to, float duration) {
    return OnObject<float>(
        object, [](Transform& t) { return t.localPosition.y; }, [](Transform& t, float v) { t.localPosition.y = v; },
        to, duration);
}
Tween Scale(GameObject& object, Vec2 to, float duration) {
    return OnObject<Vec2>(
        object, [](Transform& t) { return t.localScale; }, [](Transform& t, Vec2 v) { t.localScale = v; }, to,
        duration);
}
Tween Scale(GameObject& object, float to, float duration) { return Scale(object, Vec2{to, to}, duration); }
// Nothing here wraps the angle: going from 350 to 10 turns back through 180 rather than on past
// 360.
Tween Rotate(GameObject& object, float toDegrees, float duration) {
    return OnObject<float>(
        object, [](Transform& t) { return t.localRotation; }, [](Transform& t, float v) { t.localRotation = v; },
        toDegrees, duration);
}
Tween Size(GameObject& object, Vec2 to, float duration) {
    return OnObject<Vec2>(
        object, [](Transform& t) { return t.size; }, [](Transform& t, Vec2 v) { t.size = v; }, to, duration);
}
// The accessors come from the caller, so the target must be set here for the tween to end with the
// object.
Tween ColorTo(GameObject& object, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration) {
    auto tween = To(std::move(getter), std::move(setter), to, duration);
    tween.SetTarget(object);
    return tween;
}
Tween Fade(GameObject& object, std::function<float()> getter, std::function<void(float)> setter, float to,
           float duration) {
    auto tween = To(std::move(getter), std::move(setter), to, duration);
    tween.SetTarget(object);
    return tween;
}
// A tween with no length and nothing to apply: the first update that reaches the end of the delay
// begins and completes it at once. The callback sits in onComplete, so calling OnComplete on the
// returned handle replaces it.
Tween DelayedCall(float seconds, std::function<void()> callback) {
    auto core = std::make_shared<detail::TweenCore>();
    core->delay = std::max(0.0f, seconds);
    core->duration = 0.0f;
    core->onComplete = std::move(callback);
    return TweenManager::Current().Add(std::move(core));
}

}  // namespace Tweens
}  // namespace engine

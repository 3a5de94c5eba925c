#pragma once

#include "engine/core/Current.hpp"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class World;

// Advances every tween once a frame by the frame time.
class TweenManager : public Current<TweenManager> {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }

    Tween Add(std::shared_ptr<detail::TweenCore> core);
    void Update(float deltaSeconds);
    // Kills every tween whose target is this object; returns how many.
    int KillAll(const GameObject& target, bool complete = false);
    size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    ScopedConnection disabledConnection_;
};

// Tween factories. Durations and delays are in seconds; every tween starts from the value
// it reads when it begins (after its delay).
namespace Tweens {

Tween Value(float from, float to, float duration, std::function<void(float)> setter);
Tween Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter);
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

Tween Move(GameObject& object, Vec2 to, float duration);
Tween MoveX(GameObject& object, float to, float duration);
Tween MoveY(GameObject& object, float to, float duration);
Tween Scale(GameObject& object, Vec2 to, float duration);
Tween Scale(GameObject& object, float to, float duration);
Tween Rotate(GameObject& object, float toDegrees, float duration);
Tween Size(GameObject& object, Vec2 to, float duration);
// Colour and opacity belong to the object's widgets, which pass their accessors.
Tween ColorTo(GameObject& object, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration);
Tween Fade(GameObject& object, std::function<float()> getter, std::function<void(float)> setter, float to,
           float duration);
Tween DelayedCall(float seconds, std::function<void()> callback);

}  // namespace Tweens

}  // namespace engine

/*
 * Rotates an object through timed swings: one update fixes a swing's start and target, later ones
 * interpolate until it ends, and then the target changes sign.
 */
#include "presentation/sound/Vibrate.hpp"

#include <cmath>

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void Vibrate::Fields(engine::FieldVisitor& v) {
    v.Field("_TimeForOneVibration", TimeForOneVibration)
        .Field("_Angle", Angle)
        .Field("_HowManyVibration", HowManyVibration);
}

void Vibrate::OnEnable() {
    _count = 0;
    _targetAngle = Angle;
    lerpInProgress = false;
}

void Vibrate::Update() {
    auto& t = gameObject().transform();
    if (!lerpInProgress) {
        // With HowManyVibration at 2, counts 0 and 1 swing to +Angle and -Angle, count 2 returns
        // to 0, and count 3 stops here.
        if (_count > HowManyVibration)
            return;
        from_ = t.localRotation;
        to_ = _count == HowManyVibration && _count != 0 ? 0.0f : _targetAngle;
        elapsed_ = 0;
        lerpInProgress = true;
        return;
    }
    elapsed_ += engine::Clock::Current().DeltaTime();
    // A time of zero or less completes the swing at once instead of dividing by it.
    float k = TimeForOneVibration > 0 ? std::min(1.0f, elapsed_ / TimeForOneVibration) : 1.0f;
    t.localRotation = from_ + (to_ - from_) * k;
    if (k < 1.0f)
        return;
    t.localRotation = to_;
    _targetAngle = -_targetAngle;
    ++_count;
    lerpInProgress = false;
}

}  // namespace quillrun

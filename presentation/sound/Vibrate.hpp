#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Rocks its element about the axis facing the viewer: HowManyVibration swings between
// +Angle and -Angle, then back to rest, each time it becomes active.
class Vibrate : public engine::Component {
public:
    float TimeForOneVibration = 0.1f;
    float Angle = 10;
    int HowManyVibration = 2;
    int _count = 0;
    bool lerpInProgress = false;
    float _targetAngle = 0;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "Vibrate"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float from_ = 0;
    float to_ = 0;
    float elapsed_ = 0;
};

}  // namespace quillrun

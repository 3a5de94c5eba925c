#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Fades its element in (0.3 s) after a delay, through a fade group it adds.
// Scene field: delay (seconds).
class FadeInScript : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.3f;
    float delay = 0;

    void SetDelay(float value) { delay = value; }
    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "FadeInScript"; }

protected:
    void Start() override;
};

// Turns its element at Speed degrees a second about the screen axis (our canvas is flat:
// X and Y turns have no picture). Scene fields: Speed, X, Y, Z, Reverse.
class Rotation : public engine::Component {
public:
    float Speed = 0;
    bool X = false;
    bool Y = false;
    bool Z = true;
    bool Reverse = false;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "Rotation"; }

protected:
    void Update() override;
};

}  // namespace quillrun

#pragma once

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace engine {
class Button;
}

namespace quillrun {

// A switch of the settings screen: each click flips its value. Our stand-in for the
// animation controller's "enabled" parameter slides the Knob and colours the Track.
// Scene fields: Knob, Track, OnColor, OffColor, Travel.
class SettingsToggle : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> Knob;
    engine::Ref<engine::GameObject> Track;
    engine::Color OnColor{0.24f, 0.75f, 0.48f, 1};
    engine::Color OffColor{0.8f, 0.78f, 0.86f, 1};
    float Travel = 40;

    bool Value() const { return _value; }
    void SetValue(bool value);
    bool GetValue() const { return _value; }

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "SettingsToggle"; }

protected:
    void OnCreate() override;

private:
    void Show();

    bool _value = false;
    engine::ScopedConnection click_;
};

}  // namespace quillrun

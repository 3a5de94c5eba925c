/*
 * Holds one on/off value and draws it: clicks and outside callers both go through SetValue, which
 * stores the value and then redraws knob and track.
 */
#include "presentation/settings/SettingsToggle.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace quillrun {

void SettingsToggle::Fields(engine::FieldVisitor& v) {
    v.Field("Knob", Knob)
        .Field("Track", Track)
        .Field("OnColor", OnColor)
        .Field("OffColor", OffColor)
        .Field("Travel", Travel);
}

void SettingsToggle::OnCreate() {
    Button = gameObject().GetComponent<engine::Button>();
    if (Button)
        click_ = Button->onClick.Connect([this] { SetValue(!_value); });
    // Draws the starting value, so the switch looks right even before SetValue is called.
    Show();
}

void SettingsToggle::SetValue(bool value) {
    _value = value;
    Show();
}

void SettingsToggle::Show() {
    // With Travel at 40 the knob sits at x = 40 when on and -40 when off, keeping its y.
    if (auto* knob = Knob.Get())
        knob->transform().SetAnchoredPosition(
            {_value ? Travel : -Travel, knob->transform().AnchoredPosition().y});
    if (auto* image = Track ? Track->GetComponent<engine::Image>() : nullptr)
        image->color = _value ? OnColor : OffColor;
}

}  // namespace quillrun

/*
 * Adds an on/off state to Selectable and lets a group keep its toggles exclusive. SetIsOn is the
 * centre: clicks go through it, it tells the group, and the group calls SetIsOn(false) on the
 * others. A toggle is registered with its group only while it is enabled.
 */
#include "engine/ui/Toggle.hpp"

#include <algorithm>

#include "engine/object/GameObject.hpp"
#include "engine/render/VecMath.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("IsOn", isOn_).Field("Group", group).Field("Graphic", graphic).Field("OnColor", onColor);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
        // When several toggles load as on, each one enabled turns off those registered before it,
        // so the last one wins.
        if (isOn_)
            g->TurnedOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.Get())
        g->Unregister(*this);
}

void Toggle::Start() {
    Selectable::Start();
    ShowGraphic();
}

void Toggle::Update() {
    Selectable::Update();
    // Runs after the base update, so its alpha has the last word if both references name the same
    // graphic.
    ShowGraphic();
}

Color Toggle::StateColor() const {
    Color c = Selectable::StateColor();
    // An onColor with alpha 0, the default, counts as not given. A toggle that cannot be used
    // keeps the disabled colour even when on.
    if (isOn_ && onColor.a > 0 && IsInteractable())
        c = pressed_ ? Modulate(onColor, pressedColor) : onColor;
    return c;
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.Get())
        old->Unregister(*this);
    group = newGroup;
    if (newGroup && IsActiveAndEnabled()) {
        newGroup->Register(*this);
        if (isOn_)
            newGroup->TurnedOn(*this);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_)
        return;
    ToggleGroup* g = group.Get();
    // Refuses to turn off the last toggle that is on, unless the group allows it.
    if (!on && g && !g->allowSwitchOff && IsActiveAndEnabled() && g->ActiveToggles().size() <= 1)
        return;
    // The state changes before the group is told, and the others switch off before this toggle's
    // own event, so its listeners find the group settled.
    isOn_ = on;
    ShowGraphic();
    if (on && g)
        g->TurnedOn(*this);
    if (notify)
        onValueChanged.Invoke(on);
}

bool Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable())
        SetIsOn(!isOn_);
    return true;
}

void ToggleGroup::Fields(FieldVisitor& v) {
    v.Field("AllowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.Get(); t && t->IsOn())
            on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    // Works on a copy, because listeners called by SetIsOn may register or unregister toggles.
    for (const auto& ref : std::vector<Ref<Toggle>>(toggles_)) {
        if (Toggle* t = ref.Get())
            t->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle& toggle) {
    Ref<Toggle> ref(toggle);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end())
        toggles_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    Ref<Toggle> ref(toggle);
    std::erase(toggles_, ref);
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Lifted for the loop and put back afterwards. The new toggle may be unregistered while
    // inactive, and then SetIsOn would take the other one for the last that is on and refuse.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (const auto& ref : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* other = ref.Get();
        if (other && other != &toggle && other->IsOn())
            other->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class ToggleGroup;

// An on/off switch. Its Graphic (a check mark, say) shows only while it is on; OnColor, when
// given, tints the target graphic while on. In a group, turning one on turns the others off.
// Scene fields: those of Selectable, IsOn, Group ({"ref": path}), Graphic ({"ref": path}),
// OnColor.
class Toggle : public Selectable {
public:
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    Color onColor{0, 0, 0, 0};
    Event<bool> onValueChanged;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "Toggle"; }

    bool IsOn() const { return isOn_; }
    // Sets the state; `notify` raises onValueChanged when it changes.
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* newGroup);

    bool OnPointerClick(const PointerEvent& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    Color StateColor() const override;

private:
    void ShowGraphic();
    bool isOn_ = false;
};

// Keeps at most one of its toggles on (exactly one unless AllowSwitchOff).
// Scene fields: AllowSwitchOff.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "ToggleGroup"; }

    // The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

    // Toggle side.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnedOn(Toggle& toggle);
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace engine {

class Graphic;

// Base of the widgets that react to the pointer: interactable flag (also switched off by a
// parent CanvasGroup) and the colour transition of a target graphic between normal,
// pressed and disabled.
// Scene fields: Interactable, TargetGraphic ({"ref": path}; default the element's own
// graphic), NormalColor, PressedColor, DisabledColor, FadeDuration.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.55f};
    float fadeDuration = 0.1f;

    void Fields(FieldVisitor& v) override;

    // Interactable, and no parent fade group says otherwise.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    bool OnPointerDown(const PointerEvent& e) override;
    bool OnPointerUp(const PointerEvent& e) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // The colour the target should have now.
    virtual Color StateColor() const;

    bool pressed_ = false;
};

}  // namespace engine

/*
 * Turns a widget's pressed and interactable state into the tint of a target graphic. The pointer
 * handlers only record the press; Update asks the virtual StateColor for the goal and moves the
 * tint towards it, so a subclass can change the look by overriding StateColor alone. Start and
 * OnDisable set the tint at once, without a fade.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/Clock.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

void Selectable::Fields(FieldVisitor& v) {
    v.Field("Interactable", interactable)
        .Field("TargetGraphic", targetGraphic)
        .Field("NormalColor", normalColor)
        .Field("PressedColor", pressedColor)
        .Field("DisabledColor", disabledColor)
        .Field("FadeDuration", fadeDuration);
}

bool Selectable::IsInteractable() const {
    if (!interactable)
        return false;
    // The walk starts at this object itself, so a CanvasGroup beside the widget counts too.
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        for (auto* group : o->GetComponents<CanvasGroup>()) {
            if (group->Enabled() && !group->interactable)
                return false;
        }
    }
    return true;
}

void Selectable::Start() {
    if (!targetGraphic)
        targetGraphic = gameObject().GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get())
        g->tint = StateColor();
}

Color Selectable::StateColor() const {
    if (!IsInteractable())
        return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::Update() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr)
        return;
    Color target = StateColor();
    if (fadeDuration <= 0) {
        g->tint = target;
        return;
    }
    // The step is a share of the remaining gap: with a fade of 0.1 and a frame of 0.02, t is 0.2
    // and the gap shrinks by a fifth each frame. The clamp keeps a long frame from overshooting.
    float t = std::clamp(Clock::Current().DeltaTime() / fadeDuration, 0.0f, 1.0f);
    g->tint = Lerp(g->tint, target, t);
}

void Selectable::OnDisable() {
    // Must be cleared before StateColor reads it, or a widget disabled during a press would keep
    // the pressed colour.
    pressed_ = false;
    if (Graphic* g = targetGraphic.Get())
        g->tint = StateColor();
}

bool Selectable::OnPointerDown(const PointerEvent&) {
    // A widget that cannot be used still takes the press, so nothing under it reacts.
    pressed_ = IsInteractable();
    return true;
}

bool Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    return true;
}

}  // namespace engine

/*
 * Turns pointer input into press, release and click events, on top of the state Selectable keeps.
 */
#include "engine/ui/Button.hpp"

namespace engine {

bool Button::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        onPress.Invoke();
    return true;
}

bool Button::OnPointerUp(const PointerEvent& e) {
    // Read before the base handler can change it, so onRelease fires only after a press.
    bool wasPressed = pressed_;
    Selectable::OnPointerUp(e);
    if (wasPressed)
        onRelease.Invoke();
    return true;
}

bool Button::OnPointerClick(const PointerEvent&) {
    Press();
    return true;
}

void Button::Press() {
    // Checked here too, since code may call Press directly.
    if (IsActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

}  // namespace engine

#pragma once

#include "engine/object/GameObject.hpp"
#include "engine/object/Object.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class UiSystem;

// Keyboard navigation of the UI: Tab and the arrow keys move a visible focus through the
// buttons and toggles a player could tap now (shown, interactable, not under a popup), in
// reading order; Enter or Space presses the focused one. Keys a component acted on in its
// update (Input::Consume) are not seen here.
class KeyboardFocus {
public:
    // Handles this frame's keys against what the last layout pass collected.
    void Process(UiSystem& ui);
    Selectable* Focused() const { return focused_.Get(); }
    void Clear();

    static constexpr const char* kRingName = "KeyboardFocusRing";

private:
    void Focus(Selectable* selectable);

    Ref<Selectable> focused_;
    Ref<GameObject> ring_;
};

}  // namespace engine

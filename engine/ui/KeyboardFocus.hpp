#pragma once

#include "engine/object/GameObject.hpp"
#include "engine/object/Object.hpp"
#include "engine/ui/Selectable.hpp"

#include <vector>

namespace engine {

class FocusScope;
class UiSystem;

// Keyboard navigation of the UI: Tab and the arrow keys move a visible focus through the
// buttons and toggles a player could tap now (shown, interactable, not under a popup), in
// reading order; Enter or Space presses the focused one. Keys a component acted on in its
// update (Input::Consume) are not seen here. While a popup (FocusScope) is shown, focus
// stays inside the latest one to open and starts on its main button.
class KeyboardFocus {
public:
    // Handles this frame's keys against what the last layout pass collected.
    void Process(UiSystem& ui);
    Selectable* Focused() const { return focused_.Get(); }
    void Clear();
    // A scope became shown: it takes the keys from the ones under it.
    void Opened(FocusScope& scope);

    static constexpr const char* kRingName = "KeyboardFocusRing";

private:
    void Focus(Selectable* selectable);
    FocusScope* TopScope();

    Ref<Selectable> focused_;
    Ref<GameObject> ring_;
    std::vector<Ref<FocusScope>> scopes_;  // in the order they opened
    Ref<FocusScope> top_;
    bool pendingDefault_ = false;  // the top scope's main button is not ready to take focus yet
};

}  // namespace engine

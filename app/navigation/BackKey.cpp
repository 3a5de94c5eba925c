/*
 * Turns the Esc key into a click on a back button. Each BackKey component's Update may run in a
 * frame, but the shared handledFrame lets just the first one take the keys; it hands back those
 * that are not Esc and calls Press, which clicks whatever Topmost finds.
 */
#include "app/navigation/BackKey.hpp"

#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/World.hpp"
#include "engine/ui/Button.hpp"

namespace quillrun {

namespace {
// Starts at the largest value, so that a first frame numbered 0 is not mistaken for one already
// handled.
std::uint64_t handledFrame = ~std::uint64_t{0};
}

BackKey* BackKey::Topmost() {
    BackKey* top = nullptr;
    for (auto* key : engine::World::Current().FindObjectsOfType<BackKey>()) {
        // A disabled or missing button does not count, so Esc falls to an earlier back button that
        // can be clicked.
        auto* button = key->gameObject().GetComponent<engine::Button>();
        if (key->IsActiveAndEnabled() && button && button->interactable)
            top = key;
    }
    return top;
}

bool BackKey::Press() {
    auto* key = Topmost();
    if (!key)
        return false;
    key->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    return true;
}

void BackKey::Update() {
    // One look at the keys a frame, whichever back button runs first; a text field being
    // typed in keeps its Esc.
    auto frame = engine::Clock::Current().FrameCount();
    if (frame == handledFrame || engine::Input::TextInputWanted())
        return;
    // Set only past the text-input check, so a frame skipped for typing leaves its keys untaken.
    handledFrame = frame;
    bool escape = false;
    std::vector<engine::Input::Key> others;
    for (auto key : engine::Input::TakeKeys()) {
        if (key == engine::Input::Key::Escape)
            escape = true;
        else
            others.push_back(key);
    }
    // Handed back after the loop has finished; two Esc presses in one frame still make one click.
    for (auto key : others)
        engine::Input::KeyPressed(key);
    if (escape)
        Press();
}

}  // namespace quillrun

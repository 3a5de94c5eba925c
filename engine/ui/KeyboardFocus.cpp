/*
 * Moves a keyboard focus through the selectable elements and presses the focused one. Process sums
 * the frame's keys into a step and a press, drops a focus that is no longer usable, and only then,
 * if there is something to do, asks Reachable for the current candidates in reading order. Focus
 * marks the chosen element with a ring object, and Clear removes ring and focus together, so the
 * two stay in step.
 */
#include "engine/ui/KeyboardFocus.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

using Key = Input::Key;

Vec2 Centre(const GameObject& object) {
    Rect r = object.transform().WorldRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// What a tap could reach now, top of the screen first, then left to right.
std::vector<Selectable*> Reachable(UiSystem& ui) {
    std::vector<Selectable*> found;
    for (const UiElement& element : ui.Elements()) {
        GameObject* object = element.object.Get();
        if (!element.raycast || element.alpha <= 0.01f || !object || !object->ActiveInHierarchy())
            continue;
        auto* selectable = object->GetComponent<Selectable>();
        if (!selectable || !selectable->IsActiveAndEnabled() || !selectable->IsInteractable())
            continue;
        // The centre is tested as a tap would be: if something other than the element or its
        // children is on top there, the element is left out.
        GameObject* top = ui.Raycast(Centre(*object));
        if (!top || !(top == object || top->IsChildOf(*object)))
            continue;
        if (std::find(found.begin(), found.end(), selectable) == found.end())
            found.push_back(selectable);
    }
    // Rows of 40 canvas units, so elements side by side count as one line.
    auto line = [](const Selectable* s) { return std::lround(-Centre(s->gameObject()).y / 40.0f); };
    // Rounding to fixed rows gives a consistent order, which a "closer than 40" test between pairs
    // would not. Heights 405 and 395 both round to row -10, so x decides between them.
    std::stable_sort(found.begin(), found.end(), [&line](Selectable* a, Selectable* b) {
        if (line(a) != line(b))
            return line(a) < line(b);
        return Centre(a->gameObject()).x < Centre(b->gameObject()).x;
    });
    return found;
}

}  // namespace

void KeyboardFocus::Process(UiSystem& ui) {
    int step = 0;
    bool press = false;
    for (Key key : Input::Keys()) {
        if (key == Key::Tab || key == Key::Down || key == Key::Right)
            ++step;
        else if (key == Key::BackTab || key == Key::Up || key == Key::Left)
            --step;
        else if (key == Key::Return || key == Key::Space)
            press = true;
    }
    Selectable* current = focused_.Get();
    // Checked even in frames without keys, so the ring does not linger on a disabled element.
    if (current && (!current->IsActiveAndEnabled() || !current->IsInteractable()))
        Clear();
    if (step == 0 && !press)
        return;
    auto reachable = Reachable(ui);
    auto at = std::find(reachable.begin(), reachable.end(), focused_.Get());
    if (at == reachable.end())
        Clear();
    if (step != 0 && !reachable.empty()) {
        const int count = static_cast<int>(reachable.size());
        // Without a focus, step 1 starts at the first element and step -1 at the last. The double
        // remainder below also wraps negative indices: -1 of 5 becomes 4.
        int index = at == reachable.end() ? (step > 0 ? step - 1 : count + step)
                                          : static_cast<int>(at - reachable.begin()) + step;
        Focus(reachable[static_cast<size_t>(((index % count) + count) % count)]);
    }
    // Comes after the move, so Tab and Enter in the same frame press the newly focused element.
    if (press) {
        if (auto* button = GameObject::As<Button>(focused_.Get()))
            button->Press();
        else if (auto* toggle = GameObject::As<Toggle>(focused_.Get()))
            toggle->OnPointerClick(PointerEvent{});
    }
}

void KeyboardFocus::Clear() {
    if (auto* ring = ring_.Get())
        GameObject::Destroy(*ring);
    ring_.Reset();
    focused_.Reset();
}

void KeyboardFocus::Focus(Selectable* selectable) {
    // Removes the previous ring first, so that at most one is held.
    Clear();
    focused_ = selectable;
    // The ring is a child of the element, so it follows it wherever it moves or fades.
    auto& ring = GameObject::Create(kRingName, &selectable->gameObject());
    auto& t = ring.transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.SetOffsetMin({-10, -10});
    t.SetOffsetMax({10, 10});
    // Keeps a layout group on the element from arranging the ring as one of its items.
    ring.AddComponent<LayoutElement>().ignoreLayout = true;
    auto& image = ring.AddComponent<Image>();
    // The fill is fully transparent, so only the outline shows and the element stays visible
    // beneath.
    image.color = {1, 1, 1, 0};
    image.shape = Image::Shape::RoundedRectangle;
    image.radius = 24;
    image.outlineWidth = 7;
    image.outlineColor = {1.0f, 0.82f, 0.25f, 1};
    image.raycastTarget = false;
    ring_ = &ring;
}

}  // namespace engine

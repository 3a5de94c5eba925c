/*
 * Moves a focus ring between widgets by key and presses the focused one. Process sums the frame's
 * keys, settles which scope is on top and whether its default should take focus, then builds the
 * reachable list afresh and steps through it. Opened feeds the scope stack, and TopScope trims it
 * when asked. Focus and Clear keep the focused widget and its ring in step, so both change
 * together.
 */
#include "engine/ui/KeyboardFocus.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FocusScope.hpp"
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

bool Usable(const Selectable* s) {
    return s && s->IsActiveAndEnabled() && s->IsInteractable();
}

// What a tap could reach now (inside `scope` when there is one), top of the screen first,
// then left to right. A tap on a picture goes to the nearest widget above it, so a button
// whose face is a child picture counts through that child.
std::vector<Selectable*> Reachable(UiSystem& ui, const GameObject* scope) {
    std::vector<Selectable*> found;
    for (const UiElement& element : ui.Elements()) {
        // Elements hold references that may have died since they were collected, hence the null
        // test.
        GameObject* picture = element.object.Get();
        if (!element.raycast || element.alpha <= 0.01f || !picture || !picture->ActiveInHierarchy())
            continue;
        auto* selectable = picture->GetComponentInParent<Selectable>();
        if (!Usable(selectable))
            continue;
        GameObject* object = &selectable->gameObject();
        if (scope && object != scope && !object->IsChildOf(*scope))
            continue;
        // The widget counts if the ray through its centre lands on it or a child. One covered
        // there by something else, such as a popup, is left out.
        GameObject* top = ui.Raycast(Centre(*object));
        if (!top || !(top == object || top->IsChildOf(*object)))
            continue;
        // Several pictures can lead to the same widget, which must be listed once.
        if (std::find(found.begin(), found.end(), selectable) == found.end())
            found.push_back(selectable);
    }
    // Rows of 40 canvas units, so elements side by side count as one line.
    auto line = [](const Selectable* s) { return std::lround(-Centre(s->gameObject()).y / 40.0f); };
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
    // Opposite keys in one frame cancel out.
    for (Key key : Input::Keys()) {
        if (key == Key::Tab || key == Key::Down || key == Key::Right)
            ++step;
        else if (key == Key::BackTab || key == Key::Up || key == Key::Left)
            --step;
        else if (key == Key::Return || key == Key::Space)
            press = true;
    }
    FocusScope* scope = TopScope();
    // Runs when a scope opens, closes or gives way to another, so focus is not carried across.
    if (scope != top_.Get()) {
        top_ = scope;
        Clear();
        pendingDefault_ = scope && scope->Default.Get();
    }
    if (pendingDefault_) {
        GameObject* main = scope ? scope->Default.Get() : nullptr;
        auto* selectable = main ? main->GetComponent<Selectable>() : nullptr;
        // While the default cannot take focus yet, the wait goes on over later frames. A
        // navigation key gives it up, and so does a default that no longer exists.
        if (!main || (step != 0 && !Usable(selectable))) {
            pendingDefault_ = false;
        } else if (Usable(selectable)) {
            pendingDefault_ = false;
            Focus(selectable);
            // A single Tab thus becomes 0 and stays on the default, while a step back still moves
            // on from it.
            if (step > 0)
                --step;  // the first Tab of an opening popup lands on its main button
        }
    }
    Selectable* current = focused_.Get();
    if (current && !Usable(current))
        Clear();
    // Most frames end here, before the raycasts that Reachable needs.
    if (step == 0 && !press)
        return;
    auto reachable = Reachable(ui, scope ? &scope->gameObject() : nullptr);
    auto at = std::find(reachable.begin(), reachable.end(), focused_.Get());
    if (at == reachable.end())
        Clear();
    if (step != 0 && !reachable.empty()) {
        const int count = static_cast<int>(reachable.size());
        // With 5 widgets and no focus, a step of 1 gives 0 and a step of -1 gives 4.
        int index = at == reachable.end() ? (step > 0 ? step - 1 : count + step)
                                          : static_cast<int>(at - reachable.begin()) + step;
        // The remainder of a negative number is negative, so count is added and taken again: -1 of
        // 5 becomes 4, and 5 becomes 0.
        Focus(reachable[static_cast<size_t>(((index % count) + count) % count)]);
    }
    // Comes after the move, so Tab and Return in one frame press the newly focused widget.
    if (press) {
        if (auto* button = GameObject::As<Button>(focused_.Get()))
            button->Press();
        else if (auto* toggle = GameObject::As<Toggle>(focused_.Get()))
            toggle->OnPointerClick(PointerEvent{});
    }
}

void KeyboardFocus::Opened(FocusScope& scope) {
    // A scope opened again moves to the top instead of being listed twice. Dead references go as
    // well.
    std::erase_if(scopes_, [&scope](const Ref<FocusScope>& s) { return !s.Get() || s.Get() == &scope; });
    scopes_.emplace_back(&scope);
}

FocusScope* KeyboardFocus::TopScope() {
    while (!scopes_.empty()) {
        FocusScope* s = scopes_.back().Get();
        if (s && s->IsActiveAndEnabled())
            return s;
        // A hidden scope popped here comes back only through Opened.
        scopes_.pop_back();
    }
    return nullptr;
}

void KeyboardFocus::Clear() {
    if (auto* ring = ring_.Get())
        GameObject::Destroy(*ring);
    ring_.Reset();
    focused_.Reset();
}

void KeyboardFocus::Focus(Selectable* selectable) {
    // Removes the old ring first, so two are not shown at once.
    Clear();
    focused_ = selectable;
    // The ring is a child of the element, so it follows it wherever it moves or fades.
    auto& ring = GameObject::Create(kRingName, &selectable->gameObject());
    auto& t = ring.transform();
    // Anchored to both corners with offsets of 10, the ring makes a 100 by 50 widget's frame 120
    // by 70.
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.SetOffsetMin({-10, -10});
    t.SetOffsetMax({10, 10});
    ring.AddComponent<LayoutElement>().ignoreLayout = true;
    auto& image = ring.AddComponent<Image>();
    // The fill is fully transparent, so just the outline is seen.
    image.color = {1, 1, 1, 0};
    image.shape = Image::Shape::RoundedRectangle;
    image.radius = 24;
    image.outlineWidth = 7;
    image.outlineColor = {1.0f, 0.82f, 0.25f, 1};
    // The ring reaches past the widget and would otherwise catch presses meant for its neighbours.
    image.raycastTarget = false;
    ring_ = &ring;
}

}  // namespace engine

#pragma once

#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

// A button: raises onPress and onRelease as the pointer goes down and up on it, and
// onClick when it is released over it without having been dragged elsewhere.
// Scene fields: those of Selectable.
class Button : public Selectable {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    std::string TypeName() const override { return "Button"; }
    bool OnPointerDown(const PointerEvent& e) override;
    bool OnPointerUp(const PointerEvent& e) override;
    bool OnPointerClick(const PointerEvent& e) override;
    // What a click does, also for code that presses the button itself.
    void Press();
};

}  // namespace engine

#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/PointerEvent.hpp"
#include "engine/object/Object.hpp"

namespace engine {

class Component;
class GameObject;
class UiSystem;

// Turns the frame's pointer samples into component notifications: press, release and
// click go to the topmost element under the pointer that takes them (or the first of its
// parents that does); once the pointer has moved kDragThreshold from where it went down,
// drag begin, drag and drag end go to the element that took the drag begin. A drag taken
// by another element than the press cancels the click and releases the press at once.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // canvas units

    // Handles every sample queued in Input since the last frame.
    void Process(UiSystem& ui);
    // The element the pointer went down on, while it is down.
    GameObject* PressedObject(int pointerId = 0) const;
    bool IsDragging(int pointerId = 0) const;
    void Reset() { pointers_.clear(); }

private:
    struct Pointer {
        PointerEvent event;
        Ref<GameObject> hit;          // under the pointer when it went down
        Ref<GameObject> pressTarget;  // took the press, or null
        std::vector<Ref<Component>> dragTargets;
        Ref<GameObject> dragObject;
        bool eligibleForClick = false;
        bool down = false;
    };

    void Down(UiSystem& ui, Pointer& p, Vec2 position);
    void Move(UiSystem& ui, Pointer& p, Vec2 position);
    void Up(UiSystem& ui, Pointer& p, Vec2 position);

    std::map<int, Pointer> pointers_;
};

}  // namespace engine

#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Object.hpp"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are in canvas units (y up).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;            // now
    Vec2 pressPosition;       // where the pointer went down
    Vec2 delta;               // movement since the last event of this pointer
    Ref<GameObject> pressed;  // the object under the pointer when it went down
    Ref<GameObject> current;  // the object under the pointer now
    bool dragging = false;
};

}  // namespace engine

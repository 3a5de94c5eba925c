/*
 * Returns the object's own world position, read afresh at each call.
 */
#include "app/popups/OpenClose.hpp"

#include "engine/object/Transform.hpp"

namespace quillrun {

engine::Vec2 OpenClose::GetClosedPosition() {
    return transform().WorldPosition();
}

}  // namespace quillrun

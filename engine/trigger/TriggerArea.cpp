/*
 * Turns an area's size and offset into the four world corners used for overlap checks.
 */
#include "engine/trigger/TriggerArea.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void TriggerArea::Fields(FieldVisitor& v) {
    v.Field("Size", size).Field("Offset", offset);
}

Quad TriggerArea::WorldQuad() const {
    const Transform& t = transform();
    Rect r = t.LocalRect();
    // Both sides must be positive: a size of (50, 0) still takes the element's own rectangle,
    // shifted by the offset.
    if (size.x > 0 && size.y > 0) {
        r = {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    } else {
        r.x += offset.x;
        r.y += offset.y;
    }
    Affine2 m = t.WorldMatrix();
    return {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.XMax(), r.YMax()}),
            m.Apply({r.x, r.YMax()})};
}

}  // namespace engine

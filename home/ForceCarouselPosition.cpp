/*
 * Holds a rectangle's vertical offsets at zero on every Update and carries its horizontal offsets
 * from a disable over to the next enable.
 */
#include "home/ForceCarouselPosition.hpp"

#include "engine/object/GameObject.hpp"

namespace quillrun {

// An empty optional, as before the first disable, leaves that offset alone; y keeps its current
// value.
void ForceCarouselPosition::OnEnable() {
    auto& t = transform();
    if (OffsetMin)
        t.SetOffsetMin({OffsetMin->x, t.OffsetMin().y});
    if (OffsetMax)
        t.SetOffsetMax({OffsetMax->x, t.OffsetMax().y});
}

void ForceCarouselPosition::OnDisable() {
    OffsetMin = engine::Vec2{transform().OffsetMin().x, 0};
    OffsetMax = engine::Vec2{transform().OffsetMax().x, 0};
}

void ForceCarouselPosition::Update() {
    auto& t = transform();
    if (t.OffsetMin().y != 0)
        t.SetOffsetMin({t.OffsetMin().x, 0});
    if (t.OffsetMax().y != 0)
        t.SetOffsetMax({t.OffsetMax().x, 0});
}

}  // namespace quillrun

/*
 * Finds where the pivot must stand for the panel to lie below the canvas.
 */
#include "app/popups/OpenCloseBottom.hpp"

#include "engine/object/Transform.hpp"

namespace quillrun {

engine::Vec2 OpenCloseBottom::GetClosedPosition() {
    auto [canvasMin, canvasMax] = CanvasCorners();
    auto corners = transform().WorldCorners();
    // With the pivot at y 300, top edge 400 and canvas bottom 0, y becomes -100.
    engine::Vec2 pivot = transform().WorldPosition();
    float centreX = (corners[0].x + corners[2].x) / 2;
    // Top edge on the canvas's bottom edge.
    return {(canvasMin.x + canvasMax.x) / 2 + pivot.x - centreX, canvasMin.y + pivot.y - corners[2].y};
}

}  // namespace quillrun

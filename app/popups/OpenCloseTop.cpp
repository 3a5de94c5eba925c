/*
 * Finds where the pivot must stand for the panel to lie above the canvas.
 */
#include "app/popups/OpenCloseTop.hpp"

#include "engine/object/Transform.hpp"

namespace quillrun {

engine::Vec2 OpenCloseTop::GetClosedPosition() {
    auto [canvasMin, canvasMax] = CanvasCorners();
    auto corners = transform().WorldCorners();
    // With the pivot at y 300, bottom edge 200 and canvas top 1920, y becomes 2020.
    engine::Vec2 pivot = transform().WorldPosition();
    float centreX = (corners[0].x + corners[2].x) / 2;
    // Bottom edge on the canvas's top edge.
    return {(canvasMin.x + canvasMax.x) / 2 + pivot.x - centreX, canvasMax.y + pivot.y - corners[0].y};
}

}  // namespace quillrun

#pragma once

#include <vector>

#include "engine/ui/Graphic.hpp"

namespace engine {

// Free triangles in one colour, in the element's own space (the pivot is the origin):
// arrows and other shapes no picture gives.
// Scene fields: Color, RaycastTarget, Vertices (list of [x, y]), Triangles (indices, three
// per triangle).
class UIMesh : public Graphic {
public:
    std::vector<Vec2> vertices;
    std::vector<int> triangles;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "UIMesh"; }
    void Draw(DrawList& list, const Affine2& world, const Rect& rect, float alpha) override;
    // Only the triangles take the pointer, not the whole rectangle.
    bool HitTest(Vec2 local, const Rect& rect) const override;

protected:
    bool LookChanged(const Rect& rect) override;

private:
    std::vector<Vec2> drawnVertices_;
    std::vector<int> drawnTriangles_;
    bool drawn_ = false;
};

}  // namespace engine

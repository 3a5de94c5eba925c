/*
 * Draws a list of triangles in one colour and takes the pointer only where a triangle lies.
 */
#include "engine/ui/UIMesh.hpp"

#include "engine/render/DrawList.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void UIMesh::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("Vertices", vertices).Field("Triangles", triangles);
}

void UIMesh::Draw(DrawList& list, const Affine2& world, const Rect&, float alpha) {
    list.AddMesh(world, vertices, triangles, DrawColor(alpha));
}

bool UIMesh::LookChanged(const Rect&) {
    // The vectors are public and can change without notice, so they are compared with copies from
    // the last change. drawn_ makes the first call report a change even for an empty mesh.
    if (drawn_ && drawnVertices_ == vertices && drawnTriangles_ == triangles)
        return false;
    drawn_ = true;
    drawnVertices_ = vertices;
    drawnTriangles_ = triangles;
    return true;
}

bool UIMesh::HitTest(Vec2 p, const Rect&) const {
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int ia = triangles[i];
        int ib = triangles[i + 1];
        int ic = triangles[i + 2];
        // Triangles with an index outside the vertex list are passed over.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n)
            continue;
        float d1 = cross(vertices[ia], vertices[ib], p);
        float d2 = cross(vertices[ib], vertices[ic], p);
        float d3 = cross(vertices[ic], vertices[ia], p);
        bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // The point is inside when the three signs do not conflict, whichever way the triangle
        // winds; an edge counts as inside. For (0,0), (4,0), (0,4) and the point (1,1) the values
        // are 4, 8 and 4.
        if (!(negative && positive))
            return true;
    }
    return false;
}

}  // namespace engine

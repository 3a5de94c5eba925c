/*
 * Builds a flat mesh of bars and triangles that links one rectangle to several others. Each update
 * runs Rebuild, which empties the mesh, works out the start and end points in local space and lays
 * one path per end. Quad and Head append vertices and advance vertexIndex_, which has to stay
 * equal to the vertex count.
 */
#include "tutorial/ArrowBuilder.hpp"

#include <cmath>

#include "engine/object/GameObject.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace quillrun {

void ArrowBuilder::Fields(engine::FieldVisitor& v) {
    UIMesh::Fields(v);
    v.Field("StartRect", StartRect)
        .Field("Ends", Ends)
        .Field("Space", Space)
        .Field("Thickness", Thickness)
        .Field("ThicknessTriangle", ThicknessTriangle);
}

engine::Vec2 ArrowBuilder::ToLocal(engine::Vec2 world) const {
    // The canvas is the world: the camera's screen point is the world point.
    return transform().InverseTransformPoint(world);
}

// a and b are opposite corners, c and d the other two: the triangles (a, b, c) and (a, d, b) share
// that diagonal.
void ArrowBuilder::Quad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
    vertices.insert(vertices.end(), {a, b, c, d});
    const int i = vertexIndex_;
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 3, i + 1});
    vertexIndex_ += 4;
}

void ArrowBuilder::VerticalBar(float x, float y1, float y2) {
    const float h = Thickness / 2;
    Quad({x - h, y1}, {x + h, y2}, {x - h, y2}, {x + h, y1});
}

void ArrowBuilder::HorizontalBar(float y, float x1, float x2) {
    const float h = Thickness / 2;
    Quad({x1, y - h}, {x2, y + h}, {x2, y - h}, {x1, y + h});
}

void ArrowBuilder::Head(float x, float y) {
    const float w = ThicknessTriangle;
    vertices.insert(vertices.end(), {{x - w, y}, {x + w, y}, {x, y - static_cast<float>(Space)}});
    const int i = vertexIndex_;
    triangles.insert(triangles.end(), {i, i + 1, i + 2});
    vertexIndex_ += 3;
}

void ArrowBuilder::Rebuild() {
    vertices.clear();
    triangles.clear();
    ends_.clear();
    vertexIndex_ = 0;
    auto* from = StartRect.Get();
    // The mesh is already empty here, so a missing start draws nothing instead of stale arrows.
    if (Ends.empty() || !from)
        return;
    const float space = static_cast<float>(Space);
    auto rect = from->transform().WorldRect();
    start_ = ToLocal({rect.x + rect.w / 2, rect.y + rect.h / 2});
    start_.y -= rect.h / 2 + space;
    for (const auto& end : Ends) {
        auto* object = end.Get();
        if (!object || !object->ActiveInHierarchy())
            continue;
        auto r = object->transform().WorldRect();
        engine::Vec2 point = ToLocal({r.x + r.w / 2, r.y + r.h / 2});
        point.y += r.h / 2 + space;
        ends_.push_back(point);
    }
    const float t = Thickness;
    for (auto end : ends_) {
        float barX = start_.x;
        // With Thickness 12, an end up to 24 units to either side gets one straight bar, which
        // keeps the start's x.
        if (std::fabs(end.x - start_.x) <= 2 * t) {
            VerticalBar(start_.x, start_.y, end.y);
        } else {
            // From y 100 down to 0 with t 12, m is 44. The cross bar is centred on 50 and covers
            // 44 to 56, the first bar runs down to 44 and the second starts at 56, so both corners
            // are filled.
            const float m = start_.y - (std::fabs(start_.y - end.y) / 2 + t / 2);
            VerticalBar(start_.x, start_.y, m);
            HorizontalBar(m + t / 2, start_.x, end.x);
            VerticalBar(end.x, m + t, end.y);
            barX = end.x;
        }
        Head(barX, end.y);
    }
}

}  // namespace quillrun

#pragma once

#include <vector>

#include "engine/object/Object.hpp"
#include "engine/ui/UIMesh.hpp"

namespace quillrun {

// Connector arrows drawn as its own mesh: from just below StartRect to just above each
// active end, straight down when they line up, else as an elbow, with an arrow head whose
// tip touches the end's top edge.
// Scene fields: those of UIMesh, StartRect, Ends, Space, Thickness, ThicknessTriangle.
class ArrowBuilder : public engine::UIMesh {
public:
    engine::Ref<engine::GameObject> StartRect;
    std::vector<engine::Ref<engine::GameObject>> Ends;
    int Space = 10;
    float Thickness = 12.0f;
    float ThicknessTriangle = 24.0f;

    // Clears and rebuilds the mesh from the rectangles' current places.
    void Rebuild();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ArrowBuilder"; }

protected:
    void Update() override { Rebuild(); }

private:
    engine::Vec2 ToLocal(engine::Vec2 world) const;
    void VerticalBar(float x, float y1, float y2);
    void HorizontalBar(float y, float x1, float x2);
    void Head(float x, float y);
    void Quad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d);

    engine::Vec2 start_{};
    std::vector<engine::Vec2> ends_;
    int vertexIndex_ = 0;
};

}  // namespace quillrun

#pragma once

#include "base/services/AInGameSingleton.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Transform;
}

namespace quillrun {

// The scale of letter slots and rows that makes the current level's rows fit the canvas.
class GameUIScale : public AInGameSingleton<GameUIScale> {
public:
    static constexpr engine::Vec2 DEFAULT_SCALE{1, 1};
    static constexpr float kReferenceCanvasWidth = 1080;

    // Scene data: the width of the row slot template, in canvas units.
    float SlotTemplate = 100;

    // (s, s) for the selected level; DEFAULT_SCALE without one.
    static engine::Vec2 GetLetterScale();
    // The scale for a board of letterCount x lineCount on a canvas and slot of these widths.
    static float LetterScaleFor(int letterCount, int lineCount, float canvasWidth, float slotWidth);
    static float SlotTemplateWidth();
    static float CanvasWidth();
    // The root canvas rectangle (the object tagged "Canvas"), looked up once; null without one.
    static engine::Transform* GetCanvasTransform();

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "GameUIScale"; }
};

}  // namespace quillrun

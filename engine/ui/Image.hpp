#pragma once

#include <string>

#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

// A coloured rectangle, rounded rectangle or picture (PNG or SVG resource).
// Scene fields: Color, RaycastTarget, Sprite (resource path), Shape, Radius, OutlineWidth,
// OutlineColor, FillMethod, FillAmount, FillOrigin, PreserveAspect, GradientColor (bottom
// colour of a vertical shade), ShadowColor, ShadowOffset, ShadowSoftness.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, RoundedRectangle };
    enum class FillMethod { None, Horizontal, Vertical };

    Shape shape = Shape::Rectangle;
    float radius = 0;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;  // 0: fills from left or bottom, 1: from right or top
    bool preserveAspect = false;
    Color gradientColor{0, 0, 0, 0};
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -8};
    float shadowSoftness = 16;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "Image"; }

    // The picture at a resource path; empty clears it.
    void SetSprite(const std::string& path);
    const std::string& Sprite() const { return spritePath_; }
    const TexturePtr& SpriteTexture();

    void Draw(DrawList& list, const Affine2& world, const Rect& rect, float alpha) override;

protected:
    bool LookChanged(const Rect& rect) override;

private:
    struct Look {
        Shape shape;
        float radius;
        float outlineWidth;
        Color outlineColor;
        FillMethod fillMethod;
        float fillAmount;
        int fillOrigin;
        bool preserveAspect;
        Color gradientColor;
        Color shadowColor;
        Vec2 shadowOffset;
        float shadowSoftness;
        const Texture* texture;
        bool operator==(const Look&) const = default;
    };
    Look drawnLook_{};

    std::string spritePath_;
    std::string loadedPath_;
    TexturePtr texture_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <cstring>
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
    // Laid out without padding, so it is compared bit for bit in one go.
    struct Look {
        Color outlineColor;
        Color gradientColor;
        Color shadowColor;
        Vec2 shadowOffset;
        float radius;
        float outlineWidth;
        float fillAmount;
        float shadowSoftness;
        const Texture* texture;
        int fillOrigin;
        Shape shape;
        FillMethod fillMethod;
        std::uint32_t preserveAspect;
        bool operator==(const Look& o) const { return std::memcmp(this, &o, sizeof(Look)) == 0; }
    };
    static_assert(sizeof(Look) == 18 * sizeof(float) + sizeof(const Texture*) + 4 * 4,
                  "Look must have no padding");
    Look drawnLook_{};

    std::string spritePath_;
    std::string loadedPath_;
    TexturePtr texture_;
};

}  // namespace engine

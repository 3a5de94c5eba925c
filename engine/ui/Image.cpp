/*
 * Turns the image's settings into shapes on the draw list. Draw fits the rectangle to the picture,
 * cuts it down by the fill, then adds shadow, face and outline from back to front. LookChanged
 * snapshots those settings, so the triangles the base class keeps can be reused while nothing
 * differs. Both go through SpriteTexture, which loads the picture the first time it is asked for
 * after a path change.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/render/DrawList.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/VecMath.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("Sprite", spritePath_)
        .Field("Shape", shape)
        .Field("Radius", radius)
        .Field("OutlineWidth", outlineWidth)
        .Field("OutlineColor", outlineColor)
        .Field("FillMethod", fillMethod)
        .Field("FillAmount", fillAmount)
        .Field("FillOrigin", fillOrigin)
        .Field("PreserveAspect", preserveAspect)
        .Field("GradientColor", gradientColor)
        .Field("ShadowColor", shadowColor)
        .Field("ShadowOffset", shadowOffset)
        .Field("ShadowSoftness", shadowSoftness);
}

void Image::SetSprite(const std::string& path) {
    spritePath_ = path;
}

const TexturePtr& Image::SpriteTexture() {
    // The path is noted before the load, so a load that gives null is not tried again until the
    // path changes.
    if (loadedPath_ != spritePath_) {
        loadedPath_ = spritePath_;
        texture_ = spritePath_.empty() ? nullptr : TextureCache::Load(spritePath_);
    }
    return texture_;
}

bool Image::LookChanged(const Rect&) {
    // Colour and tint are left out because the base class compares them with the placement. The
    // texture is compared by address.
    Look now{outlineColor, gradientColor, shadowColor,    shadowOffset,          radius,
             outlineWidth, fillAmount,    shadowSoftness, SpriteTexture().get(), fillOrigin,
             shape,        fillMethod,    preserveAspect};
    if (now == drawnLook_)
        return false;
    drawnLook_ = now;
    return true;
}

void Image::Draw(DrawList& list, const Affine2& world, const Rect& rectIn, float alpha) {
    Rect rect = rectIn;
    Rect uv{0, 0, 1, 1};
    const TexturePtr& texture = SpriteTexture();
    if (texture && preserveAspect && texture->Height() > 0 && rect.h > 0) {
        float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        // A square picture in a 200 by 100 rectangle: 2 > 1, so the width becomes 100 and x moves
        // in by 50.
        if (rect.w / rect.h > aspect) {
            float w = rect.h * aspect;
            rect = {rect.x + (rect.w - w) * 0.5f, rect.y, w, rect.h};
        } else {
            float h = rect.w / aspect;
            rect = {rect.x, rect.y + (rect.h - h) * 0.5f, rect.w, h};
        }
    }
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        float w = rect.w * fill;
        // The texture window is cut with the rectangle, so the picture is revealed, not squeezed.
        // At a fill of 0.25 and a width of 200, origin 1 moves x by 150 and samples from 0.75.
        if (fillOrigin == 1) {
            rect.x += rect.w - w;
            uv = {1 - fill, 0, fill, 1};
        } else {
            uv = {0, 0, fill, 1};
        }
        rect.w = w;
    } else if (fillMethod == FillMethod::Vertical) {
        float h = rect.h * fill;
        if (fillOrigin == 1) {
            rect.y += rect.h - h;
            uv = {0, 0, 1, fill};
        } else {
            // Canvas y grows upward but texture v grows downward, so the bottom part of the
            // picture starts at 1 - fill.
            uv = {0, 1 - fill, 1, fill};
        }
        rect.h = h;
    }
    // A fill of 0 ends here, so shadow and outline vanish too.
    if (rect.w <= 0 || rect.h <= 0)
        return;
    Color c = DrawColor(alpha);
    if (shadowColor.a > 0) {
        // A soft shadow from a few widening, faint layers.
        // Without softness it is one solid copy (the raised edge of a tile).
        const int layers = shadowSoftness > 0 ? 5 : 1;
        Color layer = shadowColor;
        layer.a *= alpha / static_cast<float>(layers);
        for (int i = 0; i < layers; ++i) {
            // A softness of 16 gives -8, -4, 0, 4 and 8. The single-layer case is split off to
            // avoid dividing by zero.
            float grow = layers == 1 ? 0.0f : shadowSoftness * (static_cast<float>(i) / (layers - 1) - 0.5f);
            Rect r{rect.x - grow + shadowOffset.x, rect.y - grow + shadowOffset.y, rect.w + 2 * grow,
                   rect.h + 2 * grow};
            list.AddRoundedRect(world, r, std::max(0.0f, radius + grow), layer);
        }
    }
    // A picture wins over rounded corners, and those win over the gradient.
    if (texture) {
        list.AddQuad(world, rect, c, texture.get(), uv);
    } else if (shape == Shape::RoundedRectangle && radius > 0) {
        list.AddRoundedRect(world, rect, radius, c);
    } else if (gradientColor.a > 0) {
        Color bottom = Modulate(gradientColor, tint);
        bottom.a *= alpha;
        list.AddGradientQuad(world, rect, c, bottom);
    } else {
        list.AddQuad(world, rect, c);
    }
    if (outlineWidth > 0 && outlineColor.a > 0) {
        Color o = outlineColor;
        o.a *= alpha * tint.a;
        list.AddRoundedOutline(world, rect, shape == Shape::RoundedRectangle ? radius : 0, outlineWidth, o);
    }
}

}  // namespace engine

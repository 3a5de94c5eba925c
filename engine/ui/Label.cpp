#include "engine/ui/Label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.hpp"
#include "engine/render/VecMath.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

void Label::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("Text", text)
        .Field("Font", font)
        .Field("FontSize", fontSize)
        .Field("Bold", bold)
        .Field("Alignment", alignment)
        .Field("VerticalAlignment", verticalAlignment)
        .Field("Wrap", wrap)
        .Field("LineSpacing", lineSpacing)
        .Field("UpperCase", upperCase)
        .Field("FixedSize", fixedSize);
}

namespace {
float& Scale() {
    static float scale = 1.0f;
    return scale;
}
}  // namespace

float Label::TextScale() {
    return Scale();
}

void Label::SetTextScale(float scale) {
    // Zero and negative factors fall back to 1, so the font size cannot vanish or turn negative.
    Scale() = scale > 0 ? scale : 1.0f;
}

float Label::StyleSize() const {
    return drawnSize_ > 0 ? drawnSize_ : fontSize * (fixedSize ? 1.0f : Scale());
}

Color Label::StyleColor() const {
    // Glyphs carry the label's hue; its opacity (and any fade) is applied when drawing, so
    // a fade never makes the text be rendered again.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, 1};
}

TextStyle Label::Style() const {
    TextStyle style;
    style.family = font;
    style.size = StyleSize();
    style.color = StyleColor();
    style.bold = bold;
    style.horizontal = alignment;
    style.vertical = verticalAlignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.upperCase = upperCase;
    return style;
}

Vec2 Label::PreferredSize(float maxWidth) {
    TextStyle style = Style();
    // Replaces the size Style may have taken from the last drawing; otherwise the preferred size
    // would depend on the rectangle it is meant to determine.
    style.size = fontSize * (fixedSize ? 1.0f : Scale());
    return TextLayout::Measure(text, style, maxWidth);
}

float Label::DrawnSize(float width, float height) {
    const float scale = fixedSize ? 1.0f : Scale();
    // A factor of 1 or less, or an unknown height, is applied directly without a fit test.
    if (scale <= 1.0f || height <= 0)
        return fontSize * scale;
    const float key[4] = {fontSize, scale, width, height};
    if (fittedText_ == text && std::equal(key, key + 4, fittedFor_))
        return fittedSize_;
    fittedText_ = text;
    std::copy(key, key + 4, fittedFor_);
    TextStyle style = Style();
    float size = fontSize;
    // Tries sizes downwards in steps of 5% of the font size: 40 at factor 1.5 tries 60, 58, 56 and
    // so on, and stays at 40 if none of them fits.
    for (float s = fontSize * scale; s > fontSize; s -= fontSize * 0.05f) {
        style.size = s;
        const Vec2 need = TextLayout::Measure(text, style, wrap ? width : 0);
        if (need.x <= width + 0.5f && need.y <= height + 0.5f) {
            size = s;
            break;
        }
    }
    fittedSize_ = size;
    return size;
}

bool Label::IsStyle(const TextStyle& style) const {
    // What Style() gives, compared in place: every label asks every frame, and a copy of
    // the family name is the dearest part of that. (A new style field does not compile here
    // until it is compared too.)
    const auto& [family, size, hue, isBold, horizontal, vertical, wraps, spacing, upper] = style;
    return size == StyleSize() && hue == StyleColor() && isBold == bold && horizontal == alignment &&
           vertical == verticalAlignment && wraps == wrap && spacing == lineSpacing && upper == upperCase &&
           family == font;
}

void Label::Refresh(float width, float height) {
    drawnSize_ = 0;
    drawnSize_ = DrawnSize(width, height);
    float layoutWidth = wrap ? std::floor(width) : 0;
    if (rendered_ && renderedWidth_ == layoutWidth && renderedText_ == text && IsStyle(renderedStyle_))
        return;
    TextStyle style = Style();
    rendered_ = true;
    ++renders_;
    renderedText_ = text;
    renderedStyle_ = style;
    renderedWidth_ = layoutWidth;
    layout_ = TextLayout::Render(text, style, layoutWidth);
    if (layout_.surface == nullptr) {
        texture_.reset();
        return;
    }
    if (texture_) {
        texture_->Replace(layout_.surface);
    } else {
        texture_ = std::make_shared<Texture>(layout_.surface, "label");
    }
    layout_.surface = nullptr;  // the texture owns it now
}

Rect Label::TextBlockRect(const Rect& rect) const {
    Vec2 size = layout_.size;
    float x = rect.x;
    if (alignment == HorizontalAlignment::Center)
        x = rect.x + (rect.w - size.x) * 0.5f;
    if (alignment == HorizontalAlignment::Right)
        x = rect.XMax() - size.x;
    float y = rect.YMax() - size.y;
    if (verticalAlignment == VerticalAlignment::Middle)
        y = rect.y + (rect.h - size.y) * 0.5f;
    if (verticalAlignment == VerticalAlignment::Bottom)
        y = rect.y;
    return {std::round(x), std::round(y), size.x, size.y};
}

bool Label::LookChanged(const Rect& rect) {
    // The picture is made again when text, style or width changed; the placement of the
    // block follows the alignment, which is part of the style.
    Refresh(rect.w, rect.h);
    // A counter is compared because Refresh may also have been called from elsewhere since, for
    // instance to place a caret. drawnRenders_ starts at the largest value, so the first call
    // reports a change.
    if (drawnRenders_ == renders_)
        return false;
    drawnRenders_ = renders_;
    return true;
}

void Label::Draw(DrawList& list, const Affine2& world, const Rect& rect, float alpha) {
    Refresh(rect.w, rect.h);
    if (!texture_)
        return;
    Rect block = TextBlockRect(rect);
    // The picture is two pixels wider than the block (room for overhanging glyphs).
    block.x -= 1;
    block.w = static_cast<float>(texture_->Width());
    block.h = static_cast<float>(texture_->Height());
    // Keeps the top edge in place when the picture is taller than the block: y 10 and height 30
    // with a picture of 32 gives y 8, and the top stays at 40.
    block.y = block.y + layout_.size.y - block.h;
    list.AddQuad(world, block, Color{1, 1, 1, color.a * tint.a * alpha}, texture_.get());
}

}  // namespace engine

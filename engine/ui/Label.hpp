#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

// The rich-text label: text with the markup subset of TextLayout (<b>, <color=#..>,
// <size=..>, <br>), laid out in its rectangle. Its picture is made again only when the
// text, its look or its width changed since the last drawing.
// Scene fields: Text, Color, RaycastTarget (false by default), Font (family), FontSize,
// Bold, Alignment (0 left, 1 centre, 2 right), VerticalAlignment (0 top, 1 middle,
// 2 bottom), Wrap, LineSpacing, UpperCase, FixedSize.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    std::string font;
    float fontSize = 36;
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool upperCase = false;
    // Keeps its size whatever the player's text size (the glyph strips of letter wheels).
    bool fixedSize = false;

    void Fields(FieldVisitor& v) override;
    std::string TypeName() const override { return "Label"; }

    // The player's text size, a factor every label's font size follows (1 by default). A
    // label grows by it only as far as its text still fits its rectangle, and never shrinks
    // below its own size, so a larger text size never spills out of a box.
    static float TextScale();
    static void SetTextScale(float scale);

    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }

    // The size the text takes laid out in `maxWidth` (<= 0: one line per paragraph).
    Vec2 PreferredSize(float maxWidth);
    // The laid-out text block of the last drawing (for carets), in its rectangle's space.
    const TextLayout::Result& LastLayout() const { return layout_; }
    // Where the block of the last drawing sits in the element's rectangle.
    Rect TextBlockRect(const Rect& rect) const;

    void Draw(DrawList& list, const Affine2& world, const Rect& rect, float alpha) override;
    // Makes the picture if anything changed (drawing does it too).
    void Refresh(float width, float height = 0);

protected:
    bool LookChanged(const Rect& rect) override;

private:
    TextStyle Style() const;
    float StyleSize() const;
    Color StyleColor() const;
    // Whether Style() would give `style`.
    bool IsStyle(const TextStyle& style) const;
    // The size drawn in a rectangle of this size: the player's text size where it fits.
    float DrawnSize(float width, float height);

    float drawnSize_ = 0;
    float fittedSize_ = 0;
    std::string fittedText_;
    float fittedFor_[4] = {-1, -1, -1, -1};  // font size, text scale, width, height

    std::shared_ptr<Texture> texture_;
    TextLayout::Result layout_;
    std::string renderedText_;
    TextStyle renderedStyle_;
    float renderedWidth_ = -1;
    bool rendered_ = false;
    std::uint64_t renders_ = 0;  // pictures made so far
    std::uint64_t drawnRenders_ = ~std::uint64_t{0};
};

}  // namespace engine

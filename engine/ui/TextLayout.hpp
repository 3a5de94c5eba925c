#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/VecMath.hpp"

struct SDL_Surface;

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How a label's text is drawn. Sizes are in canvas units, which is one pixel of the
// 1080 x 1920 canvas.
struct TextStyle {
    std::string family;  // empty: the default font
    float size = 36;
    Color color = kWhite;
    bool bold = false;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    bool upperCase = false;

    bool operator==(const TextStyle&) const = default;
};

// A run of text with one look, from the markup subset: <b>...</b>, <color=#RRGGBB>...</color>,
// <size=N> or <size=N%>...</size>, <br>. Anything else between angle brackets is text.
struct TextRun {
    std::string text;
    bool bold = false;
    Color color;
    float size = 0;
};

// Markup parsing, line breaking and rasterising of rich text, all on the CPU. The label
// component keeps the result and asks again only when something it depends on changes.
class TextLayout {
public:
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& style);
    // Strips the markup: the characters that would be drawn.
    static std::string PlainText(std::string_view markup);
    // Upper-cases UTF-8 text by Unicode rules.
    static std::string ToUpper(std::string_view text);

    struct Line {
        float width = 0;
        float height = 0;
    };
    struct Result {
        SDL_Surface* surface = nullptr;  // RGBA32, owned by the caller; null for empty text
        Vec2 size;                       // of the text block, in canvas units
        std::vector<Line> lines;
    };
    // Lays out and draws the text; lines longer than maxWidth are broken at spaces when
    // the style wraps (maxWidth <= 0: no limit). Each line is aligned inside the block.
    static Result Render(std::string_view markup, const TextStyle& style, float maxWidth);
    // Measures only (no pixels): the block size the text would take.
    static Vec2 Measure(std::string_view markup, const TextStyle& style, float maxWidth);

    // How many times text has been rasterised since start (benchmarks and tests watch it).
    static std::uint64_t RenderCount();
};

}  // namespace engine

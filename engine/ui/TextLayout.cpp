/*
 * Turns marked-up text into positioned line segments and, when asked, into an RGBA pixel block.
 * The markup is first cut into runs of one look, then the runs into words, spaces and breaks,
 * which are packed into lines and merged back into segments. Measuring stops there and adds up the
 * lines; rendering goes on to draw the segments with SDL_ttf on a shared baseline per line.
 * Segments refer to their run by index, so the run list must outlive the layout made from it. The
 * one piece of lasting state here is an atomic count of renderings.
 */
#include "engine/ui/TextLayout.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/locale/Cultures.hpp"
#include "engine/ui/Font.hpp"

namespace engine {
namespace {

std::atomic<std::uint64_t> gRenderCount{0};

// Both views point into the markup being parsed, so a tag is usable only as long as that text
// lives.
struct Tag {
    std::string_view name;
    std::string_view value;
    bool closing = false;
};

// Reads "<name=value>" or "</name>" at the start of text; false when it is no known tag.
bool ReadTag(std::string_view text, Tag& tag, size_t& length) {
    // Three characters is the shortest possible tag, as in "<b>".
    if (text.size() < 3 || text[0] != '<')
        return false;
    size_t end = text.find('>');
    if (end == std::string_view::npos)
        return false;
    std::string_view inner = text.substr(1, end - 1);
    tag.closing = !inner.empty() && inner[0] == '/';
    if (tag.closing)
        inner.remove_prefix(1);
    // For "<size=50%>" the name is "size" and the value "50%"; without an equals sign the whole
    // inner text is the name and the value stays empty.
    size_t eq = inner.find('=');
    tag.name = inner.substr(0, eq);
    tag.value = eq == std::string_view::npos ? std::string_view{} : inner.substr(eq + 1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (tag.value.size() >= 2 && (tag.value.front() == '"' || tag.value.front() == '\'') &&
        tag.value.back() == tag.value.front()) {
        tag.value = tag.value.substr(1, tag.value.size() - 2);
    }
    // Names must match exactly, including case, so "<B>" and "<br/>" are reported as no tag and
    // end up as visible text.
    static constexpr std::string_view kKnown[] = {"b", "color", "size", "br"};
    if (std::find(std::begin(kKnown), std::end(kKnown), tag.name) == std::end(kKnown))
        return false;
    // Counts both brackets, so the caller can skip the whole tag by adding it to its position.
    length = end + 1;
    return true;
}

// A word, a stretch of spaces or a line break. It stays within one run because its width is
// measured in that run's font.
struct Item {
    std::string text;
    size_t run = 0;
    bool space = false;
    bool newline = false;
    float width = 0;
};

// Run sizes can be fractional after a percentage, so they are rounded to a whole font size and
// kept at 1 or more.
TTF_Font* FontFor(const TextStyle& style, const TextRun& run) {
    return Font::Get(style.family, std::max(1, static_cast<int>(std::lround(run.size))), run.bold);
}

float TextWidth(TTF_Font* font, const std::string& text) {
    if (font == nullptr || text.empty())
        return 0;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

// The x is measured from the start of the line; the alignment offset is added when drawing.
struct Segment {
    std::string text;
    size_t run = 0;
    float x = 0;
    float width = 0;
};

// The ascent is the largest among the line's fonts, which gives text of mixed sizes a common
// baseline.
struct LaidLine {
    std::vector<Segment> segments;
    float width = 0;
    float height = 0;
    float ascent = 0;
};

std::vector<LaidLine> LayOut(const std::vector<TextRun>& runs, const TextStyle& style, float maxWidth) {
    // Words, spaces and line breaks, each in one run's look.
    std::vector<Item> items;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].text;
        size_t i = 0;
        while (i < text.size()) {
            char ch = text[i];
            if (ch == '\n') {
                items.push_back({"", r, false, true, 0});
                ++i;
                continue;
            }
            bool space = ch == ' ';
            size_t j = i;
            // The first character matches its own kind, so j ends beyond i and the outer loop
            // moves on. Comparing bytes works for UTF-8, since a space or newline byte does not
            // occur inside a longer sequence.
            while (j < text.size() && text[j] != '\n' && (text[j] == ' ') == space)
                ++j;
            Item item{text.substr(i, j - i), r, space, false, 0};
            item.width = TextWidth(FontFor(style, runs[r]), item.text);
            items.push_back(std::move(item));
            i = j;
        }
    }
    // Greedy line breaking at spaces.
    std::vector<std::vector<const Item*>> lines(1);
    float width = 0;
    // The lines keep pointers into items, so items must not grow or move from here on. Two
    // newlines in a row leave an empty line between them.
    for (const Item& item : items) {
        if (item.newline) {
            lines.emplace_back();
            width = 0;
            continue;
        }
        // A word moves down when it would pass the limit by more than half a unit: at a limit of
        // 100 with 60 used, a word of 40.4 stays and one of 41 breaks. Requiring some used width
        // lets a word wider than the limit sit on a line instead of breaking again and again.
        bool breaks =
            style.wrap && maxWidth > 0 && !item.space && width > 0 && width + item.width > maxWidth + 0.5f;
        if (breaks) {
            // The spaces before the break belong to neither line. The running width needs no
            // correction because it restarts at zero.
            while (!lines.back().empty() && lines.back().back()->space)
                lines.back().pop_back();
            lines.emplace_back();
            width = 0;
        }
        if (item.space && lines.back().empty() && breaks)
            continue;
        lines.back().push_back(&item);
        width += item.width;
    }
    // Neighbours in the same look become one segment, so kerning stays right.
    std::vector<LaidLine> laid;
    float baseSize = std::max(1.0f, style.size);
    for (const auto& line : lines) {
        LaidLine out;
        // Starting from the style's size means smaller runs don't shrink the line: with a style of
        // 36, a run of 18 keeps a 36 line, while a run of 72 raises it to 72.
        float lineSize = baseSize;
        for (const Item* item : line) {
            if (!out.segments.empty() && out.segments.back().run == item->run) {
                out.segments.back().text += item->text;
            } else {
                out.segments.push_back({item->text, item->run, 0, 0});
            }
        }
        for (auto& segment : out.segments)
            lineSize = std::max(lineSize, runs[segment.run].size);
        float x = 0;
        for (auto& segment : out.segments) {
            TTF_Font* font = FontFor(style, runs[segment.run]);
            segment.x = x;
            segment.width = TextWidth(font, segment.text);
            x += segment.width;
            if (font != nullptr)
                out.ascent = std::max(out.ascent, static_cast<float>(TTF_FontAscent(font)));
        }
        // Trailing spaces take no room when aligning.
        while (!out.segments.empty()) {
            auto& last = out.segments.back();
            size_t keep = last.text.find_last_not_of(' ');
            // A segment of nothing but spaces is dropped and the line ends where it began; the
            // loop then looks at the segment before it. A line of spaces alone ends up with no
            // segments and no width but keeps its height.
            if (keep == std::string::npos) {
                x = last.x;
                out.segments.pop_back();
                continue;
            }
            if (keep + 1 < last.text.size()) {
                last.text.resize(keep + 1);
                last.width = TextWidth(FontFor(style, runs[last.run]), last.text);
                x = last.x + last.width;
            }
            break;
        }
        out.width = x;
        // Trailing spaces were already counted in lineSize, so a large run trimmed away above
        // still affects the height. If no font is found, 1.2 times the size stands in for the line
        // skip.
        TTF_Font* lineFont = Font::Get(style.family, static_cast<int>(std::lround(lineSize)), style.bold);
        float skip = lineFont ? static_cast<float>(TTF_FontLineSkip(lineFont)) : lineSize * 1.2f;
        if (lineFont != nullptr)
            out.ascent = std::max(out.ascent, static_cast<float>(TTF_FontAscent(lineFont)));
        out.height = skip * style.lineSpacing;
        laid.push_back(std::move(out));
    }
    return laid;
}

// Puts glyph pixels into the block where they cover more than what is there already.
// SDL's blended blit would premultiply colour into a transparent target and darken edges.
void CopyCoverage(SDL_Surface* glyphs, SDL_Surface* target, int x0, int y0) {
    // The loops below step four bytes per pixel with alpha last, so other formats are converted
    // first. The target must already be RGBA32.
    SDL_Surface* src = glyphs;
    if (src->format->format != SDL_PIXELFORMAT_RGBA32)
        src = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (src == nullptr)
        return;
    for (int y = 0; y < src->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= target->h)
            continue;
        const Uint8* from = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        Uint8* to = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
        for (int x = 0; x < src->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= target->w)
                continue;
            const Uint8* s = from + x * 4;
            Uint8* d = to + tx * 4;
            // The pixel with the higher alpha replaces the other whole, colour included, so
            // overlapping glyphs are not blended.
            if (s[3] > d[3])
                std::copy(s, s + 4, d);
        }
    }
    // Frees just the converted copy; the surface passed in stays with the caller.
    if (src != glyphs)
        SDL_FreeSurface(src);
}

// The block is as wide as its widest line and as tall as the sum of the line heights.
Vec2 BlockSize(const std::vector<LaidLine>& lines) {
    Vec2 size;
    for (const auto& line : lines) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

}  // namespace

std::vector<TextRun> TextLayout::Parse(std::string_view markup, const TextStyle& style) {
    // Bold, colour and size are separate stacks, so tags of different kinds may close in any
    // order. The bottom entry is the style's own value and is not popped, which keeps back() valid
    // and makes surplus closing tags harmless.
    std::vector<bool> bold{style.bold};
    std::vector<Color> colors{style.color};
    std::vector<float> sizes{style.size};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view text) {
        // A new run starts only when the look really differs from the last one, so "a<b></b>c"
        // gives the single run "ac".
        if (runs.empty() || runs.back().bold != bold.back() || runs.back().color != colors.back() ||
            runs.back().size != sizes.back()) {
            runs.push_back({"", bold.back(), colors.back(), sizes.back()});
        }
        runs.back().text.append(text);
    };
    size_t i = 0;
    while (i < markup.size()) {
        Tag tag;
        size_t length = 0;
        if (markup[i] == '<' && ReadTag(markup.substr(i), tag, length)) {
            if (tag.name == "br") {
                append("\n");
            } else if (tag.name == "b") {
                if (!tag.closing)
                    bold.push_back(true);
                else if (bold.size() > 1)
                    bold.pop_back();
            } else if (tag.name == "color") {
                // An unreadable colour pushes the current one again, so its closing tag still has
                // an entry of its own to pop.
                if (!tag.closing)
                    colors.push_back(Color::FromHtml(tag.value).value_or(colors.back()));
                else if (colors.size() > 1)
                    colors.pop_back();
            } else if (tag.name == "size") {
                if (tag.closing) {
                    if (sizes.size() > 1)
                        sizes.pop_back();
                } else {
                    std::string_view v = tag.value;
                    bool percent = !v.empty() && v.back() == '%';
                    if (percent)
                        v.remove_suffix(1);
                    // strtof: the browser build's library has no from_chars for floats.
                    const std::string number(v);
                    char* end = nullptr;
                    float value = number.empty() ? 0.0f : std::strtof(number.c_str(), &end);
                    // The number must fill the whole value and be positive, otherwise the current
                    // size is kept. Percentages apply to the enclosing size: inside 36,
                    // "<size=50%>" gives 18, and a second one nested in it gives 9.
                    if (number.empty() || end != number.c_str() + number.size() || value <= 0)
                        value = percent ? 100 : sizes.back();
                    sizes.push_back(percent ? sizes.back() * value / 100.0f : value);
                }
            }
            i += length;
            continue;
        }
        // Searching from i + 1 takes a '<' that opens no known tag as ordinary text and guarantees
        // progress.
        size_t next = markup.find('<', i + 1);
        if (next == std::string_view::npos)
            next = markup.size();
        append(markup.substr(i, next - i));
        i = next;
    }
    // Done after parsing, because upper-casing the markup itself would make the lower-case tag
    // names unrecognisable.
    if (style.upperCase) {
        for (auto& run : runs)
            run.text = ToUpper(run.text);
    }
    return runs;
}

std::string TextLayout::PlainText(std::string_view markup) {
    std::string out;
    // The default style leaves upper-casing off, so letters keep their case; "<br>" comes out as a
    // newline.
    for (const auto& run : Parse(markup, TextStyle{}))
        out += run.text;
    return out;
}

std::string TextLayout::ToUpper(std::string_view text) {
    return Cultures::ToUpper(text);
}

Vec2 TextLayout::Measure(std::string_view markup, const TextStyle& style, float maxWidth) {
    // Uses the same parsing and layout as Render, so the size agrees with the one Render reports.
    return BlockSize(LayOut(Parse(markup, style), style, maxWidth));
}

TextLayout::Result TextLayout::Render(std::string_view markup, const TextStyle& style, float maxWidth) {
    Result result;
    auto runs = Parse(markup, style);
    auto lines = LayOut(runs, style, maxWidth);
    result.size = BlockSize(lines);
    for (const auto& line : lines)
        result.lines.push_back({line.width, line.height});
    // Two extra pixels leave a spare column on each side: a text width of 100.3 gives a surface
    // 103 wide, and segments are drawn one pixel to the right.
    int w = static_cast<int>(std::ceil(result.size.x)) + 2;
    int h = static_cast<int>(std::ceil(result.size.y));
    bool anything = false;
    for (const auto& line : lines)
        anything = anything || !line.segments.empty();
    // Size and lines are already filled in here, so text made of blank lines still reports its
    // height although it has no surface.
    if (!anything || h <= 0)
        return result;
    ++gRenderCount;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return result;
    SDL_FillRect(surface, nullptr, 0);
    float y = 0;
    for (const auto& line : lines) {
        // In a block 200 wide, a line of 120 starts at 40 when centred and at 80 when aligned
        // right.
        float offset = 0;
        if (style.horizontal == HorizontalAlignment::Center)
            offset = (result.size.x - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlignment::Right)
            offset = result.size.x - line.width;
        // Lines taller than the font (line spacing) keep their text at the top of the slot,
        // centred on the extra room.
        for (const auto& segment : line.segments) {
            const TextRun& run = runs[segment.run];
            TTF_Font* font = FontFor(style, run);
            if (font == nullptr || segment.text.empty())
                continue;
            auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            SDL_Color color{byte(run.color.r), byte(run.color.g), byte(run.color.b), byte(run.color.a)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, segment.text.c_str(), color);
            if (glyphs == nullptr)
                continue;
            // Dividing by the spacing recovers the unscaled line height, and half the difference
            // shifts the text. With a line skip of 40 and spacing 1.5 the slot is 60, so the text
            // moves down 10; spacing below 1 moves it up. The lower bound of 0.01 avoids dividing
            // by zero.
            float baseline =
                y + line.ascent + (line.height - line.height / std::max(0.01f, style.lineSpacing)) * 0.5f;
            // Subtracting the font's own ascent puts its baseline on the shared one: in a line
            // with ascent 40, a font with ascent 20 starts 20 lower.
            SDL_Rect dst{static_cast<int>(std::lround(offset + segment.x)) + 1,
                         static_cast<int>(std::lround(baseline - TTF_FontAscent(font))), glyphs->w,
                         glyphs->h};
            CopyCoverage(glyphs, surface, dst.x, dst.y);
            SDL_FreeSurface(glyphs);
        }
        y += line.height;
    }
    result.surface = surface;
    return result;
}

std::uint64_t TextLayout::RenderCount() {
    return gRenderCount.load();
}

}  // namespace engine

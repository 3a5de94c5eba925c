/*
 * Turns the UI system's element list into rectangles and strings and looks for text a player could
 * not read properly. VisibleTexts filters the labels and places each block in canvas units;
 * TextFaults checks labels against their own boxes, then reuses that list to compare texts with
 * each other and with pictures. Positions in ui.Elements() serve as drawing order in both, so a
 * text's order and a picture's order can be compared directly.
 */
#include "tests/support/TextBoxes.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/object/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/UiSystem.hpp"

namespace testsupport {
namespace {

// Takes the smallest upright box around the four transformed corners, so a rotated element gets a
// box larger than itself or turned: 10x4 rotated by 90 degrees becomes 4x10.
engine::Rect WorldBox(const engine::Affine2& world, const engine::Rect& r) {
    engine::Vec2 corners[4] = {world.Apply({r.x, r.y}), world.Apply({r.XMax(), r.y}),
                               world.Apply({r.XMax(), r.YMax()}), world.Apply({r.x, r.YMax()})};
    engine::Vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return engine::Rect::FromMinMax(lo, hi);
}

// The child of the canvas root an object sits under; empty outside a canvas.
std::string ScreenOf(const engine::GameObject& object) {
    const engine::GameObject* o = &object;
    // Climbing stops one step below the root, where the parent has no parent of its own. The root
    // itself never enters the loop and yields an empty name.
    while (o->Parent() && o->Parent()->Parent())
        o = o->Parent();
    if (!o->Parent() || o->Parent()->Tag() != "Canvas")
        return {};
    return o->Name();
}

bool Blank(const std::string& text) {
    // An empty string counts as blank too, since all_of holds for an empty range. The unsigned
    // char parameter matters for UTF-8 bytes: isspace is undefined for negative values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Describe(const engine::Rect& r) {
    std::ostringstream out;
    out << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x"
        << std::lround(r.h) << "]";
    return out.str();
}

// The overlap must exceed the tolerance on both axes. With a tolerance of 3, a common area of 50x2
// is no meeting, while 50x4 is.
bool Meets(const engine::Rect& a, const engine::Rect& b, float tolerance) {
    engine::Rect common = a.Intersect(b);
    return common.w > tolerance && common.h > tolerance;
}

// Each edge of the inner box may stick out by up to the tolerance; a tolerance of 0 asks for
// strict containment.
bool Holds(const engine::Rect& outer, const engine::Rect& inner, float tolerance) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.XMax() <= outer.XMax() + tolerance && inner.YMax() <= outer.YMax() + tolerance;
}

struct Picture {
    std::string path;
    std::string screen;
    engine::Rect box;
    size_t order = 0;
    const engine::GameObject* object = nullptr;
};

}  // namespace

std::vector<TextBox> VisibleTexts(engine::UiSystem& ui, const Ignore& ignore) {
    std::vector<TextBox> texts;
    const auto& elements = ui.Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& element = elements[i];
        auto* object = element.object.Get();
        auto* label =
            element.graphic.Get() ? engine::GameObject::As<engine::Label>(element.graphic.Get()) : nullptr;
        if (!object || !label || Blank(label->Text()) || (ignore && ignore(*object)))
            continue;
        // Nearly transparent text, under a tenth of full alpha, is treated as not drawn.
        if (label->DrawColor(element.alpha).a < 0.1f)
            continue;
        // The label is refreshed at the element's current size before its block is read, so the
        // two belong to the same layout.
        label->Refresh(element.rect.w, element.rect.h);
        engine::Rect block = WorldBox(element.world, label->TextBlockRect(element.rect));
        if (element.clip) {
            block = block.Intersect(*element.clip);
            if (block.w <= 0 || block.h <= 0)
                continue;
        }
        texts.push_back({object->Path(), label->Text(), ScreenOf(*object), block, i});
    }
    return texts;
}

std::vector<std::string> TextFaults(engine::UiSystem& ui, const Ignore& ignore, float tolerance) {
    std::vector<std::string> faults;
    const auto& elements = ui.Elements();
    // A text larger than its own box.
    for (const auto& element : elements) {
        auto* object = element.object.Get();
        auto* label =
            element.graphic.Get() ? engine::GameObject::As<engine::Label>(element.graphic.Get()) : nullptr;
        if (!object || !label || Blank(label->Text()) || label->DrawColor(element.alpha).a < 0.1f ||
            (ignore && ignore(*object)))
            continue;
        label->Refresh(element.rect.w, element.rect.h);
        engine::Rect block = label->TextBlockRect(element.rect);
        // A text wholly outside its clip cannot be seen and is skipped. One partly inside is still
        // checked with its full, uncut block.
        if (element.clip && !WorldBox(element.world, block).Overlaps(*element.clip))
            continue;
        // Both rectangles are in the element's own space here, so rotation or scale in the world
        // transform cannot cause or hide an overflow.
        if (!Holds(element.rect, block, tolerance)) {
            faults.push_back(object->Path() + " \"" + label->Text() + "\": text " + Describe(block) +
                             " outside its box " + Describe(element.rect));
        }
    }
    auto texts = VisibleTexts(ui, ignore);
    // Two texts of one screen on top of each other.
    for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b) {
            // Texts outside a canvas have an empty screen name and must not be paired just because
            // both names are empty.
            if (texts[a].screen.empty() || texts[a].screen != texts[b].screen)
                continue;
            if (Meets(texts[a].block, texts[b].block, tolerance)) {
                faults.push_back(texts[a].path + " \"" + texts[a].text + "\" " + Describe(texts[a].block) +
                                 " meets " + texts[b].path + " \"" + texts[b].text + "\" " +
                                 Describe(texts[b].block));
            }
        }
    }
    // A text partly hidden by a picture of its screen drawn over it. A picture that holds the
    // whole text is a frame or a veil, not a collision.
    std::vector<Picture> pictures;
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& element = elements[i];
        auto* object = element.object.Get();
        auto* image =
            element.graphic.Get() ? engine::GameObject::As<engine::Image>(element.graphic.Get()) : nullptr;
        // Pictures need at least half alpha to count as covering; fainter ones leave the text
        // under them readable.
        if (!object || !image || image->DrawColor(element.alpha).a < 0.5f || (ignore && ignore(*object)))
            continue;
        engine::Rect box = WorldBox(element.world, element.rect);
        if (element.clip)
            box = box.Intersect(*element.clip);
        pictures.push_back({object->Path(), ScreenOf(*object), box, i, object});
    }
    for (const auto& text : texts) {
        for (const auto& picture : pictures) {
            // Only pictures later in the element list can cover the text; an earlier one is its
            // background.
            if (picture.order <= text.order || picture.screen.empty() || picture.screen != text.screen)
                continue;
            // Containment is tested without tolerance. For a text spanning x 0 to 100, a picture
            // over its full height from 60 to 200 is reported, while one from -10 to 200 holds it
            // all and is not.
            if (Meets(picture.box, text.block, tolerance) && !Holds(picture.box, text.block, 0.0f)) {
                faults.push_back(text.path + " \"" + text.text + "\" " + Describe(text.block) + " under " +
                                 picture.path + " " + Describe(picture.box));
            }
        }
    }
    return faults;
}

}  // namespace testsupport

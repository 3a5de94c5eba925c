#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Rect.hpp"

namespace engine {
class GameObject;
class UiSystem;
}  // namespace engine

namespace testsupport {

// A visible text as the last layout pass placed it, in canvas units.
struct TextBox {
    std::string path;  // object path
    std::string text;
    std::string screen;  // the child of the canvas it belongs to
    engine::Rect block;  // the laid-out text, cut by any mask
    size_t order = 0;    // drawing order
};

// What a player would see as broken text on the screens drawn now: a text larger than its
// own box, two texts of one screen on top of each other, a text partly under a picture of
// its screen drawn after it. Each fault is one readable line. `tolerance` (canvas units)
// leaves room for glyph bearings and rounding; what `ignore` accepts (a card in the hand,
// free to pass over anything) takes no part.
using Ignore = std::function<bool(const engine::GameObject&)>;
std::vector<std::string> TextFaults(engine::UiSystem& ui, const Ignore& ignore = {}, float tolerance = 3.0f);

// The visible texts on the screens drawn now.
std::vector<TextBox> VisibleTexts(engine::UiSystem& ui, const Ignore& ignore = {});

}  // namespace testsupport

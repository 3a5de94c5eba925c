#pragma once

#include "catalogue/Theme.hpp"
#include "engine/core/Math.hpp"

// The resolved colours; the catalogue's pair of colour texts shares the type name.
namespace quillrun::theme {

struct Theme {
    engine::Color GameColor;
    engine::Color BackgroundColor;

    Theme() = default;
    Theme(engine::Color gameColor, engine::Color backgroundColor)
        : GameColor(gameColor), BackgroundColor(backgroundColor) {}
    // Each text parsed as an HTML colour; a text that does not parse gives white.
    explicit Theme(const gamelevel::Theme& record);
};

}  // namespace quillrun::theme

#pragma once

#include <string>

#include "engine/json/JsonArguments.hpp"

// The catalogue's colour pair lives apart from the resolved colours of the colour
// themes, which share the type name.
namespace quillrun::gamelevel {

// The two HTML colour texts ("#01edd8") of a stage or a tournament; parsed where used.
struct Theme {
    std::string BackgroundColor;
    std::string GameColor;

    Theme() = default;
    Theme(std::string backgroundColor, std::string gameColor);

    // Documents build a theme through its constructor, members bound to argument names.
    static auto JsonConstructor() {
        return engine::JsonArguments<std::string, std::string>{"backgroundColor", "gameColor"};
    }
    static void JsonFields(auto& self, auto& field) {
        field("BackgroundColor", self.BackgroundColor);
        field("GameColor", self.GameColor);
    }
};

}  // namespace quillrun::gamelevel

/*
 * Moves both by-value texts into the members without parsing or checking them.
 */
#include "catalogue/Theme.hpp"

#include <utility>

namespace quillrun::gamelevel {

Theme::Theme(std::string backgroundColor, std::string gameColor)
    : BackgroundColor(std::move(backgroundColor)), GameColor(std::move(gameColor)) {}

}  // namespace quillrun::gamelevel

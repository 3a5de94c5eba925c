#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/GameTypes.hpp"
#include "engine/core/Result.hpp"

namespace quillrun {

// "IN_GAME" for GameState::IN_GAME; empty for a value with no name.
std::string_view GameStateName(GameState state);
std::optional<GameState> GameStateFromName(std::string_view name);
// "HOME,EULA" to its states; an unknown name is an error that names it.
engine::Result<std::vector<GameState>> ParseGameStates(std::string_view names);

}  // namespace quillrun

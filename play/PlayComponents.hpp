#pragma once

#include "engine/scene/ComponentRegistry.hpp"

namespace quillrun {

// Registers the play, wallet and sound components and connects the game flow to the
// frame (the in-game screen's StartGame, the level chosen at start-up, the sound setting).
void RegisterPlayComponents(engine::ComponentRegistry& registry);

// Every class-wide value of the game back to a clean start (tests).
void ResetPlayState();

}  // namespace quillrun

#pragma once

#include "engine/scene/ComponentRegistry.hpp"

namespace quillrun {

// Registers every component type that scene files of the game may name.
void RegisterGameComponents(engine::ComponentRegistry& registry);
// The adverts, daily gift, videos, store and analytics (part of the above).
void RegisterEconomyComponents(engine::ComponentRegistry& registry);

}  // namespace quillrun

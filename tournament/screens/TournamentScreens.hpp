#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillrun {

// Registers the lobby's, the preview's and the tournament results' components.
void RegisterTournamentComponents(engine::ComponentRegistry& registry);

}  // namespace quillrun

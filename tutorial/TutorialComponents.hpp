#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillrun {

// Registers the tutorial's components with the scene loader.
void RegisterTutorialComponents(engine::ComponentRegistry& registry);

}  // namespace quillrun

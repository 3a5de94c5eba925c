#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillrun {

// The solo home's components: carousel, stage panels, level cells, play button.
void RegisterHomeComponents(engine::ComponentRegistry& registry);
// Class-wide state of the home (tests).
void ResetHomeState();

}  // namespace quillrun

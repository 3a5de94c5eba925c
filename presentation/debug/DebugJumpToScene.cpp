/*
 * Replaces the navigator's states with the game screen, in a routine that first awaits its
 * initialisation.
 */
#include "presentation/debug/DebugJumpToScene.hpp"

#include "app/navigation/Navigator.hpp"

namespace quillrun {

void DebugJumpToScene::Start() {
    (void)StartRoutine([]() -> engine::Task<void> {
        co_await Navigator::WaitInitialization();
        Navigator::ResetStates({GameState::IN_GAME});
    });
}

}  // namespace quillrun

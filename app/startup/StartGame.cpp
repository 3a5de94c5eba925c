/*
 * Calls the installed starter on each activation, or logs an error.
 */
#include "app/startup/StartGame.hpp"

#include "engine/core/Log.hpp"

namespace quillrun {

// Returned by reference, so assigning to the result installs the starter.
std::function<void()>& StartGame::Starter() {
    static std::function<void()> starter;
    return starter;
}

void StartGame::OnEnable() {
    if (auto& starter = Starter()) {
        starter();
    } else {
        engine::Log::Error("StartGame: no game to start (GameManager is not part of this build)");
    }
}

}  // namespace quillrun

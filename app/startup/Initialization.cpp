/*
 * Runs the start-up sequence as a coroutine begun by Start. A failed wait ends it with a logged
 * error and a quit request.
 */
#include "app/startup/Initialization.hpp"

#include "catalogue/GameConfiguration.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Engine.hpp"
#include "engine/scene/SceneManager.hpp"
#include "presentation/localization/LocalizationManager.hpp"

namespace quillrun {

void Initialization::Start() {
    (void)StartRoutine([this] { return Run(); });
}

engine::Task<void> Initialization::Run() {
    try {
        co_await LocalizationManager::WaitInitialization();
        co_await GameConfiguration::WaitInitialization();
        // Runs after both waits, not beside them: if they take 3 seconds, the main scene begins
        // loading at about 13.
        co_await engine::Delay(kMinimumWait);
    } catch (const std::exception& e) {
        engine::Log::Errorf("Initialization: start-up failed, {} not loaded: {}", kMainScene, e.what());
        // Nothing can be played: end the run instead of turning the loader for ever.
        if (engine::Engine::HasCurrent())
            engine::Engine::Current().RequestQuit(1);
        co_return;
    }
    // Kept, not awaited, so others can follow the load.
    MainSceneLoading = engine::SceneManager::Current().LoadSceneAsync(kMainScene);
}

}  // namespace quillrun

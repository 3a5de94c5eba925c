#pragma once

#include <chrono>

#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// The start-up scene's sequence: localization, then the game configuration, then ten
// seconds in any case, then the main scene "Game".
class Initialization : public engine::Component {
public:
    static constexpr std::chrono::milliseconds kMinimumWait{10000};
    static constexpr const char* kMainScene = "Game";

    // The load of the main scene, once begun.
    engine::Task<bool> MainSceneLoading;

protected:
    void Start() override;

private:
    engine::Task<void> Run();
};

}  // namespace quillrun

#pragma once

#include <functional>

#include "engine/object/Component.hpp"

namespace quillrun {

// Starts a game each time its object becomes active (the in-game screen carries it).
class StartGame : public engine::Component {
public:
    // What starting a game means; the play subsystem installs GameManager::StartGame here,
    // so the frame needs no link to it.
    static std::function<void()>& Starter();

protected:
    void OnEnable() override;
};

}  // namespace quillrun

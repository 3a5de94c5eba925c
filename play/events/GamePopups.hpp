#pragma once

#include "engine/core/Event.hpp"
#include "rules/GameEvent.hpp"

namespace quillrun {

// The screens the game's events open: the failure popup, the hint banner, the win and the
// game-over screens.
class GamePopups {
public:
    GamePopups();

private:
    static void Show(const rules::GameEvent& event);

    engine::ScopedConnection connection_;
};

}  // namespace quillrun

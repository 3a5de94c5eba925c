#pragma once

#include "engine/core/Event.hpp"
#include "rules/GameEvent.hpp"

namespace quillrun {

// The game's sounds, one per event of the session as the board shows it.
class GameSounds {
public:
    GameSounds();

    // The clip an event plays, if any (kept apart so a test reads the mapping).
    static void Play(const rules::GameEvent& event);

private:
    engine::ScopedConnection connection_;
};

}  // namespace quillrun

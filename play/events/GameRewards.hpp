#pragma once

#include "engine/core/Event.hpp"
#include "rules/GameEvent.hpp"

namespace quillrun {

// A solo level won: its best score is kept and its coins are paid, in one commit.
class GameRewards {
public:
    GameRewards();

private:
    static void Pay(const rules::GameEvent& event);

    engine::ScopedConnection connection_;
};

}  // namespace quillrun

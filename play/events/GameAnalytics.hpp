#pragma once

#include "engine/core/Event.hpp"
#include "rules/GameEvent.hpp"

namespace quillrun {

// The analytics events of a game: a solo level completed (and the milestone levels by
// number), the bin and the hint used.
class GameAnalytics {
public:
    GameAnalytics();

private:
    static void Track(const rules::GameEvent& event);

    engine::ScopedConnection connection_;
};

}  // namespace quillrun

#pragma once

#include <vector>

#include "player/ScoreBO.hpp"
#include "tournament/Reward.hpp"
#include "tournament/Tournament.hpp"

namespace quillrun {

// The answer of the player's rewards request, read with member names matched without regard
// to case.
struct RewardsBO {
    std::vector<Reward> rewards;
    // Read and not used.
    std::vector<ScoreBO> scores;

    static void JsonFields(auto& self, auto& field) {
        field("rewards", self.rewards);
        field("scores", self.scores);
    }
};

}  // namespace quillrun

#pragma once

#include <memory>

namespace quillrun {

struct Tournament;

// One tournament reward of the player, as the backend's rewards answer lists it.
struct Reward {
    // The player's final rank.
    int rank = 0;
    // Coins paid when claimed.
    int reward = 0;
    int score = 0;
    // The whole tournament; needed for tournaments no longer in the tournament list.
    std::shared_ptr<quillrun::Tournament> tournament;
    int tournament_id = 0;

    static void JsonFields(auto& self, auto& field) {
        field("rank", self.rank);
        field("reward", self.reward);
        field("score", self.score);
        field("tournament", self.tournament);
        field("tournament_id", self.tournament_id);
    }
};

}  // namespace quillrun

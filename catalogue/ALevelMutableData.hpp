#pragma once

namespace quillrun {

// The player's progress on one level, stored as one compact JSON object under the
// level's Id: {"HighScore":1250,"Unlocked":true,"BeatHighscoreCount":0}.
struct ALevelMutableData {
    // Score stored at the last win; 0 = never won.
    int HighScore = 0;
    bool Unlocked = false;
    // Wins recorded while a score was already stored.
    int BeatHighscoreCount = 0;

    static void JsonFields(auto& self, auto& field) {
        field("HighScore", self.HighScore);
        field("Unlocked", self.Unlocked);
        field("BeatHighscoreCount", self.BeatHighscoreCount);
    }
};

}  // namespace quillrun

#pragma once

#include <string>

#include "catalogue/LevelModifiers.hpp"

namespace quillrun {

// One level of the catalogue document.
struct LevelDescriptor {
    // Ordinary letter cards; the special cards of Modifiers come on top.
    int CardCount = 0;
    int CoinReward = 0;
    // Unique in the catalogue; also the bare key of the player's stored progress.
    std::string Id;
    // Position in the flattened catalogue, counted from 0 over all stages.
    int Index = 0;
    // Letter slots per word row.
    int LetterCount = 0;
    int LineCount = 0;
    LevelModifiers Modifiers;
    bool StagedRewards = false;
    int TargetScore = 0;

    static void JsonFields(auto& self, auto& field) {
        field("CardCount", self.CardCount);
        field("CoinReward", self.CoinReward);
        field("Id", self.Id);
        field("Index", self.Index);
        field("LetterCount", self.LetterCount);
        field("LineCount", self.LineCount);
        field("Modifiers", self.Modifiers);
        field("StagedRewards", self.StagedRewards);
        field("TargetScore", self.TargetScore);
    }
};

}  // namespace quillrun

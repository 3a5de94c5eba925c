#pragma once

namespace quillrun::levels {

// The share of games the careful simulated player wins on a generated level. Generated
// stages come in rounds of ten: within a stage the share falls from its first level to its
// last, each stage starts a little harder than the one before, and the next round steps
// back to the start so the catalogue keeps a breather every ten stages.
struct LevelPlan {
    static constexpr int kStagesPerRound = 10;

    // First and last level's share, in percent, of the generated stage counted from 0.
    static double FirstRate(int generatedStage);
    static double LastRate(int generatedStage);
    // The planned share, 0..1, of level `level` of a stage of `levels` levels.
    static double Rate(int generatedStage, int level, int levels);
};

}  // namespace quillrun::levels

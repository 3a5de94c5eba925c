/*
 * Draws a straight line from a stage's first percentage to its last and reads off the share at the
 * level's place.
 */
#include "tools/levels/LevelPlan.hpp"

namespace quillrun::levels {

double LevelPlan::FirstRate(int generatedStage) {
    return 96.0 - 2.0 * (generatedStage % kStagesPerRound);
}

double LevelPlan::LastRate(int generatedStage) {
    return 88.0 - 3.0 * (generatedStage % kStagesPerRound);
}

double LevelPlan::Rate(int generatedStage, int level, int levels) {
    const double first = FirstRate(generatedStage);
    const double last = LastRate(generatedStage);
    // A lone level takes the first rate, which also avoids dividing by zero.
    const double along = levels > 1 ? static_cast<double>(level) / (levels - 1) : 0.0;
    return (first + (last - first) * along) / 100.0;
}

}  // namespace quillrun::levels

#pragma once

#include <string>
#include <string_view>

namespace quillrun {

// Whether a finished stage's reward was paid. The stage unlock pays before it unlocks the
// next level, so a run stopped between the two plays the sequence again: this record keeps
// that second pass from paying twice.
class StageReward {
public:
    static constexpr std::string_view kKeyPrefix = "STAGE_REWARD_PAID_";

    static bool IsPaid(const std::string& stageId);
    static void MarkPaid(const std::string& stageId);
};

}  // namespace quillrun

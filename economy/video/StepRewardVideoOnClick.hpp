#pragma once

#include "economy/video/RewardVideoOnClick.hpp"

namespace quillrun {

// The same on the step reward screen, for the step reward.
class StepRewardVideoOnClick : public RewardVideoOnClick {
public:
    std::string TypeName() const override { return "StepRewardVideoOnClick"; }

protected:
    int Amount() const override;
};

}  // namespace quillrun

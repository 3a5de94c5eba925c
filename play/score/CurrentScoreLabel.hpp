#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// The score of the game just played (the game over screen sets it against the target).
class CurrentScoreLabel : public engine::Component {
public:
    std::string TypeName() const override { return "CurrentScoreLabel"; }

protected:
    void OnEnable() override;
};

// The coins a step of the progress bar offers.
class StepRewardAmountLabel : public engine::Component {
public:
    std::string TypeName() const override { return "StepRewardAmountLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

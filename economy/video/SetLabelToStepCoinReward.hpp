#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// "+" and the step reward.
class SetLabelToStepCoinReward : public engine::Component {
public:
    std::string TypeName() const override { return "SetLabelToStepCoinReward"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

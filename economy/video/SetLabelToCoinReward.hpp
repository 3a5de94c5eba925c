#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// "+" and the current level's coin reward, on its element's label.
class SetLabelToCoinReward : public engine::Component {
public:
    std::string TypeName() const override { return "SetLabelToCoinReward"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

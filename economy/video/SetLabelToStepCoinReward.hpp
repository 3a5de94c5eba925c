#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// Writes the step reward on its label: "+N", or the translation of Text with N for {0}
// (a sentence that says what the step reward screen offers).
class SetLabelToStepCoinReward : public engine::Component {
public:
    std::string Text;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "SetLabelToStepCoinReward"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

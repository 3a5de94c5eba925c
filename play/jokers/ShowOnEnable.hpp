#pragma once

#include <vector>

#include "engine/object/Component.hpp"

namespace quillrun {

// Shows its targets again each time its element is shown: a screen's parts that hide
// themselves for one game (the bin without free trashes) come back for the next.
class ShowOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Targets;

    void Fields(engine::FieldVisitor& v) override;
    std::string TypeName() const override { return "ShowOnEnable"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Writes the current level's stage name, in the device culture, each time it is shown.
class StageNameLabel : public engine::Component {
public:
    std::string TypeName() const override { return "StageNameLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

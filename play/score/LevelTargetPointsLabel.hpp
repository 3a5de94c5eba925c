#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Writes the current level's target score on its label each time it is shown.
class LevelTargetPointsLabel : public engine::Component {
public:
    std::string TypeName() const override { return "LevelTargetPointsLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Writes the level caption (or the tournament's) on its label each time it is shown.
class LevelIndexLabel : public engine::Component {
public:
    std::string TypeName() const override { return "LevelIndexLabel"; }

protected:
    void OnEnable() override;
};

}  // namespace quillrun

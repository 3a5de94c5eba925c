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

}  // namespace quillrun

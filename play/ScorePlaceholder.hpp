#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Until the in-game score display exists: rolls the score of the game in progress onto
// the letter wheels of its TextFlipper, zero-padded to the number of wheels.
class ScorePlaceholder : public engine::Component {
public:
    std::string TypeName() const override { return "ScorePlaceholder"; }

protected:
    void Update() override;
};

}  // namespace quillrun

#pragma once

#include <string>

#include "engine/object/Component.hpp"

namespace quillrun {

// Starts straight on the game screen: once the navigator has initialised, the navigation
// is reset to IN_GAME alone.
class DebugJumpToScene : public engine::Component {
public:
    std::string TypeName() const override { return "DebugJumpToScene"; }

protected:
    void Start() override;
};

}  // namespace quillrun

#pragma once

#include "engine/object/Component.hpp"

namespace quillrun {

// Hides its own object as soon as a finger (or the mouse button) is down anywhere.
class CloseWhenTouchScreen : public engine::Component {
protected:
    void Update() override;
};

}  // namespace quillrun

#pragma once

#include "app/popups/AOpenCloseAnimation.hpp"

namespace quillrun {

// Slides down from just above the canvas, centred on it.
class OpenCloseTop : public AOpenCloseAnimation {
public:
    engine::Vec2 GetClosedPosition() override;
};

}  // namespace quillrun

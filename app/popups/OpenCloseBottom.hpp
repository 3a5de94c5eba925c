#pragma once

#include "app/popups/AOpenCloseAnimation.hpp"

namespace quillrun {

// Slides up from just below the canvas, centred on it.
class OpenCloseBottom : public AOpenCloseAnimation {
public:
    engine::Vec2 GetClosedPosition() override;
};

}  // namespace quillrun

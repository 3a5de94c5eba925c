#pragma once

#include "app/popups/AOpenCloseAnimation.hpp"

namespace quillrun {

// Fades and scales in place: closed where it stands.
class OpenClose : public AOpenCloseAnimation {
public:
    engine::Vec2 GetClosedPosition() override;
};

}  // namespace quillrun

#pragma once

#include "engine/object/Component.hpp"
#include "engine/task/Task.hpp"

namespace quillrun {

// A panel that slides up by its own height to open and back down to close, for scene
// buttons. A call while it moves, or that would not change it, does nothing.
class Popup : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.3f;

    bool IsOpen = false;
    bool IsAnimating = false;
    engine::Transform* rectTransform = nullptr;

    // Each completes once the movement has ended and the flags are updated.
    engine::Task<void> Open();
    engine::Task<void> Close();

protected:
    void OnCreate() override;

private:
    engine::Task<void> Slide(float by, bool openAtEnd);
};

}  // namespace quillrun

#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

// Whether a frame just built must be drawn and presented: a still screen is drawn once and
// then left on the display, so an idle game costs its walk and no pixels. A frame is drawn
// when its draw list, the clear colour or the viewport changed since the last one drawn,
// when input arrived (whatever it did), or when the host says the window's pixels are stale.
class FrameGate {
public:
    // True when this frame must be drawn; remembers it as the frame on screen.
    bool NeedsDrawing(const DrawList& list, const Color& clear, const Rect& viewport);
    // The window's pixels are lost or out of date (shown again, exposed, resized).
    void Invalidate() { stale_ = true; }

private:
    bool stale_ = true;
    const DrawList* list_ = nullptr;
    std::uint64_t stamp_ = 0;
    Color clear_;
    Rect viewport_;
    std::uint64_t input_ = 0;
};

}  // namespace engine

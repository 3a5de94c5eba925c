/*
 * Compares the frame just built with the one remembered by the previous call, then remembers the
 * new one whatever the answer.
 */
#include "engine/host/FrameGate.hpp"

#include "engine/input/Input.hpp"

namespace engine {

bool FrameGate::NeedsDrawing(const DrawList& list, const Color& clear, const Rect& viewport) {
    const std::uint64_t input = Input::Received();
    // The list is compared by address and stamp, not by its contents.
    const bool changed = stale_ || &list != list_ || list.Stamp() != stamp_ || !(clear == clear_) ||
                         !(viewport == viewport_) || input != input_;
    stale_ = false;
    list_ = &list;
    stamp_ = list.Stamp();
    clear_ = clear;
    viewport_ = viewport;
    input_ = input;
    return changed;
}

}  // namespace engine

#pragma once

namespace engine {

// A window manager may put a window elsewhere than asked: most move it down by their title bar.
// Saving where the window is would then creep it down at every start; saving where it must be
// asked to go keeps it in place. The shift is measured once, just after the window appears.
class WindowPlacement {
public:
    // The place the window was asked for.
    void Requested(int x, int y) {
        requestedX_ = x;
        requestedY_ = y;
    }
    // Where the window is while it settles (its first frames): the shift the manager applies.
    void Settled(int x, int y) {
        shiftX_ = x - requestedX_;
        shiftY_ = y - requestedY_;
    }
    // The place to ask for next time to be where the window is now.
    int RequestX(int x) const { return x - shiftX_; }
    int RequestY(int y) const { return y - shiftY_; }

private:
    int requestedX_ = 0, requestedY_ = 0;
    int shiftX_ = 0, shiftY_ = 0;
};

}  // namespace engine

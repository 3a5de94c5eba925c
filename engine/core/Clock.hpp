#pragma once

#include "engine/core/Current.hpp"

#include <cstdint>

namespace engine {

// The one game clock; only the host advances it, once a frame.
class Clock : public Current<Clock> {
public:
    Clock();
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    static Clock& Current() { return Get(); }

    static bool HasCurrent() { return Exists(); }

    void Advance(double deltaMs);
    double NowMs() const { return nowMs_; }
    // The last frame's duration in seconds.
    float DeltaTime() const { return deltaSeconds_; }
    std::uint64_t FrameCount() const { return frame_; }

private:
    double nowMs_ = 0.0;
    float deltaSeconds_ = 0.0f;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

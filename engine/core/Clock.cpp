/*
 * Adds a frame's milliseconds to the running time, stores the step in seconds (16 ms gives 0.016)
 * and counts the frame, even for a zero step.
 */
#include "engine/core/Clock.hpp"

#include "engine/core/Assert.hpp"

namespace engine {
Clock::Clock() = default;
Clock::~Clock() = default;

void Clock::Advance(double deltaMs) {
    ENGINE_ASSERT(deltaMs >= 0.0, "the clock never runs backwards");
    nowMs_ += deltaMs;
    deltaSeconds_ = static_cast<float>(deltaMs / 1000.0);
    ++frame_;
}

}  // namespace engine

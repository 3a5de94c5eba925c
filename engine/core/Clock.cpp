/*
 * Sums frame deltas in double milliseconds and keeps the last one in float seconds: 250 ms gives
 * 0.25.
 */
#include "engine/core/Clock.hpp"

#include "engine/core/Assert.hpp"

namespace engine {
Clock::Clock() = default;
Clock::~Clock() = default;

void Clock::Advance(Duration delta) {
    ENGINE_ASSERT(delta >= Duration::zero(), "the clock never runs backwards");
    now_ += delta;
    deltaSeconds_ = static_cast<float>(delta.count() / 1000.0);
    ++frame_;
}

}  // namespace engine

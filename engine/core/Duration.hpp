#pragma once

#include <chrono>

namespace engine {

class Clock;

// The one unit of time in the engine's calls: milliseconds held as a double. Any
// std::chrono duration converts to it (500ms, 0.5s, seconds(2)) and a bare number does
// not, so no call leaves its reader to guess the unit. A headless frame (1000/60 ms) and
// the sums of frames keep the exact values the clock has always given. Tweens and
// Clock::DeltaTime() stay in float seconds, the unit animation code computes in.
using Duration = std::chrono::duration<double, std::milli>;

// A moment of game time on the engine's clock, counted from the engine's start.
using TimePoint = std::chrono::time_point<Clock, Duration>;

}  // namespace engine

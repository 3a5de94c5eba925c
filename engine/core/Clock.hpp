#pragma once

#include <cstdint>

#include "engine/core/Current.hpp"
#include "engine/core/Duration.hpp"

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

    // The traits of a std::chrono clock, so that TimePoint is a time_point of this one.
    using duration = Duration;
    using rep = Duration::rep;
    using period = Duration::period;
    using time_point = TimePoint;
    static constexpr bool is_steady = true;
    static time_point now() { return Current().Now(); }

    void Advance(Duration delta);
    // Game time: the sum of every frame's delta since the engine started.
    TimePoint Now() const { return now_; }
    // The last frame's duration in seconds.
    float DeltaTime() const { return deltaSeconds_; }
    std::uint64_t FrameCount() const { return frame_; }

private:
    TimePoint now_{};
    float deltaSeconds_ = 0.0f;
    std::uint64_t frame_ = 0;
};

}  // namespace engine

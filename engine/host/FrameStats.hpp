#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Duration.hpp"

namespace engine {

// Milliseconds per frame, kept for the whole run and summed up once at its end as
// "frame-stats: frames=N p50=X p99=Y max=Z present-p50=A present-p99=B": the main-thread
// work of each frame, and the time from one present to the next (what the player sees,
// the renderer's drawing and every wait included).
class FrameStats {
public:
    void Add(Duration frame) { frames_.push_back(static_cast<float>(frame.count())); }
    // The time since the frame presented before this one.
    void AddPresent(Duration sinceLast) { presents_.push_back(static_cast<float>(sinceLast.count())); }
    std::uint64_t Count() const { return frames_.size(); }
    std::uint64_t PresentCount() const { return presents_.size(); }
    // The share q (0..1) of frames took at most this long; 0 without frames.
    Duration Percentile(double q) const { return Percentile(frames_, q); }
    Duration PresentPercentile(double q) const { return Percentile(presents_, q); }
    Duration Max() const;
    std::string Line() const;

private:
    static Duration Percentile(const std::vector<float>& times, double q);

    std::vector<float> frames_;    // milliseconds, as Duration counts them
    std::vector<float> presents_;  // milliseconds between two presents in a row
};

}  // namespace engine

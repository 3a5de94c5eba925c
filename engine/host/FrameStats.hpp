#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Duration.hpp"

namespace engine {

// Milliseconds of main-thread work per frame, kept for the whole run, summed up once at
// its end as "frame-stats: frames=N p50=X p99=Y max=Z".
class FrameStats {
public:
    void Add(Duration frame) { frames_.push_back(static_cast<float>(frame.count())); }
    std::uint64_t Count() const { return frames_.size(); }
    // The share q (0..1) of frames took at most this long; 0 without frames.
    Duration Percentile(double q) const;
    Duration Max() const;
    std::string Line() const;

private:
    std::vector<float> frames_;  // milliseconds, as Duration counts them
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Milliseconds of main-thread work per frame, kept for the whole run, summed up once at
// its end as "frame-stats: frames=N p50=X p99=Y max=Z".
class FrameStats {
public:
    void Add(double milliseconds) { frames_.push_back(static_cast<float>(milliseconds)); }
    std::uint64_t Count() const { return frames_.size(); }
    // The share q (0..1) of frames took at most this long; 0 without frames.
    double Percentile(double q) const;
    double Max() const;
    std::string Line() const;

private:
    std::vector<float> frames_;
};

}  // namespace engine

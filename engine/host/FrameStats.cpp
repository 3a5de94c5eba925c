/*
 * Collects frame and present times and reduces them to percentiles, a maximum and one line of
 * text.
 */
#include "engine/host/FrameStats.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

Duration FrameStats::Percentile(const std::vector<float>& times, double q) {
    if (times.empty())
        return Duration::zero();
    // Works on a copy, because nth_element reorders its input and the recorded times are const
    // here.
    std::vector<float> sorted = times;
    // The nearest rank: the smallest time at least a share q of the frames do not exceed.
    auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size())));
    // Ranks count from 1 and indexes from 0: five times at q 0.5 give ceil(2.5) = 3, index 2. Rank
    // 0, from q 0, also reads index 0.
    size_t at = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return Duration{sorted[at]};
}

Duration FrameStats::Max() const {
    return Duration{frames_.empty() ? 0.0f : *std::max_element(frames_.begin(), frames_.end())};
}

std::string FrameStats::Line() const {
    return fmt::format("frame-stats: frames={} p50={:.3f} p99={:.3f} max={:.3f} present-p50={:.3f} present-p99={:.3f}",
                       Count(), Percentile(0.5).count(), Percentile(0.99).count(), Max().count(),
                       PresentPercentile(0.5).count(), PresentPercentile(0.99).count());
}

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace quillrun::server {

// The counters an operator scrapes, written in the Prometheus text format. Labels are bounded:
// endpoints are route names, never raw paths.
class Metrics {
public:
    explicit Metrics(std::string version) : version_(std::move(version)) {}

    void CountRequest(std::string_view endpoint, int status, double seconds);
    void CountRefusedPost(std::string_view reason);
    void ObserveVerification(double seconds);

    // The exposition, with the database pool as it stands now.
    std::string Render(std::size_t poolInUse, std::size_t poolSize) const;

private:
    static constexpr std::array<double, 14> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1,
                                                        0.25,  0.5,    1.0,   2.5,  5.0,   10.0, 30.0};
    struct Histogram {
        std::array<std::uint64_t, kBuckets.size()> buckets{};  // not cumulative; summed when written
        std::uint64_t count = 0;
        double sum = 0;
        void Observe(double seconds);
    };
    static void WriteHistogram(std::string& out, std::string_view name, std::string_view labels,
                               const Histogram& h);

    std::string version_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
    std::map<std::string, std::uint64_t> refusedPosts_;
    Histogram verification_;
};

// A label value with the format's escapes.
std::string MetricLabel(std::string_view value);

}  // namespace quillrun::server

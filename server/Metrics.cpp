/*
 * Collects request counts, refusal counts and timings, and writes them as Prometheus text.
 * Recording methods and Render take the same mutex, so request threads can record while a scrape
 * is being written. Histogram and WriteHistogram take no lock themselves and rely on their caller
 * holding it. Each timing is stored in a single bucket, and the running totals the format asks for
 * are made only when writing.
 */
#include "server/Metrics.hpp"

#include <fmt/format.h>

namespace quillrun::server {

std::string MetricLabel(std::string_view value) {
    std::string out;
    for (char c : value) {
        // Backslash, quote and newline would end or break the quoted label, so they are escaped:
        // a"b becomes a\"b.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Finds the first bound not below the value: 0.03 s skips 0.025 and lands in the 0.05 bucket. A
// value over 30 s fits no bucket and shows only in count and sum.
void Metrics::Histogram::Observe(double seconds) {
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) {
            ++buckets[i];
            // Stopping at the first match keeps the buckets disjoint; without it, WriteHistogram
            // would add the same observation several times.
            break;
        }
    }
    ++count;
    sum += seconds;
}

void Metrics::CountRequest(std::string_view endpoint, int status, double seconds) {
    std::lock_guard lock(mutex_);
    // The map creates a missing entry at zero, so a series appears with its first request.
    ++requests_[{std::string(endpoint), status}];
    latency_[std::string(endpoint)].Observe(seconds);
}

void Metrics::CountRefusedPost(std::string_view reason) {
    std::lock_guard lock(mutex_);
    ++refusedPosts_[std::string(reason)];
}

void Metrics::ObserveVerification(double seconds) {
    std::lock_guard lock(mutex_);
    verification_.Observe(seconds);
}

void Metrics::WriteHistogram(std::string& out, std::string_view name, std::string_view labels,
                             const Histogram& h) {
    // The comma joins given labels to `le`; without labels it must be left out, giving
    // {le="0.001"}.
    std::string prefix = labels.empty() ? std::string() : std::string(labels) + ",";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        // Stored counts of 2, 0 and 3 are written as 2, 2 and 5.
        cumulative += h.buckets[i];
        out += fmt::format("{}_bucket{{{}le=\"{}\"}} {}\n", name, prefix, kBuckets[i], cumulative);
    }
    // Uses the full count, so observations above the last bound are included and +Inf equals
    // _count.
    out += fmt::format("{}_bucket{{{}le=\"+Inf\"}} {}\n", name, prefix, h.count);
    std::string braces = labels.empty() ? std::string() : fmt::format("{{{}}}", labels);
    out += fmt::format("{}_sum{} {}\n{}_count{} {}\n", name, braces, h.sum, name, braces, h.count);
}

std::string Metrics::Render(std::size_t poolInUse, std::size_t poolSize) const {
    // Held for the whole text, so a request's counter and its latency come from the same moment.
    std::lock_guard lock(mutex_);
    std::string out;
    out += "# HELP quillrun_build_info The running build.\n# TYPE quillrun_build_info gauge\n";
    out += fmt::format("quillrun_build_info{{version=\"{}\"}} 1\n", MetricLabel(version_));

    out +=
        "# HELP quillrun_http_requests_total Requests answered, by endpoint and status.\n"
        "# TYPE quillrun_http_requests_total counter\n";
    for (const auto& [key, count] : requests_) {
        out += fmt::format("quillrun_http_requests_total{{endpoint=\"{}\",status=\"{}\"}} {}\n",
                           MetricLabel(key.first), key.second, count);
    }

    out +=
        "# HELP quillrun_http_request_duration_seconds Time to answer a request, by endpoint.\n"
        "# TYPE quillrun_http_request_duration_seconds histogram\n";
    for (const auto& [endpoint, h] : latency_) {
        // WriteHistogram inserts the labels as they are, so the endpoint is escaped here.
        WriteHistogram(out, "quillrun_http_request_duration_seconds",
                       fmt::format("endpoint=\"{}\"", MetricLabel(endpoint)), h);
    }

    out +=
        "# HELP quillrun_score_verification_seconds Time to replay a posted move log.\n"
        "# TYPE quillrun_score_verification_seconds histogram\n";
    WriteHistogram(out, "quillrun_score_verification_seconds", "", verification_);

    out +=
        "# HELP quillrun_refused_posts_total Posts refused, by reason.\n"
        "# TYPE quillrun_refused_posts_total counter\n";
    for (const auto& [reason, count] : refusedPosts_) {
        out += fmt::format("quillrun_refused_posts_total{{reason=\"{}\"}} {}\n", MetricLabel(reason), count);
    }

    out +=
        "# HELP quillrun_database_connections_in_use Database connections lent to requests now.\n"
        "# TYPE quillrun_database_connections_in_use gauge\n";
    // The pool numbers come from the caller and are not guarded by this mutex.
    out += fmt::format("quillrun_database_connections_in_use {}\n", poolInUse);
    out +=
        "# HELP quillrun_database_connections_max Database connections the pool may open.\n"
        "# TYPE quillrun_database_connections_max gauge\n";
    out += fmt::format("quillrun_database_connections_max {}\n", poolSize);
    return out;
}

}  // namespace quillrun::server

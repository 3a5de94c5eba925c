/*
 * Turns an answered request into one line of JSON and appends it to the given stream. Write takes
 * the time and builds the text through Line before it locks, so threads wait for each other only
 * during the output.
 */
#include "server/AccessLog.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

namespace quillrun::server {

std::string AccessLog::Line(const AccessEntry& entry, std::string_view time) {
    // The ordered type keeps the members in this order. The duration is rounded to three decimals:
    // 1.23456 becomes 1.235.
    nlohmann::ordered_json line{{"time", time},
                                {"method", entry.method},
                                {"path", entry.path},
                                {"status", entry.status},
                                {"duration_ms", std::round(entry.milliseconds * 1000.0) / 1000.0},
                                {"client", entry.client}};
    // Paths come from the network: replace bytes that are not UTF-8 rather than throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void AccessLog::Write(const AccessEntry& entry) {
    // Static, so all AccessLog objects share it and two of them on one stream do not mix their
    // lines.
    static std::mutex mutex;
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::string text = Line(entry, fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now));
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), out_);
    // Flushed at each line, so a finished line does not wait in the stream's buffer.
    std::fflush(out_);
}

}  // namespace quillrun::server

/*
 * Flattens messages to one line and writes them, time-stamped, to standard error.
 */
#include "server/ServerLog.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace quillrun::server {

std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool space = c == '\n' || c == '\r' || c == '\t';
        // Drops a break at the start or after a space, so "a\n\n\tb" becomes "a b"; ordinary
        // spaces in a row stay.
        if (space && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out.push_back(space ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

void ServerLog(std::string_view line) {
    static std::mutex mutex;
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::string text = fmt::format("{:%Y-%m-%dT%H:%M:%S}Z server: {}\n", now, OneLine(line));
    // The text is complete by now, so the lock covers just the write.
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quillrun::server

#include "server/ServerLog.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace quillrun::server {

void ServerLog(std::string_view line) {
    static std::mutex mutex;
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    std::string text = fmt::format("{:%Y-%m-%dT%H:%M:%S}Z server: {}\n", now, line);
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quillrun::server

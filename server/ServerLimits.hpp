#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillrun::server {

// The operator's limits, from the `server` member of the settings file; every member is optional
// and keeps the value below when absent.
struct ServerLimits {
    int threads = 32;                      // request threads; --threads overrides
    std::size_t maxBodyBytes = 64 * 1024;  // request bodies
    double addressPerSecond = 50.0;        // per client address
    double addressBurst = 100.0;
    double playerPerSecond = 2.0;  // per player, on score posts
    double playerBurst = 10.0;
    int listenBacklog = 1024;       // pending connections the kernel keeps for accept
    int drainSeconds = 0;           // after SIGTERM, readiness fails this long before the port closes
    int shutdownSeconds = 20;       // requests in flight get this long to finish after the port closes
    int documentMaxAgeSeconds = 2;  // Cache-Control max-age of the published documents
};

struct LimitsLoad {
    ServerLimits limits;
    std::string error;  // one line; empty when the member is absent or valid
};

// Reads the `server` member of a settings file's text.
LimitsLoad ParseServerLimits(std::string_view settingsText, std::string_view origin);
LimitsLoad LoadServerLimits(const std::string& settingsFile);

}  // namespace quillrun::server

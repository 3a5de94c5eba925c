#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillrun::server {

struct StaticAnswer {
    int status = 404;
    std::string body;  // empty for 304
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The published documents of one folder with validators, so clients and caches in front ask again
// cheaply: an ETag of the content, Last-Modified from the file, and 304 for a conditional request
// that still matches.
class StaticFiles {
public:
    StaticFiles(std::filesystem::path folder, int maxAgeSeconds)
        : folder_(std::move(folder)), maxAgeSeconds_(maxAgeSeconds) {}

    StaticAnswer Serve(std::string_view name, std::string_view ifNoneMatch,
                       std::string_view ifModifiedSince) const;

private:
    std::filesystem::path folder_;
    int maxAgeSeconds_;
};

std::string HttpDate(std::int64_t unixSeconds);
// Seconds since 1970 of an IMF-fixdate; -1 when it is not one.
std::int64_t ParseHttpDate(std::string_view text);

}  // namespace quillrun::server

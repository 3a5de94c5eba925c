#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quillrun::server {

struct AccessEntry {
    std::string_view method;
    std::string_view path;  // as logged: codes and other secrets already masked
    int status = 0;
    double milliseconds = 0;
    std::string_view client;  // the client address the limits saw
};

// One JSON object a line per answered request. Never a body, a salt or a signature: only the
// fields above.
class AccessLog {
public:
    explicit AccessLog(std::FILE* out) : out_(out) {}
    void Write(const AccessEntry& entry);
    static std::string Line(const AccessEntry& entry, std::string_view time);

private:
    std::FILE* out_;
};

}  // namespace quillrun::server

#pragma once

#include <string_view>

namespace quillrun::server {

// One line to standard error with a UTC time stamp; safe from any thread. Callers pass reasons
// and ids, never a salt or a request body.
void ServerLog(std::string_view line);

}  // namespace quillrun::server

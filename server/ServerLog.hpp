#pragma once

#include <string>
#include <string_view>

namespace quillrun::server {

// One line to standard error with a UTC time stamp; safe from any thread. Callers pass reasons
// and ids, never a salt or a request body.
void ServerLog(std::string_view line);

// The text on one line: line breaks and tabs (database messages carry them) become spaces.
std::string OneLine(std::string_view text);

}  // namespace quillrun::server

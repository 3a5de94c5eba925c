#pragma once

#include <string>
#include <string_view>

namespace quillrun::tools {

// Writes the bytes beside `path` and renames them over it, so a failed run never leaves half
// a file behind and a reader that has the old one open keeps reading the old one. False,
// with the reason in `error`, when either step fails.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace quillrun::tools

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillrun::server {

// A player name: 3 to 16 characters of valid UTF-8, letters (ASCII and the Latin accented ones),
// digits, "_", "-", "." and single inner spaces. Returns the key under which names clash (case
// folded), or none when the name breaks a rule.
std::optional<std::string> UsernameKey(std::string_view name);

}  // namespace quillrun::server

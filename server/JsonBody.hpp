#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quillrun::server {

constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr int kMaxJsonDepth = 16;

// Parses a request body that must be one JSON object nested at most kMaxJsonDepth deep. The depth
// is checked before parsing so a hostile body never recurses the parser.
std::optional<nlohmann::ordered_json> ParseBody(std::string_view body, std::string* reason,
                                                std::size_t maxBytes = kMaxBodyBytes);

// Typed members of a request; a member of the wrong type is an error, an absent one is `fallback`.
bool ReadString(const nlohmann::ordered_json& body, const char* name, std::string& out, bool required,
                std::string* reason);
bool ReadInt(const nlohmann::ordered_json& body, const char* name, std::int64_t& out, bool required,
             std::string* reason);

}  // namespace quillrun::server

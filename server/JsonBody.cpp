/*
 * Turns the text of a request into a JSON object and then reads typed members out of it. Each
 * function signals failure by its return value and writes the cause to `reason`, which must point
 * to a string because the failing paths assign through it. Members are read one at a time, so a
 * caller stops at the first false.
 */
#include "server/JsonBody.hpp"

#include "settings/JsonDepth.hpp"

namespace quillrun::server {

std::optional<nlohmann::ordered_json> ParseBody(std::string_view body, std::string* reason,
                                                std::size_t maxBytes) {
    // Size is tested first, so the depth scan and the parser see at most maxBytes bytes.
    if (body.size() > maxBytes) {
        *reason = "body too large";
        return std::nullopt;
    }
    if (NestsDeeperThan(body, kMaxJsonDepth)) {
        *reason = "JSON nested too deep";
        return std::nullopt;
    }
    // The false turns exceptions off: bad syntax gives a discarded value, tested next.
    auto json = nlohmann::ordered_json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        *reason = "body is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        *reason = "body is not a JSON object";
        return std::nullopt;
    }
    return json;
}

bool ReadString(const nlohmann::ordered_json& body, const char* name, std::string& out, bool required,
                std::string* reason) {
    auto it = body.find(name);
    if (it == body.end()) {
        if (required) {
            *reason = std::string("member ") + name + " is missing";
        }
        // An absent optional member succeeds and leaves `out` untouched, so the value the caller
        // put there beforehand is the default.
        return !required;
    }
    if (!it->is_string()) {
        *reason = std::string("member ") + name + " is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const nlohmann::ordered_json& body, const char* name, std::int64_t& out, bool required,
             std::string* reason) {
    auto it = body.find(name);
    if (it == body.end()) {
        if (required) {
            *reason = std::string("member ") + name + " is missing";
        }
        return !required;
    }
    // The game writes 32-bit integers; anything wider or fractional is not one of its bodies.
    if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
        it->get<std::int64_t>() > INT32_MAX ||
        (it->is_number_unsigned() && it->get<std::uint64_t>() > INT32_MAX)) {
        *reason = std::string("member ") + name + " is not a 32-bit integer";
        return false;
    }
    // The unsigned test above matters for 18446744073709551615, which reads as -1 through int64_t
    // and would pass the signed range.
    out = it->get<std::int64_t>();
    return true;
}

}  // namespace quillrun::server

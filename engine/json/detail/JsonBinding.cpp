/*
 * Does the untemplated work behind reading and writing records: parsing text, looking up members,
 * turning lenient numbers into integers and wording the error messages. Text passes a nesting
 * check before the JSON library sees it. While a record is read, the templates push member names
 * and indexes onto a ReadContext and pop them afterwards, so a failure can be reported with its
 * path. The first failure is the one kept.
 */
#include "engine/json/detail/JsonBinding.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine::detail {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::size_t kDescribeLimit = 40;
// No record nests anywhere near this deep; a document that does is hostile or broken,
// and refusing it up front keeps its cost linear and small.
constexpr int kMaxDepth = 128;

// Counts open brackets in the raw text, ignoring those inside strings, where a backslash hides the
// character after it. Depth 128 passes; the 129th open bracket is refused.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Expects an object, which ReadRecord checks beforehand. The result points into the document, so
// it is valid only while the document lives unchanged.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name, JsonNames names) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) {
        return &*exact;
    }
    if (names == JsonNames::Exact) {
        return nullptr;
    }
    // nlohmann::json keeps its keys sorted, so if "SCORE" and "Score" are both present and "score"
    // is wanted, "SCORE" is found first.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            return &*it;
        }
    }
    return nullptr;
}

const char* KindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        default:
            return "a value";
    }
}

std::optional<nlohmann::json> WholeNumber(const nlohmann::json& json) {
    if (json.is_number_float()) {
        double value = json.get<double>();
        // Beyond 2^63 a double has no exact integer meaning for our fields.
        if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) >= 9.2e18)
            return std::nullopt;
        // The range test above has to come first, because casting a double outside the 64-bit
        // range is undefined.
        return nlohmann::json(static_cast<std::int64_t>(value));
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be consumed: "-5" gives -5, while "50x", "5.0", "+5" and " 5" are
        // refused, as is a number beyond 64 bits.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return nlohmann::json(value);
    }
    return std::nullopt;
}

std::string Describe(const nlohmann::json& value) {
    if (value.is_object() || value.is_array()) {
        return KindName(value);
    }
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error is
    // being worded.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kDescribeLimit) {
        text = text.substr(0, kDescribeLimit) + "...";
    }
    return fmt::format("{} {}", KindName(value), text);
}

void ReadContext::PushMember(std::string_view name) {
    // Each part carries its own separator, so "Items", "[2]" and ".Name" simply join to
    // "Items[2].Name".
    path_.push_back(path_.empty() ? std::string(name) : "." + std::string(name));
}

void ReadContext::PushIndex(std::size_t index) {
    path_.push_back(fmt::format("[{}]", index));
}

void ReadContext::Pop() {
    path_.pop_back();
}

bool ReadContext::Fail(std::string_view expected, const nlohmann::json& got) {
    // A later failure leaves the first message alone. The path is joined here because callers pop
    // their part as soon as the read returns.
    if (message_.empty()) {
        std::string path;
        for (const auto& part : path_) {
            path += part;
        }
        if (path.empty()) {
            path = "document";
        }
        message_ = fmt::format("{}: expected {}, got {}", path, expected, Describe(got));
    }
    return false;
}

std::optional<nlohmann::json> Parse(std::string_view text, std::string& error) {
    if (NestsTooDeep(text)) {
        error = fmt::format("not a document we read: nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The library's message carries the line and column; drop its "[json.exception...]" tag.
        std::string message = e.what();
        auto tag = message.find("] ");
        error = "not JSON: " + (tag == std::string::npos ? message : message.substr(tag + 2));
        return std::nullopt;
    }
}

std::string Dump(const nlohmann::ordered_json& json) {
    // An indent of -1 gives compact output. Invalid UTF-8 is replaced, where the default handler
    // would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::detail

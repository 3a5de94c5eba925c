/*
 * Holds the non-template part of reading component fields from JSON: the codecs for vectors,
 * colours, easings and reference paths, and the visitor's error reporting. Codecs return an empty
 * string on success and a message otherwise, which Field prefixes with the field name.
 */
#include "engine/scene/FieldVisitor.hpp"

namespace engine {

// Meaningful only after the component has declared its fields, since until then every unreserved
// member counts as unknown.
std::vector<std::string> FieldVisitor::UnknownMembers(const std::set<std::string>& reserved) const {
    std::vector<std::string> unknown;
    if (!fields_.is_object()) return unknown;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (!visited_.contains(it.key()) && !reserved.contains(it.key())) unknown.push_back(it.key());
    }
    return unknown;
}

// Wraps each reference queued since `from`, so one that fails later still names its object and
// field. A list of three references queues three entries, and all three are wrapped. The path is
// asked for only on failure, when references are resolved.
void FieldVisitor::NameDeferredErrors(size_t from, std::string_view field) {
    for (size_t i = from; i < context_.pendingRefs.size(); ++i) {
        auto inner = std::move(context_.pendingRefs[i]);
        GameObject* holder = context_.holder;
        context_.pendingRefs[i] = [inner = std::move(inner), holder, field = std::string(field)](
                                      const ObjectResolver& resolve) -> std::string {
            auto error = inner(resolve);
            return error.empty() ? error : holder->Path() + ": field " + field + ": " + error;
        };
    }
}

std::string FieldCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, FieldContext&) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = {j[0].get<float>(), j[1].get<float>()};
        return {};
    }
    return "expected [x, y]";
}

std::string FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        auto color = Color::FromHtml(j.get<std::string>());
        if (!color) return "not a colour: " + j.get<std::string>();
        out = *color;
        return {};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] reads as opaque red. Components gather here first,
        // leaving `out` untouched when a later one is not a number.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected colour components in [0, 1]";
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return {};
    }
    return "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
}

std::string FieldCodec<Ease>::Read(const nlohmann::json& j, Ease& out, FieldContext&) {
    if (!j.is_string()) return "expected an easing name";
    auto ease = EaseFromName(j.get<std::string>());
    if (!ease) return "unknown easing " + j.get<std::string>();
    out = *ease;
    return {};
}

// Checks only the shape of the reference; whether the object exists is found out when the queued
// reference is resolved.
std::string detail::ReadReferencePath(const nlohmann::json& j, std::string& path) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return "expected {\"ref\": \"path/of/object\"}";
    path = j["ref"].get<std::string>();
    if (path.empty()) return "empty reference path";
    return {};
}

}  // namespace engine

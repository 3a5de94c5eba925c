#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

// Resolves a path written in scene data to an object once the whole scene is built.
// "Canvas/Panel" names a root and its descendants; "./Child" is relative to the object
// holding the field; "." is that object itself.
using ObjectResolver = std::function<GameObject*(GameObject& holder, std::string_view path)>;

// What a field reader needs besides the value: the holder and the deferred references.
struct FieldContext {
    GameObject* holder = nullptr;
    // Each pending reference returns an error message, or empty when it resolved.
    std::vector<std::function<std::string(const ObjectResolver&)>> pendingRefs;
};

// How one field type is read from scene data. Specialise for your own types:
//   template <> struct engine::FieldCodec<MyType> {
//       static std::string Read(const nlohmann::json& j, MyType& out, FieldContext& ctx);  // "" on success
//   };
template <typename T, typename Enable = void>
struct FieldCodec;

// The one place a component declares the fields a scene file may set:
//   void Fields(engine::FieldVisitor& v) override { v.Field("speed", speed_).Field("Spinner", spinner_); }
class FieldVisitor {
public:
    FieldVisitor(const nlohmann::json& fields, FieldContext& context) : fields_(fields), context_(context) {}

    template <typename T>
    FieldVisitor& Field(std::string_view name, T& value) {
        visited_.insert(std::string(name));
        if (!fields_.is_object()) return *this;
        auto it = fields_.find(name);
        if (it == fields_.end()) return *this;
        size_t pendingBefore = context_.pendingRefs.size();
        std::string error = FieldCodec<T>::Read(*it, value, context_);
        if (!error.empty()) errors_.push_back("field " + std::string(name) + ": " + error);
        NameDeferredErrors(pendingBefore, name);
        return *this;
    }

    // Members of the data that no Field call named (typos, stale data).
    std::vector<std::string> UnknownMembers(const std::set<std::string>& reserved) const;
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    void NameDeferredErrors(size_t from, std::string_view field);

    const nlohmann::json& fields_;
    FieldContext& context_;
    std::set<std::string> visited_;
    std::vector<std::string> errors_;
};

template <>
struct FieldCodec<bool> {
    static std::string Read(const nlohmann::json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return "number out of range";
                out = static_cast<T>(v);
                return {};
            }
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return "number out of range";
            out = static_cast<T>(v);
            return {};
        }
        return "expected a whole number";
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext&) {
        if (!j.is_number()) return "expected a number";
        out = j.get<T>();
        return {};
    }
};

// Enumerations are written as their numeric value.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T> && !std::is_same_v<T, Ease>>> {
    static std::string Read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        std::underlying_type_t<T> raw{};
        auto error = FieldCodec<std::underlying_type_t<T>>::Read(j, raw, ctx);
        if (error.empty()) out = static_cast<T>(raw);
        return error;
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const nlohmann::json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) return "expected a text";
        out = j.get<std::string>();
        return {};
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string Read(const nlohmann::json& j, Vec2& out, FieldContext&);
};

template <>
struct FieldCodec<Color> {
    static std::string Read(const nlohmann::json& j, Color& out, FieldContext&);
};

template <>
struct FieldCodec<Ease> {
    static std::string Read(const nlohmann::json& j, Ease& out, FieldContext&);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return "expected a list";
        // References resolve later into the elements, so the list must not move afterwards.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto error = FieldCodec<T>::Read(j[i], out[i], ctx);
            if (!error.empty()) return "item " + std::to_string(i) + ": " + error;
        }
        return {};
    }
};

namespace detail {
std::string ReadReferencePath(const nlohmann::json& j, std::string& path);
}

// {"ref": "Canvas/Panel"} names an object; with a component type, its first component of that type.
template <typename T>
struct FieldCodec<Ref<T>> {
    static std::string Read(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx) {
        std::string path;
        if (j.is_null()) {
            out.Reset();
            return {};
        }
        if (auto error = detail::ReadReferencePath(j, path); !error.empty()) return error;
        GameObject* holder = ctx.holder;
        Ref<T>* target = &out;
        ctx.pendingRefs.push_back([holder, target, path](const ObjectResolver& resolve) -> std::string {
            GameObject* object = resolve(*holder, path);
            if (!object) return "no object at " + path;
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<GameObject>(object);
            } else {
                T* component = object->GetComponent<T>();
                if (!component) return "object " + path + " has no component of the expected type";
                *target = Ref<T>(component);
            }
            return {};
        });
        return {};
    }
};

// A template by name, for components that create objects at run time.
struct TemplateRef {
    std::string name;
    bool Empty() const { return name.empty(); }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string Read(const nlohmann::json& j, TemplateRef& out, FieldContext&) {
        if (!j.is_string()) return "expected a template name";
        out.name = j.get<std::string>();
        return {};
    }
};

}  // namespace engine

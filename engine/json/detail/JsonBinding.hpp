/*
 * Maps C++ types to JSON and back at compile time. ReadValue picks a branch by the field's type
 * and calls itself for elements and contents, going through ReadRecord for records; WriteValue
 * mirrors it for output. A ReadContext travels down the whole read with the matching rules, the
 * current path and the first error. Reads report failure by returning false, and callers stop at
 * the first one. A record's own JsonFields function drives both directions, so names and order are
 * declared once.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonArguments.hpp"
#include "engine/json/JsonNames.hpp"

// Reading and writing machinery behind JsonBinder; not for direct use.
namespace engine::detail {

// These traits recognise the wrapper templates by partial specialisation, so the readers below can
// branch on them with if constexpr.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Stands in for a real visitor when HasJsonFields asks whether JsonFields can be called. The call
// is only type-checked, so no field is visited.
struct AnyFieldVisitor {
    template <typename V>
    void operator()(std::string_view, V&) {}
};

template <typename T>
concept HasJsonFields = requires(T& record, AnyFieldVisitor& visitor) {
    T::JsonFields(record, visitor);
};
template <typename T>
concept HasJsonConstructor = requires {
    T::JsonConstructor().names;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The member named `name`: an exact match first, then (IgnoreCase) the first in
// document order whose name differs only in ASCII letter case.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name, JsonNames names);
// A short rendering of a bad value for error messages.
std::string Describe(const nlohmann::json& value);
const char* KindName(const nlohmann::json& value);

// Every push must be matched by a Pop, on failure too, or later messages would name the wrong
// path. Fail has to be called while the failing member is still pushed.
class ReadContext {
public:
    explicit ReadContext(JsonNames names, JsonNumbers numbers = JsonNumbers::Strict)
        : names_(names), numbers_(numbers) {}
    JsonNames Names() const { return names_; }
    JsonNumbers Numbers() const { return numbers_; }
    void PushMember(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop();
    // Records the first failure with the current path; always returns false.
    bool Fail(std::string_view expected, const nlohmann::json& got);
    std::string Message() const { return message_; }

private:
    JsonNames names_;
    JsonNumbers numbers_;
    std::vector<std::string> path_;
    // Empty means that nothing has failed yet.
    std::string message_;
};

// Declared ahead because ReadRecord and ReadValue call each other.
template <typename T>
bool ReadValue(const nlohmann::json& json, T& out, ReadContext& context);

// 50.0 or "50" as the integer 50 (Lenient); null when the value is no whole number.
std::optional<nlohmann::json> WholeNumber(const nlohmann::json& json);

// Reads an integer and checks it against the range of T, leaving out untouched on failure. In
// Lenient mode only fractional numbers and strings take the detour through WholeNumber; real
// integers go straight to the strict checks.
template <typename T>
bool ReadInteger(const nlohmann::json& json, T& out, ReadContext& context) {
    static_assert(sizeof(T) <= 8);
    if (context.Numbers() == JsonNumbers::Lenient && (json.is_number_float() || json.is_string())) {
        if (auto whole = WholeNumber(json)) {
            // The retry gets a context of its own, so that its failure is discarded and the
            // message below quotes the value as the document had it, such as the string "300", not
            // the converted number.
            ReadContext strict(context.Names());
            if (ReadInteger(*whole, out, strict))
                return true;
        }
        const char* expected = std::is_signed_v<T> ? "an integer in range" : "a non-negative integer";
        return context.Fail(expected, json);
    }
    const char* expected = std::is_signed_v<T> ? (sizeof(T) == 8 ? "a 64-bit integer" : "a 32-bit integer")
                                               : "a non-negative integer";
    // Must be tested before is_number_integer, which is true for unsigned values as well. The
    // parser stores non-negative integers as unsigned, and one above 2^63-1 would not survive
    // being read as int64. For a 32-bit signed field, 3000000000 exceeds 2147483647 and fails
    // here.
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return context.Fail(expected, json);
        }
        out = static_cast<T>(value);
        return true;
    }
    // Negative numbers arrive here, as do the results of WholeNumber, which are signed even when
    // positive.
    if (json.is_number_integer()) {
        auto value = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                return context.Fail(expected, json);
            }
        } else {
            // The sign is tested before the cast: -1 would become 18446744073709551615, which a
            // 64-bit unsigned field would accept.
            if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()) {
                return context.Fail(expected, json);
            }
        }
        out = static_cast<T>(value);
        return true;
    }
    return context.Fail(expected, json);
}

// Fills a record either through its constructor arguments or field by field; the constructor wins
// when a type declares both. An absent argument is passed as a value-initialised one, such as 0,
// while an absent field keeps what the record already held. On failure the field route may leave
// out partly filled, so callers must discard it.
template <typename T>
bool ReadRecord(const nlohmann::json& json, T& out, ReadContext& context) {
    if (!json.is_object()) {
        return context.Fail("an object", json);
    }
    if constexpr (HasJsonConstructor<T>) {
        const auto arguments = T::JsonConstructor();
        typename std::remove_cvref_t<decltype(arguments)>::Values values{};
        bool ok = true;
        std::size_t index = 0;
        // The fold uses the comma operator, which runs left to right, so index stays in step with
        // the argument names. Once ok is false, the && skips the remaining reads.
        std::apply(
            [&](auto&... value) {
                ((ok = ok &&
                       [&] {
                           std::string_view name = arguments.names[index++];
                           const nlohmann::json* member = FindMember(json, name, context.Names());
                           if (member == nullptr) {
                               return true;
                           }
                           context.PushMember(name);
                           bool read = ReadValue(*member, value, context);
                           context.Pop();
                           return read;
                       }()),
                 ...);
            },
            values);
        if (!ok) {
            return false;
        }
        // The record is built only after all arguments were read, so a failed read never runs this
        // constructor.
        out = std::make_from_tuple<T>(std::move(values));
        return true;
    } else {
        bool ok = true;
        auto field = [&](std::string_view name, auto& value) {
            // JsonFields cannot be stopped midway, so after a failure the remaining calls do
            // nothing.
            if (!ok) {
                return;
            }
            const nlohmann::json* member = FindMember(json, name, context.Names());
            if (member == nullptr) {
                return;
            }
            context.PushMember(name);
            ok = ReadValue(*member, value, context);
            context.Pop();
        };
        T::JsonFields(out, field);
        return ok;
    }
}

// Reads one value of any supported type. The order of branches matters: bool is an integral type
// too and has to be caught before the integers. Null is accepted for strings, optionals and shared
// pointers, and is an error elsewhere.
template <typename T>
bool ReadValue(const nlohmann::json& json, T& out, ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return context.Fail("true or false", json);
        }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out, context);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers are accepted too, so 3 reads as 3.0.
        if (!json.is_number()) {
            return context.Fail("a number", json);
        }
        out = json.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            out.clear();
            return true;
        }
        if (!json.is_string()) {
            return context.Fail("a string", json);
        }
        out = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        // Read into a local first, so out keeps its old value if the contents fail. The contained
        // type must be default-constructible.
        typename T::value_type value{};
        if (!ReadValue(json, value, context)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        auto value = std::make_shared<typename T::element_type>();
        if (!ReadValue(json, *value, context)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return context.Fail("an array", json);
        }
        // Elements collect in a local vector that replaces out only when all were read; one bad
        // element fails the whole array.
        T values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type value{};
            context.PushIndex(i);
            bool ok = ReadValue(json[i], value, context);
            context.Pop();
            if (!ok) {
                return false;
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    } else if constexpr (HasJsonFields<T> || HasJsonConstructor<T>) {
        return ReadRecord(json, out, context);
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(T) == 0, "JsonBinder: type has no JSON binding (declare JsonFields)");
        return false;
    }
}

// Builds an ordered_json, which keeps insertion order, so fields come out as declared. A record
// with only JsonConstructor can be read but not written.
template <typename T>
nlohmann::ordered_json WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // Must precede the general optional branch, which would write null. The text reads back as
        // an optional holding an empty string, not as none.
        return value ? *value : std::string();
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? WriteValue(*value) : nlohmann::ordered_json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& element : value) {
            array.push_back(WriteValue(element));
        }
        return array;
    } else if constexpr (HasJsonFields<T>) {
        auto object = nlohmann::ordered_json::object();
        auto field = [&](std::string_view name, const auto& member) {
            object[std::string(name)] = WriteValue(member);
        };
        T::JsonFields(value, field);
        return object;
    } else {
        static_assert(sizeof(T) == 0, "JsonBinder: type has no JSON binding (declare JsonFields)");
        return {};
    }
}

// Parses text into a document; nullopt and a message when it is not JSON.
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
std::string Dump(const nlohmann::ordered_json& json);

}  // namespace engine::detail

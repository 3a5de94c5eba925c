#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"
#include "engine/json/JsonArguments.hpp"
#include "engine/json/JsonNames.hpp"
#include "engine/json/detail/JsonBinding.hpp"

// Binds records to JSON. A record declares its fields once, in declaration order:
//
//   static void JsonFields(auto& self, auto& field) {
//       field("HighScore", self.HighScore);
//       field("Unlocked", self.Unlocked);
//   }
//
// The reader fills a fresh record from a document: members are matched to field
// names by the JsonNames rule, unknown members are ignored and an absent member
// leaves the field as the record's constructor set it. Any member of the wrong type
// or out of range fails the whole read with a message naming its path.
// The writer emits the fields in declaration order with their exact names,
// compactly; a none string (empty std::optional<std::string>) is written as "".
//
// Supported field types: bool, integers (range-checked), double, std::string
// (null reads as ""), std::optional<T> and std::shared_ptr<T> (null reads as none),
// std::vector<T>, and records (JsonFields or JsonConstructor, see JsonArguments.hpp).
namespace engine {

class JsonBinder {
public:
    // Parses text into a document; nullopt and a message when it is not JSON.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error) {
        return detail::Parse(text, error);
    }

    // Reads a whole document (object, array or value) into a T.
    template <typename T>
    static Result<T> Read(std::string_view text, JsonNames names, JsonNumbers numbers = JsonNumbers::Strict) {
        std::string error;
        auto document = detail::Parse(text, error);
        if (!document) {
            return Result<T>::Fail(std::move(error));
        }
        return FromJson<T>(*document, names, numbers);
    }

    // Reads an already parsed document into a T.
    template <typename T>
    static Result<T> FromJson(const nlohmann::json& json, JsonNames names,
                              JsonNumbers numbers = JsonNumbers::Strict) {
        detail::ReadContext context(names, numbers);
        T value{};
        if (!detail::ReadValue(json, value, context)) {
            return Result<T>::Fail(context.Message());
        }
        return Result<T>(std::move(value));
    }

    // Writes a T as compact JSON, fields in declaration order with their exact names.
    template <typename T>
    static std::string Write(const T& value) {
        return detail::Dump(detail::WriteValue(value));
    }

    template <typename T>
    static nlohmann::ordered_json ToJson(const T& value) {
        return detail::WriteValue(value);
    }
};

}  // namespace engine

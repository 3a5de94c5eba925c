#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

namespace engine {

// The named arguments of a constructor that the reader builds a record through.
// A record opts in with
//   static auto JsonConstructor() { return engine::JsonArguments<std::string, int>{"name", "count"}; }
// and the reader matches each argument name to a member, under the reader's name rule.
template <typename... Args>
struct JsonArguments {
    using Values = std::tuple<Args...>;
    std::array<std::string_view, sizeof...(Args)> names;
};

}  // namespace engine

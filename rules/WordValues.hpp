#pragma once

#include <array>
#include <vector>

namespace quillrun::rules {

// Points of a word by its length, index = length - 1 (no kept word is shorter than three
// letters). The built-in table: solo levels start from it and a remote setting may change
// their copy; tournaments play it unless their record names its own.
inline constexpr std::array<int, 10> kWordValues = {0, 0, 250, 500, 1000, 2000, 3000, 4000, 5000, 10000};

// The table as a level's slot rewards.
std::vector<int> DefaultWordValues();

}  // namespace quillrun::rules

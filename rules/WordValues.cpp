/*
 * Copies the constant table into a new vector the caller may change.
 */
#include "rules/WordValues.hpp"

namespace quillrun::rules {

std::vector<int> DefaultWordValues() {
    return {kWordValues.begin(), kWordValues.end()};
}

}  // namespace quillrun::rules

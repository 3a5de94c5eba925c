#pragma once

#include <algorithm>
#include <vector>

namespace quillrun {

// Lists the values of an enumeration. Specialise once per enumeration:
//   template <> struct EnumTraits<CardType> { static constexpr std::array kValues{...}; };
template <typename E>
struct EnumTraits;

struct EnumExtension {
    // Every value of E, in ascending order of value.
    template <typename E>
    static std::vector<E> Values() {
        std::vector<E> values(EnumTraits<E>::kValues.begin(), EnumTraits<E>::kValues.end());
        std::sort(values.begin(), values.end());
        return values;
    }
};

}  // namespace quillrun

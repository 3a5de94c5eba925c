#pragma once

#include <cstddef>
#include <string_view>

namespace quillrun::balance {

// The dictionary questions a strategy asks, narrowed to the level's row length.
class WordOracle {
public:
    virtual ~WordOracle() = default;
    virtual bool IsValidWord(std::string_view word) const = 0;
    // Whether some longer word starts with partialWord.
    virtual bool HasPossibleWords(std::string_view partialWord) const = 0;
    // How many longer words start with partialWord.
    virtual size_t CountPossibleWords(std::string_view partialWord) const = 0;

    // The word may stand in a row: it is a word or can still become one.
    bool Fits(std::string_view word) const { return IsValidWord(word) || HasPossibleWords(word); }
};

}  // namespace quillrun::balance

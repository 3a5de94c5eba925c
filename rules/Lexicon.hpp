#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/SessionRandom.hpp"

namespace quillrun::rules {

// The questions a game session asks of its dictionary, narrowed to the level's word length.
// WordsLexicon answers them from the loaded Words; tests give small lists of their own.
class Lexicon {
public:
    virtual ~Lexicon() = default;

    virtual bool IsValidWord(std::string_view word) const = 0;
    // Whether some longer word starts with partialWord.
    virtual bool HasPossibleWords(std::string_view partialWord) const = 0;
    // The distinct letters that can follow any of the row words.
    virtual std::vector<char> PossibleLetters(std::span<const std::string> rowWords) const = 0;
    // The next card's letter for these row words; nothing when no row can continue.
    virtual std::optional<char> SuggestLetter(std::span<const std::string> rowWords,
                                              SessionRandom& random) const = 0;
    // The letter a mystery card takes on this row: the next letter of one of the longest words
    // that continue it; nothing when the row cannot continue.
    virtual std::optional<char> MysteryLetter(std::string_view rowWord, SessionRandom& random) const = 0;
    // The number of words that continue partialWord (what the hint joker shows).
    virtual size_t CountPossibleWords(std::string_view partialWord) const = 0;
};

}  // namespace quillrun::rules

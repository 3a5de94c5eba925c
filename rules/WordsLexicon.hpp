/*
 * Adapts the static Words dictionary to the Lexicon interface. It holds no data of its own, so its
 * instances all answer from whatever dictionary Words has loaded at the moment of the call.
 */
#pragma once

#include "rules/Lexicon.hpp"

namespace quillrun::rules {

// The lexicon of the loaded dictionary: Words after Init(culture) and LoadWords(rowLength).
class WordsLexicon final : public Lexicon {
public:
    bool IsValidWord(std::string_view word) const override;
    bool HasPossibleWords(std::string_view partialWord) const override;
    std::vector<char> PossibleLetters(std::span<const std::string> rowWords) const override;
    // This and MysteryLetter may draw from the given generator, so adding, dropping or reordering
    // calls changes the later draws of a seeded game.
    std::optional<char> SuggestLetter(std::span<const std::string> rowWords,
                                      SessionRandom& random) const override;
    std::optional<char> MysteryLetter(std::string_view rowWord, SessionRandom& random) const override;
    size_t CountPossibleWords(std::string_view partialWord) const override;
};

}  // namespace quillrun::rules

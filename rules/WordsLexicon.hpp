#pragma once

#include <optional>

#include "dictionary/LevelWords.hpp"
#include "rules/Lexicon.hpp"

namespace quillrun::rules {

// The lexicon of a dictionary: a level's word lists held as a value, which any number of
// sessions on any threads share without a lock; default-constructed, whatever the game's Words
// have loaded at each question (Words after Init(culture) and LoadWords(rowLength)).
class WordsLexicon final : public Lexicon {
public:
    WordsLexicon() = default;
    explicit WordsLexicon(LevelWords words) : words_(std::move(words)) {}

    bool IsValidWord(std::string_view word) const override;
    bool HasPossibleWords(std::string_view partialWord) const override;
    std::vector<char> PossibleLetters(std::span<const std::string> rowWords) const override;
    // This and MysteryLetter may draw from the given generator, so adding, dropping or reordering
    // calls changes the later draws of a seeded game.
    std::optional<char> SuggestLetter(std::span<const std::string> rowWords,
                                      SessionRandom& random) const override;
    std::optional<char> MysteryLetter(std::string_view rowWord, SessionRandom& random) const override;
    size_t CountPossibleWords(std::string_view partialWord) const override;

private:
    std::optional<LevelWords> words_;
};

}  // namespace quillrun::rules

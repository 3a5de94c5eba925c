#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/WordRange.hpp"

namespace quillrun {

namespace wordlists {
struct LevelLists;
}

// A culture's word lists narrowed to a level's word length, as a value: built once
// (CultureWords::Narrow) and handed to whoever plays or judges games on it. It never changes,
// copies share the lists, and any number of threads may ask it questions at once without a lock.
// Empty (no words, every answer "no") when default-constructed.
class LevelWords {
public:
    // A uniform index in [0, count) from a caller's generator.
    using RandomIndex = std::function<size_t(size_t count)>;

    LevelWords();

    // The culture's name and its main graph's digest (16 hex digits); empty for no words.
    const std::string& Culture() const;
    const std::string& Version() const;
    // The longest word kept.
    int WordSize() const;
    bool Empty() const;

    // The level's words, in ordinal order.
    WordRange LevelWordsSet() const;
    WordRange UsualLevelWordsSet() const;

    bool IsValidWord(std::string_view word) const;
    // The level words that continue partialWord (all of them for an empty one), never itself.
    WordRange GetPossibleWords(std::string_view partialWord) const;
    WordRange UsualGetPossibleWords(std::string_view partialWord) const;
    // The same words, valid only while this value lives: it takes no count of the lists, so
    // threads walking at once do not meet on one counter.
    WordRange PossibleWordsView(std::string_view partialWord) const;
    bool HasPossibleWords(std::string_view partialWord) const;
    // The distinct letters that can follow any of the rows, in order of first appearance.
    std::vector<char> GetPossibleLetters(std::span<const std::string> partialWords) const;
    // The letter of the next card, preferring usual words; nothing (and an error line) when no
    // row can continue at all.
    std::optional<char> GetLetterSuggestion(std::span<const std::string> partialWords,
                                            const RandomIndex& randomIndex) const;

private:
    friend class CultureWords;
    explicit LevelWords(std::shared_ptr<const wordlists::LevelLists> lists);

    std::shared_ptr<const wordlists::LevelLists> lists_;
};

}  // namespace quillrun

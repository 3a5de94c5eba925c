#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/LevelWords.hpp"
#include "dictionary/WordArray.hpp"

namespace quillrun {

namespace wordlists {
struct CultureLists;
}

// The loaded lists of one supported culture: read and indexed once, immutable afterwards, and
// shared by copies. Narrowing them to a word length is a number, not a copy.
class CultureWords {
public:
    // Reads the lists of the supported culture chosen for a device language or culture name
    // (Words::GetSupportedCulture). None, with an error line, when the main list is missing or
    // damaged; a bad usual list is logged and left out.
    static std::optional<CultureWords> Load(std::string_view language);

    // No words.
    CultureWords();

    const std::string& Culture() const;
    // The digest of the main graph, 16 hex digits; empty for no words.
    const std::string& Version() const;
    // Bytes of the word files mapped from their files rather than on the heap.
    size_t MappedBytes() const;
    // The main and usual words longer than 2 letters, in graph order.
    const WordArray& WordsArray() const;
    const WordArray& UsualWordsArray() const;

    // The lists narrowed to words of at most wordSize letters; it keeps them alive.
    LevelWords Narrow(int wordSize) const;

private:
    explicit CultureWords(std::shared_ptr<const wordlists::CultureLists> lists);

    std::shared_ptr<const wordlists::CultureLists> lists_;
};

}  // namespace quillrun

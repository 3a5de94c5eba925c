#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

namespace quillrun::tools {

// Turns a list entry into the card alphabet with ICU's "Latin-ASCII; Any-Upper" transform:
// accents removed, ligatures and sharp s spelled out, upper case A-Z. Entries with any other
// character have no form and are dropped. Not thread-safe (it memoises).
class WordNormaliser {
public:
    WordNormaliser();
    ~WordNormaliser();
    WordNormaliser(const WordNormaliser&) = delete;
    WordNormaliser& operator=(const WordNormaliser&) = delete;

    // False when ICU lacks the transform (a broken installation); Normalise then gives nothing.
    bool Ready() const { return transliterator_ != nullptr; }

    // The A-Z form of a UTF-8 entry, or nothing when it holds a character outside the alphabet.
    std::optional<std::string> Normalise(std::string_view utf8) const;
    // The same through the transform of the whole entry, without the per-character memo.
    std::optional<std::string> NormaliseWhole(std::string_view utf8) const;

private:
    std::unique_ptr<icu::Transliterator> transliterator_;
    // The transform of single precomposed characters, filled as they are met: the lists hold
    // millions of forms but only a few hundred distinct characters.
    mutable std::unordered_map<char32_t, std::string> characters_;
};

}  // namespace quillrun::tools

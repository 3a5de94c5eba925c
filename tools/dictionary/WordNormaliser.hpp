#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

namespace quillrun::tools {

// Turns a list entry into the card alphabet: accents removed, ligatures and sharp s spelled out,
// upper case A-Z. Entries with any other character have no form and are dropped.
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

private:
    std::unique_ptr<icu::Transliterator> transliterator_;
};

}  // namespace quillrun::tools

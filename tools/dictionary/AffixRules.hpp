#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/dictionary/AffixEntry.hpp"

namespace quillrun::tools {

// What the word-form expander needs of a hunspell .aff file: flag syntax, the special flags,
// IGNORE, ICONV/OCONV and the prefix and suffix entries.
class AffixRules {
public:
    enum class FlagSyntax { Char, Long, Num, Utf8 };

    // Reads an .aff file (UTF-8, or the 8-bit charset its SET names). Nothing, with the reason,
    // when it cannot be read or an affix line is malformed.
    static std::optional<AffixRules> Read(const std::string& path, std::string& error);
    static std::optional<AffixRules> Parse(std::string_view text, std::string& error);

    // The flags of a flag field ("AB", "S.()" with FLAG long, "12,7" with FLAG num), sorted.
    std::vector<AffixFlag> ParseFlags(std::string_view field) const;
    // Text as the dictionary spells it: ICONV applied, IGNORE characters removed.
    std::u32string ToDictionarySpelling(std::u32string text) const;
    // A form as hunspell would print it (OCONV).
    std::u32string ToOutputSpelling(std::u32string text) const;

    const std::vector<AffixEntry>* Prefixes(AffixFlag flag) const;
    const std::vector<AffixEntry>* Suffixes(AffixFlag flag) const;

    // The charset of the .dic file beside it ("UTF-8" or an ICU converter name).
    const std::string& Charset() const { return charset_; }

    FlagSyntax flagSyntax = FlagSyntax::Char;
    AffixFlag needAffix = 0;
    AffixFlag forbiddenWord = 0;
    AffixFlag onlyInCompound = 0;
    AffixFlag circumfix = 0;
    bool fullStrip = false;

private:
    using Conversions = std::vector<std::pair<std::u32string, std::u32string>>;
    static std::u32string Convert(const Conversions& table, std::u32string text);

    std::string charset_ = "UTF-8";
    std::u32string ignore_;
    Conversions iconv_;
    Conversions oconv_;
    std::unordered_map<AffixFlag, std::vector<AffixEntry>> prefixes_;
    std::unordered_map<AffixFlag, std::vector<AffixEntry>> suffixes_;
};

}  // namespace quillrun::tools

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dictionary/AffixRules.hpp"

namespace quillrun::tools {

// Expands hunspell dictionary entries into every word form their affix flags allow: prefixes
// and suffixes with strip and condition, cross products, two levels of suffixes through
// continuation flags, NEEDAFFIX, CIRCUMFIX; forms that only occur inside compounds
// (ONLYINCOMPOUND) and the forms of FORBIDDENWORD entries are left out. Compounds are not made.
class AffixExpander {
public:
    explicit AffixExpander(const AffixRules& rules) : rules_(rules) {}

    // ExpandFile then passes on only forms of at most this many characters (0: all), and
    // hyphenated ones, whose part before the hyphen may still be short enough to matter.
    void SetLongestForm(size_t longest) { longest_ = longest; }

    using Emit = std::function<void(const std::u32string& form)>;

    // The forms of one entry (stem in dictionary spelling, flags sorted), duplicates possible.
    void ExpandEntry(const std::u32string& stem, const std::vector<AffixFlag>& flags, const Emit& emit) const;

    // Calls sink with every form of a .dic file (UTF-8, output spelling; duplicates possible),
    // except the forms of FORBIDDENWORD entries. False, with the reason, when it cannot be read.
    using Sink = std::function<void(std::string_view form)>;
    bool ExpandFile(const std::string& dicPath, const Sink& sink, std::string& error) const;

    // A .dic entry as read: the stem (dictionary spelling), its sorted flags and the
    // morphological fields after them.
    struct DicEntry {
        std::u32string stem;
        std::vector<AffixFlag> flags;
        std::string fields;
    };
    // The same, telling with each form the entry it comes from.
    using EntrySink = std::function<void(std::string_view form, const DicEntry& entry)>;
    bool ExpandFileEntries(const std::string& dicPath, const EntrySink& sink, std::string& error) const;

    // Splits a .dic line into stem and flag field; false for comments and blank lines.
    static bool SplitLine(std::string_view line, std::string& stem, std::string& flags);

private:
    void WithPrefixes(const std::u32string& base, const std::vector<AffixFlag>& rootFlags, bool rootCross,
                      const std::vector<const std::vector<AffixFlag>*>& continuations, bool circumfixed,
                      const Emit& emit) const;

    const AffixRules& rules_;
    size_t longest_ = 0;
};

}  // namespace quillrun::tools

#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tools/dictionary/DropRule.hpp"

namespace quillrun::tools {

class WordNormaliser;

// Where a raw entry comes from: a plain list line, or a form of a hunspell stem.
struct EntryOrigin {
    std::string_view stem;    // the hunspell stem (UTF-8), empty for a list entry
    std::string_view fields;  // the stem's morphological fields ("po:titr", "Initialism of ...")
    bool unitClass = false;   // the stem carries the SI prefix class of its affix file
};

// The words a culture's lists leave out, and why. Sources mark entries (a proper noun's
// capital, an all-capital entry, a dotted one, hunspell's fields and unit prefixes, a symbol's
// case); word rules then judge every word (no vowel, a Roman numeral, the offensive and
// abbreviation lists). Reviewed keep lines spare real words a rule would drop.
class DropRules {
public:
    explicit DropRules(const WordNormaliser& normaliser) : normaliser_(normaliser) {}

    // German writes every noun with a capital, so there a capital marks no proper noun.
    bool keepCapitalised = false;
    // The culture's vowels: a word with none of them is an abbreviation (BLDG, HTTP). Empty:
    // the rule is off.
    std::string vowels;

    // Tables, each a file: a JSON array of strings or a plain list (# starts a comment).
    // Entries of more than one word are left aside. False with a reason when unreadable.
    bool ReadOffensive(const std::string& path, std::string& error);
    // Our reviewed list of words the rule drops though no source marks them (AKA, French mol).
    bool ReadOwn(const std::string& path, DropRule rule, std::string& error);
    // Lines "WORD rule # why": the rule never drops WORD.
    bool ReadKeep(const std::string& path, std::string& error);
    // Common words, a plain list or the stems of a hunspell .dic: a source's own mark never
    // drops one in lower case there (RAM beside ram, sept. beside sept).
    bool ReadCommon(const std::string& path, std::string& error);

    // The rule a source's own marks give one raw entry, with what showed it; nothing for an
    // ordinary entry.
    std::optional<std::pair<DropRule, std::string>> JudgeEntry(std::string_view entry,
                                                               const EntryOrigin& origin) const;
    // Remembers that a word was marked (the first evidence is kept).
    void Mark(const std::string& word, DropRule rule, std::string_view evidence);

    struct Removal {
        DropRule rule;
        std::string word;
        std::string evidence;
    };
    // Leaves out of the sorted ordinary words what the marks and the word rules drop. Proper
    // nouns were never among them, and stay out unless an ordinary entry spells them too.
    void Apply(std::vector<std::string>& words);
    const std::vector<Removal>& Removals() const { return removals_; }

    // The rule that drops an ordinary word regardless of marks, with its evidence.
    std::optional<std::pair<DropRule, std::string>> WordRule(const std::string& word) const;

private:
    bool Kept(const std::string& word, DropRule rule) const;
    std::optional<std::vector<std::string>> ReadTable(const std::string& path, std::string& error) const;

    const WordNormaliser& normaliser_;
    std::unordered_map<std::string, std::string> offensive_;  // word, the list it came from
    std::unordered_map<std::string, DropRule> own_;
    std::set<std::pair<std::string, DropRule>> keep_;
    std::unordered_set<std::string> common_;
    std::unordered_map<std::string, std::pair<DropRule, std::string>> marks_;
    std::vector<Removal> removals_;
};

}  // namespace quillrun::tools

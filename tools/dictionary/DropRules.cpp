/*
 * Gathers evidence about words and settles it in one pass at the end. The Read methods fill the
 * offensive, own, keep and common tables with normalised words, and have to run before the judging
 * that consults them. JudgeEntry looks at a raw entry while its case and dots are still visible
 * and returns a verdict without storing it; Mark stores one verdict per word. Apply then weighs
 * these marks against WordRule, which sees just the normalised word, and splits the words into
 * survivors and removals.
 */
#include "tools/dictionary/DropRules.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "tools/dictionary/RomanNumeral.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/Symbols.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

// Apply compares evidence with this text to recognise the missing-vowel verdict, the one word rule
// that a source's mark replaces, so no other evidence may use the same text.
constexpr std::string_view kNoVowel = "no vowel";

// Words of hunspell's morphological fields that mark what a stem is.
struct FieldMark {
    std::string_view token;
    DropRule rule;
};
constexpr FieldMark kFieldMarks[] = {
    {"Initialism", DropRule::Abbreviation}, {"Abbreviation", DropRule::Abbreviation},
    {"Acronym", DropRule::Abbreviation},    {"Symbol", DropRule::Symbol},
    {"po:nbro", DropRule::Numeral},         {"po:npr", DropRule::ProperNoun},
    {"po:patr", DropRule::ProperNoun},
};

// Returns the rule of the first marked token, comparing whole tokens with their case: "po:npr
// Symbol" gives ProperNoun. Only trailing punctuation is stripped, so the colon inside po:npr
// stays.
std::optional<DropRule> FieldRule(std::string_view fields) {
    std::istringstream words{std::string(fields)};
    std::string token;
    while (words >> token) {
        while (!token.empty() && (token.back() == ':' || token.back() == ','))
            token.pop_back();
        for (const auto& mark : kFieldMarks) {
            if (token == mark.token)
                return mark.rule;
        }
    }
    return std::nullopt;
}

struct Case {
    bool firstUpper = false;
    bool anyUpper = false;
    bool anyLower = false;
};

Case CaseOf(std::string_view utf8) {
    Case result;
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const bool first = i == 0;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // Malformed UTF-8 decodes to a negative value; the case seen up to that point is still
        // returned.
        if (c < 0)
            break;
        const bool upper = u_isupper(c) || u_istitle(c);
        result.firstUpper = result.firstUpper || (first && upper);
        result.anyUpper = result.anyUpper || upper;
        result.anyLower = result.anyLower || u_islower(c);
    }
    return result;
}

bool CamelCase(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    bool afterLower = false;
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
        if (afterLower && (u_isupper(c) || u_istitle(c)))
            return true;
        // A character without case resets this, so Jean-Paul is not camel case: its P follows a
        // hyphen.
        afterLower = u_islower(c);
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> DropRules::ReadTable(const std::string& path,
                                                             std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::vector<std::string> entries;
    if (path.ends_with(".json")) {
        // With exceptions turned off, a syntax error yields a discarded value, which is no array,
        // so broken JSON ends in the error below.
        const auto document = nlohmann::json::parse(in, nullptr, false);
        if (!document.is_array()) {
            error = path + " is not a JSON array";
            return std::nullopt;
        }
        for (const auto& item : document) {
            if (item.is_string())
                entries.push_back(item.get<std::string>());
        }
    } else {
        auto lines = SourceReader::ReadPlainList(path);
        if (!lines) {
            error = "cannot read " + path;
            return std::nullopt;
        }
        for (auto& line : *lines) {
            line = line.substr(0, line.find('#'));
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (!line.empty())
                entries.push_back(std::move(line));
        }
    }
    return entries;
}

bool DropRules::ReadOffensive(const std::string& path, std::string& error) {
    auto entries = ReadTable(path, error);
    if (!entries)
        return false;
    const std::string source = path.substr(path.find_last_of('/') + 1);
    for (const auto& entry : *entries) {
        // emplace leaves an existing word alone, so a word listed in two files is reported with
        // the first one read.
        if (auto word = normaliser_.Normalise(entry))
            offensive_.emplace(*word, source);
    }
    return true;
}

bool DropRules::ReadOwn(const std::string& path, DropRule rule, std::string& error) {
    auto entries = ReadTable(path, error);
    if (!entries)
        return false;
    for (const auto& entry : *entries) {
        if (auto word = normaliser_.Normalise(entry))
            own_.emplace(*word, rule);
    }
    return true;
}

bool DropRules::ReadKeep(const std::string& path, std::string& error) {
    auto entries = ReadTable(path, error);
    if (!entries)
        return false;
    for (const auto& entry : *entries) {
        std::istringstream fields(entry);
        std::string spelling, ruleName, extra;
        fields >> spelling >> ruleName;
        const auto word = normaliser_.Normalise(spelling);
        const auto rule = DropRuleNamed(ruleName);
        // Exactly two fields are accepted: "RHYTHM abbreviation" parses, while a lone word or a
        // third field fails the read. Entries stored before the bad one stay in keep_.
        if (!word || !rule || (fields >> extra)) {
            error = path + ": \"" + entry + "\" is not WORD RULE";
            return false;
        }
        keep_.emplace(*word, *rule);
    }
    return true;
}

bool DropRules::ReadCommon(const std::string& path, std::string& error) {
    auto entries =
        path.ends_with(".dic") ? SourceReader::ReadHunspellStems(path) : SourceReader::ReadPlainList(path);
    if (!entries) {
        error = "cannot read " + path;
        return false;
    }
    for (const auto& entry : *entries) {
        // Case is tested on the raw spelling because normalising removes it; a capitalised name
        // must not make its letters a common word.
        const Case c = CaseOf(entry);
        if (c.anyUpper)
            continue;
        if (auto word = normaliser_.Normalise(entry))
            common_.insert(*word);
    }
    return true;
}

// The first matching check decides, so their order matters: what is known of the stem, a dot,
// capitals, units and formulas, mixed case, and last a capital first letter.
std::optional<std::pair<DropRule, std::string>> DropRules::JudgeEntry(std::string_view entry,
                                                                      const EntryOrigin& origin) const {
    if (!origin.stem.empty()) {
        // An offensive stem condemns its forms even where the form itself is in no list; a keep
        // line for the stem lifts this for its forms too.
        if (auto stem = normaliser_.Normalise(origin.stem);
            stem && offensive_.contains(*stem) && !Kept(*stem, DropRule::Offensive))
            return std::pair{DropRule::Offensive, "a form of " + std::string(origin.stem)};
        if (origin.unitClass)
            return std::pair{DropRule::Symbol, std::string(origin.stem) + " takes the SI prefixes"};
        if (auto rule = FieldRule(origin.fields))
            return std::pair{*rule, std::string(origin.stem) + " " + std::string(origin.fields)};
    }
    if (entry.find('.') != std::string_view::npos)
        return std::pair{DropRule::Abbreviation, std::string(entry)};
    // Capitals alone, or with the s of a plural (CFOs, IDs), before the symbols' mixed case.
    const std::string_view singular = entry.ends_with('s') ? entry.substr(0, entry.size() - 1) : entry;
    const Case c = CaseOf(entry);
    // CFOs has a lower-case s but CFO has none, so it counts as capitals alone. The length test
    // stops As from passing as the plural of A.
    if ((c.anyUpper && !c.anyLower) || (singular.size() >= 2 && !CaseOf(singular).anyLower))
        return std::pair{DropRule::Abbreviation, std::string(entry)};
    if (Symbols::IsUnit(entry) || Symbols::IsChemicalFormula(entry))
        return std::pair{DropRule::Symbol, std::string(entry)};
    // A capital after a lower-case letter is a name's (DeForest, InterCity, iPhone), which an
    // ordinary entry outranks as it does a proper noun's; in German, where names keep their
    // capital, an initialism's (AfD, GmbH, BAföG).
    if (CamelCase(entry))
        return std::pair{keepCapitalised ? DropRule::Abbreviation : DropRule::ProperNoun, std::string(entry)};
    if (c.firstUpper && !keepCapitalised)
        return std::pair{DropRule::ProperNoun, std::string(entry)};
    return std::nullopt;
}

void DropRules::Mark(const std::string& word, DropRule rule, std::string_view evidence) {
    auto [it, added] = marks_.try_emplace(word, rule, std::string(evidence));
    // An offensive mark outranks any other: the word goes whatever else spells it.
    if (!added && rule == DropRule::Offensive && it->second.first != rule)
        it->second = {rule, std::string(evidence)};
}

bool DropRules::Kept(const std::string& word, DropRule rule) const {
    return keep_.contains({word, rule});
}

// A keep line lifts one rule, not all of them: a spared word still faces the checks that follow.
// Offensive comes first, so its evidence wins over an own-list or numeral match.
std::optional<std::pair<DropRule, std::string>> DropRules::WordRule(const std::string& word) const {
    if (auto it = offensive_.find(word); it != offensive_.end() && !Kept(word, DropRule::Offensive))
        return std::pair{DropRule::Offensive, it->second};
    if (auto it = own_.find(word); it != own_.end() && !Kept(word, it->second))
        return std::pair{it->second, std::string("our list")};
    if (IsRomanNumeral(word) && !Kept(word, DropRule::Numeral))
        return std::pair{DropRule::Numeral, std::string("Roman numeral")};
    // With vowels AEIOU, RHYTHM has none and is dropped; adding Y to the vowels, or the keep line
    // "RHYTHM abbreviation", spares it.
    if (!vowels.empty() && word.find_first_of(vowels) == std::string::npos &&
        !Kept(word, DropRule::Abbreviation))
        return std::pair{DropRule::Abbreviation, std::string(kNoVowel)};
    return std::nullopt;
}

// Two passes cover separate sets: the words of the incoming list, then the marked words absent
// from it. The list must arrive sorted for the binary search, and is replaced only after both
// passes have used it.
void DropRules::Apply(std::vector<std::string>& words) {
    // Whether a source's mark drops the word; proper nouns and offensive words are not spared
    // by the common list.
    auto marked = [&](const std::string& word) -> const std::pair<DropRule, std::string>* {
        const auto mark = marks_.find(word);
        if (mark == marks_.end() || Kept(word, mark->second.first))
            return nullptr;
        const DropRule rule = mark->second.first;
        if (rule != DropRule::ProperNoun && rule != DropRule::Offensive && common_.contains(word))
            return nullptr;
        return &mark->second;
    };
    std::vector<std::string> kept;
    kept.reserve(words.size());
    for (const auto& word : words) {
        // Beside an ordinary entry a capital says nothing.
        const auto* mark = marked(word);
        if (mark && mark->first == DropRule::ProperNoun)
            mark = nullptr;
        auto rule = WordRule(word);
        // A source's own mark says more than a missing vowel (kWh is a symbol).
        if (mark && (!rule || rule->second == kNoVowel)) {
            removals_.push_back({mark->first, word, mark->second});
        } else if (rule) {
            removals_.push_back({rule->first, word, std::move(rule->second)});
        } else {
            kept.push_back(word);
        }
    }
    // Words that only marked entries spell never became ordinary words: each is a removal,
    // unless a keep line or the common list spares it.
    bool added = false;
    for (const auto& [word, mark] : marks_) {
        if (std::binary_search(words.begin(), words.end(), word))
            continue;
        auto rule = WordRule(word);
        // Unlike in the first pass, a proper-noun mark counts here, since no ordinary entry spells
        // the word.
        if (marked(word) && (!rule || rule->second == kNoVowel)) {
            removals_.push_back({mark.first, word, mark.second});
        } else if (rule) {
            removals_.push_back({rule->first, word, std::move(rule->second)});
        } else {
            kept.push_back(word);
            added = true;
        }
    }
    // marks_ is unordered, so the spared words were appended in arbitrary order, while building a
    // graph needs sorted words.
    if (added)
        std::sort(kept.begin(), kept.end());
    // Orders by rule in enum order, then by word, so the result does not depend on hash order.
    std::sort(removals_.begin(), removals_.end(), [](const Removal& a, const Removal& b) {
        return std::tie(a.rule, a.word) < std::tie(b.rule, b.word);
    });
    words = std::move(kept);
}

}  // namespace quillrun::tools

/*
 * Parses an affix file into lookup tables and converts text between the input, dictionary and
 * output spellings. Parse makes several passes because lines depend on settings that may stand
 * further down: first the character set, then the general options while affix lines are set aside,
 * then the special flags and conversion order, and last the affix entries. ParseFlags and
 * ToDictionarySpelling depend on those settings, so they give final results only after the option
 * pass. Prefixes and Suffixes then serve the finished groups by flag.
 */
#include "tools/dictionary/AffixRules.hpp"

#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "tools/dictionary/Utf.hpp"

namespace quillrun::tools {
namespace {

// The tokens are views into the line, so its text must outlive them. Runs of blanks count as one
// separator, and no token is empty.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// The whole text must be a number: "12" gives 12, while "12a", an empty text and a value too large
// for size_t give nothing.
std::optional<size_t> Number(std::string_view text) {
    size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Builds one position per character to test, so "[^aeiou]y" gives two: a negated set and a plain
// y. An unclosed bracket makes the whole condition invalid.
std::optional<std::vector<AffixEntry::Position>> ParseCondition(std::string_view text) {
    std::vector<AffixEntry::Position> condition;
    if (text == ".")
        return condition;  // matches everything, whatever the length
    const std::u32string chars = Utf::Decode(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        AffixEntry::Position position;
        if (chars[i] == U'.') {
            position.any = true;
        } else if (chars[i] == U'[') {
            const size_t close = chars.find(U']', i + 1);
            if (close == std::u32string::npos)
                return std::nullopt;
            size_t from = i + 1;
            if (from < close && chars[from] == U'^') {
                position.negated = true;
                ++from;
            }
            position.chars = chars.substr(from, close - from);
            i = close;
        } else {
            position.chars = chars.substr(i, 1);
        }
        condition.push_back(std::move(position));
    }
    return condition;
}

std::string ToUtf8(std::string_view bytes, const std::string& charset) {
    if (charset == "UTF-8")
        return std::string(bytes);
    icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), charset.c_str());
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<AffixRules> AffixRules::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    // The bytes are taken unchanged, since their character set is known only once Parse has found
    // the SET line.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

std::optional<AffixRules> AffixRules::Parse(std::string_view text, std::string& error) {
    AffixRules rules;
    // A byte order mark would otherwise stick to the first keyword and keep it from being
    // recognised.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    // SET decides how every other line reads, so it is found first.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const auto tokens = Tokens(text.substr(at, end - at));
        if (tokens.size() >= 2 && tokens[0] == "SET") {
            // Both spellings of UTF-8 are stored as one, because later code compares the name
            // exactly. If SET occurs more than once, the last one counts.
            rules.charset_ = tokens[1] == "UTF-8" || tokens[1] == "utf-8" ? "UTF-8" : std::string(tokens[1]);
        }
        at = end + 1;
    }

    // Entries still expected after each PFX/SFX header.
    std::unordered_map<AffixFlag, size_t> pending;
    std::unordered_map<AffixFlag, bool> cross;  // the header's cross-product mark
    std::vector<std::pair<std::string, AffixFlag*>> specialFlags = {{"NEEDAFFIX", &rules.needAffix},
                                                                    {"PSEUDOROOT", &rules.needAffix},
                                                                    {"FORBIDDENWORD", &rules.forbiddenWord},
                                                                    {"ONLYINCOMPOUND", &rules.onlyInCompound},
                                                                    {"CIRCUMFIX", &rules.circumfix}};
    std::unordered_map<std::string, std::string> deferredFlags;  // read once FLAG is known
    struct RawLine {
        size_t number;
        std::string text;
    };
    std::vector<RawLine> affixLines;

    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line = ToUtf8(text.substr(at, end - at), rules.charset_);
        at = end + 1;
        // Counts blank and comment lines too, so that error messages give the position in the
        // file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tokens = Tokens(line);
        if (tokens.empty() || tokens[0].starts_with("#"))
            continue;
        const std::string_view key = tokens[0];
        if (key == "FLAG" && tokens.size() >= 2) {
            if (tokens[1] == "long")
                rules.flagSyntax = FlagSyntax::Long;
            if (tokens[1] == "num")
                rules.flagSyntax = FlagSyntax::Num;
            if (tokens[1] == "UTF-8")
                rules.flagSyntax = FlagSyntax::Utf8;
        } else if (key == "FULLSTRIP") {
            rules.fullStrip = true;
        } else if (key == "IGNORE" && tokens.size() >= 2) {
            rules.ignore_ = Utf::Decode(tokens[1]);
        } else if ((key == "ICONV" || key == "OCONV") && tokens.size() >= 3) {
            auto& table = key == "ICONV" ? rules.iconv_ : rules.oconv_;
            table.emplace_back(Utf::Decode(tokens[1]), Utf::Decode(tokens[2]));
        } else if (key == "PFX" || key == "SFX") {
            affixLines.push_back({lineNumber, line});
        } else if (tokens.size() >= 2) {
            for (const auto& [name, target] : specialFlags) {
                if (key == name)
                    deferredFlags[name] = std::string(tokens[1]);
            }
        }
    }
    // NEEDAFFIX and PSEUDOROOT share a target; if a file has both, PSEUDOROOT wins because it
    // comes later in the list.
    for (const auto& [name, target] : specialFlags) {
        auto it = deferredFlags.find(name);
        if (it == deferredFlags.end())
            continue;
        const auto flags = rules.ParseFlags(it->second);
        // ParseFlags sorts its result, so its front need not be the first byte. For é, the bytes
        // C3 A9 come back as A9, C3, while the one-byte syntax needs C3.
        if (rules.flagSyntax == FlagSyntax::Char) {
            *target = static_cast<unsigned char>(it->second[0]);
        } else if (!flags.empty()) {
            *target = flags.front();
        }
    }
    // Longest patterns first, so that a conversion takes the longest match at each place.
    for (auto* table : {&rules.iconv_, &rules.oconv_}) {
        // The stable sort keeps file order among patterns of equal length, so the earlier line
        // wins.
        std::stable_sort(table->begin(), table->end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }

    for (const auto& raw : affixLines) {
        const auto tokens = Tokens(raw.text);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(raw.number) + ": " + why;
            return std::nullopt;
        };
        if (tokens.size() < 4)
            return fail("an affix line needs at least 4 fields");
        auto flags = rules.ParseFlags(tokens[1]);
        // Hunspell reads a one-byte flag from the first byte, even of a UTF-8 character.
        if (rules.flagSyntax == FlagSyntax::Char)
            flags = {static_cast<unsigned char>(tokens[1][0])};
        if (flags.size() != 1)
            return fail("an affix needs exactly one flag");
        const AffixFlag flag = flags.front();
        const bool prefix = tokens[0] == "PFX";
        // Keeps a prefix group and a suffix group with the same flag apart: flag 65 gives 131 for
        // PFX and 130 for SFX.
        const AffixFlag key = flag * 2 + (prefix ? 1 : 0);
        auto& remaining = pending[key];
        // A header such as "SFX S Y 2" sets the count, and the next two SFX S lines are read as
        // entries. A further one is taken as a header again and must have that shape.
        if (remaining == 0) {
            const auto count = Number(tokens[3]);
            if (!count || (tokens[2] != "Y" && tokens[2] != "N"))
                return fail("malformed affix header");
            remaining = *count;
            cross[key] = tokens[2] == "Y";
            continue;
        }
        --remaining;
        // The group is created by its first entry, not by the header, so a flag whose header
        // announces no entries has no group to look up.
        auto& group = prefix ? rules.prefixes_[flag] : rules.suffixes_[flag];
        AffixEntry entry;
        entry.prefix = prefix;
        entry.flag = flag;
        entry.cross = cross[key];
        // A field of "0" stands for nothing to strip, and likewise below for nothing to add.
        if (tokens[2] != "0")
            entry.strip = Utf::Decode(tokens[2]);
        std::string_view add = tokens[3];
        // The continuation flags are cut off before the "0" test, so "0/X" adds no text but still
        // carries flag X.
        if (const size_t slash = add.find('/'); slash != std::string_view::npos) {
            entry.next = rules.ParseFlags(add.substr(slash + 1));
            add = add.substr(0, slash);
        }
        if (add != "0")
            entry.add = rules.ToDictionarySpelling(Utf::Decode(add));
        // Stems pass through the same conversion, and strip has to match them character by
        // character.
        entry.strip = rules.ToDictionarySpelling(std::move(entry.strip));
        // The condition field is optional; without it the entry accepts whatever strip accepts.
        auto condition = ParseCondition(tokens.size() >= 5 ? tokens[4] : std::string_view("."));
        if (!condition)
            return fail("malformed condition");
        entry.condition = std::move(*condition);
        group.push_back(std::move(entry));
    }
    return rules;
}

std::vector<AffixFlag> AffixRules::ParseFlags(std::string_view field) const {
    std::vector<AffixFlag> flags;
    switch (flagSyntax) {
        case FlagSyntax::Char:
            // Read as unsigned so that bytes above 127 become flags 128 to 255 instead of huge
            // sign-extended values.
            for (unsigned char c : field)
                flags.push_back(c);
            break;
        case FlagSyntax::Long:
            // Two bytes make one flag, the first in the higher byte: "AB" gives 65 * 256 + 66 =
            // 16706. An odd byte at the end is ignored.
            for (size_t i = 0; i + 1 < field.size(); i += 2) {
                flags.push_back(static_cast<AffixFlag>(static_cast<unsigned char>(field[i])) << 8 |
                                static_cast<unsigned char>(field[i + 1]));
            }
            break;
        case FlagSyntax::Num: {
            size_t at = 0;
            while (at <= field.size()) {
                size_t comma = field.find(',', at);
                if (comma == std::string_view::npos)
                    comma = field.size();
                // Zero is skipped because it means "no flag" elsewhere, and so are fields that are
                // not numbers: "12,0,x,7" gives 7 and 12.
                if (auto n = Number(field.substr(at, comma - at)); n && *n > 0) {
                    flags.push_back(static_cast<AffixFlag>(*n));
                }
                at = comma + 1;
            }
            break;
        }
        case FlagSyntax::Utf8:
            for (char32_t c : Utf::Decode(field))
                flags.push_back(c);
            break;
    }
    // HasNext and the expander search the flags by bisection, which needs this order. Dropping
    // repeats keeps a doubled flag from applying its affixes twice.
    std::sort(flags.begin(), flags.end());
    flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
    return flags;
}

// One pass from left to right in which replaced text is not scanned again. With "ab" to "x" and
// "a" to "y", "aba" becomes "xy". The table must be sorted longest first, or "a" could hide "ab".
std::u32string AffixRules::Convert(const Conversions& table, std::u32string text) {
    if (table.empty())
        return text;
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : table) {
            // An empty pattern would match everywhere without moving i forward, and the loop would
            // not end.
            if (!from.empty() && text.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.push_back(text[i++]);
    }
    return out;
}

std::u32string AffixRules::ToDictionarySpelling(std::u32string text) const {
    // Conversion comes before removal, so ignored characters can still take part in a pattern, and
    // those a replacement brings in are removed as well.
    text = Convert(iconv_, std::move(text));
    if (!ignore_.empty()) {
        std::erase_if(text, [&](char32_t c) { return ignore_.find(c) != std::u32string::npos; });
    }
    return text;
}

std::u32string AffixRules::ToOutputSpelling(std::u32string text) const {
    return Convert(oconv_, std::move(text));
}

// Returns null, not an empty list, for a flag without prefixes. The pointer leads into this
// object's own table, so it must not be used after the rules are gone.
const std::vector<AffixEntry>* AffixRules::Prefixes(AffixFlag flag) const {
    auto it = prefixes_.find(flag);
    return it == prefixes_.end() ? nullptr : &it->second;
}

const std::vector<AffixEntry>* AffixRules::Suffixes(AffixFlag flag) const {
    auto it = suffixes_.find(flag);
    return it == suffixes_.end() ? nullptr : &it->second;
}

}  // namespace quillrun::tools

/*
 * Turns the stems of a .dic file into the word forms their affix flags allow. The file is first
 * read whole: each line is converted to UTF-8, split into stem, flags and fields, and kept as an
 * entry. Forbidden entries are then expanded into a set of held-back spellings, and the other
 * entries are expanded into a filter that checks length and that set before it calls the sink.
 * ExpandEntry does the affix work for one stem and hands suffixed forms to WithPrefixes. The
 * expander holds the rules by reference, so they must outlive it.
 */
#include "tools/dictionary/AffixExpander.hpp"

#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <unordered_set>

#include "tools/dictionary/Utf.hpp"

namespace quillrun::tools {
namespace {

// Flag 0 stands for a special flag that was not set, so it matches nothing. The search is binary,
// so flags must be sorted.
bool Has(const std::vector<AffixFlag>& flags, AffixFlag flag) {
    return flag != 0 && std::binary_search(flags.begin(), flags.end(), flag);
}

// The morphological fields after a .dic line's stem and flags.
std::string Fields(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    const size_t gap = line.find_first_of("\t ");
    if (gap == std::string_view::npos)
        return {};
    line.remove_prefix(gap);
    const size_t start = line.find_first_not_of("\t ");
    return start == std::string_view::npos ? std::string() : std::string(line.substr(start));
}

}  // namespace

bool AffixExpander::SplitLine(std::string_view line, std::string& stem, std::string& flags) {
    // Both outputs are cleared first because the caller reuses its strings, and a line without
    // flags must not keep those of the line before.
    stem.clear();
    flags.clear();
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // A leading tab or slash marks a comment in these files.
    if (line.empty() || line[0] == '\t' || line[0] == '/' || line[0] == '#')
        return false;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // An escaped slash belongs to the stem: "km\/h/AB" gives the stem "km/h" and the flags
        // "AB". A backslash before another character is kept as it is.
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
            stem += '/';
            ++i;
            continue;
        }
        if (c == '/' || c == '\t' || c == ' ')
            break;
        stem += c;
    }
    if (i < line.size() && line[i] == '/') {
        const size_t start = ++i;
        while (i < line.size() && line[i] != '\t' && line[i] != ' ')
            ++i;
        flags = std::string(line.substr(start, i - start));
    }
    // A line that begins with a space leaves the stem empty and is skipped like a comment.
    return !stem.empty();
}

// Puts prefixes on a form that already has its suffixes. A prefix from the entry's own flags needs
// cross on both sides: rootCross speaks for the suffixes, needCross tests the prefix. A prefix
// named by a suffix's continuation flags needs neither. Conditions are tested on the suffixed
// base, and a prefix reachable both ways is emitted twice.
void AffixExpander::WithPrefixes(const std::u32string& base, const std::vector<AffixFlag>& rootFlags,
                                 bool rootCross,
                                 const std::vector<const std::vector<AffixFlag>*>& continuations,
                                 bool circumfixed, const Emit& emit) const {
    auto apply = [&](AffixFlag flag, bool needCross) {
        const auto* prefixes = rules_.Prefixes(flag);
        if (!prefixes)
            return;
        for (const auto& prefix : *prefixes) {
            if (needCross && !prefix.cross)
                continue;
            if (prefix.HasNext(rules_.onlyInCompound))
                continue;
            // A circumfix needs both sides or neither.
            if (prefix.HasNext(rules_.circumfix) != circumfixed)
                continue;
            if (!prefix.AppliesTo(base, rules_.fullStrip))
                continue;
            emit(prefix.ApplyTo(base));
        }
    };
    if (rootCross) {
        for (AffixFlag flag : rootFlags)
            apply(flag, true);
    }
    for (const auto* next : continuations) {
        for (AffixFlag flag : *next)
            apply(flag, false);
    }
}

void AffixExpander::ExpandEntry(const std::u32string& stem, const std::vector<AffixFlag>& flags,
                                const Emit& emit) const {
    if (Has(flags, rules_.onlyInCompound))
        return;
    // NEEDAFFIX hides the bare stem, yet its affixed forms are still made below.
    if (!Has(flags, rules_.needAffix))
        emit(stem);
    const bool fullStrip = rules_.fullStrip;

    // Prefix alone, or with a suffix its continuation allows (the suffix sees the stem).
    for (AffixFlag flag : flags) {
        const auto* prefixes = rules_.Prefixes(flag);
        if (!prefixes)
            continue;
        for (const auto& prefix : *prefixes) {
            if (prefix.HasNext(rules_.onlyInCompound) || !prefix.AppliesTo(stem, fullStrip))
                continue;
            // A circumfix prefix is not emitted by itself; it waits for a suffix that carries the
            // same flag.
            const bool circumfixed = prefix.HasNext(rules_.circumfix);
            if (!circumfixed && !prefix.HasNext(rules_.needAffix))
                emit(prefix.ApplyTo(stem));
            for (AffixFlag next : prefix.next) {
                const auto* suffixes = rules_.Suffixes(next);
                if (!suffixes)
                    continue;
                for (const auto& suffix : *suffixes) {
                    if (suffix.HasNext(rules_.onlyInCompound) ||
                        suffix.HasNext(rules_.circumfix) != circumfixed) {
                        continue;
                    }
                    if (!suffix.AppliesTo(stem, fullStrip))
                        continue;
                    emit(prefix.ApplyTo(suffix.ApplyTo(stem)));
                }
            }
        }
    }

    // Suffixes, a second suffix from the first one's continuation, and prefixes on top.
    for (AffixFlag flag : flags) {
        const auto* suffixes = rules_.Suffixes(flag);
        if (!suffixes)
            continue;
        for (const auto& first : *suffixes) {
            if (first.HasNext(rules_.onlyInCompound) || !first.AppliesTo(stem, fullStrip))
                continue;
            const std::u32string once = first.ApplyTo(stem);
            const bool circumfixed = first.HasNext(rules_.circumfix);
            if (!circumfixed && !first.HasNext(rules_.needAffix))
                emit(once);
            for (AffixFlag next : first.next) {
                const auto* outer = rules_.Suffixes(next);
                if (!outer)
                    continue;
                for (const auto& second : *outer) {
                    if (second.HasNext(rules_.onlyInCompound) || !second.AppliesTo(once, fullStrip))
                        continue;
                    // With "happy", a first suffix that strips "y" and adds "iness" gives
                    // "happiness", and a second that adds "es" gives "happinesses"; the second
                    // one's condition is tested on "happiness".
                    const std::u32string twice = second.ApplyTo(once);
                    const bool both = circumfixed || second.HasNext(rules_.circumfix);
                    if (!both && !second.HasNext(rules_.needAffix))
                        emit(twice);
                    WithPrefixes(twice, flags, first.cross && second.cross, {&first.next, &second.next}, both,
                                 emit);
                }
            }
            // This runs even when the suffixed form was not emitted by itself, because a prefix
            // may complete a NEEDAFFIX or circumfix suffix.
            WithPrefixes(once, flags, first.cross, {&first.next}, circumfixed, emit);
        }
    }
}

bool AffixExpander::ExpandFile(const std::string& dicPath, const Sink& sink, std::string& error) const {
    return ExpandFileEntries(
        dicPath, [&](std::string_view form, const DicEntry&) { sink(form); }, error);
}

bool AffixExpander::ExpandFileEntries(const std::string& dicPath, const EntrySink& sink,
                                      std::string& error) const {
    std::ifstream in(dicPath, std::ios::binary);
    if (!in) {
        error = "cannot read " + dicPath;
        return false;
    }
    std::vector<DicEntry> entries;
    std::string line, stem, flagField;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            continue;  // the entry count
        }
        if (rules_.Charset() != "UTF-8") {
            // The text is copied to UTF-16 first, so line can be cleared; the clear is needed
            // because toUTF8String appends.
            icu::UnicodeString text(line.data(), static_cast<int32_t>(line.size()), rules_.Charset().c_str());
            line.clear();
            text.toUTF8String(line);
        }
        if (!SplitLine(line, stem, flagField))
            continue;
        // Entries are collected before any is expanded, since a forbidden one may follow those it
        // affects. The vector does not grow afterwards, so a sink can tell entries apart by
        // address.
        entries.push_back({rules_.ToDictionarySpelling(Utf::Decode(stem)), rules_.ParseFlags(flagField),
                           Fields(line)});
    }

    // Forbidden entries first: their forms are held back from everything the others make.
    std::unordered_set<std::string> forbidden;
    for (const auto& entry : entries) {
        if (!Has(entry.flags, rules_.forbiddenWord))
            continue;
        ExpandEntry(entry.stem, entry.flags, [&](const std::u32string& form) {
            forbidden.insert(Utf::Encode(rules_.ToOutputSpelling(form)));
        });
    }
    std::string utf8;
    const DicEntry* current = nullptr;
    const Emit emit = [&](const std::u32string& form) {
        // The length is counted in code points of the dictionary spelling, before the output
        // conversion.
        if (longest_ && form.size() > longest_ && form.find(U'-') == std::u32string::npos)
            return;
        utf8.clear();
        Utf::AppendEncoded(rules_.ToOutputSpelling(form), utf8);
        if (!forbidden.empty() && forbidden.contains(utf8))
            return;
        sink(utf8, *current);
    };
    for (const auto& entry : entries) {
        // emit reads the entry through this pointer, so it has to be set before the expansion
        // starts.
        current = &entry;
        if (!Has(entry.flags, rules_.forbiddenWord))
            ExpandEntry(entry.stem, entry.flags, emit);
    }
    return true;
}

}  // namespace quillrun::tools

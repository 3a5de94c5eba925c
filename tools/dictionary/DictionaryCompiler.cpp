/*
 * Compiles word lists and hunspell dictionaries into one word graph. Run parses the options, loads
 * the drop rules' tables and the additions, and sends each source entry through one lambda that
 * normalises it, judges it, and either marks its word or puts it on a pile. The sorted pile then
 * passes through fixed steps: words found only before a hyphenated pronoun go, the drop rules are
 * applied, additions are put in, and the --within graph cuts the rest. Additions come after the
 * rules so that these do not remove them, but --within still limits them.
 */
#include "tools/dictionary/DictionaryCompiler.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <set>
#include <unordered_map>

#include "tools/dictionary/Additions.hpp"
#include "tools/dictionary/AffixExpander.hpp"
#include "tools/dictionary/AffixRules.hpp"
#include "tools/dictionary/DropRules.hpp"
#include "tools/dictionary/EntryFilter.hpp"
#include "tools/dictionary/RemovalReport.hpp"
#include "tools/dictionary/GraphFile.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/Symbols.hpp"
#include "tools/dictionary/Utf.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

// For List and Stems the path names the file itself; for the two hunspell kinds it is a base to
// which ".aff" and ".dic" are added.
struct Source {
    // OffensiveForms: a hunspell dictionary read only for the forms of offensive stems.
    enum class Kind { List, Stems, Hunspell, OffensiveForms } kind;
    std::string path;
};

// Filled by Parse and not changed afterwards. minLength is tested on the normalised word of every
// source, while longestForm bounds hunspell forms and leaves lists and stems alone.
struct Options {
    std::string output;
    std::string within;
    size_t minLength = 3;
    size_t longestForm = 0;  // 0: no bound
    EntryFilter filter;
    std::vector<Source> sources;
    std::vector<std::string> exceptFiles;
    std::set<std::string> hyphenPronouns;
    // The drop rules' tables and the reviewed additions.
    std::string report;
    std::string vowels;
    std::vector<std::string> offensiveFiles;
    std::vector<std::string> abbreviationFiles;
    std::vector<std::string> symbolFiles;
    std::vector<std::string> keepFiles;
    std::vector<std::string> commonFiles;
    std::vector<std::string> addFiles;
};

// Empty parts are dropped, so "nos,,vos" gives two names and an empty text gives none.
std::set<std::string> SplitCommas(const std::string& text) {
    std::set<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > at)
            parts.insert(text.substr(at, comma - at));
        at = comma + 1;
    }
    return parts;
}

size_t CodePoints(std::string_view utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

std::string WithoutDots(std::string_view entry) {
    std::string letters;
    for (char c : entry) {
        if (c != '.')
            letters += c;
    }
    return letters;
}

// Sorts and collapses duplicates in place.
void Unique(std::vector<std::string>& words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

// A word collection that collapses its duplicates now and then: expansions repeat forms a lot.
struct WordPile {
    // The vector may hold duplicates at any moment, so a reader must call Unique on it before
    // using it as a sorted set.
    std::vector<std::string> words;
    size_t uniqueAt = 0;
    void Add(std::string word) {
        words.push_back(std::move(word));
        // Waiting until the pile has more than doubled keeps the cost of repeated sorting low. The
        // first collapse comes at 1,048,577 words; if 600,000 remain, the next comes once there
        // are more than 2,248,576.
        if (words.size() > 2 * uniqueAt + (1u << 20)) {
            Unique(words);
            uniqueAt = words.size();
        }
    }
};

// Reads the arguments from left to right, or returns nothing with the reason in error. A repeated
// file or source option adds to its list, and a repeated single value replaces the earlier one.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so it must be called just once per option. The pointer leads
        // into args and stays valid as long as they do.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--keep-capitalised") {
            options.filter.keepCapitalised = true;
        } else if (std::vector<std::string>* files = arg == "--offensive"       ? &options.offensiveFiles
                                                    : arg == "--abbreviations" ? &options.abbreviationFiles
                                                    : arg == "--symbols"       ? &options.symbolFiles
                                                    : arg == "--keep"          ? &options.keepFiles
                                                    : arg == "--common"        ? &options.commonFiles
                                                    : arg == "--add"           ? &options.addFiles
                                                                               : nullptr) {
            // files is set only for the options that collect table files, so one branch serves all
            // six.
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            files->push_back(*v);
        } else if (arg == "--report" || arg == "--vowels") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            (arg == "--report" ? options.report : options.vowels) = *v;
        } else if (arg == "--output" || arg == "--within" || arg == "--list" || arg == "--stems" ||
                   arg == "--hunspell" || arg == "--offensive-forms" || arg == "--except" ||
                   arg == "--drop-before-hyphen" ||
                   arg == "--min-length" || arg == "--longest-form") {
            const std::string* v = value();
            if (!v)
                return std::nullopt;
            if (arg == "--output")
                options.output = *v;
            if (arg == "--within")
                options.within = *v;
            if (arg == "--list")
                options.sources.push_back({Source::Kind::List, *v});
            if (arg == "--stems")
                options.sources.push_back({Source::Kind::Stems, *v});
            if (arg == "--hunspell")
                options.sources.push_back({Source::Kind::Hunspell, *v});
            if (arg == "--offensive-forms")
                options.sources.push_back({Source::Kind::OffensiveForms, *v});
            if (arg == "--except")
                options.exceptFiles.push_back(*v);
            if (arg == "--drop-before-hyphen")
                options.hyphenPronouns = SplitCommas(*v);
            if (arg == "--min-length" || arg == "--longest-form") {
                size_t& target = arg == "--min-length" ? options.minLength : options.longestForm;
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), target);
                // The whole value has to be a number: "12a" leaves end before the last character
                // and is refused, and so is a minus sign, because the target is unsigned.
                if (ec != std::errc() || end != v->data() + v->size()) {
                    error = arg + " needs a number, not " + *v;
                    return std::nullopt;
                }
            }
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    // Required options are checked after the loop because arguments may come in any order.
    if (options.output.empty()) {
        error = "--output is missing";
        return std::nullopt;
    }
    if (options.sources.empty()) {
        error = "no source (--list, --stems or --hunspell)";
        return std::nullopt;
    }
    // An empty value passes this test, so --vowels may be left out.
    if (options.vowels.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
        error = "--vowels takes capital letters A-Z, not " + options.vowels;
        return std::nullopt;
    }
    return options;
}

}  // namespace

// Returns 2 for wrong arguments, 1 when a table, source or output fails, and 0 on success. Nothing
// is written to the output path until the sources have been read and the word list is final.
int DictionaryCompiler::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto options = Parse(args, error);
    if (!options) {
        err << "quillrun-dictc: " << error << '\n';
        return 2;
    }
    WordNormaliser normaliser;
    if (!normaliser.Ready()) {
        err << "quillrun-dictc: ICU has no Latin-ASCII transform\n";
        return 1;
    }

    // Holds entries in the spelling of the files, not normalised: an exception stops that
    // spelling, while another spelling of the same word can still bring it in.
    std::set<std::string> excluded;
    for (const auto& file : options->exceptFiles) {
        auto entries = SourceReader::ReadPlainList(file);
        if (!entries) {
            err << "quillrun-dictc: cannot read " << file << '\n';
            return 1;
        }
        excluded.insert(entries->begin(), entries->end());
    }

    DropRules rules(normaliser);
    rules.keepCapitalised = options->filter.keepCapitalised;
    rules.vowels = options->vowels;
    // Each list of files is paired with the member function that reads it, so the three tables
    // share one loop and one error path.
    for (auto [files, read] : {std::pair{&options->offensiveFiles, &DropRules::ReadOffensive},
                               std::pair{&options->keepFiles, &DropRules::ReadKeep},
                               std::pair{&options->commonFiles, &DropRules::ReadCommon}}) {
        for (const auto& file : *files) {
            if (!(rules.*read)(file, error)) {
                err << "quillrun-dictc: " << error << '\n';
                return 1;
            }
        }
    }
    // These two tables share a reader and differ in the rule under which their content is filed.
    for (auto [files, rule] : {std::pair{&options->abbreviationFiles, DropRule::Abbreviation},
                               std::pair{&options->symbolFiles, DropRule::Symbol}}) {
        for (const auto& file : *files) {
            if (!rules.ReadOwn(file, rule, error)) {
                err << "quillrun-dictc: " << error << '\n';
                return 1;
            }
        }
    }
    // Additions are read before the sources, so a bad file ends the run before the long expansion
    // starts.
    std::vector<Addition> additions;
    for (const auto& file : options->addFiles) {
        if (!ReadAdditions(file, normaliser, additions, error)) {
            err << "quillrun-dictc: " << error << '\n';
            return 1;
        }
    }

    WordPile words;
    WordPile hunspellWords;  // kept only to judge the parts before a hyphen
    WordPile beforeHyphen;
    size_t entryCount = 0;
    // Takes one entry from any source. A second pile in also receives the accepted word, longest
    // of 0 means no bound, and offensiveOnly lets the entry leave a mark but adds no word.
    auto add = [&](std::string_view entry, const EntryOrigin& origin, WordPile* also, size_t longest,
                   bool offensiveOnly) {
        ++entryCount;
        // The expander lets long hyphenated forms through for the sake of the part before the
        // hyphen. They are dropped here, while the caller still looks at that part.
        if (longest && CodePoints(entry) > longest)
            return;
        // Normalising first: it gives up at the first character outside the alphabet.
        auto word = normaliser.Normalise(entry);
        // A dotted entry (acc., Ltd.) marks its letters as an abbreviation.
        const bool dotted = !word && entry.find('.') != std::string_view::npos;
        // Dots are removed only after the plain entry failed: "acc." is tried again as "acc". If
        // another character is the obstacle, this fails too and the entry is dropped below.
        if (dotted)
            word = normaliser.Normalise(WithoutDots(entry));
        // The length is checked a second time because normalising can lengthen a word: ten
        // characters with one "ß" can become eleven letters, which a bound of 10 must refuse.
        if (!word || word->size() < options->minLength || (longest && word->size() > longest))
            return;
        // An excepted entry leaves before it is judged, so it neither adds its word nor marks it.
        if (!excluded.empty() && excluded.contains(std::string(entry)))
            return;
        // A dotted entry is marked as an abbreviation without asking the rules, with the entry
        // itself as the reason.
        auto mark = dotted ? std::pair{DropRule::Abbreviation, std::string(entry)} : rules.JudgeEntry(entry, origin);
        if (offensiveOnly) {
            // Marks of other kinds are ignored, because such a source is read for its offensive
            // stems alone.
            if (mark && mark->first == DropRule::Offensive)
                rules.Mark(*word, mark->first, mark->second);
            return;
        }
        if (mark) {
            // A marked entry adds nothing, but another entry may still add the same word. The
            // conflict is left to rules.Apply, which gets the complete list.
            rules.Mark(*word, mark->first, mark->second);
            return;
        }
        // The filter comes after the judgement, so an entry that it would refuse can still leave a
        // mark.
        if (!options->filter.Keep(entry))
            return;
        // The copy has to be made before the word is moved into the main pile.
        if (also)
            also->Add(*word);
        words.Add(std::move(*word));
    };
    for (const auto& source : options->sources) {
        if (source.kind == Source::Kind::Hunspell || source.kind == Source::Kind::OffensiveForms) {
            const bool offensiveOnly = source.kind == Source::Kind::OffensiveForms;
            auto affixes = AffixRules::Read(source.path + ".aff", error);
            if (!affixes) {
                err << "quillrun-dictc: " << source.path << ".aff: " << error << '\n';
                return 1;
            }
            const bool judgeHyphens = !options->hyphenPronouns.empty() && !offensiveOnly;
            AffixExpander expander(*affixes);
            // Ligatures and sharp s may grow in normalisation; the bound is checked again after it.
            expander.SetLongestForm(options->longestForm);
            // Remembers the answer for each flag, so a prefix class is examined once per source.
            // It is local to the source because another .aff file may give the same flag a
            // different meaning.
            std::unordered_map<AffixFlag, bool> unitClasses;
            auto takesUnitPrefixes = [&](const std::vector<AffixFlag>& flags) {
                for (AffixFlag flag : flags) {
                    // The entry is first stored as false; added tells whether the real answer
                    // still has to be worked out.
                    auto [it, added] = unitClasses.try_emplace(flag, false);
                    if (added) {
                        const auto* prefixes = affixes->Prefixes(flag);
                        it->second = prefixes && Symbols::IsUnitPrefixClass(*prefixes);
                    }
                    if (it->second)
                        return true;
                }
                return false;
            };
            const AffixExpander::DicEntry* judged = nullptr;
            std::string stem;
            EntryOrigin origin;
            const bool read = expander.ExpandFileEntries(
                source.path + ".dic",
                [&](std::string_view form, const AffixExpander::DicEntry& entry) {
                    // An entry yields many forms in a row, so its stem and origin are prepared
                    // once. Comparing addresses works because the expander keeps its entries in
                    // one vector while it calls back.
                    if (judged != &entry) {
                        judged = &entry;
                        stem = Utf::Encode(entry.stem);
                        origin = {stem, entry.fields, takesUnitPrefixes(entry.flags)};
                    }
                    add(form, origin, judgeHyphens ? &hunspellWords : nullptr, options->longestForm, offensiveOnly);
                    if (!judgeHyphens)
                        return;
                    // "alegamo" of "alegamo-nos" is a form only before its pronoun.
                    const size_t hyphen = form.find('-');
                    // A form without a hyphen, or with nothing before it, has no part to judge.
                    if (hyphen == std::string_view::npos || hyphen == 0)
                        return;
                    std::string_view after = form.substr(hyphen + 1);
                    // Only the part between the first and second hyphen is compared: "dar-se-ia"
                    // gives "se". If that is a listed pronoun, the normalised "dar" goes on the
                    // beforeHyphen pile.
                    after = after.substr(0, after.find('-'));
                    if (!options->hyphenPronouns.contains(std::string(after)))
                        return;
                    if (auto before = normaliser.Normalise(form.substr(0, hyphen)))
                        beforeHyphen.Add(std::move(*before));
                },
                error);
            if (!read) {
                err << "quillrun-dictc: " << error << '\n';
                return 1;
            }
            continue;
        }
        auto entries = source.kind == Source::Kind::List ? SourceReader::ReadPlainList(source.path)
                                                         : SourceReader::ReadHunspellStems(source.path);
        if (!entries) {
            err << "quillrun-dictc: cannot read " << source.path << '\n';
            return 1;
        }
        for (const auto& entry : *entries)
            add(entry, {}, nullptr, 0, false);
    }
    std::vector<std::string> result = std::move(words.words);
    // The set operations below need a sorted list without duplicates.
    Unique(result);

    if (!beforeHyphen.words.empty()) {
        // Leave out what exists only before a hyphenated pronoun, in either source.
        Unique(beforeHyphen.words);
        Unique(hunspellWords.words);
        std::vector<std::string> onlyBefore;
        // With "alegamo-nos" as the only source of "alegamo", the word is in the first pile but
        // not in the second, and so it is removed. "dar" is kept if hunspell also gives it as an
        // accepted form of its own.
        std::set_difference(beforeHyphen.words.begin(), beforeHyphen.words.end(), hunspellWords.words.begin(),
                            hunspellWords.words.end(), std::back_inserter(onlyBefore));
        std::vector<std::string> kept;
        std::set_difference(result.begin(), result.end(), onlyBefore.begin(), onlyBefore.end(),
                            std::back_inserter(kept));
        result = std::move(kept);
    }

    // Without additions the list is not sorted again after this call, so Apply must keep its order
    // for the intersection and the graph.
    rules.Apply(result);
    if (!additions.empty()) {
        for (const auto& addition : additions)
            result.push_back(addition.word);
        // An addition may already be in the list, and push_back breaks the order, so both are put
        // right here.
        Unique(result);
    }

    if (!options->within.empty()) {
        auto allowed = GraphFile::Read(options->within);
        if (!allowed) {
            err << "quillrun-dictc: cannot read the graph " << options->within << '\n';
            return 1;
        }
        std::vector<std::string> kept;
        // Both ranges must be sorted. A word stays only if the other graph holds it too.
        std::set_intersection(result.begin(), result.end(), allowed->begin(), allowed->end(),
                              std::back_inserter(kept));
        result = std::move(kept);
    }

    if (!GraphFile::Write(result, options->output, error)) {
        err << "quillrun-dictc: " << options->output << ": " << error << '\n';
        return 1;
    }
    // The report is written after the graph, so a failure here leaves the new graph in place. It
    // receives the full list of additions, including those that --within has cut.
    if (!options->report.empty() && !RemovalReport::Write(options->report, rules.Removals(), additions, error)) {
        err << "quillrun-dictc: " << options->report << ": " << error << '\n';
        return 1;
    }
    // entryCount grows with each call of add, so it includes repeated expanded forms and entries
    // that were dropped.
    out << options->output << ": " << result.size() << " words from " << entryCount << " entries\n";
    return 0;
}

}  // namespace quillrun::tools

#include "tools/dictionary/DictionaryCompiler.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <ostream>

#include "tools/dictionary/AffixExpander.hpp"
#include "tools/dictionary/AffixRules.hpp"
#include "tools/dictionary/EntryFilter.hpp"
#include "tools/dictionary/GraphFile.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

struct Source {
    enum class Kind { List, Stems, Hunspell } kind;
    std::string path;
};

struct Options {
    std::string output;
    std::string within;
    size_t minLength = 3;
    size_t longestForm = 0;  // 0: no bound
    EntryFilter filter;
    std::vector<Source> sources;
    std::vector<std::string> exceptFiles;
    std::set<std::string> hyphenPronouns;
};

std::set<std::string> SplitCommas(const std::string& text) {
    std::set<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        if (comma > at) parts.insert(text.substr(at, comma - at));
        at = comma + 1;
    }
    return parts;
}

size_t CodePoints(std::string_view utf8) {
    size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

// Sorts and collapses duplicates in place.
void Unique(std::vector<std::string>& words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--keep-capitalised") {
            options.filter.keepCapitalised = true;
        } else if (arg == "--output" || arg == "--within" || arg == "--list" || arg == "--stems" ||
                   arg == "--hunspell" || arg == "--except" || arg == "--drop-before-hyphen" ||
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
            if (arg == "--except")
                options.exceptFiles.push_back(*v);
            if (arg == "--drop-before-hyphen")
                options.hyphenPronouns = SplitCommas(*v);
            if (arg == "--min-length" || arg == "--longest-form") {
                size_t& target = arg == "--min-length" ? options.minLength : options.longestForm;
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), target);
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
    if (options.output.empty()) {
        error = "--output is missing";
        return std::nullopt;
    }
    if (options.sources.empty()) {
        error = "no source (--list, --stems or --hunspell)";
        return std::nullopt;
    }
    return options;
}

}  // namespace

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

    std::set<std::string> excluded;
    for (const auto& file : options->exceptFiles) {
        auto entries = SourceReader::ReadPlainList(file);
        if (!entries) {
            err << "quillrun-dictc: cannot read " << file << '\n';
            return 1;
        }
        excluded.insert(entries->begin(), entries->end());
    }

    std::vector<std::string> words;
    std::vector<std::string> hunspellWords;  // kept only to judge the parts before a hyphen
    std::vector<std::string> beforeHyphen;
    size_t entryCount = 0;
    size_t uniqueAt = 0;
    auto add = [&](std::string_view entry, std::vector<std::string>* also, size_t longest) {
        ++entryCount;
        if (longest && CodePoints(entry) > longest) return;
        if (!options->filter.Keep(entry) || (!excluded.empty() && excluded.contains(std::string(entry)))) return;
        auto word = normaliser.Normalise(entry);
        if (!word || word->size() < options->minLength || (longest && word->size() > longest)) return;
        if (also) also->push_back(*word);
        words.push_back(std::move(*word));
        // Expansions repeat forms a lot: collapse now and then to keep memory in check.
        if (words.size() > 2 * uniqueAt + (1u << 20)) {
            Unique(words);
            uniqueAt = words.size();
        }
    };
    for (const auto& source : options->sources) {
        if (source.kind == Source::Kind::Hunspell) {
            auto rules = AffixRules::Read(source.path + ".aff", error);
            if (!rules) {
                err << "quillrun-dictc: " << source.path << ".aff: " << error << '\n';
                return 1;
            }
            const bool judgeHyphens = !options->hyphenPronouns.empty();
            AffixExpander expander(*rules);
            // Ligatures and sharp s may grow in normalisation; the bound is checked again after it.
            expander.SetLongestForm(options->longestForm);
            const bool read = expander.ExpandFile(
                source.path + ".dic",
                [&](std::string_view form) {
                    add(form, judgeHyphens ? &hunspellWords : nullptr, options->longestForm);
                    if (!judgeHyphens) return;
                    // "alegamo" of "alegamo-nos" is a form only before its pronoun.
                    const size_t hyphen = form.find('-');
                    if (hyphen == std::string_view::npos || hyphen == 0) return;
                    std::string_view after = form.substr(hyphen + 1);
                    after = after.substr(0, after.find('-'));
                    if (!options->hyphenPronouns.contains(std::string(after))) return;
                    if (auto before = normaliser.Normalise(form.substr(0, hyphen))) beforeHyphen.push_back(*before);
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
        for (const auto& entry : *entries) add(entry, nullptr, 0);
    }
    Unique(words);

    if (!beforeHyphen.empty()) {
        // Leave out what exists only before a hyphenated pronoun, in either source.
        Unique(beforeHyphen);
        Unique(hunspellWords);
        std::vector<std::string> onlyBefore;
        std::set_difference(beforeHyphen.begin(), beforeHyphen.end(), hunspellWords.begin(), hunspellWords.end(),
                            std::back_inserter(onlyBefore));
        std::vector<std::string> kept;
        std::set_difference(words.begin(), words.end(), onlyBefore.begin(), onlyBefore.end(),
                            std::back_inserter(kept));
        words = std::move(kept);
    }

    if (!options->within.empty()) {
        auto allowed = GraphFile::Read(options->within);
        if (!allowed) {
            err << "quillrun-dictc: cannot read the graph " << options->within << '\n';
            return 1;
        }
        std::vector<std::string> kept;
        std::set_intersection(words.begin(), words.end(), allowed->begin(), allowed->end(),
                              std::back_inserter(kept));
        words = std::move(kept);
    }

    if (!GraphFile::Write(words, options->output, error)) {
        err << "quillrun-dictc: " << options->output << ": " << error << '\n';
        return 1;
    }
    out << options->output << ": " << words.size() << " words from " << entryCount << " entries\n";
    return 0;
}

}  // namespace quillrun::tools

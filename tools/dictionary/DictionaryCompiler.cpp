#include "tools/dictionary/DictionaryCompiler.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

#include "tools/dictionary/EntryFilter.hpp"
#include "tools/dictionary/GraphFile.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

struct Source {
    enum class Kind { List, Stems } kind;
    std::string path;
};

struct Options {
    std::string output;
    std::string within;
    size_t minLength = 3;
    EntryFilter filter;
    std::vector<Source> sources;
};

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
                   arg == "--min-length") {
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
            if (arg == "--min-length") {
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), options.minLength);
                if (ec != std::errc() || end != v->data() + v->size()) {
                    error = "--min-length needs a number, not " + *v;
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
        error = "no source (--list or --stems)";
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

    std::vector<std::string> words;
    size_t entryCount = 0;
    for (const auto& source : options->sources) {
        auto entries = source.kind == Source::Kind::List ? SourceReader::ReadPlainList(source.path)
                                                         : SourceReader::ReadHunspellStems(source.path);
        if (!entries) {
            err << "quillrun-dictc: cannot read " << source.path << '\n';
            return 1;
        }
        entryCount += entries->size();
        for (const auto& entry : *entries) {
            if (!options->filter.Keep(entry))
                continue;
            auto word = normaliser.Normalise(entry);
            if (word && word->size() >= options->minLength)
                words.push_back(std::move(*word));
        }
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());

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

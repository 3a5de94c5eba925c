/*
 * Compares compiled word graphs with what hunspell accepts and prints the result as Markdown. Run
 * turns the arguments into a list of cultures, and Measure makes one row of figures for each.
 * Measure works on sorted lists of normalised words and asks the hunspell program itself about two
 * sets of spellings: a sample of expanded forms, and the list entries behind words that no
 * expanded form gives. A culture's main table line is printed as soon as it is measured, while the
 * removal counts and samples come from the rows kept until the end. The first failure stops the
 * run.
 */
#include "tools/dictionary/CoverageReport.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <unordered_set>

#include "tools/dictionary/AffixExpander.hpp"
#include "tools/dictionary/EntryFilter.hpp"
#include "tools/dictionary/GraphFile.hpp"
#include "tools/dictionary/RemovalReport.hpp"
#include "tools/dictionary/SourceReader.hpp"
#include "tools/dictionary/Utf.hpp"
#include "tools/dictionary/WordNormaliser.hpp"

namespace quillrun::tools {
namespace {

// These bounds apply to normalised words and are measured with size(). The table heading in Run
// spells out "3-10" as text, so it has to change with them.
constexpr size_t kShortest = 3;
constexpr size_t kLongest = 10;
// Caps both printed samples: the graph words without an accepted spelling and the expanded forms
// that hunspell refuses.
constexpr size_t kRejectedShown = 12;

// One --culture and the options that follow it. Run builds it by position, so a new or moved field
// must be matched there. The hunspell member is a path without extension: Measure adds ".aff" and
// ".dic", and the hunspell command takes it as it is.
struct Culture {
    std::string name;
    std::string graph;
    std::string hunspell;
    std::vector<std::string> lists;
    EntryFilter filter;
    std::string removed;  // the compiler's removal report, or empty
};

// The figures for one culture. Each count has its own whole: held is a part of hunspellForms,
// rejected of words, and sampleRejected of sampleChecked.
struct Row {
    std::string culture;
    size_t words = 0;
    size_t hunspellForms = 0;  // 3 to 10 letters
    size_t held = 0;
    size_t rejected = 0;
    std::vector<std::string> rejectedSample;
    size_t sampleChecked = 0;
    std::vector<std::string> sampleRejected;
    RemovalReport::Sections removals;
};

// The lines `hunspell -l` prints for these entries: the ones it rejects.
std::optional<std::vector<std::string>> HunspellRejects(const std::string& base,
                                                        const std::vector<std::string>& entries,
                                                        std::string& error) {
    // The process id keeps two reports that run at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      fmt::format("quillrun-report-{}-{}.txt", getpid(), entries.size());
    {
        // The inner block closes the stream, so the entries are flushed to disk before hunspell
        // opens the file.
        std::ofstream out(file, std::ios::trunc);
        for (const auto& entry : entries)
            out << entry << '\n';
    }
    const std::string command = fmt::format("hunspell -i UTF-8 -d '{}' -l < '{}'", base, file.string());
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot run " + command;
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        text.append(buffer, n);
    // pclose waits for hunspell to end, so the input file can be removed only after it. The output
    // has been read to its end by then, and a status other than zero discards it.
    const int status = pclose(pipe);
    std::filesystem::remove(file);
    if (status != 0) {
        error = "hunspell failed: " + command;
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // Blank lines are skipped, and a last line without a newline is still taken.
        if (end > at)
            lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Restricts the hunspell sample to forms made of letters alone, so each line of input is a single
// word. Empty text does not count.
bool OnlyLetters(std::string_view utf8) {
    const auto text = Utf::Decode(utf8);
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char32_t c) { return u_isalpha(static_cast<UChar32>(c)); });
}

// Works out one row, or returns nothing with the reason in error. The normalised forms serve
// twice: first to see how many of them the graph holds, then to find graph words that none of them
// spells.
std::optional<Row> Measure(const Culture& culture, size_t sampleSize, const WordNormaliser& normaliser,
                           std::string& error) {
    Row row;
    row.culture = culture.name;
    auto dictionary = GraphFile::Read(culture.graph);
    if (!dictionary) {
        error = "cannot read the graph " + culture.graph;
        return std::nullopt;
    }
    row.words = dictionary->size();
    // Words a rule removed on purpose are no loss of coverage: the share counts the others.
    std::unordered_set<std::string> removed;
    if (!culture.removed.empty()) {
        auto sections = RemovalReport::Read(culture.removed);
        if (!sections) {
            error = "cannot read the removal report " + culture.removed;
            return std::nullopt;
        }
        for (const auto& [section, words] : *sections) {
            // The "added" section lists words that were put in, not taken out, so it must not
            // reduce the forms counted below.
            if (section != "added")
                removed.insert(words.begin(), words.end());
        }
        row.removals = std::move(*sections);
    }
    auto rules = AffixRules::Read(culture.hunspell + ".aff", error);
    if (!rules)
        return std::nullopt;

    // Every hunspell form, normalised; and a spread sample of them in their own spelling.
    std::vector<std::string> forms;
    std::vector<std::string> raw;
    AffixExpander expander(*rules);
    const bool read = expander.ExpandFile(
        culture.hunspell + ".dic",
        [&](std::string_view form) {
            // The raw form is taken before the filter and the normaliser, so the sample tests the
            // affix expansion itself.
            if (OnlyLetters(form))
                raw.emplace_back(form);
            if (!culture.filter.Keep(form))
                return;
            if (auto word = normaliser.Normalise(form))
                forms.push_back(std::move(*word));
        },
        error);
    if (!read)
        return std::nullopt;
    // Sorting and removing duplicates counts each word once and gives set_difference below the
    // order it needs.
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());

    for (const auto& form : forms) {
        if (form.size() < kShortest || form.size() > kLongest || removed.contains(form))
            continue;
        ++row.hunspellForms;
        // The comparison adds 1 or 0. The binary search relies on the graph's words being sorted.
        row.held += std::binary_search(dictionary->begin(), dictionary->end(), form);
    }

    std::vector<std::string> sample;
    if (!raw.empty() && sampleSize > 0) {
        // The step is rounded down, so the sample can exceed the size asked for: 5000 forms and a
        // size of 2000 give a step of 2 and 2500 forms. With 1500 forms the division gives 0, and
        // the lower bound of 1 takes them all. sampleChecked therefore records the real size.
        const size_t step = std::max<size_t>(1, raw.size() / sampleSize);
        for (size_t i = 0; i < raw.size(); i += step)
            sample.push_back(raw[i]);
        auto rejected = HunspellRejects(culture.hunspell, sample, error);
        if (!rejected)
            return std::nullopt;
        row.sampleChecked = sample.size();
        row.sampleRejected = std::move(*rejected);
    }

    // Words no hunspell form spells: accepted only if a list entry spelling them passes hunspell.
    std::vector<std::string> candidates;
    // The forms here are not limited by length, so a graph word of more than ten letters can also
    // be matched.
    std::set_difference(dictionary->begin(), dictionary->end(), forms.begin(), forms.end(),
                        std::back_inserter(candidates));
    const std::unordered_set<std::string> open(candidates.begin(), candidates.end());
    std::vector<std::string> entries;
    std::vector<std::string> entryWords;
    for (const auto& list : culture.lists) {
        auto lines = SourceReader::ReadPlainList(list);
        if (!lines) {
            error = "cannot read " + list;
            return std::nullopt;
        }
        for (const auto& entry : *lines) {
            if (!culture.filter.Keep(entry))
                continue;
            auto word = normaliser.Normalise(entry);
            // Entries for words already matched by a form are left out, which keeps the second
            // hunspell run small.
            if (!word || !open.contains(*word))
                continue;
            // The two vectors run in parallel: entries[i] is the spelling shown to hunspell, and
            // entryWords[i] is the word it stands for.
            entries.push_back(entry);
            entryWords.push_back(std::move(*word));
        }
    }
    std::unordered_set<std::string> accepted;
    if (!entries.empty()) {
        auto rejected = HunspellRejects(culture.hunspell, entries, error);
        if (!rejected)
            return std::nullopt;
        const std::unordered_set<std::string> no(rejected->begin(), rejected->end());
        for (size_t i = 0; i < entries.size(); ++i) {
            // One accepted spelling is enough. If two entries normalise to the same word and
            // hunspell refuses one of them, the word still counts as accepted.
            if (!no.contains(entries[i]))
                accepted.insert(entryWords[i]);
        }
    }
    std::vector<std::string> rejectedWords;
    for (const auto& word : candidates) {
        if (!accepted.contains(word))
            rejectedWords.push_back(word);
    }
    row.rejected = rejectedWords.size();
    // Spreads the sample over the sorted list: 30 words give a step of 2, and the loop stops after
    // twelve, at index 22.
    const size_t step = std::max<size_t>(1, rejectedWords.size() / kRejectedShown);
    for (size_t i = 0; i < rejectedWords.size() && row.rejectedSample.size() < kRejectedShown; i += step) {
        row.rejectedSample.push_back(rejectedWords[i]);
    }
    return row;
}

// A whole of zero gives "-" instead of a division by zero; 1 of 8 gives "12.50 %".
std::string Percent(size_t part, size_t whole) {
    return whole == 0
               ? "-"
               : fmt::format("{:.2f} %", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

}  // namespace

// Returns 2 for wrong arguments, before any culture is measured, 1 when a measurement fails, and 0
// otherwise. Options other than --sample belong to the latest --culture before them.
int CoverageReport::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto misuse = [&](const std::string& message) {
        err << "quillrun-dict-report: " << message << '\n';
        return 2;
    };
    std::vector<Culture> cultures;
    size_t sampleSize = 2000;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--keep-capitalised") {
            if (cultures.empty())
                return misuse("--keep-capitalised before any --culture");
            cultures.back().filter.keepCapitalised = true;
            continue;
        }
        if (i + 1 >= args.size())
            return misuse(arg + " needs a value");
        // The next argument is taken as the value whatever it looks like, even if it begins with
        // two dashes.
        const std::string& value = args[++i];
        if (arg == "--culture") {
            cultures.push_back({value, {}, {}, {}, {}, {}});
        } else if (arg == "--sample") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), sampleSize);
            // The number must fill the whole value: "20x" stops the parser at the "x" and is
            // refused. A size of 0 is valid and skips the expansion sample.
            if (ec != std::errc() || end != value.data() + value.size())
                return misuse("--sample needs a number");
        } else if (cultures.empty()) {
            return misuse(arg + " before any --culture");
        } else if (arg == "--graph") {
            cultures.back().graph = value;
        } else if (arg == "--hunspell") {
            cultures.back().hunspell = value;
        } else if (arg == "--list") {
            cultures.back().lists.push_back(value);
        } else if (arg == "--removed") {
            cultures.back().removed = value;
        } else {
            return misuse("unknown argument " + arg);
        }
    }
    if (cultures.empty())
        return misuse("no --culture");
    for (const auto& culture : cultures) {
        if (culture.graph.empty() || culture.hunspell.empty())
            return misuse(culture.name + " needs --graph and --hunspell");
    }

    WordNormaliser normaliser;
    out << "| culture | words | hunspell forms 3-10 | held | words hunspell rejects | expansion sample "
           "rejected by hunspell |\n"
        << "|---|---:|---:|---:|---:|---:|\n";
    std::vector<Row> rows;
    for (const auto& culture : cultures) {
        std::string error;
        auto row = Measure(culture, sampleSize, normaliser, error);
        if (!row) {
            err << "quillrun-dict-report: " << culture.name << ": " << error << '\n';
            return 1;
        }
        out << fmt::format("| {} | {} | {} | {} | {} ({}) | {} of {} |\n", row->culture, row->words,
                           row->hunspellForms, Percent(row->held, row->hunspellForms), row->rejected,
                           Percent(row->rejected, row->words), row->sampleRejected.size(),
                           row->sampleChecked);
        // Flushing shows a finished culture while the next one is being measured. Lines already
        // printed stay if a later culture fails.
        out.flush();
        rows.push_back(std::move(*row));
    }
    out << "\nWords each rule removed (the lists are in the removal reports):\n\n| culture |";
    for (DropRule rule : kDropRules)
        out << ' ' << DropRuleName(rule) << " |";
    out << " added |\n|---|";
    // The loop runs once more than there are rules, for the "added" column.
    for (size_t i = 0; i <= std::size(kDropRules); ++i)
        out << "---:|";
    out << '\n';
    for (const auto& row : rows) {
        out << "| " << row.culture << " |";
        auto count = [&](std::string_view section) {
            const auto it = row.removals.find(std::string(section));
            // A missing section counts as 0, so a culture without --removed shows zeros in the
            // whole line.
            return it == row.removals.end() ? size_t{0} : it->second.size();
        };
        for (DropRule rule : kDropRules)
            out << ' ' << count(DropRuleName(rule)) << " |";
        out << ' ' << count("added") << " |\n";
    }
    out << "\nSample of words hunspell rejects:\n";
    for (const auto& row : rows) {
        std::string sample;
        for (const auto& word : row.rejectedSample)
            sample += (sample.empty() ? "" : " ") + word;
        out << "- " << row.culture << ": " << (sample.empty() ? "(none)" : sample) << '\n';
        if (!row.sampleRejected.empty()) {
            std::string bad;
            for (size_t i = 0; i < row.sampleRejected.size() && i < kRejectedShown; ++i)
                bad += " " + row.sampleRejected[i];
            out << "  expanded forms hunspell rejects:" << bad << '\n';
        }
    }
    return 0;
}

}  // namespace quillrun::tools

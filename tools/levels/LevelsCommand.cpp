/*
 * Runs the tool's two commands, picked by the first argument. Generating parses the options, then
 * loads a catalogue, the stage names and the dictionary, and stops with a message at the first of
 * these that fails. The generator is handed a function that plays the careful player on worker
 * threads, so the thread count stays out of its interface. Its result must pass the same fault
 * check as the check command before it is written, followed by the report and a summary line per
 * stage.
 */
#include "tools/levels/LevelsCommand.hpp"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "catalogue/LevelCatalogue.hpp"
#include "engine/core/Result.hpp"
#include "engine/json/JsonBinder.hpp"
#include "tools/balance/BalanceRunner.hpp"
#include "tools/balance/SessionAdapter.hpp"
#include "tools/levels/CatalogueText.hpp"
#include "tools/levels/LevelGenerator.hpp"
#include "tools/levels/LevelPlan.hpp"

namespace quillrun::levels {

namespace {

// A catalogue of thousands of levels is well under this; a bigger file is not one.
constexpr std::uintmax_t kMaxCatalogueBytes = 16u << 20;

// The defaults quoted in this text are set elsewhere and must be kept in step: 40 games in
// GenerateRequest, the report name in ParseGenerate and the names file in DefaultNames.
constexpr const char* kUsage =
    "usage: quillrun-levels generate --from N --count K --culture C --seed S --out FILE\n"
    "                                [--catalogue FILE] [--games G] [--jobs J] [--names FILE] [--report "
    "FILE]\n"
    "       quillrun-levels check FILE\n"
    "  generate  writes FILE: the catalogue (the shipped one, or --catalogue) up to level N, then K new\n"
    "            levels in stages of ten whose targets the careful simulated player wins at the planned\n"
    "            rate in culture C; the same seed gives the same levels. G games a level set each target\n"
    "            and as many on other decks check it (default 40); the check is written to --report\n"
    "            (default FILE.report.csv) and a line per stage to the output.\n"
    "            --names: the reviewed stage names (default stage-names.json beside the program)\n"
    "  check     validates a catalogue as the game does before it is published: one line per fault\n";

struct Usage {
    std::string problem;
};

// Accepts the text only if from_chars consumes all of it and the number lies in lo..hi, both ends
// included. So "12x", an empty string and a number too large for long long are all refused. The
// value may have been changed even when the answer is false, so use it only after true.
bool ParseNumber(const std::string& text, long long lo, long long hi, long long& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && value >= lo &&
           value <= hi;
}

engine::Result<std::string> ReadCapped(const std::string& path) {
    using R = engine::Result<std::string>;
    // With an error code, a missing file comes back as a message instead of an exception.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return R::Fail(fmt::format("{}: cannot read: {}", path, error.message()));
    // The size is compared before the file is opened, so an oversized file is never loaded into
    // memory. A file of exactly 16777216 bytes still passes.
    if (size > kMaxCatalogueBytes)
        return R::Fail(
            fmt::format("{}: {} bytes, more than a catalogue's {}", path, size, kMaxCatalogueBytes));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
        return R::Fail(fmt::format("{}: cannot read", path));
    return text.str();
}

// Size cap, JSON shape and catalogue rules are tested in that order, since each step needs the
// result of the one before. Only a wrong number of arguments gives status 2; a file that is
// unreadable, malformed or faulty gives 1.
int Check(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.size() != 2) {
        std::fprintf(err, "quillrun-levels: check takes one FILE\n");
        return 2;
    }
    const std::string& path = arguments[1];
    auto text = ReadCapped(path);
    if (!text) {
        std::fprintf(err, "%s\n", text.Error().c_str());
        return 1;
    }
    auto stages =
        engine::JsonBinder::Read<std::vector<StageLevels>>(text.Value(), engine::JsonNames::IgnoreCase);
    if (!stages) {
        std::fprintf(err, "%s: %s\n", path.c_str(), stages.Error().c_str());
        return 1;
    }
    // Prints the whole list of faults before failing, so several can be corrected in one go.
    const auto faults = LevelCatalogue::Faults(stages.Value());
    for (const auto& fault : faults)
        std::fprintf(err, "%s: %s\n", path.c_str(), fault.c_str());
    if (!faults.empty())
        return 1;
    size_t levels = 0;
    for (const auto& stage : stages.Value())
        levels += stage.Levels.size();
    std::fprintf(out, "%s: ok, %zu stages, %zu levels\n", path.c_str(), stages.Value().size(), levels);
    return 0;
}

// The parsed command line. An empty catalogue or names path means the default one, and jobs of 0
// means one thread for each hardware thread.
struct GenerateOptions {
    GenerateRequest request;
    std::string culture;
    std::string out;
    std::string catalogue;
    std::string names;
    std::string report;
    int jobs = 0;
};

// Works in two passes: the first collects flag and value pairs as text, the second converts them.
// Flags can therefore come in any order, and the checks for required flags and number ranges see
// the complete set.
engine::Result<GenerateOptions> ParseGenerate(const std::vector<std::string>& arguments) {
    using R = engine::Result<GenerateOptions>;
    GenerateOptions options;
    std::map<std::string, std::string> values;
    // Starts at 1 because the first argument is the command name itself.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        static const char* kFlags[] = {"--from",  "--count", "--culture", "--seed",   "--out",
                                       "--games", "--jobs",  "--names",   "--report", "--catalogue"};
        if (std::find(std::begin(kFlags), std::end(kFlags), flag) == std::end(kFlags))
            return R::Fail(fmt::format("unknown option {}", flag));
        if (i + 1 >= arguments.size())
            return R::Fail(fmt::format("{} needs a value", flag));
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // dashes. A flag given twice keeps its last value.
        values[flag] = arguments[++i];
    }
    for (const char* needed : {"--from", "--count", "--culture", "--seed", "--out"}) {
        if (!values.contains(needed))
            return R::Fail(fmt::format("generate needs {}", needed));
    }
    long long number = 0;
    // An absent flag counts as success and leaves the field's default untouched, which is how
    // games stays 40 and jobs stays 0. The range is tested as long long before the cast, so a seed
    // of 4294967295 fits its 32 bits and a larger one is refused instead of wrapping.
    auto numberOf = [&](const char* flag, long long lo, long long hi, auto& into) {
        if (!values.contains(flag))
            return true;
        if (!ParseNumber(values[flag], lo, hi, number))
            return false;
        into = static_cast<std::remove_reference_t<decltype(into)>>(number);
        return true;
    };
    if (!numberOf("--from", 0, 1'000'000, options.request.from))
        return R::Fail("--from needs a level index");
    if (!numberOf("--count", 1, 100'000, options.request.count))
        return R::Fail("--count needs a number of levels from 1");
    if (!numberOf("--seed", 0, 0xffffffffLL, options.request.seed))
        return R::Fail("--seed needs a number from 0 to 4294967295");
    if (!numberOf("--games", 1, 10'000, options.request.games))
        return R::Fail("--games needs a number of games from 1");
    if (!numberOf("--jobs", 1, 1024, options.jobs))
        return R::Fail("--jobs needs a number of threads from 1");
    options.culture = values["--culture"];
    options.out = values["--out"];
    // For an optional flag that was not given, the lookup yields an empty string, which Generate
    // reads as a request for the default.
    options.catalogue = values["--catalogue"];
    options.names = values["--names"];
    // With --out new.json and no --report, the report goes to new.json.report.csv.
    options.report = values.contains("--report") ? values["--report"] : options.out + ".report.csv";
    return options;
}

// Finds the program's own folder through the Linux link to the running executable, so the names
// file is found from whatever directory the tool is started in. If the link cannot be read, the
// name is taken relative to the current directory.
std::string DefaultNames() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "stage-names.json" : (self.parent_path() / "stage-names.json").string();
}

// The careful player on worker threads, through the balance report's runner.
LevelGenerator::Sampler CarefulSampler(int jobs) {
    // The job count is captured by value because the sampler is called after this function has
    // returned.
    return [jobs](const std::vector<LevelDescriptor>& levels, int games, int firstGame) {
        // Made once and kept for the life of the program, so the raw pointer given to the runner
        // stays valid through each call.
        static const auto careful = balance::Strategy::Make("careful");
        balance::BalanceRunner runner(balance::session::Play, balance::session::PrepareWords);
        auto outcomes = runner.Run(levels, {careful.get()}, games, jobs, {}, firstGame);
        std::vector<std::vector<balance::GameOutcome>> byLevel;
        // The runner groups outcomes by level and then by strategy. One strategy was passed, so
        // the front entry holds all of a level's games.
        for (auto& level : outcomes)
            byLevel.push_back(std::move(level.front()));
        return byLevel;
    };
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

int Generate(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    auto parsed = ParseGenerate(arguments);
    if (!parsed) {
        std::fprintf(err, "quillrun-levels: %s\n", parsed.Error().c_str());
        return 2;
    }
    const GenerateOptions& options = parsed.Value();
    // The shipped catalogue is loaded first in either case. With --catalogue its result is
    // replaced, a failure included, so the single test below covers both sources.
    engine::Result<std::vector<StageLevels>> catalogue = LevelCatalogue::LoadShipped();
    if (!options.catalogue.empty()) {
        auto text = ReadCapped(options.catalogue);
        if (!text) {
            std::fprintf(err, "quillrun-levels: %s\n", text.Error().c_str());
            return 1;
        }
        catalogue = LevelCatalogue::Read(text.Value());
    }
    if (!catalogue) {
        std::fprintf(err, "quillrun-levels: the catalogue: %s\n", catalogue.Error().c_str());
        return 1;
    }
    auto looks = StageLook::Load(options.names.empty() ? DefaultNames() : options.names);
    if (!looks) {
        std::fprintf(err, "quillrun-levels: %s\n", looks.Error().c_str());
        return 1;
    }
    // Done before generation starts, so a culture without a dictionary ends the run before a game
    // is played.
    if (!balance::session::LoadCulture(options.culture)) {
        std::fprintf(err, "quillrun-levels: no dictionary for culture %s\n", options.culture.c_str());
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    const int jobs =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    LevelGenerator generator(CarefulSampler(jobs), std::move(looks).Value());
    auto generated = generator.Generate(catalogue.Value(), options.request);
    if (!generated) {
        std::fprintf(err, "quillrun-levels: %s\n", generated.Error().c_str());
        return 2;
    }
    // Checks the whole new catalogue before the output file is opened, so a faulty one never
    // overwrites an existing file. Only the first fault is printed.
    if (auto faults = LevelCatalogue::Faults(generated.Value().stages); !faults.empty()) {
        std::fprintf(err, "quillrun-levels: the generated catalogue fails its check: %s\n",
                     faults.front().c_str());
        return 1;
    }
    // The catalogue goes out before the report, so when the report cannot be written the new
    // catalogue is already on disk although the status is 1.
    if (!WriteFile(options.out, CatalogueText(generated.Value().stages))) {
        std::fprintf(err, "quillrun-levels: cannot write %s\n", options.out.c_str());
        return 1;
    }
    // These fourteen column names must stay in the order of the format arguments in the loop
    // below. The last two columns are fractions from 0 to 1, while the summary lines show
    // percentages.
    std::string report =
        "index,stage,letters,lines,cards,double,triple,more_cards,mystery,bomb,trash,target,planned,"
        "careful\n";
    struct StageSum {
        double planned = 0, measured = 0;
        int levels = 0;
    };
    // Keyed by the stage's position in the output catalogue, so the summary lines come out in
    // catalogue order. An entry is created only together with its first level, so the averages
    // never divide by zero.
    std::map<int, StageSum> sums;
    for (const auto& g : generated.Value().levels) {
        const auto& l = g.level;
        const auto& m = l.Modifiers;
        report += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{:.3f},{:.3f}\n", l.Index,
                              generated.Value().stages[static_cast<size_t>(g.stage)].Id, l.LetterCount,
                              l.LineCount, l.CardCount, m.Double, m.Triple, m.MoreCards, m.Mystery, m.Bomb,
                              m.Trash, l.TargetScore, g.planned, g.measured);
        auto& sum = sums[g.stage];
        sum.planned += g.planned;
        sum.measured += g.measured;
        ++sum.levels;
    }
    if (!WriteFile(options.report, report)) {
        std::fprintf(err, "quillrun-levels: cannot write %s\n", options.report.c_str());
        return 1;
    }
    // Averages the shares of a stage's new levels: two levels planned at 0.96 and 0.88 print as
    // 92%.
    for (const auto& [stage, sum] : sums) {
        const auto& s = generated.Value().stages[static_cast<size_t>(stage)];
        std::fprintf(out, "%s %s, levels %d-%d: planned %.0f%%, careful won %.0f%% on other decks\n",
                     s.Id.c_str(), s.Name.en.c_str(), s.Levels.front().Index, s.Levels.back().Index,
                     100 * sum.planned / sum.levels, 100 * sum.measured / sum.levels);
    }
    std::fprintf(out, "wrote %s (%zu new levels) and %s\n", options.out.c_str(),
                 generated.Value().levels.size(), options.report.c_str());
    return 0;
}

}  // namespace

// Help that was asked for goes to the normal output with status 0; a missing or unknown command
// prints the same text to the error stream with status 2.
int RunLevelsCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.empty()) {
        std::fprintf(err, "quillrun-levels: a command is needed\n%s", kUsage);
        return 2;
    }
    if (arguments.front() == "--help" || arguments.front() == "-h" || arguments.front() == "help") {
        std::fputs(kUsage, out);
        return 0;
    }
    if (arguments.front() == "generate")
        return Generate(arguments, out, err);
    if (arguments.front() == "check")
        return Check(arguments, out, err);
    std::fprintf(err, "quillrun-levels: unknown command %s\n%s", arguments.front().c_str(), kUsage);
    return 2;
}

}  // namespace quillrun::levels

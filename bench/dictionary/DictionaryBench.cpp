// Words against a plain baseline: the same words read from a text file into a std::set,
// queried the way a careful engineer would (in place, no copies of ranges). Every
// benchmark sets up the culture and level it needs itself, so the figures do not depend on
// the order the benchmarks run in; the largest culture (by words) is named in its label.
// Init is measured warm (again and again in one process) and cold (once in a fresh process).
// A query benchmark runs its whole fixed list of queries each iteration (the counter
// `queries` says how many), so ours and the baseline answer the same queries however fast
// each is; the baseline's set keeps its nodes in one arena in word order (its best layout),
// so its speed does not depend on what the heap went through before. Word checks are cold
// (each of a million distinct words asked once an iteration, far more than the caches
// hold); continuations are measured at each prefix length on its own, against the set and
// against a sorted vector searched by halves.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory_resource>
#include <new>
#include <random>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/Words.hpp"
#include "engine/core/Log.hpp"

// --- heap accounting, for the peak memory of the loaded lists ----------------------------------

namespace {
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* Allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    const size_t live = gLive += malloc_usable_size(p);
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}
void Release(void* p) {
    if (!p)
        return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

using quillrun::Words;

const std::vector<std::string> kCultures(Words::SupportedCultures.begin(), Words::SupportedCultures.end());
constexpr int kLevelSize = 10;

// The baseline's text files, removed when the run ends.
std::map<std::string, std::string>& TextFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// The baseline's text file: the words of the culture's graph, one a line.
std::string TextFile(const std::string& culture) {
    auto& file = TextFiles()[culture];
    if (file.empty()) {
        file = (std::filesystem::temp_directory_path() /
                ("quillrun-bench-" + std::to_string(::getpid()) + "-" + culture + ".txt"))
                   .string();
        Words::Init(culture);
        std::ofstream out(file, std::ios::trunc);
        for (std::string_view word : Words::WordsArray())
            out << word << '\n';
    }
    return file;
}

std::set<std::string> ReadSet(const std::string& file) {
    std::set<std::string> words;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > 2)
            words.insert(words.end(), line);
    }
    return words;
}

std::set<std::string> Narrow(const std::set<std::string>& all, size_t size) {
    std::set<std::string> level;
    for (const auto& word : all) {
        if (word.size() <= size)
            level.insert(level.end(), word);
    }
    return level;
}

// The baseline's continuation range, in place: prefix + "A" .. prefix + "z".
template <typename Set>
std::pair<typename Set::const_iterator, typename Set::const_iterator> BaselineRange(
    const Set& set, const std::string& prefix) {
    if (prefix.empty())
        return {set.begin(), set.end()};
    return {set.lower_bound(prefix + "A"), set.upper_bound(prefix + "z")};
}

// Words loaded for the culture at this level size, whatever ran before.
void Use(const std::string& culture, int size = kLevelSize) {
    static std::string loaded;
    if (loaded != culture) {
        Words::Init(culture);
        loaded = culture;
    }
    Words::LoadWords(size);
}

using ArenaSet = std::pmr::set<std::string>;

// A set of the words in an arena of its own, nodes in word order.
struct BaselineSet {
    std::unique_ptr<std::pmr::monotonic_buffer_resource> arena =
        std::make_unique<std::pmr::monotonic_buffer_resource>(std::size_t{64} << 20);
    ArenaSet set{arena.get()};
};

struct Fixture {
    BaselineSet baselineWords;       // the level's words
    BaselineSet baselineUsualWords;  // the level's usual words
    const ArenaSet& baseline = baselineWords.set;
    const ArenaSet& baselineUsual = baselineUsualWords.set;
    std::vector<std::vector<std::string>> rows;  // 4 rows that can continue
};

// The culture's baseline and fixed random queries (built once per culture, the same
// whatever ran before), with Words loaded at the level size.
Fixture& Prepare(const std::string& culture) {
    static std::map<std::string, Fixture> fixtures;
    auto& f = fixtures[culture];
    if (f.baseline.empty()) {
        for (const auto& word : Narrow(ReadSet(TextFile(culture)), kLevelSize))
            f.baselineWords.set.emplace_hint(f.baselineWords.set.end(), word);
        std::mt19937 random(11);
        std::vector<std::string> words(f.baseline.begin(), f.baseline.end());
        for (int i = 0; i < 256; ++i) {
            std::vector<std::string> row;
            for (int r = 0; r < 4; ++r) {
                const auto& word = words[random() % words.size()];
                row.push_back(word.substr(0, 1 + random() % std::min<size_t>(3, word.size() - 1)));
            }
            f.rows.push_back(row);
        }
        Use(culture);
        for (std::string_view w : Words::UsualLevelWordsArray())
            f.baselineUsualWords.set.emplace_hint(f.baselineUsualWords.set.end(), w);
    }
    Use(culture);
    return f;
}

// The culture with the most words, found once.
const std::string& Largest() {
    static const std::string largest = [] {
        std::string best;
        size_t most = 0;
        for (const auto& culture : kCultures) {
            Words::Init(culture);
            if (Words::WordsArray().size() > most) {
                most = Words::WordsArray().size();
                best = culture;
            }
        }
        Words::Reset();
        return best;
    }();
    return largest;
}

void SetCulture(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    state.SetLabel(culture == Largest() ? culture + " (largest)" : culture);
}

// --- Init ------------------------------------------------------------------------------------

// Again and again in one process: a warm heap and hot caches.
void BM_InitWarm(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    TextFile(culture);
    for (auto _ : state) {
        Words::Init(culture);
        benchmark::DoNotOptimize(Words::WordsArray().size());
    }
    state.counters["words"] = static_cast<double>(Words::WordsArray().size());
    SetCulture(state);
}

std::string gSelf;  // this program, to start fresh copies of it

// Once in a fresh process (its first Init: a new heap, nothing touched yet); the graph
// files themselves may be in the system's file cache.
void BM_InitCold(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    for (auto _ : state) {
        std::string command = gSelf + " --cold-init=" + culture;
        FILE* child = popen(command.c_str(), "r");
        double ms = -1;
        if (!child || std::fscanf(child, "%lf", &ms) != 1 || ms < 0) {
            if (child)
                pclose(child);
            state.SkipWithError("the fresh process gave no time");
            return;
        }
        pclose(child);
        state.SetIterationTime(ms / 1000.0);
    }
    SetCulture(state);
}

int ColdInit(const std::string& culture) {
    auto start = std::chrono::steady_clock::now();
    bool ok = Words::Init(culture);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%f\n", ok ? ms : -1.0);
    return ok ? 0 : 1;
}

void BM_BaselineInit(benchmark::State& state) {
    const auto file = TextFile(kCultures[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSet(file).size());
    SetCulture(state);
}

// --- LoadWords -------------------------------------------------------------------------------

void BM_LoadWords(benchmark::State& state) {
    Use(kCultures[state.range(0)]);
    for (auto _ : state) {
        Words::LoadWords(static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(Words::LevelWordsArray().size());
    }
    state.counters["words"] = static_cast<double>(Words::LevelWordsArray().size());
    SetCulture(state);
}

void BM_BaselineLoadWords(benchmark::State& state) {
    const auto all = ReadSet(TextFile(kCultures[state.range(0)]));
    for (auto _ : state)
        benchmark::DoNotOptimize(Narrow(all, state.range(1)).size());
    SetCulture(state);
}

// --- queries ---------------------------------------------------------------------------------

// Runs query(i) for every i of the fixed list each iteration; the time of one query is
// the time of an iteration divided by the counter `queries`.
// A walk of a whole continuation range is long: fewer of those make an iteration.
constexpr size_t kContinuationQueries = 1024;

template <typename Query>
void EveryQuery(benchmark::State& state, size_t count, Query&& query) {
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            query(i);
    }
    state.counters["queries"] = static_cast<double>(count);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

// A million distinct words (as many valid as the level has, up to half), each asked once
// an iteration in a shuffled order: the words a game asks about are not the ones it asked
// a moment ago.
struct ColdProbes {
    std::vector<std::string> words;
    size_t valid = 0;
};

const ColdProbes& Cold(const std::string& culture, const Fixture& f) {
    static std::map<std::string, ColdProbes> probes;
    auto& p = probes[culture];
    if (!p.words.empty())
        return p;
    constexpr size_t kProbes = 1'000'000;
    std::vector<std::string> valid(f.baseline.begin(), f.baseline.end());
    std::mt19937 random(23);
    std::shuffle(valid.begin(), valid.end(), random);
    valid.resize(std::min(valid.size(), kProbes / 2));
    std::unordered_set<std::string> seen(valid.begin(), valid.end());
    p.valid = valid.size();
    p.words = std::move(valid);
    // Near misses: a word with one letter changed, one added or one dropped, never a word.
    for (size_t tries = 0; p.words.size() < kProbes && tries < kProbes * 20; ++tries) {
        std::string word = p.words[random() % p.valid];
        switch (random() % 3) {
            case 0:
                word[random() % word.size()] = static_cast<char>('A' + random() % 26);
                break;
            case 1:
                word.insert(word.begin() + static_cast<long>(random() % (word.size() + 1)),
                            static_cast<char>('A' + random() % 26));
                break;
            default:
                word.erase(word.begin() + static_cast<long>(random() % word.size()));
                break;
        }
        if (word.size() > 2 && !f.baseline.count(word) && seen.insert(word).second)
            p.words.push_back(std::move(word));
    }
    std::shuffle(p.words.begin(), p.words.end(), random);
    return p;
}

void ColdCounters(benchmark::State& state, const ColdProbes& probes) {
    state.counters["valid"] = static_cast<double>(probes.valid);
    SetCulture(state);
}

void BM_IsValidWord(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    const auto& probes = Cold(kCultures[state.range(0)], f);
    EveryQuery(state, probes.words.size(),
               [&](size_t i) { benchmark::DoNotOptimize(Words::IsValidWord(probes.words[i])); });
    ColdCounters(state, probes);
}

void BM_BaselineIsValidWord(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    const auto& probes = Cold(kCultures[state.range(0)], f);
    EveryQuery(state, probes.words.size(),
               [&](size_t i) { benchmark::DoNotOptimize(f.baseline.count(probes.words[i])); });
    ColdCounters(state, probes);
}

// Prefixes of exactly `length` letters, each the beginning of a longer level word, so every
// query has continuations to walk.
const std::vector<std::string>& PrefixesOf(const std::string& culture, const Fixture& f, size_t length) {
    static std::map<std::pair<std::string, size_t>, std::vector<std::string>> prefixes;
    auto& list = prefixes[{culture, length}];
    if (list.empty()) {
        std::vector<const std::string*> longer;
        for (const auto& word : f.baseline) {
            if (word.size() > length)
                longer.push_back(&word);
        }
        std::mt19937 random(static_cast<unsigned>(31 + length));
        for (size_t i = 0; i < kContinuationQueries && !longer.empty(); ++i)
            list.push_back(longer[random() % longer.size()]->substr(0, length));
    }
    return list;
}

template <typename Walk>
void EveryContinuation(benchmark::State& state, Walk&& walk) {
    const auto& culture = kCultures[state.range(0)];
    auto& f = Prepare(culture);
    const auto& prefixes = PrefixesOf(culture, f, static_cast<size_t>(state.range(1)));
    size_t words = 0;
    EveryQuery(state, prefixes.size(), [&](size_t i) { words += walk(f, prefixes[i]); });
    state.counters["words_per_query"] =
        static_cast<double>(words) / static_cast<double>(state.iterations() * prefixes.size());
    SetCulture(state);
}

// Each walk reads every word of the range (the letters summed) and counts them.
void BM_GetPossibleWords(benchmark::State& state) {
    EveryContinuation(state, [](const Fixture&, const std::string& prefix) {
        const auto words = Words::GetPossibleWords(prefix);
        size_t letters = 0, count = 0;
        for (std::string_view w : words) {
            letters += w.size();
            ++count;
        }
        benchmark::DoNotOptimize(letters);
        return count;
    });
}

// Walks the set between the two bounds, in place.
void BM_BaselineGetPossibleWords(benchmark::State& state) {
    EveryContinuation(state, [](const Fixture& f, const std::string& prefix) {
        auto [first, last] = BaselineRange(f.baseline, prefix);
        size_t letters = 0, count = 0;
        for (auto it = first; it != last; ++it) {
            letters += it->size();
            ++count;
        }
        benchmark::DoNotOptimize(letters);
        return count;
    });
}

// The same words in a sorted std::vector<std::string>: two binary searches, then a walk.
void BM_BaselineVectorGetPossibleWords(benchmark::State& state) {
    static std::map<std::string, std::vector<std::string>> vectors;
    const auto& culture = kCultures[state.range(0)];
    auto& sorted = vectors[culture];
    if (sorted.empty()) {
        const auto& f = Prepare(culture);
        sorted.assign(f.baseline.begin(), f.baseline.end());
    }
    EveryContinuation(state, [&](const Fixture&, const std::string& prefix) {
        auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix + "A");
        auto last = std::upper_bound(first, sorted.end(), prefix + "z");
        size_t letters = 0, count = 0;
        for (auto it = first; it != last; ++it) {
            letters += it->size();
            ++count;
        }
        benchmark::DoNotOptimize(letters);
        return count;
    });
}

void BM_GetPossibleLetters(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    EveryQuery(state, f.rows.size(),
               [&](size_t i) { benchmark::DoNotOptimize(Words::GetPossibleLetters(f.rows[i])); });
    SetCulture(state);
}

// In place and skipping: after each letter found, the walk jumps to the first word past
// that letter with one more search, as a careful engineer would write it on a set.
void BM_BaselineGetPossibleLetters(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    EveryQuery(state, f.rows.size(), [&](size_t i) {
        std::vector<char> letters;
        for (const auto& row : f.rows[i]) {
            auto [it, last] = BaselineRange(f.baseline, row);
            while (it != last) {
                const char c = (*it)[row.size()];
                if (std::find(letters.begin(), letters.end(), c) == letters.end())
                    letters.push_back(c);
                it = f.baseline.lower_bound(row + static_cast<char>(c + 1));
            }
        }
        benchmark::DoNotOptimize(letters);
    });
    SetCulture(state);
}

void BM_GetLetterSuggestion(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    quillrun::IEnumerableExtension::Seed(5);
    EveryQuery(state, f.rows.size(),
               [&](size_t i) { benchmark::DoNotOptimize(Words::GetLetterSuggestion(f.rows[i])); });
    SetCulture(state);
}

// The same two passes on the sets: a random element of a range costs a walk along it
// (std::distance, then std::next), the set's own way, with no copy.
void BM_BaselineGetLetterSuggestion(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    std::mt19937 random(5);
    auto draw = [&](const ArenaSet& set, const std::vector<std::string>& rows) {
        std::vector<std::optional<char>> letters;
        for (const auto& row : rows) {
            auto [first, last] = BaselineRange(set, row);
            const auto count = std::distance(first, last);
            if (count == 0) {
                letters.emplace_back();
            } else {
                letters.emplace_back((*std::next(first, static_cast<long>(random() % count)))[row.size()]);
            }
        }
        return letters;
    };
    EveryQuery(state, f.rows.size(), [&](size_t i) {
        const auto& rows = f.rows[i];
        auto usual = draw(f.baselineUsual, rows);
        auto picked = usual[random() % usual.size()];
        if (!picked) {
            auto full = draw(f.baseline, rows);
            picked = full[random() % full.size()];
        }
        benchmark::DoNotOptimize(picked);
    });
    SetCulture(state);
}

// --- memory ----------------------------------------------------------------------------------

// The bytes of the culture's word files, as Init maps them.
size_t MappedWhole(const std::string& culture) {
    size_t bytes = 0;
    for (const char* name : {"lang", "usual_lang"}) {
        for (const auto& root : quillrun::DictionaryHost::DefaultRoots()) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(root + "/Dictionnary/" + culture + "/" + name, ec);
            if (!ec) {
                bytes += size;
                break;
            }
        }
    }
    return bytes;
}

void BM_PeakMemory(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    TextFile(culture);
    size_t peak = 0, held = 0, wordBytes = 0, baselinePeak = 0, baselineHeld = 0;
    for (auto _ : state) {
        Words::Reset();
        const size_t before = gLive;
        gPeak = before;
        Words::Init(culture);
        Words::LoadWords(kLevelSize);
        // The word files are mapped, outside the heap: their bytes are held all the same. The
        // parts advised away after the check count too, since a read would bring them back.
        peak = gPeak - before + MappedWhole(culture);
        held = gLive - before + MappedWhole(culture);
        wordBytes = Words::WordsArray().CharCount() + Words::UsualWordsArray().CharCount();

        const size_t baseBefore = gLive;
        gPeak = baseBefore;
        {
            auto all = ReadSet(TextFile(culture));
            auto level = Narrow(all, kLevelSize);
            baselinePeak = gPeak - baseBefore;
            baselineHeld = gLive - baseBefore;
        }
    }
    state.counters["word_MB"] = wordBytes / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["held_ratio"] = static_cast<double>(held) / wordBytes;
    state.counters["peak_ratio"] = static_cast<double>(peak) / wordBytes;
    state.counters["baseline_peak_MB"] = baselinePeak / 1e6;
    state.counters["baseline_held_MB"] = baselineHeld / 1e6;
    SetCulture(state);
}

void Cultures(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(kCultures.size()); ++i)
        b->Arg(i);
}
// Every culture at 5 and 10 letters; the largest at every length up to its longest word.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(kCultures.size()); ++i) {
        if (kCultures[i] == Largest()) {
            for (int size : {3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 30})
                b->Args({i, size});
        } else {
            b->Args({i, 5});
            b->Args({i, 10});
        }
    }
}

// The largest culture at every prefix length from 1 to 6 letters.
void PrefixLengths(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(kCultures.size()); ++i) {
        if (kCultures[i] == Largest()) {
            for (int length = 1; length <= 6; ++length)
                b->Args({i, length});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    gSelf = argv[0];
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.starts_with("--cold-init="))
            return ColdInit(argument.substr(12));
    }
    BENCHMARK(BM_InitWarm)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_InitCold)->Apply(Cultures)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineInit)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_LoadWords)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_BaselineLoadWords)->Apply(Sizes)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_IsValidWord)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineIsValidWord)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_GetPossibleWords)->Apply(PrefixLengths)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineGetPossibleWords)->Apply(PrefixLengths)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineVectorGetPossibleWords)->Apply(PrefixLengths)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_GetPossibleLetters)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineGetPossibleLetters)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_GetLetterSuggestion)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_BaselineGetLetterSuggestion)->Apply(Cultures)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_PeakMemory)->Apply(Cultures)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [culture, file] : TextFiles())
        std::filesystem::remove(file);
    return 0;
}

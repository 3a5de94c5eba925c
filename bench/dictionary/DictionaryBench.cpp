// Words against a plain baseline: the same words read from a text file into a std::set.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// The baseline's text files, removed when the run ends.
std::map<std::string, std::string>& TextFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// The baseline's text file: the words of the culture's graph, one a line.
std::string TextFile(const std::string& culture) {
    auto& file = TextFiles()[culture];
    if (file.empty()) {
        file = (std::filesystem::temp_directory_path() / ("quillrun-bench-" + culture + ".txt")).string();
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
            words.insert(line);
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

// The baseline's continuation walk: prefix + "A" .. prefix + "z" on the set.
std::vector<std::string> BaselineRange(const std::set<std::string>& set, const std::string& prefix) {
    if (prefix.empty())
        return {set.begin(), set.end()};
    return {set.lower_bound(prefix + "A"), set.upper_bound(prefix + "z")};
}

struct Fixture {
    std::set<std::string> baseline;
    std::set<std::string> baselineUsual;
    std::vector<std::string> probes;             // half words, half near misses
    std::vector<std::string> prefixes;           // 1-3 letters
    std::vector<std::vector<std::string>> rows;  // 4 rows that can continue
};

// Loads the culture in Words (level 10) and the baseline, with fixed random queries.
Fixture& Prepare(const std::string& culture) {
    static std::map<std::string, Fixture> fixtures;
    static std::string loaded;
    auto& f = fixtures[culture];
    if (f.baseline.empty()) {
        f.baseline = Narrow(ReadSet(TextFile(culture)), 10);
        std::mt19937 random(11);
        std::vector<std::string> words(f.baseline.begin(), f.baseline.end());
        for (int i = 0; i < 4096; ++i) {
            std::string word = words[random() % words.size()];
            if (i % 2)
                word[random() % word.size()] = static_cast<char>('A' + random() % 26);
            f.probes.push_back(word);
            f.prefixes.push_back(words[random() % words.size()].substr(0, 1 + random() % 3));
        }
        for (int i = 0; i < 256; ++i) {
            std::vector<std::string> row;
            for (int r = 0; r < 4; ++r) {
                const auto& word = words[random() % words.size()];
                row.push_back(word.substr(0, 1 + random() % std::min<size_t>(3, word.size() - 1)));
            }
            f.rows.push_back(row);
        }
    }
    if (loaded != culture) {
        Words::Init(culture);
        Words::LoadWords(10);
        f.baselineUsual = {};
        for (std::string_view w : Words::UsualLevelWordsArray())
            f.baselineUsual.emplace(w);
        loaded = culture;
    }
    return f;
}

void SetCulture(benchmark::State& state) {
    state.SetLabel(kCultures[state.range(0)]);
}

// --- Init ------------------------------------------------------------------------------------

void BM_Init(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    TextFile(culture);
    for (auto _ : state) {
        Words::Init(culture);
        benchmark::DoNotOptimize(Words::WordsArray().size());
    }
    state.counters["words"] = static_cast<double>(Words::WordsArray().size());
    SetCulture(state);
}

void BM_BaselineInit(benchmark::State& state) {
    const auto file = TextFile(kCultures[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSet(file).size());
    SetCulture(state);
}

// --- LoadWords -------------------------------------------------------------------------------

void BM_LoadWords(benchmark::State& state) {
    Prepare(kCultures[state.range(0)]);
    for (auto _ : state) {
        Words::LoadWords(static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(Words::LevelWordsArray().size());
    }
    Words::LoadWords(10);
    SetCulture(state);
}

void BM_BaselineLoadWords(benchmark::State& state) {
    const auto all = ReadSet(TextFile(kCultures[state.range(0)]));
    for (auto _ : state)
        benchmark::DoNotOptimize(Narrow(all, state.range(1)).size());
    SetCulture(state);
}

// --- queries ---------------------------------------------------------------------------------

void BM_IsValidWord(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Words::IsValidWord(f.probes[i++ & 4095]));
    SetCulture(state);
}

void BM_BaselineIsValidWord(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.baseline.count(f.probes[i++ & 4095]));
    SetCulture(state);
}

void BM_GetPossibleWords(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state) {
        const auto words = Words::GetPossibleWords(f.prefixes[i++ & 4095]);
        size_t letters = 0;
        for (std::string_view w : words)
            letters += w.size();
        benchmark::DoNotOptimize(letters);
    }
    SetCulture(state);
}

void BM_BaselineGetPossibleWords(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state) {
        const auto words = BaselineRange(f.baseline, f.prefixes[i++ & 4095]);
        size_t letters = 0;
        for (const auto& w : words)
            letters += w.size();
        benchmark::DoNotOptimize(letters);
    }
    SetCulture(state);
}

void BM_GetPossibleLetters(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Words::GetPossibleLetters(f.rows[i++ & 255]));
    SetCulture(state);
}

void BM_BaselineGetPossibleLetters(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    size_t i = 0;
    for (auto _ : state) {
        std::vector<char> letters;
        for (const auto& row : f.rows[i++ & 255]) {
            for (const auto& word : BaselineRange(f.baseline, row)) {
                const char c = word[row.size()];
                if (std::find(letters.begin(), letters.end(), c) == letters.end())
                    letters.push_back(c);
            }
        }
        benchmark::DoNotOptimize(letters);
    }
    SetCulture(state);
}

void BM_GetLetterSuggestion(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    quillrun::IEnumerableExtension::Seed(5);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Words::GetLetterSuggestion(f.rows[i++ & 255]));
    SetCulture(state);
}

// The same two passes on the sets: a random element of a range costs a walk along it.
void BM_BaselineGetLetterSuggestion(benchmark::State& state) {
    auto& f = Prepare(kCultures[state.range(0)]);
    std::mt19937 random(5);
    auto draw = [&](const std::set<std::string>& set, const std::vector<std::string>& rows) {
        std::vector<std::optional<char>> letters;
        for (const auto& row : rows) {
            const auto words = BaselineRange(set, row);
            if (words.empty()) {
                letters.emplace_back();
            } else {
                letters.emplace_back(words[random() % words.size()][row.size()]);
            }
        }
        return letters;
    };
    size_t i = 0;
    for (auto _ : state) {
        const auto& rows = f.rows[i++ & 255];
        auto usual = draw(f.baselineUsual, rows);
        auto picked = usual[random() % usual.size()];
        if (!picked) {
            auto full = draw(f.baseline, rows);
            picked = full[random() % full.size()];
        }
        benchmark::DoNotOptimize(picked);
    }
    SetCulture(state);
}

// --- memory ----------------------------------------------------------------------------------

void BM_PeakMemory(benchmark::State& state) {
    const auto& culture = kCultures[state.range(0)];
    TextFile(culture);
    size_t peak = 0, held = 0, wordBytes = 0, baselinePeak = 0;
    for (auto _ : state) {
        Words::Reset();
        const size_t before = gLive;
        gPeak = before;
        Words::Init(culture);
        Words::LoadWords(10);
        peak = gPeak - before;
        held = gLive - before;
        wordBytes = Words::WordsArray().CharCount() + Words::UsualWordsArray().CharCount();

        const size_t baseBefore = gLive;
        gPeak = baseBefore;
        {
            auto all = ReadSet(TextFile(culture));
            auto level = Narrow(all, 10);
            baselinePeak = gPeak - baseBefore;
        }
    }
    state.counters["word_MB"] = wordBytes / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["peak_ratio"] = static_cast<double>(peak) / wordBytes;
    state.counters["baseline_peak_MB"] = baselinePeak / 1e6;
    SetCulture(state);
}

void Cultures(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(kCultures.size()); ++i)
        b->Arg(i);
}
void Sizes(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(kCultures.size()); ++i) {
        b->Args({i, 5});
        b->Args({i, 10});
    }
}

BENCHMARK(BM_Init)->Apply(Cultures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineInit)->Apply(Cultures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWords)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineLoadWords)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsValidWord)->Apply(Cultures);
BENCHMARK(BM_BaselineIsValidWord)->Apply(Cultures);
BENCHMARK(BM_GetPossibleWords)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineGetPossibleWords)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPossibleLetters)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineGetPossibleLetters)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetLetterSuggestion)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineGetLetterSuggestion)->Apply(Cultures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakMemory)->Apply(Cultures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [culture, file] : TextFiles())
        std::filesystem::remove(file);
    return 0;
}

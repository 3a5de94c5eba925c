#include "dictionary/Words.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/LengthIndex.hpp"
#include "dictionary/WordGraph.hpp"

namespace quillrun {
namespace {

// Words of this length or shorter are never kept (DICTIONARY_FLITER_TO_DELETE).
constexpr size_t kShortestDropped = 2;

// The lists of one culture, in order and without repeats, immutable once Init has built them.
struct CultureLists {
    std::string culture;
    WordArray words;
    WordArray usual;
    // Word lengths of each list, so a level narrows them without copying.
    LengthIndex wordsByLength;
    LengthIndex usualByLength;
    // Where the words of each first two letters begin, so a search starts in their block.
    std::vector<uint32_t> wordsByTwo;
    std::vector<uint32_t> usualByTwo;
    // The main graph answers membership; it holds every word of the list.
    std::unique_ptr<WordGraph> graph;
    std::string version;
};

// A culture's list narrowed to words of at most `limit` letters.
struct Level {
    const WordArray* words = nullptr;
    const LengthIndex* lengths = nullptr;
    size_t limit = 0;
    const std::vector<uint32_t>* byTwo = nullptr;

    std::string_view operator[](size_t at) const { return (*words)[at]; }
    size_t size() const { return words ? words->size() : 0; }
};

// The narrowing for one game; it keeps the culture's lists it points into alive.
struct LevelLists {
    std::shared_ptr<const CultureLists> culture;
    size_t wordSize = 0;
    Level words;
    Level usual;
};

struct State {
    std::shared_ptr<const CultureLists> culture = std::make_shared<CultureLists>();
    // Written by the main thread under the lock; the main thread reads it freely, a worker
    // takes a counted copy under the lock.
    std::shared_ptr<const LevelLists> level = std::make_shared<LevelLists>();
    std::mutex levelLock;
};

State& Current() {
    static State state;
    return state;
}

std::shared_ptr<const LevelLists> LevelSnapshot() {
    auto& state = Current();
    std::lock_guard lock(state.levelLock);
    return state.level;
}

void PublishLevel(std::shared_ptr<const LevelLists> level) {
    auto& state = Current();
    std::lock_guard lock(state.levelLock);
    state.level = std::move(level);
}

// --- cultures -------------------------------------------------------------------------------

struct Culture {
    std::string name;    // canonical tag, "fr-CA"; empty for the invariant culture
    std::string parent;  // "fr" for fr-CA, empty for a neutral culture
};

bool InList(const char* const* list, const char* code) {
    for (; *list; ++list) {
        if (std::strcmp(*list, code) == 0)
            return true;
    }
    return false;
}

std::string TagOf(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::string tag = locale.toLanguageTag<std::string>(status);
    return U_FAILURE(status) || tag == "und" ? std::string() : tag;
}

// The culture ICU knows by this name: its language (and region, if given) must be real codes.
std::optional<Culture> ResolveCulture(std::string_view name) {
    if (name.empty())
        return Culture{};
    std::string tag(name);
    std::replace(tag.begin(), tag.end(), '_', '-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
        return std::nullopt;
    if (!InList(uloc_getISOLanguages(), locale.getLanguage()))
        return std::nullopt;
    if (*locale.getCountry() != '\0' && !InList(uloc_getISOCountries(), locale.getCountry())) {
        return std::nullopt;
    }
    Culture culture{TagOf(locale), {}};
    char parent[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getParent(locale.getName(), parent, sizeof(parent), &status);
    if (U_SUCCESS(status) && parent[0] != '\0')
        culture.parent = TagOf(icu::Locale(parent));
    return culture;
}

// --- lists ----------------------------------------------------------------------------------

// Runs job(i) for i in [0, count) on a few threads (this one included), each taking the
// next index as it finishes one.
template <typename Job>
void Share(size_t count, Job&& job) {
    const size_t threads = std::min<size_t>({count, 4, std::max(1u, std::thread::hardware_concurrency())});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (auto& helper : helpers)
        helper.join();
}

// Fills a list in graph order, keeping words longer than 2 letters. The graph is walked
// twice, one first letter at a time on a few threads: once to count each letter's words,
// once to write them straight into their place in an arena of the final size.
// Fills a list in graph order, keeping words longer than 2 letters. The graph was counted
// by its two-letter parts when loaded: each part's words are written straight into their
// place in an arena of the final size, many parts side by side on a few threads.
static_assert(kShortestDropped == 2, "the parts of a graph hold its words longer than two letters");
bool FillFromGraph(const WordGraph& graph, WordArray& out, bool& ordered, std::string& error) {
    ordered = true;
    const auto& graphParts = graph.LongWordParts();
    struct Part {
        size_t firstWord = 0;
        size_t firstChar = 0;
        bool ascending = true;
    };
    std::vector<Part> parts(graphParts.size());
    size_t words = 0, chars = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].firstWord = words;
        parts[i].firstChar = chars;
        words += graphParts[i].words;
        chars += graphParts[i].chars;
    }
    if (chars > std::numeric_limits<uint32_t>::max()) {
        error = "the list is larger than 4 GiB";
        return false;
    }
    out.ResizeForFill(words, chars);
    char* arena = out.Chars();
    uint32_t* ends = out.Ends();
    std::atomic<bool> changed{false};
    Share(parts.size(), [&](size_t i) {
        Part& part = parts[i];
        size_t w = part.firstWord, c = part.firstChar;
        const size_t lastWord = part.firstWord + graphParts[i].words;
        const size_t lastChar = part.firstChar + graphParts[i].chars;
        const bool sound = graph.ForEachWordIn(
            graphParts[i],
            [&](std::string_view word) {
                if (word.size() <= kShortestDropped)
                    return;
                // The walk meets exactly the words the count found; anything else is damage.
                if (w == lastWord || c + word.size() > lastChar) {
                    changed = true;
                    return;
                }
                std::memcpy(arena + c, word.data(), word.size());
                c += word.size();
                ends[w++] = static_cast<uint32_t>(c);
            },
            &part.ascending);
        if (!sound || w != lastWord || c != lastChar)
            changed = true;
    });
    if (changed) {
        error = "the graph is damaged";
        out.Clear();
        return false;
    }
    for (const Part& part : parts)
        ordered = ordered && part.ascending;
    return true;
}

std::unique_ptr<WordGraph> LoadGraph(std::optional<std::vector<std::byte>> bytes, std::string& error) {
    if (!bytes) {
        error = "missing";
        return nullptr;
    }
    return WordGraph::FromBytes(std::move(*bytes), error);
}

// Graphs yield their words in order; a list that does not is sorted here once.
void SortUnique(WordArray& words) {
    std::vector<uint32_t> order(words.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return words[a] < words[b]; });
    order.erase(
        std::unique(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return words[a] == words[b]; }),
        order.end());
    WordArray sorted;
    sorted.Reserve(order.size(), words.CharCount());
    for (uint32_t i : order)
        sorted.Add(words[i]);
    words = std::move(sorted);
}

// A digest of the graph's bytes, eight at a time in four independent lanes (a byte-at-a-time
// hash was a tenth of a cold start): a move log names the exact graph its game was played
// on, and every reader of a log computes it here, through Words::Version.
std::string DigestOf(const std::vector<std::byte>& bytes) {
    constexpr uint64_t kPrime = 0x9E3779B185EBCA87ull;
    constexpr uint64_t kOther = 0xC2B2AE3D27D4EB4Full;
    auto mix = [](uint64_t lane, uint64_t word) {
        lane ^= word * kOther;
        lane = (lane << 31) | (lane >> 33);
        return lane * kPrime;
    };
    uint64_t lanes[4] = {kPrime, kOther, ~kPrime, ~kOther};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            // Read as little-endian whatever the machine (one load on ours).
            const unsigned char* p = data + at + 8 * lane;
            uint64_t word = 0;
            for (int k = 7; k >= 0; --k)
                word = (word << 8) | p[k];
            lanes[lane] = mix(lanes[lane], word);
        }
    }
    uint64_t hash = static_cast<uint64_t>(size) * kPrime;
    for (uint64_t lane : lanes)
        hash = mix(hash, lane);
    for (; at < size; ++at)
        hash = mix(hash, data[at]);
    hash ^= hash >> 29;
    hash *= kOther;
    hash ^= hash >> 32;
    return fmt::format("{:016x}", hash);
}

// --- continuation ranges --------------------------------------------------------------------

constexpr size_t kTwoLetterKeys = 1 << 16;

// For every pair of first bytes, the first word at or after it (an ordered list whose words
// have at least two letters).
std::vector<uint32_t> TwoLetterStarts(const WordArray& words) {
    std::vector<uint32_t> starts(kTwoLetterKeys + 1);
    size_t key = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        const size_t own = (static_cast<size_t>(static_cast<unsigned char>(word[0])) << 8) |
                           static_cast<unsigned char>(word[1]);
        while (key <= own)
            starts[key++] = static_cast<uint32_t>(i);
    }
    while (key <= kTwoLetterKeys)
        starts[key++] = static_cast<uint32_t>(words.size());
    return starts;
}

// Three-way comparison of word against prefix + c, without building that string.
int CompareWithNext(std::string_view word, std::string_view prefix, char c) {
    const size_t common = std::min(word.size(), prefix.size());
    if (const int r = word.compare(0, common, prefix.substr(0, common)); r != 0)
        return r;
    if (word.size() <= prefix.size())
        return -1;
    const auto w = static_cast<unsigned char>(word[prefix.size()]);
    const auto n = static_cast<unsigned char>(c);
    if (w != n)
        return w < n ? -1 : 1;
    return word.size() == prefix.size() + 1 ? 0 : 1;
}

// The words between prefix + "A" and prefix + "z", both included, as places in the whole
// list (longer words than the level's among them).
struct Span {
    size_t first = 0;
    size_t last = 0;
};
Span Continuations(const Level& level, std::string_view prefix) {
    const size_t n = level.size();
    if (prefix.empty())
        return {0, n};
    auto word = [&](size_t at) { return level[at]; };
    // Words of other first letters (or first two letters) lie wholly before or after the
    // span: the searches start in the prefix's own block.
    size_t lo = 0, hi = n;
    if (level.byTwo && level.byTwo->size() == kTwoLetterKeys + 1) {
        const auto& starts = *level.byTwo;
        const size_t first = static_cast<unsigned char>(prefix[0]);
        if (prefix.size() == 1) {
            lo = starts[first << 8];
            hi = starts[(first + 1) << 8];
        } else {
            const size_t key = (first << 8) | static_cast<unsigned char>(prefix[1]);
            lo = starts[key];
            hi = starts[key + 1];
        }
    }
    const size_t blockEnd = hi;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (CompareWithNext(word(mid), prefix, 'A') < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const size_t first = lo;
    hi = blockEnd;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (CompareWithNext(word(mid), prefix, 'z') <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {first, lo};
}

WordRange RangeOf(std::shared_ptr<const void> owner, const Level& level, Span span) {
    if (!level.words)
        return {};
    return {std::move(owner), level.words, level.lengths, level.limit, span.first, span.last};
}

char NextLetter(std::string_view word, std::string_view prefix) {
    return word[prefix.size()];
}

const std::string kEmptyRow;

std::span<const std::string> RowsOrOneEmpty(std::span<const std::string> rows) {
    return rows.empty() ? std::span<const std::string>(&kEmptyRow, 1) : rows;
}

// One random word's next letter for each row, or nothing for a row without continuation.
std::vector<std::optional<char>> DrawLetters(const Level& level, std::span<const std::string> rows,
                                             const Words::RandomIndex& randomIndex) {
    std::vector<std::optional<char>> letters;
    letters.reserve(rows.size());
    for (const auto& row : rows) {
        const auto range = RangeOf(nullptr, level, Continuations(level, row));
        if (range.empty()) {
            letters.emplace_back();
        } else {
            letters.emplace_back(NextLetter(range[randomIndex(range.size())], row));
        }
    }
    return letters;
}

}  // namespace

const std::string& Words::Version() {
    return Current().culture->version;
}
const std::string& Words::LoadedCulture() {
    return Current().culture->culture;
}
int Words::LoadedWordSize() {
    return static_cast<int>(Current().level->wordSize);
}

const WordArray& Words::WordsArray() {
    return Current().culture->words;
}
const WordArray& Words::UsualWordsArray() {
    return Current().culture->usual;
}

WordRange Words::LevelWordsSet() {
    auto level = LevelSnapshot();
    const Level& words = level->words;
    return RangeOf(std::move(level), words, {0, words.size()});
}
WordRange Words::LevelWordsArray() {
    return LevelWordsSet();
}
WordRange Words::UsualLevelWordsSet() {
    auto level = LevelSnapshot();
    const Level& usual = level->usual;
    return RangeOf(std::move(level), usual, {0, usual.size()});
}
WordRange Words::UsualLevelWordsArray() {
    return UsualLevelWordsSet();
}

bool Words::IsKnownCulture(std::string_view name) {
    return ResolveCulture(name).has_value();
}

std::string Words::GetSupportedCulture(std::string_view languageSuggestion) {
    const auto suggestion = ResolveCulture(languageSuggestion);
    if (!suggestion) {
        DictionaryHost::Error(fmt::format("Dictionary: unknown culture \"{}\", using {}", languageSuggestion,
                                          DEFAULT_LANGUAGE));
        return std::string(DEFAULT_LANGUAGE);
    }
    struct Supported {
        std::string_view name;
        std::string parent;
    };
    static const std::vector<Supported> supported = [] {
        std::vector<Supported> list;
        for (auto name : SupportedCultures)
            list.push_back({name, ResolveCulture(name).value_or(Culture{}).parent});
        return list;
    }();
    auto first = [&](auto matches) -> std::optional<std::string> {
        for (const auto& culture : supported) {
            if (matches(culture))
                return std::string(culture.name);
        }
        return std::nullopt;
    };
    const std::string& name = suggestion->name;
    const std::string& parent = suggestion->parent;
    if (auto c = first([&](const Supported& s) { return s.name == name; }))
        return *c;
    if (auto c = first([&](const Supported& s) { return s.parent == name; }))
        return *c;
    if (auto c = first([&](const Supported& s) { return s.name == parent; }))
        return *c;
    if (auto c = first([&](const Supported& s) { return s.parent == parent; }))
        return *c;
    return std::string(DEFAULT_LANGUAGE);
}

bool Words::Init(std::string_view language) {
    auto& state = Current();
    auto lists = std::make_shared<CultureLists>();
    lists->culture = GetSupportedCulture(language);

    // Whatever happens next, the previous culture's lists and narrowing are gone.
    state.culture = std::make_shared<CultureLists>();
    PublishLevel(std::make_shared<LevelLists>());

    const std::string mainPath = "Dictionnary/" + lists->culture + "/lang";
    const std::string usualPath = "Dictionnary/" + lists->culture + "/usual_lang";
    // The usual list is read and indexed beside the main one; its failure is logged here,
    // after the join. The jthread joins on every way out.
    std::string usualError;
    std::jthread usualLoader([&lists, &usualPath, &usualError] {
        if (auto usualBytes = DictionaryHost::Read(usualPath)) {
            std::string error;
            auto usual = LoadGraph(std::move(usualBytes), error);
            bool usualOrdered = true;
            if (!usual || !FillFromGraph(*usual, lists->usual, usualOrdered, error)) {
                usualError = error;
                lists->usual.Clear();
            } else if (!usualOrdered) {
                SortUnique(lists->usual);
            }
        }
        lists->usualByLength.Build(lists->usual);
        lists->usualByTwo = TwoLetterStarts(lists->usual);
    });

    std::string error;
    bool ordered = true;
    auto mainBytes = DictionaryHost::Read(mainPath);
    if (mainBytes)
        lists->version = DigestOf(*mainBytes);
    lists->graph = LoadGraph(std::move(mainBytes), error);
    if (!lists->graph || !FillFromGraph(*lists->graph, lists->words, ordered, error)) {
        usualLoader.join();
        DictionaryHost::Error(fmt::format("Dictionary: {}: {}", mainPath, error));
        return false;
    }
    if (!ordered)
        SortUnique(lists->words);
    lists->wordsByLength.Build(lists->words);
    lists->wordsByTwo = TwoLetterStarts(lists->words);
    usualLoader.join();
    if (!usualError.empty()) {
        // The game goes on with the full list only.
        DictionaryHost::Error(fmt::format("Dictionary: {}: {}", usualPath, usualError));
    }
    DictionaryHost::Debug(fmt::format("Dictionary: {} for \"{}\": {} words, {} usual", lists->culture,
                                      language, lists->words.size(), lists->usual.size()));
    state.culture = std::move(lists);
    return true;
}

void Words::LoadWords(int wordSize) {
    auto level = std::make_shared<LevelLists>();
    level->culture = Current().culture;
    level->wordSize = wordSize < 0 ? 0 : static_cast<size_t>(wordSize);
    // The lists were indexed by length when loaded: narrowing them is a number.
    level->words = {&level->culture->words, &level->culture->wordsByLength, level->wordSize,
                    &level->culture->wordsByTwo};
    level->usual = {&level->culture->usual, &level->culture->usualByLength, level->wordSize,
                    &level->culture->usualByTwo};
    PublishLevel(std::move(level));
}

bool Words::IsValidWord(std::string_view word) {
    // Main thread: the only writer of the level, so it reads without the lock.
    const LevelLists& level = *Current().level;
    if (word.size() <= kShortestDropped || word.size() > level.wordSize || !level.culture->graph)
        return false;
    return level.culture->graph->Contains(word);
}

WordRange Words::GetPossibleWords(std::string_view partialWord) {
    auto level = LevelSnapshot();
    const Span span = Continuations(level->words, partialWord);
    const Level& words = level->words;
    return RangeOf(std::move(level), words, span);
}

WordRange Words::UsualGetPossibleWords(std::string_view partialWord) {
    auto level = LevelSnapshot();
    const Span span = Continuations(level->usual, partialWord);
    const Level& usual = level->usual;
    return RangeOf(std::move(level), usual, span);
}

bool Words::HasPossibleWords(std::string_view partialWord) {
    auto level = LevelSnapshot();
    return !RangeOf(nullptr, level->words, Continuations(level->words, partialWord)).empty();
}

std::vector<char> Words::GetPossibleLetters(std::span<const std::string> partialWords) {
    const LevelLists& level = *Current().level;
    std::vector<char> letters;
    const Level& words = level.words;
    if (!words.words)
        return letters;
    auto add = [&](char letter) {
        if (std::find(letters.begin(), letters.end(), letter) == letters.end())
            letters.push_back(letter);
    };
    const bool blocks = words.byTwo && words.byTwo->size() == kTwoLetterKeys + 1;
    for (const auto& row : RowsOrOneEmpty(partialWords)) {
        // A row of at most one letter: its next letters are the blocks of first (or first
        // two) letters, each kept when a word of it is short enough.
        if (blocks && row.size() <= 1) {
            const auto& starts = *words.byTwo;
            const size_t base =
                row.empty() ? 0 : static_cast<size_t>(static_cast<unsigned char>(row[0])) << 8;
            const size_t step = row.empty() ? 256 : 1;
            // The span of a row is prefix + "A" .. prefix + "z"; no kept word is two letters
            // long, so a one-letter row's continuations go on with 'A' .. 'y'.
            const size_t from = row.empty() ? 0 : 'A', to = row.empty() ? 255 : 'y';
            for (size_t c = from; c <= to; ++c) {
                const size_t first = starts[base + c * step], last = starts[base + (c + 1) * step];
                if (first < last && words.lengths->NextFitting(words.limit, first, last) < last)
                    add(static_cast<char>(c));
            }
            continue;
        }
        const Span span = Continuations(words, row);
        // Words sharing the next letter are adjacent: take the letter once (if one of them
        // is short enough for the level), then jump past them.
        for (size_t at = words.lengths->NextFitting(words.limit, span.first, span.last); at < span.last;) {
            const char letter = NextLetter(words[at], row);
            if (std::find(letters.begin(), letters.end(), letter) == letters.end())
                letters.push_back(letter);
            // The group's end is found by galloping from its start: most groups are short
            // next to the range, and the first probes stay in the cache lines just read.
            size_t lo = at + 1, hi = span.last;
            for (size_t step = 1; at + step < span.last; step *= 2) {
                if (NextLetter(words[at + step], row) != letter) {
                    hi = at + step;
                    break;
                }
                lo = at + step + 1;
            }
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (NextLetter(words[mid], row) == letter)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            at = words.lengths->NextFitting(words.limit, lo, span.last);
        }
    }
    return letters;
}

std::optional<char> Words::GetLetterSuggestion(std::span<const std::string> partialWords) {
    return GetLetterSuggestion(partialWords,
                               [](size_t count) { return IEnumerableExtension::RandomIndex(count); });
}

std::optional<char> Words::GetLetterSuggestion(std::span<const std::string> partialWords,
                                               const RandomIndex& randomIndex) {
    const LevelLists& level = *Current().level;
    const auto rows = RowsOrOneEmpty(partialWords);

    // Usual words first: one candidate per row, then one row's candidate at random.
    const auto usual = DrawLetters(level.usual, rows, randomIndex);
    if (const auto& picked = usual[randomIndex(usual.size())])
        return picked;

    // The picked row has no usual continuation: draw from the full list, leaving out rows
    // that cannot continue at all.
    std::vector<char> letters;
    for (const auto& letter : DrawLetters(level.words, rows, randomIndex)) {
        if (letter)
            letters.push_back(*letter);
    }
    if (letters.empty()) {
        DictionaryHost::Error("Dictionary: no letter to suggest, no row can continue");
        return std::nullopt;
    }
    return letters[randomIndex(letters.size())];
}

void Words::Reset() {
    auto& state = Current();
    state.culture = std::make_shared<CultureLists>();
    PublishLevel(std::make_shared<LevelLists>());
}

}  // namespace quillrun

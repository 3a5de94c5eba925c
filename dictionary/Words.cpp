#include "dictionary/Words.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/WordGraph.hpp"

namespace quillrun {
namespace {

// Words of this length or shorter are never kept (DICTIONARY_FLITER_TO_DELETE).
constexpr size_t kShortestDropped = 2;

// The lists of one culture, immutable once Init has built them.
struct CultureLists {
    std::string culture;
    WordArray words;
    WordArray usual;
    bool wordsOrdered = true;
    bool usualOrdered = true;
    // The main graph answers membership; it holds every word of the list.
    std::unique_ptr<WordGraph> graph;
    std::string version;
};

// An ordered selection of a culture's list: positions, four bytes a word.
struct Level {
    const WordArray* words = nullptr;
    std::vector<uint32_t> positions;

    std::string_view operator[](uint32_t position) const { return (*words)[position]; }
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

// Fills a list in graph order, keeping words longer than 2 letters.
bool FillFromGraph(const WordGraph& graph, WordArray& out, bool& ordered, std::string& error) {
    // Counted first so the arena is allocated once, at its final size.
    size_t count = 0;
    size_t chars = 0;
    if (!graph.Count(kShortestDropped, count, chars)) {
        error = "the graph is damaged";
        return false;
    }
    out.Reserve(count, chars);
    ordered = true;
    std::string_view previous;
    const bool sound = graph.ForEachWord([&](std::string_view word) {
        if (word.size() <= kShortestDropped)
            return;
        out.Add(word);
        const std::string_view added = out[out.size() - 1];
        if (out.size() > 1 && !(previous < added))
            ordered = false;
        previous = added;
    });
    if (!sound) {
        error = "the graph is damaged";
        out.Clear();
        return false;
    }
    return true;
}

std::unique_ptr<WordGraph> LoadGraph(std::optional<std::vector<std::byte>> bytes, std::string& error) {
    if (!bytes) {
        error = "missing";
        return nullptr;
    }
    return WordGraph::FromBytes(std::move(*bytes), error);
}

// FNV-1a over the graph's bytes: a move log names the exact graph its game was played on.
std::string DigestOf(const std::vector<std::byte>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (std::byte b : bytes) {
        hash ^= static_cast<uint64_t>(b);
        hash *= 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

Level Narrow(const WordArray& words, bool ordered, size_t wordSize) {
    Level level{&words, {}};
    size_t count = 0;
    for (std::string_view word : words)
        count += word.size() <= wordSize;
    level.positions.reserve(count);
    for (uint32_t i = 0; i < words.size(); ++i) {
        if (words[i].size() <= wordSize)
            level.positions.push_back(i);
    }
    if (!ordered) {
        // Graphs yield their words in order; a list that does not is sorted here once.
        auto& p = level.positions;
        std::sort(p.begin(), p.end(), [&](uint32_t a, uint32_t b) { return words[a] < words[b]; });
        p.erase(std::unique(p.begin(), p.end(), [&](uint32_t a, uint32_t b) { return words[a] == words[b]; }),
                p.end());
    }
    return level;
}

// --- continuation ranges --------------------------------------------------------------------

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

// The words between prefix + "A" and prefix + "z", both included.
std::span<const uint32_t> Continuations(const Level& level, std::string_view prefix) {
    const auto& p = level.positions;
    if (prefix.empty())
        return p;
    auto first = std::partition_point(p.begin(), p.end(),
                                      [&](uint32_t w) { return CompareWithNext(level[w], prefix, 'A') < 0; });
    auto last = std::partition_point(first, p.end(),
                                     [&](uint32_t w) { return CompareWithNext(level[w], prefix, 'z') <= 0; });
    return {first, last};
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
        const auto range = Continuations(level, row);
        if (range.empty()) {
            letters.emplace_back();
        } else {
            letters.emplace_back(NextLetter(level[range[randomIndex(range.size())]], row));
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
    return {std::move(level), words.words, words.positions};
}
WordRange Words::LevelWordsArray() {
    return LevelWordsSet();
}
WordRange Words::UsualLevelWordsSet() {
    auto level = LevelSnapshot();
    const Level& usual = level->usual;
    return {std::move(level), usual.words, usual.positions};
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
    std::string error;
    auto mainBytes = DictionaryHost::Read(mainPath);
    if (mainBytes)
        lists->version = DigestOf(*mainBytes);
    lists->graph = LoadGraph(std::move(mainBytes), error);
    if (!lists->graph || !FillFromGraph(*lists->graph, lists->words, lists->wordsOrdered, error)) {
        DictionaryHost::Error(fmt::format("Dictionary: {}: {}", mainPath, error));
        return false;
    }

    const std::string usualPath = "Dictionnary/" + lists->culture + "/usual_lang";
    if (auto usualBytes = DictionaryHost::Read(usualPath)) {
        auto usual = LoadGraph(std::move(usualBytes), error);
        if (!usual || !FillFromGraph(*usual, lists->usual, lists->usualOrdered, error)) {
            // The game goes on with the full list only.
            DictionaryHost::Error(fmt::format("Dictionary: {}: {}", usualPath, error));
            lists->usual.Clear();
        }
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
    level->words = Narrow(level->culture->words, level->culture->wordsOrdered, level->wordSize);
    level->usual = Narrow(level->culture->usual, level->culture->usualOrdered, level->wordSize);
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
    const auto positions = Continuations(level->words, partialWord);
    const WordArray* words = level->words.words;
    return {std::move(level), words, positions};
}

WordRange Words::UsualGetPossibleWords(std::string_view partialWord) {
    auto level = LevelSnapshot();
    const auto positions = Continuations(level->usual, partialWord);
    const WordArray* words = level->usual.words;
    return {std::move(level), words, positions};
}

bool Words::HasPossibleWords(std::string_view partialWord) {
    return !Continuations(LevelSnapshot()->words, partialWord).empty();
}

std::vector<char> Words::GetPossibleLetters(std::span<const std::string> partialWords) {
    const LevelLists& level = *Current().level;
    std::vector<char> letters;
    for (const auto& row : RowsOrOneEmpty(partialWords)) {
        auto range = Continuations(level.words, row);
        // Words sharing the next letter are adjacent: take the letter once, skip past them.
        for (auto it = range.begin(); it != range.end();) {
            const char letter = NextLetter(level.words[*it], row);
            if (std::find(letters.begin(), letters.end(), letter) == letters.end())
                letters.push_back(letter);
            it = std::partition_point(it, range.end(),
                                      [&](uint32_t w) { return NextLetter(level.words[w], row) == letter; });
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

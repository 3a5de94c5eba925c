#include "dictionary/Words.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "dictionary/CultureName.hpp"
#include "dictionary/CultureWords.hpp"
#include "dictionary/DictionaryHost.hpp"
#include "dictionary/IEnumerableExtension.hpp"
#include "dictionary/LengthIndex.hpp"
#include "dictionary/WordFile.hpp"
#include "dictionary/format/WordFileFormat.hpp"

namespace quillrun {
// The lists' types are named (not file-local) so the value types' headers can hold them.
namespace wordlists {

// Words of this length or shorter are never kept (DICTIONARY_FLITER_TO_DELETE); the word
// files leave them out of their lists.
constexpr size_t kShortestDropped = wordfile::kShortestDropped;

struct ShortestWords {
    std::vector<uint8_t> byTwo;
    std::vector<uint8_t> byOne;
};

// For every pair of first bytes, the first word at or after it (an ordered list whose words
// have at least two letters). Only the pairs between the list's first and last are stored:
// a list of A-Z needs a tenth of all pairs.
class TwoLetterStarts {
public:
    TwoLetterStarts() = default;
    explicit TwoLetterStarts(const WordArray& words) : words_(words.size()) {
        if (words.empty())
            return;
        low_ = KeyOf(words[0]);
        starts_.resize(KeyOf(words[words.size() - 1]) - low_ + 2);
        size_t key = low_;
        for (size_t i = 0; i < words.size(); ++i) {
            for (const size_t own = KeyOf(words[i]); key <= own;)
                starts_[key++ - low_] = static_cast<uint32_t>(i);
        }
        while (key - low_ < starts_.size())
            starts_[key++ - low_] = static_cast<uint32_t>(words.size());
    }
    // The first word whose first two bytes are at least `key` (first << 8 | second).
    size_t At(size_t key) const {
        if (key < low_)
            return 0;
        return key - low_ < starts_.size() ? starts_[key - low_] : words_;
    }
    bool empty() const { return starts_.empty(); }

private:
    static size_t KeyOf(std::string_view word) {
        return (static_cast<size_t>(static_cast<unsigned char>(word[0])) << 8) |
               static_cast<unsigned char>(word[1]);
    }
    size_t words_ = 0;
    size_t low_ = 0;
    std::vector<uint32_t> starts_;
};

// The lists of one culture, in order and without repeats, immutable once Init has built them.
struct CultureLists {
    std::string culture;
    WordArray words;
    WordArray usual;
    // Word lengths of each list, so a level narrows them without copying.
    LengthIndex wordsByLength;
    LengthIndex usualByLength;
    // Where the words of each first two letters begin, so a search starts in their block.
    TwoLetterStarts wordsByTwo;
    TwoLetterStarts usualByTwo;
    // The shortest main word of each first two letters, and of each first letter (0 for
    // none): the next letters of short rows.
    ShortestWords shortest;
    // The main file's graph answers membership and next letters; it holds every word of the
    // list. Both files hold the arrays' words.
    std::unique_ptr<WordFile> main;
    std::unique_ptr<WordFile> usualFile;
    std::string version;
};

// A culture's list narrowed to words of at most `limit` letters.
struct Level {
    const WordArray* words = nullptr;
    const LengthIndex* lengths = nullptr;
    size_t limit = 0;
    const TwoLetterStarts* byTwo = nullptr;
    const ShortestWords* shortest = nullptr;
    const WordFile* file = nullptr;  // the main list's only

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

}  // namespace wordlists

namespace {

// The game's own loaded lists behind Words' class-wide calls.
struct State {
    CultureWords culture;
    // Written by the main thread under the lock; the main thread reads it freely, a worker
    // takes a counted copy under the lock.
    LevelWords level;
    std::mutex levelLock;
};

State& Current() {
    static State state;
    return state;
}

LevelWords LevelSnapshot() {
    auto& state = Current();
    std::lock_guard lock(state.levelLock);
    return state.level;
}

void PublishLevel(LevelWords level) {
    auto& state = Current();
    std::lock_guard lock(state.levelLock);
    state.level = std::move(level);
}

}  // namespace

namespace wordlists {

// --- cultures -------------------------------------------------------------------------------

// --- lists ----------------------------------------------------------------------------------

// The list of a word file, viewed where it lies, and its length index.
void ViewList(const WordFile& file, WordArray& words, LengthIndex& lengths) {
    words.View(file.Owner(), file.Letters(), file.LetterCount(), file.Ends(), file.Words());
    lengths.BuildOver(file.Owner(), file.Lengths(), file.Words());
}

// --- continuation ranges --------------------------------------------------------------------

constexpr size_t kTwoLetterKeys = 1 << 16;

// The shortest word of each block of first two letters and of first letters, 0 for an empty block.
ShortestWords ShortestOf(const TwoLetterStarts& starts, const LengthIndex& lengths) {
    ShortestWords shortest{std::vector<uint8_t>(kTwoLetterKeys), std::vector<uint8_t>(256)};
    const uint8_t* length = lengths.Lengths();
    auto least = [](uint8_t a, uint8_t b) -> uint8_t { return a == 0 ? b : b == 0 ? a : std::min(a, b); };
    for (size_t key = 0; key < kTwoLetterKeys; ++key) {
        uint8_t found = 0;
        for (size_t i = starts.At(key), last = starts.At(key + 1); i < last; ++i)
            found = least(found, length[i]);
        shortest.byTwo[key] = found;
        shortest.byOne[key >> 8] = least(shortest.byOne[key >> 8], found);
    }
    return shortest;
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
    if (level.byTwo && !level.byTwo->empty()) {
        const auto& starts = *level.byTwo;
        const size_t first = static_cast<unsigned char>(prefix[0]);
        if (prefix.size() == 1) {
            lo = starts.At(first << 8);
            hi = starts.At((first + 1) << 8);
        } else {
            const size_t key = (first << 8) | static_cast<unsigned char>(prefix[1]);
            lo = starts.At(key);
            hi = starts.At(key + 1);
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

}  // namespace wordlists

using namespace wordlists;

// --- the game's loaded lists ---------------------------------------------------------------

const std::string& Words::Version() {
    return Current().culture.Version();
}
size_t Words::MappedBytes() {
    return Current().culture.MappedBytes();
}
const std::string& Words::LoadedCulture() {
    return Current().culture.Culture();
}
int Words::LoadedWordSize() {
    return Current().level.WordSize();
}
LevelWords Words::Loaded() {
    return LevelSnapshot();
}
const CultureWords& Words::LoadedCultureWords() {
    return Current().culture;
}

const WordArray& Words::WordsArray() {
    return Current().culture.WordsArray();
}
const WordArray& Words::UsualWordsArray() {
    return Current().culture.UsualWordsArray();
}

WordRange Words::LevelWordsSet() {
    return LevelSnapshot().LevelWordsSet();
}
WordRange Words::LevelWordsArray() {
    return LevelWordsSet();
}
WordRange Words::UsualLevelWordsSet() {
    return LevelSnapshot().UsualLevelWordsSet();
}
WordRange Words::UsualLevelWordsArray() {
    return UsualLevelWordsSet();
}

bool Words::IsKnownCulture(std::string_view name) {
    return ResolveCultureName(name).has_value();
}

std::string Words::GetSupportedCulture(std::string_view languageSuggestion) {
    const auto suggestion = ResolveCultureName(languageSuggestion);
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
            list.push_back({name, ResolveCultureName(name).value_or(CultureName{}).parent});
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

// --- one culture's lists -------------------------------------------------------------------

CultureWords::CultureWords() : lists_(std::make_shared<CultureLists>()) {}
CultureWords::CultureWords(std::shared_ptr<const CultureLists> lists) : lists_(std::move(lists)) {}

const std::string& CultureWords::Culture() const {
    return lists_->culture;
}
const std::string& CultureWords::Version() const {
    return lists_->version;
}
size_t CultureWords::MappedBytes() const {
    const CultureLists& culture = *lists_;
    size_t bytes = 0;
    for (const auto* file : {culture.main.get(), culture.usualFile.get()}) {
        if (file && file->Mapped())
            bytes += file->ByteSize();
    }
    return bytes;
}
const WordArray& CultureWords::WordsArray() const {
    return lists_->words;
}
const WordArray& CultureWords::UsualWordsArray() const {
    return lists_->usual;
}

std::optional<CultureWords> CultureWords::Load(std::string_view language) {
    auto lists = std::make_shared<CultureLists>();
    lists->culture = Words::GetSupportedCulture(language);

    const std::string mainPath = "Dictionnary/" + lists->culture + "/lang";
    const std::string usualPath = "Dictionnary/" + lists->culture + "/usual_lang";
    // The usual list is read and indexed beside the main one; its failure is logged here,
    // after the join. The jthread joins on every way out.
    std::string usualError;
    auto loadUsual = [&lists, &usualPath, &usualError] {
        if (auto usualBytes = DictionaryHost::Read(usualPath)) {
            std::string error;
            // Only walked: its graph's pages go back once checked.
            lists->usualFile = WordFile::Open(std::move(*usualBytes), error, false);
            if (!lists->usualFile)
                usualError = error;
        }
        if (lists->usualFile)
            ViewList(*lists->usualFile, lists->usual, lists->usualByLength);
        else
            lists->usualByLength.Build(lists->usual);
        lists->usualByTwo = TwoLetterStarts(lists->usual);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads reads the lists one after the other.
    loadUsual();
    struct {
        bool joinable() const { return false; }
        void join() {}
    } usualLoader;
#else
    std::jthread usualLoader(loadUsual);
#endif

    std::string error = "missing";
    if (auto mainBytes = DictionaryHost::Read(mainPath))
        lists->main = WordFile::Open(std::move(*mainBytes), error);
    if (!lists->main) {
        if (usualLoader.joinable())
            usualLoader.join();
        DictionaryHost::Error(fmt::format("Dictionary: {}: {}", mainPath, error));
        return std::nullopt;
    }
    lists->version = fmt::format("{:016x}", lists->main->GraphDigest());
    ViewList(*lists->main, lists->words, lists->wordsByLength);
    lists->wordsByTwo = TwoLetterStarts(lists->words);
    lists->shortest = ShortestOf(lists->wordsByTwo, lists->wordsByLength);
    if (usualLoader.joinable())
        usualLoader.join();
    if (!usualError.empty()) {
        // The game goes on with the full list only.
        DictionaryHost::Error(fmt::format("Dictionary: {}: {}", usualPath, usualError));
    }
    DictionaryHost::Debug(fmt::format("Dictionary: {} for \"{}\": {} words, {} usual", lists->culture,
                                      language, lists->words.size(), lists->usual.size()));
    return CultureWords(std::move(lists));
}

LevelWords CultureWords::Narrow(int wordSize) const {
    auto level = std::make_shared<LevelLists>();
    level->culture = lists_;
    level->wordSize = wordSize < 0 ? 0 : static_cast<size_t>(wordSize);
    // The lists were indexed by length when loaded: narrowing them is a number.
    const CultureLists& culture = *level->culture;
    level->words = {&culture.words,      &culture.wordsByLength, level->wordSize,
                    &culture.wordsByTwo, &culture.shortest,      culture.main.get()};
    level->usual = {&culture.usual, &culture.usualByLength, level->wordSize, &culture.usualByTwo};
    return LevelWords(std::move(level));
}

bool Words::Init(std::string_view language) {
    auto& state = Current();
    // Whatever happens next, the previous culture's lists and narrowing are gone.
    state.culture = CultureWords();
    PublishLevel(LevelWords());
    auto loaded = CultureWords::Load(language);
    if (!loaded)
        return false;
    state.culture = std::move(*loaded);
    return true;
}

void Words::LoadWords(int wordSize) {
    PublishLevel(Current().culture.Narrow(wordSize));
}

// --- one level's lists ----------------------------------------------------------------------

LevelWords::LevelWords()
    : lists_(std::make_shared<LevelLists>(LevelLists{std::make_shared<CultureLists>(), 0, {}, {}})) {}
LevelWords::LevelWords(std::shared_ptr<const LevelLists> lists) : lists_(std::move(lists)) {}

const std::string& LevelWords::Culture() const {
    return lists_->culture->culture;
}
const std::string& LevelWords::Version() const {
    return lists_->culture->version;
}
int LevelWords::WordSize() const {
    return static_cast<int>(lists_->wordSize);
}
bool LevelWords::Empty() const {
    return lists_->words.size() == 0;
}

WordRange LevelWords::LevelWordsSet() const {
    const Level& words = lists_->words;
    return RangeOf(lists_, words, {0, words.size()});
}
WordRange LevelWords::UsualLevelWordsSet() const {
    const Level& usual = lists_->usual;
    return RangeOf(lists_, usual, {0, usual.size()});
}

bool LevelWords::IsValidWord(std::string_view word) const {
    const LevelLists& level = *lists_;
    if (word.size() <= kShortestDropped || word.size() > level.wordSize || !level.culture->main)
        return false;
    return level.culture->main->Graph().Contains(word);
}

WordRange LevelWords::GetPossibleWords(std::string_view partialWord) const {
    const Span span = Continuations(lists_->words, partialWord);
    return RangeOf(lists_, lists_->words, span);
}

WordRange LevelWords::PossibleWordsView(std::string_view partialWord) const {
    return RangeOf(nullptr, lists_->words, Continuations(lists_->words, partialWord));
}

WordRange LevelWords::UsualGetPossibleWords(std::string_view partialWord) const {
    const Span span = Continuations(lists_->usual, partialWord);
    return RangeOf(lists_, lists_->usual, span);
}

bool LevelWords::HasPossibleWords(std::string_view partialWord) const {
    return !RangeOf(nullptr, lists_->words, Continuations(lists_->words, partialWord)).empty();
}

std::vector<char> LevelWords::GetPossibleLetters(std::span<const std::string> partialWords) const {
    const LevelLists& level = *lists_;
    std::vector<char> letters;
    const Level& words = level.words;
    if (!words.words || !words.file)
        return letters;
    auto add = [&](char letter) {
        if (std::find(letters.begin(), letters.end(), letter) == letters.end())
            letters.push_back(letter);
    };
    const ShortestWords& shortest = *words.shortest;
    const WordGraph& graph = words.file->Graph();
    auto fits = [&](uint8_t length) { return length != 0 && length <= words.limit; };
    for (const auto& row : RowsOrOneEmpty(partialWords)) {
        // A row of at most one letter: its next letters are the blocks of first (or first
        // two) letters, each kept when its shortest word is short enough for the level.
        if (row.size() <= 1) {
            if (row.empty()) {
                for (size_t first = 0; first < 256; ++first) {
                    if (fits(shortest.byOne[first]))
                        add(static_cast<char>(first));
                }
                continue;
            }
            // The span of a row is prefix + "A" .. prefix + "z"; no kept word is two letters
            // long, so a one-letter row's continuations go on with 'A' .. 'y'.
            const size_t base = static_cast<size_t>(static_cast<unsigned char>(row[0])) << 8;
            for (size_t c = 'A'; c <= 'y'; ++c) {
                if (fits(shortest.byTwo[base | c]))
                    add(static_cast<char>(c));
            }
            continue;
        }
        // A longer row: its next letters are the branches of its state in the graph (which
        // holds the list's words), each kept when the shortest word through it fits. Every
        // continuation is longer than two letters, as the list's words are.
        WordGraph::Unit unit = graph.Root();
        bool found = true;
        for (char letter : row)
            found = found && graph.Follow(static_cast<unsigned char>(letter), unit);
        if (!found)
            continue;
        const size_t reach = row.size() + 1;
        // As the span prefix + "A" .. prefix + "z": of the words going on with 'z' only the
        // row plus 'z' itself.
        for (unsigned char c = graph.FirstChild(unit); c != '\0' && c <= 'z';) {
            WordGraph::Unit child = unit;
            if (!graph.Follow(c, child))
                break;
            const bool through = c == 'z' ? graph.IsWord(child) && reach <= words.limit
                                          : reach + words.file->Shortest(child) <= words.limit;
            if (c >= 'A' && through)
                add(static_cast<char>(c));
            // Siblings rise; a guide that goes back (a forged file) ends the branches here.
            const unsigned char next = graph.NextSibling(child);
            c = next > c ? next : '\0';
        }
    }
    return letters;
}

std::optional<char> LevelWords::GetLetterSuggestion(std::span<const std::string> partialWords,
                                                    const RandomIndex& randomIndex) const {
    const LevelLists& level = *lists_;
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

bool Words::IsValidWord(std::string_view word) {
    // Main thread: the only writer of the level, so it reads without the lock.
    return Current().level.IsValidWord(word);
}

WordRange Words::GetPossibleWords(std::string_view partialWord) {
    return LevelSnapshot().GetPossibleWords(partialWord);
}

WordRange Words::UsualGetPossibleWords(std::string_view partialWord) {
    return LevelSnapshot().UsualGetPossibleWords(partialWord);
}

bool Words::HasPossibleWords(std::string_view partialWord) {
    return LevelSnapshot().HasPossibleWords(partialWord);
}

std::vector<char> Words::GetPossibleLetters(std::span<const std::string> partialWords) {
    return Current().level.GetPossibleLetters(partialWords);
}

std::optional<char> Words::GetLetterSuggestion(std::span<const std::string> partialWords) {
    return GetLetterSuggestion(partialWords,
                               [](size_t count) { return IEnumerableExtension::RandomIndex(count); });
}

std::optional<char> Words::GetLetterSuggestion(std::span<const std::string> partialWords,
                                               const RandomIndex& randomIndex) {
    return Current().level.GetLetterSuggestion(partialWords, randomIndex);
}

void Words::Reset() {
    auto& state = Current();
    state.culture = CultureWords();
    PublishLevel(LevelWords());
}

}  // namespace quillrun

#include "dictionary/WordGraph.hpp"

#include <algorithm>
#include <cstring>

namespace quillrun {
namespace {

constexpr dawgdic::BaseType kLeafBit = dawgdic::DictionaryUnit::IS_LEAF_BIT;

dawgdic::BaseType ReadSize(std::span<const std::byte> bytes, size_t at) {
    dawgdic::BaseType size = 0;
    std::memcpy(&size, bytes.data() + at, sizeof(size));
    return size;
}

// Every transition the walk can take from a unit stays inside the unit array: then no
// lookup can leave the buffer, whatever the bytes say.
bool UnitsInRange(const dawgdic::Dictionary& dictionary) {
    const dawgdic::DictionaryUnit* units = dictionary.units();
    const auto size = static_cast<dawgdic::BaseType>(dictionary.size());
    for (dawgdic::BaseType i = 0; i < size; ++i) {
        dawgdic::BaseType raw = 0;
        std::memcpy(&raw, &units[i], sizeof(raw));
        // A leaf holds a value and nothing is followed from it; a transition never lands on
        // one (its label carries the leaf bit), but every walk starts at the root.
        if (raw & kLeafBit) {
            if (i == dictionary.root())
                return false;
            continue;
        }
        if (((i ^ units[i].offset()) | 0xFF) >= size)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<WordGraph> WordGraph::Map(std::shared_ptr<const void> owner, std::span<const std::byte> bytes,
                                          std::string& error) {
    constexpr size_t kSizeField = sizeof(dawgdic::BaseType);
    if (bytes.size() < kSizeField) {
        error = "shorter than a graph header";
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(bytes.data()) % alignof(dawgdic::BaseType) != 0) {
        error = "the graph is not aligned";
        return nullptr;
    }
    const size_t units = ReadSize(bytes, 0);
    const size_t guideAt = kSizeField + units * sizeof(dawgdic::DictionaryUnit);
    if (units == 0 || guideAt + kSizeField > bytes.size()) {
        error = "the dictionary part is cut short";
        return nullptr;
    }
    const size_t guideUnits = ReadSize(bytes, guideAt);
    const size_t end = guideAt + kSizeField + guideUnits * sizeof(dawgdic::GuideUnit);
    if (end != bytes.size() || (guideUnits != 0 && guideUnits != units)) {
        error = "the guide does not match the dictionary";
        return nullptr;
    }

    std::unique_ptr<WordGraph> graph(new WordGraph());
    graph->owner_ = std::move(owner);
    graph->bytes_ = bytes;
    // dawgdic reads its units in place; the bytes start on a 4-byte boundary (checked above),
    // and so does the guide.
    graph->dictionary_.Map(bytes.data());
    graph->guide_.Map(bytes.data() + guideAt);
    if (!UnitsInRange(graph->dictionary_)) {
        error = "a transition leaves the graph";
        return nullptr;
    }
    // The compiler never stores the empty word; a root that holds a value is damage.
    if (graph->dictionary_.has_value(graph->dictionary_.root())) {
        error = "the graph holds the empty word";
        return nullptr;
    }
    return graph;
}

std::unique_ptr<WordGraph> WordGraph::FromView(std::shared_ptr<const void> owner,
                                               std::span<const std::byte> bytes, std::string& error) {
    return Map(std::move(owner), bytes, error);
}

std::unique_ptr<WordGraph> WordGraph::FromBytes(std::vector<std::byte> bytes, std::string& error) {
    auto owner = std::make_shared<const std::vector<std::byte>>(std::move(bytes));
    auto graph = Map(owner, std::span<const std::byte>(owner->data(), owner->size()), error);
    if (!graph)
        return nullptr;
    // A walk of the words must end, and soon: no loop, and no more letters than a word list
    // of ours could hold.
    size_t words = 0, chars = 0;
    if (!graph->Count(0, words, chars)) {
        error = "the graph loops or breaks off";
        return nullptr;
    }
    if (chars > kMaxTotalLetters) {
        error = "the graph holds more letters than any word list";
        return nullptr;
    }
    return graph;
}

namespace {

// Words and total length below a state, memoised by the state's child block: a DAWG shares
// its suffixes, so each block is summed once however many words pass through it.
class Counter {
public:
    Counter(const dawgdic::Dictionary& dictionary, const dawgdic::Guide& guide)
        : dictionary_(dictionary),
          guide_(guide),
          state_(dictionary.size(), kUnseen),
          words_(dictionary.size()),
          chars_(dictionary.size()) {}

    // Sums of the children of unit; false for a cycle, a dead transition or too deep a path.
    bool Children(dawgdic::BaseType unit, size_t depth, uint64_t& words, uint64_t& chars) {
        words = chars = 0;
        const dawgdic::UCharType first = guide_.child(unit);
        if (first == '\0')
            return true;
        const dawgdic::BaseType block = unit ^ dictionary_.units()[unit].offset();
        if (state_[block] == kDone) {
            words = words_[block];
            chars = chars_[block];
            return true;
        }
        if (state_[block] == kOpen || depth >= WordGraph::kMaxWordLength)
            return false;
        state_[block] = kOpen;
        for (dawgdic::UCharType label = first; label != '\0';) {
            dawgdic::BaseType child = unit;
            if (!dictionary_.Follow(static_cast<dawgdic::CharType>(label), &child))
                return false;
            uint64_t belowWords = 0, belowChars = 0;
            if (!Children(child, depth + 1, belowWords, belowChars))
                return false;
            const uint64_t childWords = belowWords + (dictionary_.has_value(child) ? 1 : 0);
            words += childWords;
            chars += childWords + belowChars;
            // Siblings come in rising byte order; any other order is a damaged (looping) guide.
            const dawgdic::UCharType next = guide_.sibling(child);
            if (next != '\0' && next <= label)
                return false;
            label = next;
        }
        state_[block] = kDone;
        words_[block] = Capped(words);
        chars_[block] = Capped(chars);
        return true;
    }

private:
    static constexpr uint8_t kUnseen = 0, kOpen = 1, kDone = 2;
    const dawgdic::Dictionary& dictionary_;
    const dawgdic::Guide& guide_;
    std::vector<uint8_t> state_;
    // Kept in 32 bits, capped just past the most letters a sound graph holds, so a graph too
    // large still adds up to more than that limit.
    static uint32_t Capped(uint64_t n) {
        return static_cast<uint32_t>(std::min<uint64_t>(n, WordGraph::kMaxTotalLetters + 1));
    }
    std::vector<uint32_t> words_;
    std::vector<uint32_t> chars_;
};

}  // namespace

bool WordGraph::Count(size_t longerThan, size_t& words, size_t& chars) const {
    words = chars = 0;
    if (guide_.size() == 0)
        return true;
    uint64_t totalWords = 0, totalChars = 0;
    {
        Counter counter(dictionary_, guide_);
        if (!counter.Children(dictionary_.root(), 0, totalWords, totalChars))
            return false;
    }
    // The few short words are found by walking the first levels.
    std::string key;
    auto shortOnes = [&](auto&& self, dawgdic::BaseType unit) -> void {
        for (dawgdic::UCharType label = guide_.child(unit); label != '\0';) {
            dawgdic::BaseType child = unit;
            if (!dictionary_.Follow(static_cast<dawgdic::CharType>(label), &child))
                return;
            key.push_back(static_cast<char>(label));
            if (dictionary_.has_value(child)) {
                --totalWords;
                totalChars -= key.size();
            }
            if (key.size() < longerThan)
                self(self, child);
            key.pop_back();
            label = guide_.sibling(child);
        }
    };
    if (longerThan > 0)
        shortOnes(shortOnes, dictionary_.root());
    words = static_cast<size_t>(totalWords);
    chars = static_cast<size_t>(totalChars);
    return true;
}

bool WordGraph::Contains(std::string_view word) const {
    if (word.empty() || word.size() > kMaxWordLength)
        return false;
    return dictionary_.Contains(word.data(), word.size());
}

}  // namespace quillrun

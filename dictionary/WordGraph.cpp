#include "dictionary/WordGraph.hpp"

#include <cstring>

namespace quillrun {
namespace {

constexpr dawgdic::BaseType kLeafBit = dawgdic::DictionaryUnit::IS_LEAF_BIT;

dawgdic::BaseType ReadSize(const std::vector<std::byte>& bytes, size_t at) {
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
        if (raw & kLeafBit)
            continue;  // a leaf holds a value, nothing is followed from it
        if (((i ^ units[i].offset()) | 0xFF) >= size)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<WordGraph> WordGraph::FromBytes(std::vector<std::byte> bytes, std::string& error) {
    constexpr size_t kSizeField = sizeof(dawgdic::BaseType);
    if (bytes.size() < kSizeField) {
        error = "shorter than a graph header";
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
    graph->bytes_ = std::move(bytes);
    // operator new aligns the buffer for the 32-bit units; the guide starts on a 4-byte boundary.
    graph->dictionary_.Map(graph->bytes_.data());
    graph->guide_.Map(graph->bytes_.data() + guideAt);
    if (!UnitsInRange(graph->dictionary_)) {
        error = "a transition leaves the graph";
        return nullptr;
    }
    return graph;
}

bool WordGraph::Contains(std::string_view word) const {
    if (word.empty() || word.size() > kMaxWordLength)
        return false;
    return dictionary_.Contains(word.data(), word.size());
}

}  // namespace quillrun

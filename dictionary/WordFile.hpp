#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/DictionaryHost.hpp"
#include "dictionary/WordGraph.hpp"

namespace quillrun {

// A compiled word list (dictionary/format/WordFileFormat.hpp) over bytes it keeps alive: the
// graph and the same words flattened. Opening checks everything a reader relies on (layout,
// lengths, words strictly ascending, transitions inside the graph) and both digests, so a
// damaged, cut or mismatched file is refused. Immutable, so any thread may read it.
class WordFile {
public:
    // Without `keepGraph` the graph and shortest table are checked, then their pages handed
    // back (a list only walked, as the usual words, never looks at them): Graph() is then
    // unusable.
    static std::unique_ptr<WordFile> Open(DictionaryHost::Bytes bytes, std::string& error,
                                          bool keepGraph = true);

    const WordGraph& Graph() const { return *graph_; }
    bool HasGraph() const { return graph_ != nullptr; }
    // The digest of the graph part: it names the words.
    uint64_t GraphDigest() const { return graphDigest_; }

    size_t Words() const { return words_; }
    size_t LetterCount() const { return letters_; }
    const char* Letters() const { return lettersAt_; }
    // The end of each word in Letters().
    const uint32_t* Ends() const { return ends_; }
    const uint8_t* Lengths() const { return lengths_; }
    // For each graph unit, the fewest letters that complete a word from it.
    uint8_t Shortest(WordGraph::Unit unit) const { return shortest_[unit]; }
    // What keeps the bytes alive.
    const std::shared_ptr<const void>& Owner() const { return owner_; }
    // Bytes held: the file less what was handed back.
    size_t ByteSize() const { return size_ - released_; }
    // Whether the bytes are a mapping of the file rather than a buffer on the heap.
    bool Mapped() const { return mapped_; }

private:
    WordFile() = default;

    std::shared_ptr<const void> owner_;
    size_t size_ = 0;
    size_t released_ = 0;
    bool mapped_ = false;
    std::unique_ptr<WordGraph> graph_;
    uint64_t graphDigest_ = 0;
    size_t words_ = 0;
    size_t letters_ = 0;
    const char* lettersAt_ = nullptr;
    const uint32_t* ends_ = nullptr;
    const uint8_t* lengths_ = nullptr;
    const uint8_t* shortest_ = nullptr;
};

}  // namespace quillrun

#pragma once

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// A word-graph resource (a dawgdic dictionary followed by its guide) mapped over its bytes.
// Immutable once loaded, so any thread may read it.
class WordGraph {
public:
    // Longest word the walk follows; deeper paths mean a damaged graph.
    static constexpr size_t kMaxWordLength = 255;
    // Letters of all words together; the largest shipped list holds under two million.
    static constexpr size_t kMaxTotalLetters = 32u << 20;

    // The graph held by these bytes, or null with the reason when they are not a sound graph.
    static std::unique_ptr<WordGraph> FromBytes(std::vector<std::byte> bytes, std::string& error);

    bool Contains(std::string_view word) const;

    // Calls visit(word) for every word in the order the graph yields them (byte order).
    // False when the walk meets a damaged graph; the words visited so far stay visited.
    // Siblings out of order fail the walk as damage, so the words always ascend;
    // `ascending` is kept for callers that also read other sources (it is never cleared here).
    template <typename Visit>
    bool ForEachWord(Visit&& visit, bool* ascending = nullptr) const;

    // A first letter of the graph's words and the state it leads to: walks split by first
    // letter can run side by side (each branch's words are contiguous in graph order).
    struct Branch {
        unsigned char label = 0;
        dawgdic::BaseType unit = 0;
    };
    // The branches in graph order; false for a damaged graph (first letters out of order too).
    bool Branches(std::vector<Branch>& out, bool* ascending = nullptr) const;
    // ForEachWord over the words of one branch.
    template <typename Visit>
    bool ForEachWordIn(const Branch& branch, Visit&& visit, bool* ascending = nullptr) const;

    // The number of words longer than `longerThan` and their total length, counted over the
    // graph's shared states rather than word by word. False for a damaged graph.
    bool Count(size_t longerThan, size_t& words, size_t& chars) const;

    // The graph's words longer than two letters, cut by their first two letters. Each part's
    // words are contiguous in graph order and counted when the graph was loaded, so loaders
    // walk many parts side by side straight into places known beforehand.
    struct Part {
        char key[2] = {};
        dawgdic::BaseType unit = 0;  // the state after the two letters
        size_t words = 0;
        size_t chars = 0;
    };
    const std::vector<Part>& LongWordParts() const { return parts_; }
    // ForEachWord over one part's words (and its two-letter word, if there is one).
    template <typename Visit>
    bool ForEachWordIn(const Part& part, Visit&& visit, bool* ascending = nullptr) const;

    // Bytes held by the mapped graph.
    size_t ByteSize() const { return bytes_.size(); }

private:
    WordGraph() = default;
    template <typename Visit>
    bool WalkFrom(dawgdic::BaseType start, std::string key, Visit&& visit, bool* ascending) const;

    // Counts the words and letters of the whole graph and of each two-letter part in one
    // pass over its shared states (the check of a loaded graph); false for a damaged one.
    bool Tally(size_t& words, size_t& chars);

    std::vector<std::byte> bytes_;
    dawgdic::Dictionary dictionary_;
    dawgdic::Guide guide_;
    std::vector<Part> parts_;
};

template <typename Visit>
bool WordGraph::ForEachWord(Visit&& visit, bool* ascending) const {
    if (guide_.size() == 0)
        return true;
    return WalkFrom(dictionary_.root(), std::string(), visit, ascending);
}

template <typename Visit>
bool WordGraph::ForEachWordIn(const Branch& branch, Visit&& visit, bool* ascending) const {
    if (guide_.size() == 0)
        return true;
    return WalkFrom(branch.unit, std::string(1, static_cast<char>(branch.label)), visit, ascending);
}

template <typename Visit>
bool WordGraph::ForEachWordIn(const Part& part, Visit&& visit, bool* ascending) const {
    if (guide_.size() == 0)
        return true;
    return WalkFrom(part.unit, std::string(part.key, 2), visit, ascending);
}

template <typename Visit>
bool WordGraph::WalkFrom(dawgdic::BaseType start, std::string key, Visit&& visit, bool* ascending) const {
    // The same walk as dawgdic::Completer (first child, then siblings, by the guide), with a
    // bound on depth so that a cycle in damaged data cannot run away; it ends back at `start`.
    // Siblings out of order are damage, so the words it yields always ascend.
    (void)ascending;
    std::vector<dawgdic::BaseType> stack{start};
    auto follow = [&](dawgdic::UCharType label) {
        dawgdic::BaseType index = stack.back();
        if (!dictionary_.Follow(static_cast<dawgdic::CharType>(label), &index))
            return false;
        key.push_back(static_cast<char>(label));
        stack.push_back(index);
        return key.size() <= kMaxWordLength;
    };
    auto findTerminal = [&]() {
        while (!dictionary_.has_value(stack.back())) {
            if (!follow(guide_.child(stack.back())))
                return false;
        }
        visit(std::string_view(key));
        return true;
    };
    if (!findTerminal())
        return false;
    for (;;) {
        const dawgdic::UCharType child = guide_.child(stack.back());
        if (child != '\0') {
            if (!follow(child))
                return false;
        } else {
            for (;;) {
                const dawgdic::UCharType sibling = guide_.sibling(stack.back());
                stack.pop_back();
                if (stack.empty())
                    return true;
                const auto left = static_cast<dawgdic::UCharType>(key.back());
                key.pop_back();
                if (sibling != '\0') {
                    // Siblings come in rising byte order; any other order is a damaged (looping) guide.
                    if (sibling <= left) {
                        if (ascending)
                            *ascending = false;
                        return false;
                    }
                    if (!follow(sibling))
                        return false;
                    break;
                }
            }
        }
        if (!findTerminal())
            return false;
    }
}

}  // namespace quillrun

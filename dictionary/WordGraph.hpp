#pragma once

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// A word graph (a dawgdic dictionary followed by its guide) mapped over bytes it shares.
// Immutable once loaded, so any thread may read it.
class WordGraph {
public:
    // Longest word the walk follows; deeper paths mean a damaged graph.
    static constexpr size_t kMaxWordLength = 255;
    // Letters of all words together; the largest shipped list holds under two million.
    static constexpr size_t kMaxTotalLetters = 32u << 20;
    using Unit = dawgdic::BaseType;

    // The graph held by these bytes, or null with the reason when they are not a sound graph
    // (every check, the walk's included).
    static std::unique_ptr<WordGraph> FromBytes(std::vector<std::byte> bytes, std::string& error);
    // A graph over bytes kept alive by `owner`, checked for what lookups need: every
    // transition stays inside it. Lookups and next letters follow at most a word's letters,
    // so no walk of the whole graph is needed (its words come flattened beside it).
    static std::unique_ptr<WordGraph> FromView(std::shared_ptr<const void> owner,
                                               std::span<const std::byte> bytes, std::string& error);

    bool Contains(std::string_view word) const;

    // Calls visit(word) for every word in the order the graph yields them (byte order).
    // False when the walk meets a damaged graph; the words visited so far stay visited.
    // Siblings out of order fail the walk as damage, so the words always ascend;
    // `ascending` is cleared then.
    template <typename Visit>
    bool ForEachWord(Visit&& visit, bool* ascending = nullptr) const;

    // The number of words longer than `longerThan` and their total length, counted over the
    // graph's shared states rather than word by word. False for a damaged graph.
    bool Count(size_t longerThan, size_t& words, size_t& chars) const;

    // Steps through the graph one letter at a time (next letters of a row).
    Unit Root() const { return dictionary_.root(); }
    bool Follow(unsigned char label, Unit& unit) const {
        return dictionary_.Follow(static_cast<dawgdic::CharType>(label), &unit);
    }
    bool IsWord(Unit unit) const { return dictionary_.has_value(unit); }
    // The first letter below a unit and the next letter after the one that led to `child`,
    // in rising order; 0 when there is none.
    unsigned char FirstChild(Unit unit) const { return guide_.size() ? guide_.child(unit) : 0; }
    unsigned char NextSibling(Unit child) const { return guide_.sibling(child); }
    size_t Units() const { return dictionary_.size(); }

    // Bytes held by the graph.
    size_t ByteSize() const { return bytes_.size(); }

private:
    WordGraph() = default;
    static std::unique_ptr<WordGraph> Map(std::shared_ptr<const void> owner, std::span<const std::byte> bytes,
                                          std::string& error);
    template <typename Visit>
    bool WalkFrom(dawgdic::BaseType start, std::string key, Visit&& visit, bool* ascending) const;

    std::shared_ptr<const void> owner_;
    std::span<const std::byte> bytes_;
    dawgdic::Dictionary dictionary_;
    dawgdic::Guide guide_;
};

template <typename Visit>
bool WordGraph::ForEachWord(Visit&& visit, bool* ascending) const {
    if (guide_.size() == 0)
        return true;
    return WalkFrom(dictionary_.root(), std::string(), visit, ascending);
}

template <typename Visit>
bool WordGraph::WalkFrom(dawgdic::BaseType start, std::string key, Visit&& visit, bool* ascending) const {
    // The same walk as dawgdic::Completer (first child, then siblings, by the guide), with a
    // bound on depth so that a cycle in damaged data cannot run away; it ends back at `start`.
    // Siblings out of order are damage, so the words it yields always ascend.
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

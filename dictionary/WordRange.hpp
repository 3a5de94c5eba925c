#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillrun {

// A read-only run of words in ordinal order, viewing the lists it came from. It keeps those
// lists alive, so a worker thread may go on reading it while the main thread loads new ones.
class WordRange {
public:
    using value_type = std::string_view;
    using iterator = std::span<const std::string_view>::iterator;

    WordRange() = default;
    WordRange(std::shared_ptr<const void> owner, std::span<const std::string_view> words)
        : owner_(std::move(owner)), words_(words) {}

    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    std::string_view operator[](size_t index) const { return words_[index]; }
    iterator begin() const { return words_.begin(); }
    iterator end() const { return words_.end(); }

    // Membership by binary search (the run is ordered).
    bool Contains(std::string_view word) const { return std::binary_search(begin(), end(), word); }

    std::vector<std::string> ToStrings() const { return {begin(), end()}; }

private:
    std::shared_ptr<const void> owner_;
    std::span<const std::string_view> words_;
};

}  // namespace quillrun

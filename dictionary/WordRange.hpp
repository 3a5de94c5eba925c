#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/WordArray.hpp"

namespace quillrun {

// A read-only run of words in ordinal order: positions into one WordArray. It keeps the lists
// it views alive, so a worker thread may go on reading it while the main thread loads new ones.
class WordRange {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const WordArray* words, const uint32_t* at) : words_(words), at_(at) {}
        std::string_view operator*() const { return (*words_)[*at_]; }
        std::string_view operator[](difference_type n) const { return (*words_)[at_[n]]; }
        Iterator& operator++() { return ++at_, *this; }
        Iterator operator++(int) { return {words_, at_++}; }
        Iterator& operator--() { return --at_, *this; }
        Iterator operator--(int) { return {words_, at_--}; }
        Iterator& operator+=(difference_type n) { return at_ += n, *this; }
        Iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        const WordArray* words_ = nullptr;
        const uint32_t* at_ = nullptr;
    };

    using value_type = std::string_view;
    using iterator = Iterator;

    WordRange() = default;
    WordRange(std::shared_ptr<const void> owner, const WordArray* words, std::span<const uint32_t> positions)
        : owner_(std::move(owner)), words_(words), positions_(positions) {}

    size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }
    std::string_view operator[](size_t index) const { return (*words_)[positions_[index]]; }
    Iterator begin() const { return {words_, positions_.data()}; }
    Iterator end() const { return {words_, positions_.data() + positions_.size()}; }

    // Membership by binary search (the run is ordered).
    bool Contains(std::string_view word) const { return std::binary_search(begin(), end(), word); }

    std::vector<std::string> ToStrings() const { return {begin(), end()}; }

private:
    std::shared_ptr<const void> owner_;
    const WordArray* words_ = nullptr;
    std::span<const uint32_t> positions_;
};

}  // namespace quillrun

#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LengthIndex.hpp"
#include "dictionary/WordArray.hpp"

namespace quillrun {

// A read-only run of words in ordinal order: the words [first, last) of one ordered
// WordArray that are at most `limit` letters long. It keeps the lists it views alive, so a
// worker thread may go on reading it while the main thread loads new ones.
class WordRange {
public:
    // Steps along the letters and the lengths side by side: a word costs a length read and
    // two additions, with no look-up of where it starts; a run of words too long for the
    // level is jumped through the length index. Word lengths are exact (lists hold words of
    // at most 255 letters).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const WordRange& range, size_t at)
            : index_(range.index_),
              ends_(range.words_ ? range.words_->Ends() : nullptr),
              chars_(range.words_ ? range.words_->Chars() : nullptr),
              lengths_(range.index_ ? range.index_->Lengths() : nullptr),
              limit_(range.limit_),
              last_(lengths_ + range.last_) {
            MoveTo(at);
        }
        std::string_view operator*() const { return {word_, *length_}; }
        // Inlined into every walk even where the compiler would not: out of line, its place
        // lives in memory and each word costs a store and a reload.
        [[gnu::always_inline]] Iterator& operator++() {
            word_ += *length_;
            ++length_;
            // Long words come a few at a time among the short ones: stepped over in place;
            // a longer run is jumped.
            for (int skipped = 0; length_ != last_ && *length_ > limit_; ++skipped) {
                if (skipped == 8) {
                    MoveTo(index_->NextFitting(limit_, static_cast<size_t>(length_ - lengths_),
                                               static_cast<size_t>(last_ - lengths_)));
                    break;
                }
                word_ += *length_;
                ++length_;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.length_ == b.length_; }

    private:
        void MoveTo(size_t at) {
            length_ = lengths_ + at;
            if (length_ != last_)
                word_ = chars_ + (ends_[at] - *length_);
        }

        // Its own copy of what it reads, so it never depends on the range object's life.
        const LengthIndex* index_ = nullptr;
        const uint32_t* ends_ = nullptr;
        const char* chars_ = nullptr;
        const uint8_t* lengths_ = nullptr;
        size_t limit_ = 0;
        const uint8_t* last_ = nullptr;
        const uint8_t* length_ = nullptr;  // the current word's
        const char* word_ = nullptr;       // the current word's letters
    };

    using value_type = std::string_view;
    using iterator = Iterator;
    using const_iterator = Iterator;

    WordRange() = default;
    WordRange(std::shared_ptr<const void> owner, const WordArray* words, const LengthIndex* index,
              size_t limit, size_t first, size_t last)
        : owner_(std::move(owner)), words_(words), index_(index), limit_(limit), first_(first), last_(last) {
        if (first_ < last_) {
            rankBase_ = index_->Rank(limit_, first_);
            count_ = index_->Rank(limit_, last_) - rankBase_;
        }
        if (count_ == 0)
            first_ = last_ = 0;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](size_t index) const {
        return (*words_)[index_->Select(limit_, rankBase_ + index)];
    }
    Iterator begin() const {
        return {*this, count_ == 0 ? last_ : index_->NextFitting(limit_, first_, last_)};
    }
    Iterator end() const { return {*this, last_}; }

    // Membership by binary search (the run is ordered).
    bool Contains(std::string_view word) const {
        if (count_ == 0)
            return false;
        auto from = words_->begin() + static_cast<std::ptrdiff_t>(first_);
        auto to = words_->begin() + static_cast<std::ptrdiff_t>(last_);
        auto it = std::lower_bound(from, to, word);
        return it != to && *it == word && index_->Fits(static_cast<size_t>(it - words_->begin()), limit_);
    }

    std::vector<std::string> ToStrings() const { return {begin(), end()}; }

private:
    std::shared_ptr<const void> owner_;
    const WordArray* words_ = nullptr;
    const LengthIndex* index_ = nullptr;
    size_t limit_ = 0;
    size_t first_ = 0;
    size_t last_ = 0;
    size_t rankBase_ = 0;
    size_t count_ = 0;
};

}  // namespace quillrun

#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/LengthIndex.hpp"
#include "dictionary/WordArray.hpp"

namespace quillrun {

// A read-only run of words in ordinal order: the words [first, last) of one ordered
// WordArray that are at most `limit` letters long. It keeps the lists it views alive, so a
// worker thread may go on reading it while the main thread loads new ones.
class WordRange {
public:
    // Reads the lengths 64 words at a time into a mask of the words that fit the level and
    // steps from one set bit to the next: whether a word is too long is then no branch the
    // processor must guess for every word (long and short words alternate without a
    // pattern, and each wrong guess cost more than the rest of the step). A word costs a
    // bit scan and its end's read; a block without a fitting word is jumped through the
    // length index. Word lengths are exact (lists hold words of at most 255 letters).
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
              last_(range.last_) {
            Seek(at);
        }
        std::string_view operator*() const {
            const uint8_t length = lengths_[at_];
            return {chars_ + (ends_[at_] - length), length};
        }
        // Inlined into every walk even where the compiler would not: out of line, its place
        // lives in memory and each word costs a store and a reload.
        [[gnu::always_inline]] Iterator& operator++() {
            pending_ &= pending_ - 1;
            if (pending_ != 0) {
                at_ = block_ + static_cast<size_t>(__builtin_ctzll(pending_));
                return *this;
            }
            Seek(block_ + kBlock);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        static constexpr size_t kBlock = 64;

        // The first fitting word at `from` or after, with the mask of its block's fitting words.
        void Seek(size_t from) {
            while (from < last_) {
                if (const uint64_t fitting = FittingMask(from)) {
                    block_ = from;
                    pending_ = fitting;
                    at_ = from + static_cast<size_t>(__builtin_ctzll(fitting));
                    return;
                }
                from = index_->NextFitting(limit_, std::min(from + kBlock, last_), last_);
            }
            at_ = last_;
            pending_ = 0;
        }
        // Bit i: the word at from + i is in the range and fits.
        uint64_t FittingMask(size_t from) const {
            const uint8_t* lengths = lengths_ + from;
            const size_t count = std::min(kBlock, last_ - from);
            uint64_t mask = 0;
#if defined(__SSE2__)
            if (count == kBlock) {
                // 16 lengths a compare: a length fits when the smaller of it and the limit is it.
                const __m128i limit = _mm_set1_epi8(static_cast<char>(std::min<size_t>(limit_, 255)));
                for (size_t i = 0; i < kBlock; i += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengths + i));
                    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));
                    mask |= static_cast<uint64_t>(bits) << i;
                }
                return mask;
            }
#endif
            for (size_t i = 0; i < count; ++i)
                mask |= static_cast<uint64_t>(lengths[i] <= limit_) << i;
            return mask;
        }

        // Its own copy of what it reads, so it never depends on the range object's life.
        const LengthIndex* index_ = nullptr;
        const uint32_t* ends_ = nullptr;
        const char* chars_ = nullptr;
        const uint8_t* lengths_ = nullptr;
        size_t limit_ = 0;
        size_t last_ = 0;
        size_t at_ = 0;        // the current word
        size_t block_ = 0;     // where the current block starts
        uint64_t pending_ = 0; // the block's fitting words from the current one on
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

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dictionary/WordArray.hpp"

namespace quillrun {

// Which words of a list have at most `limit` letters, for every limit at once: one byte a
// word and a count a block, made once per list. Narrowing a list to a level's word length
// is then a number, not a copy, and a narrowed run still counts and indexes in O(1)/O(log n).
class LengthIndex {
public:
    static constexpr size_t kBlock = 256;

    void Build(const WordArray& words);
    // Over lengths laid out elsewhere (a mapped word file, each at most 255), kept alive by
    // `owner`; only the counts are made.
    void BuildOver(std::shared_ptr<const void> owner, const uint8_t* lengths, size_t words);
    void Clear();

    size_t size() const { return size_; }
    size_t Longest() const { return longest_; }
    bool Fits(size_t index, size_t limit) const { return lengths_[index] <= limit; }
    // How many of the words before `index` fit the limit.
    size_t Rank(size_t limit, size_t index) const;
    // The place of the k-th fitting word (from 0), or size() when there are not that many.
    size_t Select(size_t limit, size_t k) const;
    // The first fitting word in [from, to), or `to`.
    size_t NextFitting(size_t limit, size_t from, size_t to) const;

    // The words' lengths, capped at 255.
    const uint8_t* Lengths() const { return lengths_; }

    size_t ByteSize() const { return size_ + counts_.capacity() * sizeof(uint32_t); }

private:
    void Count();

    const uint32_t* Row(size_t limit) const { return counts_.data() + limit * (blocks_ + 1); }

    const uint8_t* lengths_ = nullptr;  // capped at 255
    size_t size_ = 0;
    std::vector<uint8_t> ownedLengths_;
    std::shared_ptr<const void> owner_;
    size_t longest_ = 0;
    size_t blocks_ = 0;
    // For each limit below the longest word: the fitting words before each block (blocks_ + 1 a row).
    std::vector<uint32_t> counts_;
};

}  // namespace quillrun

/*
 * Counts and finds the words of a list that fit a length limit, from one length byte a word and
 * running counts over blocks of 256 words. Build and BuildOver differ in who holds the length
 * bytes; both then run Count, which fills the table. Rank adds a short scan to a stored count,
 * Select searches the counts to reverse it, and NextFitting uses both to jump.
 */
#include "dictionary/LengthIndex.hpp"

#include <algorithm>

namespace quillrun {

void LengthIndex::Build(const WordArray& words) {
    Clear();
    const size_t n = words.size();
    ownedLengths_.resize(n);
    for (size_t i = 0; i < n; ++i)
        ownedLengths_[i] = static_cast<uint8_t>(std::min<size_t>(words[i].size(), 255));
    lengths_ = ownedLengths_.data();
    size_ = n;
    Count();
}

void LengthIndex::BuildOver(std::shared_ptr<const void> owner, const uint8_t* lengths, size_t words) {
    Clear();
    owner_ = std::move(owner);
    lengths_ = lengths;
    size_ = words;
    Count();
}

void LengthIndex::Count() {
    const size_t n = size_;
    for (size_t i = 0; i < n; ++i)
        longest_ = std::max<size_t>(longest_, lengths_[i]);
    // Rounded up: 600 words make 3 blocks, the last of 88, and rows of 4 counts ending in the
    // total.
    blocks_ = (n + kBlock - 1) / kBlock;
    // Limits from the longest word up need no row: every word fits them.
    counts_.assign(longest_ * (blocks_ + 1), 0);
    std::vector<uint32_t> histogram(longest_ + 1);
    for (size_t block = 0; block < blocks_; ++block) {
        std::fill(histogram.begin(), histogram.end(), 0);
        const size_t end = std::min(n, (block + 1) * kBlock);
        for (size_t i = block * kBlock; i < end; ++i)
            ++histogram[lengths_[i]];
        uint32_t fitting = 0;
        for (size_t limit = 0; limit < longest_; ++limit) {
            fitting += histogram[limit];
            uint32_t* row = counts_.data() + limit * (blocks_ + 1);
            row[block + 1] = row[block] + fitting;
        }
    }
}

void LengthIndex::Clear() {
    // Swapping with an empty vector frees the memory, which clear would keep.
    std::vector<uint8_t>().swap(ownedLengths_);
    owner_.reset();
    lengths_ = nullptr;
    size_ = 0;
    std::vector<uint32_t>().swap(counts_);
    longest_ = 0;
    blocks_ = 0;
}

size_t LengthIndex::Rank(size_t limit, size_t index) const {
    if (limit >= longest_)
        return index;
    const size_t block = index / kBlock;
    size_t rank = Row(limit)[block];
    const uint8_t* lengths = lengths_;
    // A short run of byte compares; the compiler makes it a vector loop.
    uint32_t inBlock = 0;
    for (size_t i = block * kBlock; i < index; ++i)
        inBlock += lengths[i] <= limit;
    return rank + inBlock;
}

size_t LengthIndex::Select(size_t limit, size_t k) const {
    if (limit >= longest_)
        return std::min(k, size());
    const uint32_t* row = Row(limit);
    // The row's last entry is the total; any smaller k exists, so the scan below needs no end
    // check.
    if (k >= row[blocks_])
        return size();
    // The block holding it: the last whose count before it is at most k.
    const size_t block = static_cast<size_t>(std::upper_bound(row, row + blocks_ + 1, k) - row) - 1;
    // In a row 0, 10, 10, 25 with k = 10 this is block 2: block 1 has no fitting word and is
    // passed over.
    size_t rank = row[block];
    for (size_t i = block * kBlock;; ++i) {
        if (lengths_[i] <= limit) {
            if (rank == k)
                return i;
            ++rank;
        }
    }
}

size_t LengthIndex::NextFitting(size_t limit, size_t from, size_t to) const {
    if (limit >= longest_)
        return from;
    // Usually the next word fits; a long stretch of long words is jumped by counting.
    constexpr size_t kScan = 64;
    for (size_t i = from; i < to && i < from + kScan; ++i) {
        if (lengths_[i] <= limit)
            return i;
    }
    if (from + kScan >= to)
        return to;
    // Rank counts the fitting words before the scan's end, which is also the number, from 0, of
    // the next one; that word may lie past the range.
    return std::min(to, Select(limit, Rank(limit, from + kScan)));
}

}  // namespace quillrun

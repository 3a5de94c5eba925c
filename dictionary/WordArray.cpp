/*
 * Packs words end to end in one character arena and records each word's end, which is also the
 * next one's start.
 */
#include "dictionary/WordArray.hpp"

#include <cassert>
#include <limits>

namespace quillrun {

void WordArray::Reserve(size_t words, size_t bytes) {
    ends_.reserve(words);
    chars_.reserve(bytes);
}

void WordArray::Add(std::string_view word) {
    assert(chars_.size() + word.size() <= std::numeric_limits<uint32_t>::max() &&
           "WordArray: the arena holds at most 4 GiB; split the list");
    chars_.insert(chars_.end(), word.begin(), word.end());
    // Taken after the insert: "cat" then "to" stores 3, then 5.
    ends_.push_back(static_cast<uint32_t>(chars_.size()));
}

void WordArray::ResizeForFill(size_t words, size_t bytes) {
    assert(bytes <= std::numeric_limits<uint32_t>::max() &&
           "WordArray: the arena holds at most 4 GiB; split the list");
    chars_.resize(bytes);
    ends_.resize(words);
}

void WordArray::Clear() {
    // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
    decltype(chars_)().swap(chars_);
    decltype(ends_)().swap(ends_);
}

}  // namespace quillrun

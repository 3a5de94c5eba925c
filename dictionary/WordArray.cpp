/*
 * Fills the array in one of two ways: by appending to vectors of its own, or by pointing at
 * storage that another owner keeps alive. Readers go through the same two pointers either way, so
 * each change has to set them again.
 */
#include "dictionary/WordArray.hpp"

#include <cassert>
#include <limits>

namespace quillrun {

void WordArray::Reserve(size_t words, size_t bytes) {
    assert(!owner_ && "WordArray: a view cannot grow; Clear it first");
    ownedEnds_.reserve(words);
    ownedChars_.reserve(bytes);
    chars_ = ownedChars_.data();
    ends_ = ownedEnds_.data();
}

void WordArray::Add(std::string_view word) {
    assert(!owner_ && "WordArray: a view cannot grow; Clear it first");
    assert(ownedChars_.size() + word.size() <= std::numeric_limits<uint32_t>::max() &&
           "WordArray: the arena holds at most 4 GiB; split the list");
    ownedChars_.insert(ownedChars_.end(), word.begin(), word.end());
    // Stores where the word stops, not its length: adding "ab" then "cde" gives ends 2 and 5.
    ownedEnds_.push_back(static_cast<uint32_t>(ownedChars_.size()));
    // Either vector may have moved while growing.
    chars_ = ownedChars_.data();
    ends_ = ownedEnds_.data();
    size_ = ownedEnds_.size();
    charCount_ = ownedChars_.size();
}

void WordArray::View(std::shared_ptr<const void> owner, const char* chars, size_t charCount,
                     const uint32_t* ends, size_t words) {
    Clear();
    owner_ = std::move(owner);
    chars_ = chars;
    ends_ = ends;
    charCount_ = charCount;
    size_ = words;
}

void WordArray::Clear() {
    // Swapping with an empty vector gives the capacity back, which clear() would keep.
    decltype(ownedChars_)().swap(ownedChars_);
    decltype(ownedEnds_)().swap(ownedEnds_);
    owner_.reset();
    chars_ = nullptr;
    ends_ = nullptr;
    size_ = 0;
    charCount_ = 0;
}

}  // namespace quillrun

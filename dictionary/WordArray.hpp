#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillrun {

// Words stored back to back in one arena, read as views: four bytes of overhead a word
// instead of a string object each. Views stay valid as long as the array is not changed.
// The arena is the array's own (Add) or another's it keeps alive (View).
class WordArray {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const WordArray* array, size_t index) : array_(array), index_(index) {}
        std::string_view operator*() const { return (*array_)[index_]; }
        std::string_view operator[](difference_type n) const { return (*array_)[index_ + n]; }
        Iterator& operator++() { return ++index_, *this; }
        Iterator operator++(int) { return {array_, index_++}; }
        Iterator& operator--() { return --index_, *this; }
        Iterator operator--(int) { return {array_, index_--}; }
        Iterator& operator+=(difference_type n) { return index_ += n, *this; }
        Iterator& operator-=(difference_type n) { return index_ -= n, *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        const WordArray* array_ = nullptr;
        size_t index_ = 0;
    };

    WordArray() = default;
    // Views point into the arena: a copy would point into the original's.
    WordArray(const WordArray&) = delete;
    WordArray& operator=(const WordArray&) = delete;
    WordArray(WordArray&&) = default;
    WordArray& operator=(WordArray&&) = default;

    void Reserve(size_t words, size_t bytes);
    void Add(std::string_view word);
    void Clear();
    // Words laid out elsewhere (a mapped word file), kept alive by `owner`: the end of each
    // word in `chars`, back to back from 0.
    void View(std::shared_ptr<const void> owner, const char* chars, size_t charCount, const uint32_t* ends,
              size_t words);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](size_t index) const {
        const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_ + begin, ends_[index] - begin);
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    const char* Chars() const { return chars_; }
    const uint32_t* Ends() const { return ends_; }

    // Bytes held (arena and index, owned or viewed).
    size_t ByteSize() const {
        return owner_ ? charCount_ + size_ * sizeof(uint32_t)
                      : ownedChars_.capacity() + ownedEnds_.capacity() * sizeof(uint32_t);
    }
    // Bytes of the words themselves.
    size_t CharCount() const { return charCount_; }

private:
    const char* chars_ = nullptr;
    const uint32_t* ends_ = nullptr;
    size_t size_ = 0;
    size_t charCount_ = 0;
    std::shared_ptr<const void> owner_;
    std::vector<char> ownedChars_;
    std::vector<uint32_t> ownedEnds_;
};

}  // namespace quillrun

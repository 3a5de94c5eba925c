#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillrun {

// Leaves new elements of a resize unwritten: a loader that writes every one of them skips
// zeroing megabytes first.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Words stored back to back in one arena, read as views: four bytes of overhead a word
// instead of a string object each. Views stay valid as long as the array is not changed.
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

    void Reserve(size_t words, size_t bytes);
    void Add(std::string_view word);
    void Clear();
    // Room for exactly `words` words of `bytes` letters in all, written in place through
    // Chars() and Ends() (loaders that fill parts of the list side by side); every end must
    // be written before the array is read.
    void ResizeForFill(size_t words, size_t bytes);
    char* Chars() { return chars_.data(); }
    uint32_t* Ends() { return ends_.data(); }

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t index) const {
        const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_.data() + begin, ends_[index] - begin);
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    // Heap bytes held (arena and index).
    size_t ByteSize() const { return chars_.capacity() + ends_.capacity() * sizeof(uint32_t); }
    // Bytes of the words themselves.
    size_t CharCount() const { return chars_.size(); }

private:
    std::vector<char, UninitializedAllocator<char>> chars_;
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> ends_;
};

}  // namespace quillrun

#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Small blocks of the engine's many short-lived and per-object records (objects,
// components, coroutine frames, task states), handed out from large runs of equal-sized
// slots. Records made together lie together, so a frame that visits 100 000 of them walks
// memory in order instead of all over the heap. Any thread may allocate and free; blocks
// larger than the biggest slot go to the ordinary heap. Under AddressSanitizer every block
// is an ordinary one, so its checks still see each record.
class SlotPool {
public:
    static constexpr std::size_t kLargestSlot = 1024;

    static void* Allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

// An allocator for std::allocate_shared over the pool.
template <typename T>
struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <typename U>
    SlotAllocator(const SlotAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SlotPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SlotPool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const SlotAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine

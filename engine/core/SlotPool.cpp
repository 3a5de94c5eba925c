/*
 * Serves small blocks from per-size free lists, and from 64 KiB runs when a list is empty. One
 * mutex guards all size classes. Freed slots return to their class's list and not to the heap.
 * With ENGINE_POOL_OFF defined, both calls go straight to operator new and delete.
 */
#include "engine/core/SlotPool.hpp"

#include <array>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_OFF 1
#endif
#endif

namespace engine {

#ifdef ENGINE_POOL_OFF

void* SlotPool::Allocate(std::size_t size) {
    return ::operator new(size);
}

void SlotPool::Free(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t kGranule = 16;
// Class 0 stays unused, since size 0 goes to the heap; classes 1 to 64 cover 16 to 1024 bytes.
constexpr std::size_t kClasses = SlotPool::kLargestSlot / kGranule + 1;
constexpr std::size_t kRunBytes = 64 * 1024;

// Written into the freed block itself, so the list needs no memory of its own; the smallest slot,
// 16 bytes, has room for the pointer.
struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* next = nullptr;  // the unused rest of the newest run
    char* end = nullptr;
};

struct Pools {
    std::mutex lock;
    std::array<SizeClass, kClasses> classes;
};

// Never destroyed: records freed by other static destructors at exit still find it.
Pools& All() {
    static Pools* pools = new Pools;
    return *pools;
}

// Rounds up: 16 bytes give class 1, 17 give class 2.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* SlotPool::Allocate(std::size_t size) {
    if (size == 0 || size > kLargestSlot)
        return ::operator new(size);
    const std::size_t c = ClassOf(size);
    const std::size_t slot = c * kGranule;
    auto& pools = All();
    std::lock_guard guard(pools.lock);
    SizeClass& sizeClass = pools.classes[c];
    if (FreeSlot* reused = sizeClass.free) {
        sizeClass.free = reused->next;
        return reused;
    }
    // A remainder too short for a slot is left behind: 48-byte slots fill 65520 of 65536 bytes.
    if (sizeClass.next == nullptr || sizeClass.next + slot > sizeClass.end) {
        // Runs are kept for the life of the process: the slots of a peak are used again.
        sizeClass.next = static_cast<char*>(::operator new(kRunBytes));
        sizeClass.end = sizeClass.next + kRunBytes;
    }
    void* block = sizeClass.next;
    sizeClass.next += slot;
    return block;
}

void SlotPool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
    if (size == 0 || size > kLargestSlot) {
        ::operator delete(block);
        return;
    }
    auto& pools = All();
    std::lock_guard guard(pools.lock);
    // The size alone picks the list, so a wrong one would later hand this block out as a slot of
    // another length.
    SizeClass& sizeClass = pools.classes[ClassOf(size)];
    sizeClass.free = new (block) FreeSlot{sizeClass.free};
}

#endif

}  // namespace engine

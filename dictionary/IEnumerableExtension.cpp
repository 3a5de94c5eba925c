/*
 * Keeps the one generator behind the draws and shuffles, so a reseed makes the draws that follow
 * repeatable.
 */
#include "dictionary/IEnumerableExtension.hpp"

#include <cassert>
#include <chrono>

#include "dictionary/DictionaryHost.hpp"

namespace quillrun {

std::mt19937& IEnumerableExtension::Rand() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void IEnumerableExtension::Seed(uint32_t seed) {
    Rand().seed(seed);
}

size_t IEnumerableExtension::RandomIndex(size_t count) {
    assert(count > 0 && "RandomIndex: no index to draw from an empty list; check for empty first");
    // Both bounds are inclusive: a count of 3 gives 0, 1 or 2. A count of 0 would wrap around.
    return std::uniform_int_distribution<size_t>(0, count - 1)(Rand());
}

void IEnumerableExtension::ReportEmpty() {
    DictionaryHost::Error("Dictionary: random choice from an empty list");
}

}  // namespace quillrun

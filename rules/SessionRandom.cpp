/*
 * Turns raw 32-bit engine output into an index below a given count.
 */
#include "rules/SessionRandom.hpp"

#include <cassert>
#include <limits>

namespace quillrun::rules {

size_t SessionRandom::Index(size_t count) {
    assert(count > 0 && count <= std::numeric_limits<uint32_t>::max() &&
           "SessionRandom::Index: no index to draw");
    const auto n = static_cast<uint32_t>(count);
    // Rejection keeps every index equally likely.
    const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % n;
    uint32_t draw = 0;
    // With n = 10 the limit is 4294967290, so the six values from there to 4294967295 are drawn
    // again; keeping them would favour indices 0 to 5.
    do {
        draw = static_cast<uint32_t>(engine_());
    } while (draw >= limit);
    return draw % n;
}

}  // namespace quillrun::rules

/*
 * Logs the failed condition with its message and place, then aborts, so control never returns to
 * the caller.
 */
#include "engine/core/Assert.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace engine::detail {

void AssertFail(const char* condition, const char* message, const char* file, int line) {
    Log::Errorf("Assert: {} ({}) at {}:{}", message, condition, file, line);
    std::abort();
}

}  // namespace engine::detail

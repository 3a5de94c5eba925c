#pragma once

// Programmer mistakes: the message says what to do instead. Active in every build,
// since a broken invariant in a release build is worse than a stop.
#define ENGINE_ASSERT(condition, message)                                              \
    do {                                                                               \
        if (!(condition)) ::engine::detail::AssertFail(#condition, message, __FILE__, __LINE__); \
    } while (false)

namespace engine::detail {
[[noreturn]] void AssertFail(const char* condition, const char* message, const char* file, int line);
}

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

// The engine's logs: plain text lines, to stderr and to a file in the data directory.
// A warning is a normal state the game plays on through (offline, a failing server); tools
// stop only at error lines.
// Main thread and workers may both write; lines are never interleaved.
class Log {
public:
    enum class Level { Debug, Warning, Error };

    static void Debug(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    template <typename... Args>
    static void Debugf(fmt::format_string<Args...> format, Args&&... args) {
        Debug(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> format, Args&&... args) {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    // Appends every line to this file too (the data directory's log); empty path closes it.
    // Once it reaches `maxBytes` it is renamed "<path>.1", replacing the older one, and a new
    // file starts: the log keeps at most about twice that on disk. 0 never rotates.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
    static void SetFile(const std::string& path, std::uintmax_t maxBytes = kMaxFileBytes);
    // Stderr echo; tests turn it off to keep their output readable.
    static void SetEcho(bool echo);

    // Observers see every line as it is written (the host's "an error ends the run" rule).
    using Observer = std::function<void(Level, std::string_view)>;
    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);

    // Lines kept in memory for tests to read; Reset clears them and every observer.
    static std::vector<std::string> Lines(Level level);
    static bool Contains(Level level, std::string_view text);
    static void Reset();
};

}  // namespace engine

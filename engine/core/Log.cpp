/*
 * Debug, Warning and Error go through Write, which under one mutex echoes the line, appends it to
 * the open file and keeps it in memory by level. Observers are called after the lock is released.
 * The file is rotated by size, both when it is opened and after a write that reaches the limit.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::ofstream file;
    std::string path;
    std::uintmax_t maxFileBytes = 0;
    std::uintmax_t fileBytes = 0;
    std::vector<std::string> debugLines;
    std::vector<std::string> warningLines;
    std::vector<std::string> errorLines;
    // Ordered by id, so observers are called in the order they were added.
    std::map<int, Log::Observer> observers;
    int nextObserver = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

// Past the limit the file becomes "<path>.1" (replacing the one before) and a new one starts.
void OpenFile(LogState& s) {
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    // A file that does not exist yet reports an error and counts as empty.
    s.fileBytes = ec ? 0 : size;
    // A limit of 0 turns rotation off.
    if (s.maxFileBytes > 0 && s.fileBytes >= s.maxFileBytes) {
        std::filesystem::rename(s.path, s.path + ".1", ec);
        s.fileBytes = 0;
    }
    s.file.open(s.path, std::ios::app);
}

// Memory kept for tests is bounded so a long game run does not grow without end.
constexpr size_t kKeptLines = 20000;

void Write(Log::Level level, std::string_view line) {
    auto& s = State();
    std::map<int, Log::Observer> observers;
    {
        std::lock_guard lock(s.mutex);
        const char* prefix = level == Log::Level::Error     ? "[error] "
                             : level == Log::Level::Warning ? "[warning] "
                                                            : "[debug] ";
        if (s.echo) {
            // A string_view need not end in a null, so the length is passed along.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        }
        if (s.file.is_open()) {
            s.file << prefix << line << '\n';
            // Flushed line by line, so the message of a failed assert is handed over before the
            // abort.
            s.file.flush();
            s.fileBytes += std::char_traits<char>::length(prefix) + line.size() + 1;
            // With a limit of 1000 and 990 bytes written, a 20-character debug line adds 8 + 20 +
            // 1 and gives 1019: the line stays whole in the old file, which is then rotated.
            if (s.maxFileBytes > 0 && s.fileBytes >= s.maxFileBytes) {
                // Closed first because opening a stream that is already open fails; OpenFile then
                // does the renaming.
                s.file.close();
                OpenFile(s);
            }
        }
        auto& kept = level == Log::Level::Error     ? s.errorLines
                     : level == Log::Level::Warning ? s.warningLines
                                                    : s.debugLines;
        // Each level has its own bound. At 20000 lines the oldest 10000 go at once, so the costly
        // shift is rare.
        if (kept.size() >= kKeptLines)
            kept.erase(kept.begin(), kept.begin() + kKeptLines / 2);
        kept.emplace_back(line);
        // Calling a copy outside the lock lets an observer log or remove itself without deadlock
        // on this non-recursive mutex. One removed meanwhile may still get this line.
        observers = s.observers;
    }
    for (auto& [id, observer] : observers)
        observer(level, line);
}

}  // namespace

void Log::Debug(std::string_view line) {
    Write(Level::Debug, line);
}
void Log::Warning(std::string_view line) {
    Write(Level::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(Level::Error, line);
}

// An empty path closes the current file and ends file logging.
void Log::SetFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open())
        s.file.close();
    s.path = path;
    s.maxFileBytes = maxBytes;
    if (!path.empty())
        OpenFile(s);
}

void Log::SetEcho(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

int Log::AddObserver(Observer observer) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextObserver++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.observers.erase(id);
}

std::vector<std::string> Log::Lines(Level level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return level == Level::Error ? s.errorLines : level == Level::Warning ? s.warningLines : s.debugLines;
}

bool Log::Contains(Level level, std::string_view text) {
    // Searches a copy of the lines, so the lock is not held during the search.
    for (const auto& line : Lines(level)) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Echo, the open file and the next observer id are kept, so an old id is not handed out again.
void Log::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.debugLines.clear();
    s.warningLines.clear();
    s.errorLines.clear();
    s.observers.clear();
}

}  // namespace engine

/*
 * Runs a child program with its standard output on a pipe and hands the output to a callback line
 * by line. Reading happens only inside WaitUntil and Kill, on the caller's thread, so the handler
 * runs there too and a child nobody waits for can block on a full pipe. A separate helper asks
 * SQLite whether a database file is intact.
 */
#include "tests/support/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           LineHandler onLine)
    : onLine_(std::move(onLine)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate does not inherit close-on-exec, so the child keeps its standard output while
    // both original pipe ends close on exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or reading would never reach end of file after the child
    // dies.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0)
        pid_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0)
        Kill();
    if (out_ >= 0)
        close(out_);
}

bool ChildProcess::WaitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Running out of time also returns true, so callers have to check their condition again.
        if (left <= 0)
            return true;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) > 0 && !ReadSome())
            return false;
    }
    return true;
}

int ChildProcess::Kill() {
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGKILL);
    // Drains the pipe to its end before reaping, so lines printed just before the kill still reach
    // the handler.
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

bool ChildProcess::ReadSome() {
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof(buffer));
    if (n <= 0)
        return false;
    pending_.append(buffer, static_cast<size_t>(n));
    // With "ab\ncd" pending, the handler gets "ab" and "cd" waits for its newline. The view is
    // valid only during the call, because the line is erased right after.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
        onLine_(std::string_view(pending_).substr(0, end));
    return true;
}

std::string IntegrityCheck(const std::string& path, const char* vfs) {
    sqlite3* db = nullptr;
    std::string out;
    int flags = vfs ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &db, flags, vfs) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* text, int, char** values, char**) {
                *static_cast<std::string*>(text) += values[0] ? values[0] : "NULL";
                return 0;
            },
            &out, nullptr);
    } else {
        out = sqlite3_errmsg(db);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle that carries the
    // message.
    sqlite3_close(db);
    return out;
}

}  // namespace testsupport

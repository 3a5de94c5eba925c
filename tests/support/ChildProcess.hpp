#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A child program whose standard output is read line by line, for tests that kill it at
// chosen moments. Only whole lines reach the handler: a cut line was never said to us.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    using LineHandler = std::function<void(std::string_view)>;

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, LineHandler onLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // Reads output until `done` holds or the deadline passes; false if the child ended on its own.
    bool WaitUntil(const std::function<bool()>& done, Clock::time_point deadline);

    // SIGKILL, then everything the child managed to print before it died; returns its wait status.
    int Kill();

private:
    bool ReadSome();

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    LineHandler onLine_;
};

// SQLite's own verdict on a database file ("ok" when sound), opened through `vfs` if given.
std::string IntegrityCheck(const std::string& path, const char* vfs = nullptr);

}  // namespace testsupport

#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One running game per data folder: two copies writing the same store lose each other's
// updates. The lock is an advisory lock on "<data folder>/<product folder name>.lock", released by the
// system when the process ends, however it ends.
class InstanceLock {
public:
    // The lock file's name in the data folder.
    static std::string FileName();

    explicit InstanceLock(const std::filesystem::path& dataDirectory);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the folder (or the lock file cannot be made).
    bool Held() const { return fd_ >= 0; }
    // The folder takes no new files (a read-only file system): no copy can write there, so
    // the game may run without the lock, its store read-only.
    bool ReadOnlyFolder() const { return readOnly_; }
    // Why it is not held, for the one line the second start prints.
    const std::string& Problem() const { return problem_; }
    // The running instance's folder: where a second start would reach it (a local socket
    // beside the lock file) to hand it a deep link instead of exiting.
    const std::filesystem::path& Directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    int fd_ = -1;
    bool readOnly_ = false;
    std::string problem_;
};

}  // namespace engine

/*
 * Takes a non-blocking exclusive lock on a file in the data folder and keeps its descriptor open
 * for as long as the object lives. A failure leaves a message instead.
 */
#include "engine/host/InstanceLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Product.hpp"

namespace engine {

std::string InstanceLock::FileName() {
    return Product::Current().folderName + ".lock";
}

InstanceLock::InstanceLock(const std::filesystem::path& dataDirectory) : directory_(dataDirectory) {
    auto path = (dataDirectory / FileName()).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Only a read-only file system sets this; a refused permission does not.
        readOnly_ = errno == EROFS;
        problem_ = "cannot create " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        problem_ = errno == EWOULDBLOCK ? "another copy of the game is running on " + dataDirectory.string()
                                        : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    // Set only once the lock is taken, since Held and the destructor go by it.
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace engine

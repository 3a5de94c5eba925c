/*
 * Gives a test a scratch directory whose name no existing entry has, and writes files into it with
 * their bytes unchanged.
 */
#include "tests/support/TestSupport.hpp"

#include <unistd.h>

#include <fstream>
#include <random>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("quillrun-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Passing an error_code keeps a file system error during removal from throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testsupport

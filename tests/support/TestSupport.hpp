#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh directory under the system temp dir, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Writes text to a file, creating its folders.
void WriteFile(const std::filesystem::path& path, const std::string& text);

// The write-ahead log of another store with the player's table that was never folded into
// its file: laid beside a store, replaying it would bring in a foreign row.
const std::string& ForeignStoreLog();

}  // namespace testsupport

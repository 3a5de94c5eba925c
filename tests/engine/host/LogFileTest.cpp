/*
 * Writes more log lines than the size limit allows and checks what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::Log;

TEST(LogFileTest, RotatesAtItsLimitKeepingOneOldFile) {
    testsupport::TempDir dir;
    const std::string path = dir.File("quillrun.log");
    constexpr std::uintmax_t kLimit = 4096;
    Log::SetFile(path, kLimit);
    const std::string line(100, 'x');
    // Lines of 111 to 113 bytes add up to about 22 KB, enough to pass the limit several times and
    // so reveal any second old file.
    for (int i = 0; i < 200; ++i)
        Log::Debugf("{} {}", i, line);
    Log::SetFile("");

    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(path), kLimit);
    ASSERT_TRUE(fs::exists(path + ".1"));
    // The old file may exceed the limit by one line; 20 covers its prefix, number and newline.
    EXPECT_LE(fs::file_size(path + ".1"), kLimit + line.size() + 20);
    EXPECT_FALSE(fs::exists(path + ".2"));
    std::ifstream in(path);
    std::string last, text;
    while (std::getline(in, text))
        last = text;
    EXPECT_EQ(last, "[debug] 199 " + line) << "the newest lines are in the current file";

    // A file already past the limit when the game starts is rotated at once.
    Log::SetFile(path, 100);
    Log::Debug("fresh");
    Log::SetFile("");
    EXPECT_LT(fs::file_size(path), 100u);
    Log::Reset();
}

}  // namespace

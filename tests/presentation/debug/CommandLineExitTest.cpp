// Runs the game cannot make end at once with one line on stderr and a non-zero exit, instead of
// playing on in a way nobody asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.hpp"

namespace {

struct ExitCase {
    const char* name;
    std::string arguments;  // "{dir}" is the test's folder
    int exit;
    std::string reason;
};

class CommandLineExit : public ::testing::TestWithParam<ExitCase> {};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_P(CommandLineExit, OneLineAndANonZeroExit) {
    testsupport::TempDir dir;
    // An import file far over its cap, sparse so that making it costs nothing.
    std::ofstream(dir.File("big.json")) << "{";
    std::filesystem::resize_file(dir.File("big.json"), 50u * 1024 * 1024);
    const std::string output = dir.File("stderr.txt");
    const std::string command = std::string(QUILLRUN_GAME_BINARY) + " --headless --data-dir " + dir.File("data") +
                                " --frames 600 " + Replace(GetParam().arguments, "{dir}", dir.Path().string()) +
                                " 2>" + output + " >/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exit);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    // The engine's log echo ("[debug] ...") may come before; the game's own word is one line.
    std::string said;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("[", 0) != 0)
            said += line + "\n";
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineExit,
    ::testing::Values(ExitCase{"SettingsNotThere", "--settings {dir}/nonexistent.json", 2, "--settings"},
                      ExitCase{"LevelNotInTheCatalogue", "--level 9999 --autoplay", 2, "--level 9999"},
                      ExitCase{"ImportOverItsCap", "--import {dir}/big.json", 1, "more than"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

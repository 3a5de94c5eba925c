/*
 * Checks debug switches at two levels. The refusal cases start the real game binary through the
 * shell and judge its exit status and error output, and the plain test calls the parser directly
 * to see what it keeps and in which order.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/startup/CommandLine.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

// The arguments go into a shell command as they are, and the reason is a fragment that the error
// line must contain.
struct RefusedCase {
    const char* name;
    std::string arguments;
    std::string reason;
};

class DebugCommandLineTest : public ::testing::TestWithParam<RefusedCase> {};

// The game refuses a bad switch before it opens anything: exit 2 and one line that says why.
TEST_P(DebugCommandLineTest, ABadSwitchExits2WithOneLine) {
    testsupport::TempDir dir;
    const std::string output = dir.File("stderr.txt");
    // The error output goes to a file for reading and the normal output is dropped. The single
    // frame keeps the run short should a bad switch be accepted.
    const std::string command = std::string(QUILLRUN_GAME_BINARY) + " --headless --data-dir " +
                                dir.File("data") + " --frames 1 " + GetParam().arguments + " 2>" + output +
                                " >/dev/null";
    int status = std::system(command.c_str());
    // The call returns a wait status, not an exit code, so it must be checked and unpacked before
    // comparing with 2.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    // Counting line ends catches both a silent refusal and one that says more than a line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugCommandLineTest,
    ::testing::Values(RefusedCase{"UnknownName", "--debug InfiniteCards=true --debug Godmode=true",
                                  "Godmode"},
                      RefusedCase{"BadFlag", "--debug EnableOriven=on", "true or false"},
                      RefusedCase{"BadKind", "--debug ModifierBlackList=BOMB,TRUSH", "TRUSH"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST needs its own suite name, because googletest does not let one suite mix fixture
// classes.
TEST(DebugCommandLine, SwitchesRepeatInTheirOrder) {
    auto options = ParseCommandLine({"--headless", "--debug", "InfiniteCards=true", "--debug",
                                     "ModifierBlackList=BOMB,TRASH", "--level", "3"});
    ASSERT_TRUE(options.Ok()) << options.Error();
    EXPECT_EQ(options.Value().debug,
              (std::vector<std::string>{"InfiniteCards=true", "ModifierBlackList=BOMB,TRASH"}));
    // A switch without a value at the end of the line is an error, not an empty entry.
    EXPECT_FALSE(ParseCommandLine({"--debug"}).Ok());
}

}  // namespace
}  // namespace quillrun

/*
 * Tests how the desktop device chooses its data and documents folders, reads the system's name and
 * hands a link to an opener program. The folder functions take their environment as a lookup
 * function, so a case sets its variables without touching those of the process. The link tests run
 * a real shell script that exchanges the files "go" and "args" with the test. The documents test
 * builds home folders on disk, because the answer depends on which of them exist.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/device/DesktopDevice.hpp"
#include "tests/support/TestSupport.hpp"

namespace {

using engine::DesktopDevice;
using engine::Log;
namespace fs = std::filesystem;

struct DataDirCase {
    const char* name;
    // Empty when no folder is given on the command line.
    std::string overrideDir;
    std::map<std::string, std::string> environment;
    fs::path expected;
};

// The order is override, QUILLRUN_DATA_DIR, XDG_DATA_HOME, HOME, then the user's password entry.
// "quillrun" is appended to the last three alone; the first two name the folder itself.
std::vector<DataDirCase> DataDirCases() {
    const fs::path cwd = fs::current_path();
    // Sets all three variables at once, so that the order of precedence alone decides the result.
    const std::map<std::string, std::string> all = {
        {"QUILLRUN_DATA_DIR", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};
    // The relative override is joined to the working directory and normalised: from /work,
    // "saves/../data" becomes /work/data. The variable's value is not normalised, and its trailing
    // slash matters here because fs::path counts it as a further, empty element when comparing.
    return {
        {"OverrideBeatsEverything", "/flag/dir", all, "/flag/dir"},
        {"RelativeOverrideIsMadeAbsolute", "saves/../data", all, cwd / "data"},
        {"EnvironmentVariableBeatsXdg", "", all, "/env/data"},
        {"EnvironmentVariableIsUsedAsIs",
         "",
         {{"QUILLRUN_DATA_DIR", "/env/data/"}, {"HOME", "/h"}},
         "/env/data/"},
        {"EmptyEnvironmentVariableIsUnset",
         "",
         {{"QUILLRUN_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}},
         "/xdg/quillrun"},
        {"XdgDataHome", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}}, "/xdg/quillrun"},
        {"RelativeXdgDataHomeIsIgnored",
         "",
         {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/player"}},
         "/home/player/.local/share/quillrun"},
        {"HomeWhenNothingElse", "", {{"HOME", "/home/player"}}, "/home/player/.local/share/quillrun"},
        {"PasswordEntryWithoutHome", "", {}, fs::path(getpwuid(getuid())->pw_dir) / ".local/share/quillrun"},
    };
}

void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirectoryTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirectoryTest, Resolves) {
    const auto& c = GetParam();
    // Keeps a missing variable (no value) apart from one set to an empty string, so that treating
    // the empty one as unset is left to the function under test.
    auto environment = [&](const char* name) -> std::optional<std::string> {
        auto it = c.environment.find(name);
        if (it == c.environment.end())
            return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(DesktopDevice::ResolveDataDirectory(c.overrideDir, environment), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataDirectoryTest, ::testing::ValuesIn(DataDirCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopDeviceTest, PrettyNameFromOsRelease) {
    // The key must start its line, apart from blanks, so the commented line and OTHER_PRETTY_NAME
    // do not match. Backslash escapes are undone within double quotes, single quotes keep their
    // text as it is, and blanks and the carriage return after the value are dropped. Without a
    // match the name is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME='Single $quoted'\n", "Single $quoted"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$5\"\n", "Say \"hi\" $5"},
        {"# PRETTY_NAME=\"commented\"\nOTHER_PRETTY_NAME=x\n", ""},
        {"  PRETTY_NAME=\"Indented\"  \r\n", "Indented"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DesktopDevice::PrettyNameFromOsRelease(text), expected) << text;
    }
}

// A file that cannot be opened gives an empty string, so a record that never arrived fails the
// comparison in the test.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A stand-in opener that waits for the test's go-ahead before recording its arguments:
// if OpenUrl waited for it, it would give up and record "timeout" instead.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        opener_ = dir_.Path() / "opener";
        // The record is the number of arguments and then the arguments, each followed by a bar:
        // one argument "u" gives "1|u|". It is written to args.tmp and then renamed, so the test
        // never reads half a record. The script gives up after 1000 waits of 0.01 s, about 10 s.
        testsupport::WriteFile(
            opener_,
            "#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            "i=0\n"
            "while [ ! -e \"$dir/go\" ]; do\n"
            "  i=$((i+1)); [ $i -gt 1000 ] && { echo timeout > \"$dir/args.tmp\"; break; }\n"
            "  sleep 0.01\n"
            "done\n"
            "[ -e \"$dir/args.tmp\" ] || printf '%s|' \"$#\" \"$@\" > \"$dir/args.tmp\"\n"
            "mv \"$dir/args.tmp\" \"$dir/args\"\n");
        // The script is started as a program, which needs the execute permission.
        chmod(opener_.c_str(), 0755);
    }

    // The opener's record of its arguments, once it has run.
    std::string WaitForArgs() {
        // Written after OpenUrl has returned, which is what shows that the call did not wait for
        // the opener.
        testsupport::WriteFile(dir_.Path() / "go", "");
        auto args = dir_.Path() / "args";
        // 3000 waits of 5 ms are at least 15 s, longer than the script's own limit, so its
        // "timeout" record can still be seen.
        for (int i = 0; i < 3000 && !fs::exists(args); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ReadBytes(args);
    }

    testsupport::TempDir dir_;
    fs::path opener_;
};

TEST_F(LaunchTest, LinkReachesTheOpenerAsOneArgumentWithoutWaiting) {
    const std::string pwned = (dir_.Path() / "pwned").string();
    // Quotes, semicolon, both forms of command substitution, pipe and star all mean something to a
    // shell. If one read the link, it would be split up or the file "pwned" would appear.
    const std::string url = "https://example.com/a b?q='x'&r=\"y\"; touch " + pwned + " $(touch " + pwned +
                            ") `touch " + pwned + "` | *";
    DesktopDevice device(dir_.Path(), opener_.string());
    ASSERT_TRUE(device.OpenUrl(url));
    EXPECT_EQ(WaitForArgs(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(LaunchTest, MissingOpenerIsAnErrorNotACrash) {
    DesktopDevice device(dir_.Path(), (dir_.Path() / "no-such-opener").string());
    // The call does not wait for the opener to finish, yet it must still learn that it could not
    // be started.
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Device: cannot start"));
}

// Where an exported progress goes: the desktop's documents folder as xdg-user-dir finds it, else
// the home, never a relative one.
TEST(DesktopDeviceTest, DocumentsFolderIsTheDesktopsDocumentsOrTheHomeOrTheDataFolder) {
    testsupport::TempDir dir;
    const fs::path data = dir.Path() / "data";
    const fs::path withDocuments = dir.Path() / "ann";
    const fs::path german = dir.Path() / "dora";
    const fs::path absolute = dir.Path() / "eve";
    const fs::path gone = dir.Path() / "fay";
    const fs::path bare = dir.Path() / "bob";
    const fs::path ownConfig = dir.Path() / "config";
    fs::create_directories(withDocuments / "Documents");
    fs::create_directories(german / "Dokumente");
    // Present beside Dokumente so that guessing the English name would give the wrong folder.
    fs::create_directories(german / "Documents");
    fs::create_directories(absolute / "papers");
    fs::create_directories(gone);
    fs::create_directories(bare / "Documents");
    fs::create_directories(ownConfig);
    // Puts a comment and the desktop's entry before the given line, so the reader has to pass over
    // lines that are not about documents.
    auto userDirs = [](const fs::path& config, const std::string& line) {
        fs::create_directories(config);
        testsupport::WriteFile(
            config / "user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + line + "\n");
    };
    userDirs(withDocuments / ".config", R"(XDG_DOCUMENTS_DIR="$HOME/Documents")");
    userDirs(german / ".config", R"(XDG_DOCUMENTS_DIR="$HOME/Dokumente")");
    // An absolute path in a file outside the home's .config: it is found through XDG_CONFIG_HOME
    // alone.
    userDirs(ownConfig, "XDG_DOCUMENTS_DIR=\"" + (absolute / "papers").string() + "\"");
    // Names a folder that does not exist, so the home itself is expected.
    userDirs(gone / ".config", R"(XDG_DOCUMENTS_DIR="$HOME/Missing")");
    struct {
        // No value means unset, which is a case of its own beside the empty string. A home that is
        // missing on disk, relative, empty or unset leads to the data folder.
        std::optional<std::string> home;
        std::optional<std::string> configHome;
        fs::path expected;
    } cases[] = {
        {withDocuments.string(), std::nullopt, withDocuments / "Documents"},
        {german.string(), std::nullopt, german / "Dokumente"},
        {absolute.string(), ownConfig.string(), absolute / "papers"},
        {gone.string(), std::nullopt, gone},
        // No user-dirs file: the home, as xdg-user-dir says, even beside a folder named Documents.
        {bare.string(), std::nullopt, bare},
        {(dir.Path() / "nobody").string(), std::nullopt, data},
        {std::string("relative/home"), std::nullopt, data},
        {std::string(), std::nullopt, data},
        {std::nullopt, std::nullopt, data},
    };
    for (const auto& c : cases) {
        // Any variable but these two reads as unset, so the environment of whoever runs the test
        // has no say.
        auto environment = [&](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "HOME")
                return c.home;
            if (std::string(name) == "XDG_CONFIG_HOME")
                return c.configHome;
            return std::nullopt;
        };
        EXPECT_EQ(DesktopDevice::ResolveDocumentsDirectory(data, environment), c.expected)
            << c.home.value_or("(unset)");
    }
}

}  // namespace

// Starts the built game as a player would, on a data folder of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.hpp"

// posix_spawn takes the child's environment as an argument, and POSIX leaves it to the program to
// declare environ. Passing it on gives the game the environment of the test run.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened reads as an empty string, so the log can be polled before the game
// has created it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the game with its output in files of the test's folder.
class Game {
public:
    Game(const testsupport::TempDir& dir, const std::string& name, std::vector<std::string> args)
        : out_(dir.File(name + ".out")), err_(dir.File(name + ".err")) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> all{QUILLRUN_GAME};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, QUILLRUN_GAME, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Signal(int signal) const { kill(pid_, signal); }
    // The exit status, or -1 when it did not end in time (it is then killed).
    int Wait(std::chrono::seconds limit) {
        auto end = Clock::now() + limit;
        int status = 0;
        while (Clock::now() < end) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string Err() const { return ReadText(err_); }
    std::string Out() const { return ReadText(out_); }

private:
    pid_t pid_ = -1;
    std::string out_;
    std::string err_;
};

bool WaitForLog(const std::string& log, const std::string& text, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (ReadText(log).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct StopCase {
    const char* name;
    int signal;
};

// GoogleTest finds this by its name and prints the case by it, instead of dumping the bytes of the
// struct.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class GameStopTest : public ::testing::TestWithParam<StopCase> {};

// A second copy on the same folder says so and leaves; the signal then stops the first one
// cleanly, its store closed (a clean close folds the log into the store and removes it).
TEST_P(GameStopTest, SecondCopyIsRefusedAndTheSignalStopsTheFirstCleanly) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    // There is no frame limit, so this copy runs until it is signalled. It is declared after dir
    // and is thus killed before dir is destroyed.
    Game first(dir, "first", {"--headless", "--data-dir", data});
    // The second copy must not start earlier, or either of the two could be the first to take the
    // folder.
    ASSERT_TRUE(WaitForLog(data + "/quillrun.log", "Scene: Game loaded", std::chrono::seconds(60)))
        << first.Err();

    Game second(dir, "second", {"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(second.Wait(std::chrono::seconds(30)), 1);
    const std::string err = second.Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("another copy of the game is running"), std::string::npos) << err;

    first.Signal(GetParam().signal);
    EXPECT_EQ(first.Wait(std::chrono::seconds(30)), 0) << "the game did not stop on the signal";
    const std::string log = ReadText(data + "/quillrun.log");
    EXPECT_NE(log.find("PrefsStore: closed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.db-wal"));
}

INSTANTIATE_TEST_SUITE_P(Signals, GameStopTest,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM}, StopCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cached catalogue is a folder: the shipped one serves, the game loads, nothing spins.
TEST(GameStartTest, CatalogueCacheThatIsAFolderFallsBackToTheShippedOne) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    // Creates the data folder too, with a directory where the game looks for its cached file.
    std::filesystem::create_directories(data + "/levels.json");
    Game game(dir, "game", {"--headless", "--data-dir", data});
    ASSERT_TRUE(WaitForLog(data + "/quillrun.log", "Scene: Game loaded", std::chrono::seconds(60)))
        << ReadText(data + "/quillrun.log");
    EXPECT_NE(ReadText(data + "/quillrun.log").find("using the shipped one"), std::string::npos);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0);
}

struct StartFaultCase {
    const char* name;
    // Called with the existing data folder before the game starts.
    std::function<void(const std::string& data)> prepare;
    // Added after the common arguments; an entry that is exactly "DATA" is replaced by the path of
    // the data folder.
    std::vector<std::string> args;
    int status;
};

void PrintTo(const StartFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GameStartFaultTest : public ::testing::TestWithParam<StartFaultCase> {};

TEST_P(GameStartFaultTest, EndsPromptlyWithTheRightStatus) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    GetParam().prepare(data);
    std::vector<std::string> args{"--headless", "--data-dir", data};
    for (const auto& a : GetParam().args)
        args.push_back(a == "DATA" ? data : a);
    Game game(dir, "game", args);
    // A game that hangs gives -1 and so fails the comparison with the expected status.
    EXPECT_EQ(game.Wait(std::chrono::seconds(60)), GetParam().status) << game.Err();
}

const StartFaultCase kStartFaults[] = {
    // A store that takes no writes logs an error before the rule "an error ends the run".
    {"ErrorBeforeTheFramesRule",
     [](const std::string& data) { testsupport::WriteFile(data + "/prefs.db", "not a database at all"); },
     {"--frames", "30"},
     1},
    {"ScreenshotFolderMissing",
     [](const std::string&) {},
     {"--frames", "100000", "--screenshot", "/no/such/dir/a.png"},
     1},
};

INSTANTIATE_TEST_SUITE_P(Faults, GameStartFaultTest, ::testing::ValuesIn(kStartFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --level plays the level it names whatever the folder's progress: the same seeded run gives
// the same result on a new player's folder and on one whose next level is another.
TEST(GameStartTest, LevelOptionIsObeyedOnAFolderWithProgress) {
    testsupport::TempDir dir;
    const std::string progress = dir.File("progress");
    Game earlier(dir, "earlier", {"--headless", "--autoplay", "--levels", "0-2", "--seed", "7", "--data-dir", progress});
    ASSERT_EQ(earlier.Wait(std::chrono::seconds(120)), 0) << earlier.Err();
    const std::vector<std::string> run{"--headless", "--level", "8", "--autoplay", "--seed", "7"};
    auto resultOn = [&](const std::string& name, const std::string& data) {
        auto args = run;
        args.insert(args.end(), {"--data-dir", data});
        Game game(dir, name, args);
        EXPECT_EQ(game.Wait(std::chrono::seconds(120)), 0) << game.Err();
        std::string out = game.Out();
        auto at = out.find("result:");
        return at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at);
    };
    const std::string fresh = resultOn("fresh", dir.File("fresh"));
    ASSERT_TRUE(fresh.starts_with("result:")) << fresh;
    EXPECT_EQ(resultOn("again", progress), fresh);
}

/*
 * Moves a player's progress between two data folders by running the game's export and import
 * commands, and looks into the stores directly between the runs. The test fills one store, exports
 * it, imports the file into a second folder and exports again to compare. It then alters the file
 * and expects the import to be refused. The store is closed in this process before each run, as
 * the game opens the same file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/prefs/PrefsStore.hpp"
#include "tests/support/TestSupport.hpp"

namespace quillrun {
namespace {

struct GameRun {
    // The exit status, or -1 when the command did not end by a normal exit.
    int status;
    std::string stderrText;
};

// Blocks until the game has ended. The shell splits the arguments, so paths in them must hold no
// spaces. Each call overwrites the same stderr file, which is why its text is returned by value.
GameRun Game(const std::string& arguments, const testsupport::TempDir& scratch) {
    const std::string err = scratch.File("stderr.txt");
    const std::string command = std::string(QUILLRUN_GAME) + " " + arguments + " >/dev/null 2>" + err;
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgressCommandTest, ProgressMovesToANewDataFolderAndADamagedFileChangesNothing) {
    testsupport::TempDir scratch;
    const auto from = scratch.Path() / "from";
    const auto to = scratch.Path() / "to";
    ASSERT_TRUE(engine::PrefsStore::Open((from / "prefs.db").string()));
    engine::PrefsStore::SetInt("BALANCE", 4321);
    engine::PrefsStore::SetString("level-3", R"({"Unlocked":true,"Score":900})");
    engine::PrefsStore::Close();

    const std::string file = scratch.File("progress.json");
    GameRun exported = Game("--data-dir " + from.string() + " --export " + file, scratch);
    ASSERT_EQ(exported.status, 0) << exported.stderrText;
    GameRun imported = Game("--data-dir " + to.string() + " --import " + file, scratch);
    ASSERT_EQ(imported.status, 0) << imported.stderrText;

    ASSERT_TRUE(engine::PrefsStore::Open((to / "prefs.db").string()));
    EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE"), 4321);
    EXPECT_EQ(engine::PrefsStore::GetString("level-3"), R"({"Unlocked":true,"Score":900})");
    engine::PrefsStore::Close();
    const std::string again = scratch.File("again.json");
    ASSERT_EQ(Game("--data-dir " + to.string() + " --export " + again, scratch).status, 0);
    // Byte equality shows that the round trip loses nothing, and that the export does not depend
    // on the folder it came from.
    EXPECT_EQ(Read(again), Read(file));

    std::string damaged = Read(file);
    // Keeps length and JSON syntax intact, 4321 becoming 9999, so a parser alone would accept the
    // file and it is the digest that has to give it away.
    damaged.replace(damaged.find("4321"), 4, "9999");
    testsupport::WriteFile(scratch.File("damaged.json"), damaged);
    GameRun refused = Game("--data-dir " + to.string() + " --import " + scratch.File("damaged.json"), scratch);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(std::count(refused.stderrText.begin(), refused.stderrText.end(), '\n'), 1)
        << refused.stderrText;
    EXPECT_NE(refused.stderrText.find("digest"), std::string::npos) << refused.stderrText;
    ASSERT_TRUE(engine::PrefsStore::Open((to / "prefs.db").string()));
    // The old balance, and not 9999, shows that the check comes before anything is written to this
    // value.
    EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE"), 4321);
    engine::PrefsStore::Close();
}

}  // namespace
}  // namespace quillrun

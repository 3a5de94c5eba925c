// The tournament side end to end: a quillrun-server on 127.0.0.1 with two tournaments, and the
// game run headless through its lobby, preview, account screen, game and results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "tests/server/ServerHarness.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Output of a command run to its end (bounded by `timeout`).
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(("timeout 90 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

class TournamentEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillrun-tournament-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        serverSettings_ = servertest::WriteSettings(dir_, true, true);
        database_ = "sqlite:" + (dir_ / "db.sqlite").string();
        std::ofstream{dir_ / "db.sqlite"};  // the admin commands never make the database
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        AddTournament(1, now + 2 * 86400, "Winter Cup");
        AddTournament(2, now + 3600, "Sprint Cup");
        fs::create_directories(dir_ / "static");
        server_ = std::make_unique<servertest::ServerProcess>(serverSettings_, database_, dir_ / "static");
        ASSERT_TRUE(server_->Started()) << server_->Log();
        // The game reaches the server on its port and trusts the test authority.
        auto settings = servertest::DevelopmentSettings();
        const std::string host = "127.0.0.1:" + std::to_string(server_->Port());
        settings["api_host"] = settings["static_host"] = settings["origin_host"] = host;
        settings["ca_file"] = servertest::Certificates().caFile;
        gameSettings_ = (dir_ / "game-settings.json").string();
        std::ofstream(gameSettings_) << settings.dump(2);
    }

    void TearDown() override {
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Rows of five letters: the deal comes from the player's random uuid, and with rows of ten the
    // autoplayer sometimes lost all eight free tries.
    void AddTournament(int id, long long end, const std::string& name) {
        Json t{{"Name", {{"en", name}, {"en_GB", name}, {"fr", name}}},
               {"Tournament_id", id},
               {"Start_date", end - 7 * 86400},
               {"End_date", end},
               {"Coin_cost", 50},
               {"Free_try_count", 8},
               {"Card_count", 30},
               {"Letter_count", 5},
               {"Line_count", 4}};
        const auto file = dir_ / ("t" + std::to_string(id) + ".json");
        std::ofstream(file) << t.dump();
        ASSERT_EQ(Admin("add-tournament " + file.string()), 0);
    }

    int Admin(const std::string& command) {
        return std::system((std::string(QUILLRUN_SERVER_BINARY) + " admin --settings " + serverSettings_ +
                            " --database " + database_ + " " + command + " > /dev/null 2>&1")
                               .c_str());
    }

    std::string Game(const std::string& data, const std::string& arguments) {
        return RunCommand(std::string(QUILLRUN_GAME_BINARY) + " --headless --settings " + gameSettings_ +
                          " --data-dir " + (dir_ / data).string() + " " + arguments);
    }

    // Plays the tournament until a game is won (each try deals anew); the result line's parts.
    std::smatch Play(const std::string& data, int id, const std::string& name, std::string& output) {
        const std::regex result("result: (WIN|GAME_OVER) tournament=(\\d+) score=(\\d+) rank=(\\d+)");
        std::smatch match;
        for (int attempt = 0; attempt < 8; ++attempt) {
            output = Game(data, "--tournament " + std::to_string(id) + " --autoplay --player " + name);
            if (std::regex_search(output, match, result) && match[1] == "WIN")
                break;
        }
        return match;
    }

    int Balance(const std::string& data) {
        const auto file = dir_ / (data + "-progress.json");
        RunCommand(std::string(QUILLRUN_GAME_BINARY) + " --data-dir " + (dir_ / data).string() +
                   " --export " + file.string());
        std::ifstream in(file);
        Json progress = Json::parse(in, nullptr, false);
        if (progress.is_object()) {
            for (const auto& entry : progress["entries"]) {
                if (entry.value("key", "") == "BALANCE")
                    return entry.value("int", 0);
            }
        }
        return 100;  // the first start's coins, before anything changed them
    }

    fs::path dir_;
    std::string serverSettings_;
    std::string gameSettings_;
    std::string database_;
    std::unique_ptr<servertest::ServerProcess> server_;
};

TEST_F(TournamentEndToEnd, PlayRankClaimOnceAndATakenNameStopsTheEntry) {
    const std::string name = "ace" + std::to_string(getpid() % 100000);
    std::string output;

    // A player without an account plays the short tournament: account screen, game, post.
    auto won = Play("player", 2, name, output);
    ASSERT_EQ(won.size(), 5u) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    ASSERT_EQ(won[1], "WIN") << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    EXPECT_GT(std::stoi(won[3]), 0);
    EXPECT_EQ(won[4], "1") << "the only player ranks first\n" << server_->Log();

    // Closed with the player first: the lobby offers the reward and pays it once.
    ASSERT_EQ(Admin("close-tournament 2"), 0);
    const int before = Balance("player");
    output = Game("player", "--realtime --claim 2 --frames 600");
    std::smatch paid;
    ASSERT_TRUE(std::regex_search(output, paid, std::regex("reward of tournament 2 claimed: (\\d+) coins")))
        << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    const int reward = std::stoi(paid[1]);
    EXPECT_GT(reward, 0);
    EXPECT_EQ(Balance("player"), before + reward);
    output = Game("player", "--realtime --claim 2 --frames 600");
    EXPECT_EQ(output.find("claimed:"), std::string::npos) << "a reward pays once";
    EXPECT_NE(output.find("offers nothing to claim"), std::string::npos) << output.substr(0, 2000);
    EXPECT_EQ(Balance("player"), before + reward);

    // The open tournament, entered with the account now stored: played and ranked.
    auto open = Play("player", 1, name, output);
    ASSERT_EQ(open.size(), 5u) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    EXPECT_EQ(open[1], "WIN");
    EXPECT_EQ(open[4], "1");

    // Another player asking for the same name sees why, and the game does not start.
    output = Game("other", "--tournament 1 --autoplay --player " + name);
    EXPECT_NE(output.find("account: refused: This name is already taken"), std::string::npos)
        << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    EXPECT_NE(output.find("result: GAME_OVER tournament=1 score=0 rank=0"), std::string::npos);
    EXPECT_EQ(output.find("AutoPlayer: frame"), std::string::npos) << "no card was played";
}

}  // namespace

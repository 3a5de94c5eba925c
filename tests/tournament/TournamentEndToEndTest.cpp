// The tournament side end to end: a quillrun-server on 127.0.0.1 with two tournaments, and the
// game run headless through its lobby, preview, account screen, game and results.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool Answers(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return up;
}

// Output of a command run to its end (bounded by `timeout`).
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(("timeout 240 " + command + " 2>&1").c_str(), "r");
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
        const std::string d = dir_.string();
        ASSERT_EQ(
            std::system(
                ("cd '" + d +
                 "' && ( openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Quillrun-Test-CA "
                 "-keyout ca.key -out ca.pem && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
                 "-keyout server.key -out server.csr && printf 'subjectAltName=IP:127.0.0.1\\n"
                 "basicConstraints=CA:FALSE\\n' > ext.cnf && openssl x509 -req -in server.csr -CA ca.pem "
                 "-CAkey ca.key -CAcreateserial -days 2 -extfile ext.cnf -out server.pem ) > /dev/null "
                 "2>&1")
                    .c_str()),
            0);
        port_ = FreePort();
        Json settings = Json::parse(ReadAll(fs::path(QUILLRUN_SOURCE_DIR) / "deploy/settings.json"));
        const std::string host = "127.0.0.1:" + std::to_string(port_);
        settings["api_host"] = settings["static_host"] = settings["origin_host"] = host;
        settings["ca_file"] = (dir_ / "ca.pem").string();
        settings_ = (dir_ / "settings.json").string();
        std::ofstream(settings_) << settings.dump(2);
        database_ = "sqlite:" + (dir_ / "db.sqlite").string();
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        AddTournament(1, now + 2 * 86400, "Winter Cup");
        AddTournament(2, now + 3600, "Sprint Cup");
        fs::create_directories(dir_ / "static");
        server_ = fork();
        if (server_ == 0) {
            int fd = open((dir_ / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(QUILLRUN_SERVER_BINARY, QUILLRUN_SERVER_BINARY, "--settings", settings_.c_str(), "--listen",
                  host.c_str(), "--cert", (dir_ / "server.pem").c_str(), "--key",
                  (dir_ / "server.key").c_str(), "--database", database_.c_str(), "--static",
                  (dir_ / "static").c_str(), "--threads", "4", static_cast<char*>(nullptr));
            _exit(127);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Answers(port_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(Answers(port_)) << ReadAll(dir_ / "server.log");
    }

    void TearDown() override {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void AddTournament(int id, long long end, const std::string& name) {
        Json t{{"Name", {{"en", name}, {"en_GB", name}, {"fr", name}}},
               {"Tournament_id", id},
               {"Start_date", end - 7 * 86400},
               {"End_date", end},
               {"Coin_cost", 50},
               {"Free_try_count", 8},
               {"Card_count", 30},
               {"Letter_count", 10},
               {"Line_count", 4}};
        const auto file = dir_ / ("t" + std::to_string(id) + ".json");
        std::ofstream(file) << t.dump();
        ASSERT_EQ(Admin("add-tournament " + file.string()), 0);
    }

    int Admin(const std::string& command) {
        return std::system((std::string(QUILLRUN_SERVER_BINARY) + " admin --settings " + settings_ +
                            " --database " + database_ + " " + command + " > /dev/null 2>&1")
                               .c_str());
    }

    std::string Game(const std::string& data, const std::string& arguments) {
        return RunCommand(std::string(QUILLRUN_GAME_BINARY) + " --headless --settings " + settings_ +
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
        Json progress = Json::parse(ReadAll(file), nullptr, false);
        if (progress.is_object()) {
            for (const auto& entry : progress["entries"]) {
                if (entry.value("key", "") == "BALANCE")
                    return entry.value("int", 0);
            }
        }
        return 100;  // the first start's coins, before anything changed them
    }

    fs::path dir_;
    std::string settings_;
    std::string database_;
    int port_ = 0;
    pid_t server_ = -1;
};

TEST_F(TournamentEndToEnd, PlayRankClaimOnceAndATakenNameStopsTheEntry) {
    const std::string name = "ace" + std::to_string(getpid() % 100000);
    std::string output;

    // A player without an account plays the short tournament: account screen, game, post.
    auto won = Play("player", 2, name, output);
    ASSERT_EQ(won.size(), 5u) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    ASSERT_EQ(won[1], "WIN") << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    EXPECT_GT(std::stoi(won[3]), 0);
    EXPECT_EQ(won[4], "1") << "the only player ranks first\n" << ReadAll(dir_ / "server.log");

    // Closed with the player first: the lobby offers the reward and pays it once.
    ASSERT_EQ(Admin("close-tournament 2"), 0);
    const int before = Balance("player");
    output = Game("player", "--claim 2 --frames 1500");
    std::smatch paid;
    ASSERT_TRUE(std::regex_search(output, paid, std::regex("reward of tournament 2 claimed: (\\d+) coins")))
        << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    const int reward = std::stoi(paid[1]);
    EXPECT_GT(reward, 0);
    EXPECT_EQ(Balance("player"), before + reward);
    output = Game("player", "--claim 2 --frames 1500");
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

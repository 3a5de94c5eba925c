#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "catalogue/GameConfiguration.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "tests/server/ServerHarness.hpp"
#include "tests/support/https/NetworkRun.hpp"
#include "tournament/Tournament.hpp"

namespace {

using quillrun::GameConfiguration;
using quillrun::Player;
using quillrun::PlayerData;
using quillrun::Tournament;
using servertest::Json;

// The deployment both sides read: the development salts, every host at the server's port,
// and the test authority as the game's extra CA.
std::string WriteGameSettings(const std::filesystem::path& folder, int port) {
    Json s = servertest::DevelopmentSettings();
    std::string host = "127.0.0.1:" + std::to_string(port);
    s["api_host"] = s["static_host"] = s["origin_host"] = host;
    s["require_moves"] = false;
    s["ca_file"] = servertest::Certificates().caFile;
    std::string path = (folder / ("game-settings-" + std::to_string(port) + ".json")).string();
    std::ofstream(path) << s.dump(2);
    return path;
}

class OnlineGame : public ::testing::Test {
protected:
    void SetUp() override {
        serverSettings = servertest::WriteSettings(dir.Path(), false, true);
        database = "sqlite:" + dir.File("quillrun.db");
        std::filesystem::create_directories(dir.Path() / "www");
        StartServer();
    }
    void TearDown() override {
        server.reset();
        quillrun::Deployment::Reset();
    }
    void StartServer() {
        server = std::make_unique<servertest::ServerProcess>(serverSettings, database, dir.Path() / "www");
        ASSERT_TRUE(server->Started()) << server->Log();
        gameSettings = WriteGameSettings(dir.Path(), server->Port());
    }
    void Admin(const std::vector<std::string>& args) {
        auto run = servertest::RunAdmin(serverSettings, database, args);
        ASSERT_EQ(run.status, 0) << run.output;
    }

    servertest::ScratchDir dir;
    std::string serverSettings;
    std::string database;
    std::string gameSettings;
    std::unique_ptr<servertest::ServerProcess> server;
};

// The game's services against the server in this process, on the real-time headless host.
class OnlineServices : public OnlineGame {
protected:
    void SetUp() override {
        OnlineGame::SetUp();
        engine::FakeDevice::Install().SetDataDirectory(dir.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(dir.File("prefs.db")));
        Player::ResetStatics();
        GameConfiguration::ResetStatics();
        UseSettings();
        auto& services = engine::GameObject::Create("Services");
        player = &services.AddComponent<Player>();
        configuration = &services.AddComponent<GameConfiguration>();
        host.RunFrames(2);
    }
    void TearDown() override {
        GameConfiguration::ResetStatics();
        Player::ResetStatics();
        engine::PrefsStore::Close();
        engine::Device::Reset();
        OnlineGame::TearDown();
    }
    void UseSettings() {
        auto settings = quillrun::LoadDeploymentSettings(gameSettings);
        ASSERT_TRUE(settings) << settings.error;
        quillrun::Deployment::Set(*settings.settings);
        auto options = host.GetEngine().GetHttp().Options();
        options.caFile = settings.settings->ca_file;
        options.connectTimeout = std::chrono::seconds(2);
        options.totalTimeout = std::chrono::seconds(10);
        host.GetEngine().GetHttp().SetOptions(options);
    }
    void Await(const engine::Task<void>& task) {
        auto run = testsupport::RunUntilWall(
            host, [&] { return task.IsCompleted(); }, 20000);
        ASSERT_TRUE(run.done);
        ASSERT_FALSE(task.IsFaulted());
    }

    engine::HeadlessHost host;
    Player* player = nullptr;
    GameConfiguration* configuration = nullptr;
};

TEST_F(OnlineServices, AccountScoresPendingResendAndOneRewardClaim) {
    const auto now = servertest::Now();
    Admin({"add-tournament", servertest::WriteTournament(dir, 1, now - 60, now + 3600)});
    Admin({"add-tournament", servertest::WriteTournament(dir, 2, now - 60, now + 3600)});

    // An account.
    const std::string name = servertest::UniqueName("ann");
    Await(player->LaunchCreateUser(name, 3));
    ASSERT_TRUE(Player::PlayerData().has_value());
    EXPECT_EQ(Player::PlayerData()->error.value_or(""), "");
    ASSERT_TRUE(PlayerData::HasAccount());
    EXPECT_EQ(PlayerData::PlayerName(), name);
    EXPECT_FALSE(PlayerData::Uuid().empty());

    // A score, ranked.
    Await(player->SendScore(1, 1200));
    ASSERT_TRUE(player->ScoreBO().has_value());
    EXPECT_EQ(player->ScoreBO()->error, "") << server->Log();
    EXPECT_EQ(player->ScoreBO()->rank, 1);

    // Posted while the server is down: kept; the server back, sent once after the next post.
    EXPECT_EQ(server->Terminate(), 0);
    Await(player->SendScore(2, 900));
    EXPECT_TRUE(Player::IsOffline());
    EXPECT_EQ(Tournament::ListStringIdTournamentToSend(), "2");
    StartServer();
    UseSettings();
    Await(player->SendScore(1, 1500));
    EXPECT_EQ(player->ScoreBO()->error, "") << server->Log();
    EXPECT_FALSE(Tournament::HasIDToSend()) << "the pending score went through";
    EXPECT_EQ(engine::PrefsStore::GetInt("SCOREBO_2_RANK"), 1);
    Await(player->SendScore(1, 1600));
    EXPECT_FALSE(Tournament::HasIDToSend());
    // The server holds the score that waited.
    Await(configuration->LaunchFetchRewards());
    ASSERT_TRUE(configuration->Rewards().has_value());
    bool stored = false;
    for (const auto& score : configuration->Rewards()->scores)
        stored = stored || (score.tournament_id == 2 && score.score == 900);
    EXPECT_TRUE(stored);

    // The tournament closes: the lobby's list shows it first with its reward, once the server
    // has rewritten its documents (within two seconds); the reward is claimed once, paid once.
    Admin({"close-tournament", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    configuration->LaunchFetchTournament();
    Await(configuration->FetchtTournament());
    ASSERT_FALSE(GameConfiguration::Tournaments().empty());
    const auto first = GameConfiguration::Tournaments().front();
    EXPECT_EQ(first->Tournament_id, 1);
    EXPECT_EQ(first->Closed, 1);
    ASSERT_TRUE(first->Reward.has_value());
    const quillrun::Reward reward = *first->Reward;
    EXPECT_GT(reward.reward, 0);
    EXPECT_EQ(reward.rank, 1);
    const int balance = Player::GetBalance();
    for (int attempt = 0; attempt < 2; ++attempt) {
        Await(player->ClaimReward(1, reward.score));
        // The tournament card pays a claim that came back without an error.
        if (Player::CurrentClaimSucceeded())
            quillrun::Wallet::Collect(reward.reward);
    }
    EXPECT_EQ(Player::GetBalance(), balance + reward.reward) << "a second claim pays nothing";
    ASSERT_TRUE(Player::CurrentClaim().has_value());
    EXPECT_EQ(Player::CurrentClaim()->error.value_or(""), "already_claimed");
}

TEST_F(OnlineServices, AWordReportMadeOfflineReachesTheOperatorOnceTheServerIsBack) {
    EXPECT_EQ(server->Terminate(), 0);
    auto report =
        quillrun::WordReport::Make("fr-FR", "ZORB", "ZORBA", "0123456789abcdef", PlayerData::Uuid());
    ASSERT_TRUE(player->ReportWord(report));
    auto run = testsupport::RunUntilWall(
        host, [] { return Player::IsOffline(); }, 20000);
    ASSERT_TRUE(run.done);
    Await(player->SendWordReports());
    ASSERT_TRUE(quillrun::WordReport::HasPending()) << "kept while the server is down";

    StartServer();
    UseSettings();
    Await(player->SendWordReports());
    EXPECT_FALSE(quillrun::WordReport::HasPending()) << server->Log();
    EXPECT_FALSE(Player::IsOffline());
    // A second report of the same word by another game, then a send with nothing waiting.
    ASSERT_TRUE(player->ReportWord(
        quillrun::WordReport::Make("fr-FR", "ZORB", "ZORBA", "0123456789abcdef", PlayerData::Uuid())));
    run = testsupport::RunUntilWall(
        host, [] { return !quillrun::WordReport::HasPending(); }, 20000);
    ASSERT_TRUE(run.done) << server->Log();
    Await(player->SendWordReports());
    auto listing = servertest::RunAdmin(serverSettings, database, {"word-reports"});
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.output.rfind("word-report fr-FR ZORBA count 2 dictionaries 0123456789abcdef last ", 0),
              0u)
        << listing.output;
    EXPECT_EQ(std::count(listing.output.begin(), listing.output.end(), '\n'), 1);
}

// Two game processes: the one running and a second start with a voucher link.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(OnlineGame, AVoucherLinkGivenWhileTheGameRunsPaysOnce) {
    Admin({"add-voucher", "WELCOME", "200"});
    const auto data = dir.Path() / "player";
    std::filesystem::create_directories(data);
    const std::string game = QUILLRUN_GAME_BINARY;
    pid_t running = Spawn({game, "--headless", "--realtime", "--frames", "420", "--data-dir", data.string(),
                           "--settings", gameSettings},
                          dir.File("running.log"));
    // The socket is there once the game's host runs.
    bool listening = false;
    for (int i = 0; i < 600 && !listening; ++i) {
        listening = std::filesystem::exists(data / "quillrun.link");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(listening) << ReadAll(dir.File("running.log"));
    const std::string link = "https://quillrun.localhost/quillrun/coupon/WELCOME";
    for (int i = 0; i < 2; ++i) {
        std::string output = dir.File("second-" + std::to_string(i) + ".log");
        pid_t second = Spawn({game, "--data-dir", data.string(), "--settings", gameSettings, link}, output);
        EXPECT_EQ(WaitExit(second, 60), 0) << ReadAll(output);
        EXPECT_NE(ReadAll(output).find("link handed to the running game"), std::string::npos);
    }
    EXPECT_EQ(WaitExit(running, 120), 0) << ReadAll(dir.File("running.log"));
    engine::FakeDevice::Install().SetDataDirectory(data);
    ASSERT_TRUE(engine::PrefsStore::Open((data / "prefs.db").string()));
    EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE", -1), 100 + 200) << ReadAll(dir.File("running.log"));
    engine::PrefsStore::Close();
    engine::Device::Reset();
}

}  // namespace

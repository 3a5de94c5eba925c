/*
 * Runs the game's network services, and in one test the game's own binary, against a real server
 * process started for each test. The base fixture owns the scratch folder, the server and the
 * settings files; the derived one adds a headless host in this process, with the player and
 * configuration components on it. Client tasks move only while that host runs, so the tests pump
 * it until a task ends and then check three places: the client's state, its saved preferences and
 * what the server gives back. After each server restart the settings must be loaded again before
 * the next request.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "catalogue/GameConfiguration.hpp"
#include "economy/wallet/Wallet.hpp"
#include "engine/device/FakeDevice.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "player/Deployment.hpp"
#include "player/Player.hpp"
#include "player/backend/ScoreClient.hpp"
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
    // One server process plays the three roles, so the three hosts are the same address and port.
    s["api_host"] = s["static_host"] = s["origin_host"] = host;
    s["require_moves"] = false;
    s["ca_file"] = servertest::Certificates().caFile;
    // The port is part of the name, so settings for a restarted server or for a front on another
    // port go to a file of their own instead of overwriting one still in use.
    std::string path = (folder / ("game-settings-" + std::to_string(port) + ".json")).string();
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the path is returned.
    std::ofstream(path) << s.dump(2);
    return path;
}

// The settings file and the database live in the scratch folder, not in the server process, so a
// server that is stopped and started again in one test finds the accounts and scores made before.
class OnlineGame : public ::testing::Test {
protected:
    void SetUp() override {
        serverSettings = servertest::WriteSettings(dir.Path(), false, true);
        database = "sqlite:" + dir.File("quillrun.db");
        std::filesystem::create_directories(dir.Path() / "www");
        StartServer();
    }
    // The server process goes first, while its database and folders still exist; the folder itself
    // goes with the fixture.
    void TearDown() override {
        server.reset();
        quillrun::Deployment::Reset();
    }
    // Serves for the first start and for a restart. The port may change between the two, so the
    // game's settings are written again here; the client goes on using the old ones until
    // UseSettings is called. A failed start leaves only this helper, with the test marked as
    // failed.
    void StartServer() {
        server = std::make_unique<servertest::ServerProcess>(serverSettings, database, dir.Path() / "www");
        ASSERT_TRUE(server->Started()) << server->Log();
        gameSettings = WriteGameSettings(dir.Path(), server->Port());
    }
    // Works on the same settings and database as the server, which may be running meanwhile: that
    // is how tournaments are added and closed under a live server.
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
    // The order matters: the data folder and the preferences are in place before the components
    // are made, and the statics, which outlive a test in the same process, are cleared before they
    // can be read. The two frames at the end let the new components start.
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
    // Undoes the set-up from the top down: the statics are cleared while the preferences are still
    // open, and the base class stops the server last.
    void TearDown() override {
        GameConfiguration::ResetStatics();
        Player::ResetStatics();
        engine::PrefsStore::Close();
        engine::Device::Reset();
        OnlineGame::TearDown();
    }
    // Points the client at whatever gameSettings names now. It is called again after a restart,
    // and after a test has put a front between client and server. The test authority goes into the
    // HTTP options too, as the server's certificate would not be accepted without it.
    void UseSettings() {
        auto settings = quillrun::LoadDeploymentSettings(gameSettings);
        ASSERT_TRUE(settings) << settings.error;
        quillrun::Deployment::Set(*settings.settings);
        auto options = host.GetEngine().GetHttp().Options();
        options.caFile = settings.settings->ca_file;
        // Short limits let a request to a stopped server fail while Await is still waiting, so the
        // test sees the offline path and not a wait that ran out.
        options.connectTimeout = std::chrono::seconds(2);
        options.totalTimeout = std::chrono::seconds(10);
        host.GetEngine().GetHttp().SetOptions(options);
    }
    // Waits by wall clock, because the answer comes from another process, and steps the host
    // meanwhile, because the task completes on it. The assertions leave only this function: a
    // caller that reads the result has to check it again.
    template <typename T>
    void Await(const engine::Task<T>& task) {
        auto run = testsupport::RunUntilWall(
            host, [&] { return task.IsCompleted(); }, 20000);
        ASSERT_TRUE(run.done);
        ASSERT_FALSE(task.IsFaulted());
    }
    // A score post and the re-send of pending posts it started.
    quillrun::ScorePostResult PostScore(int tournamentId, int score) {
        auto task = quillrun::ScoreClient::SendScore(tournamentId, score);
        Await(task);
        // The post may start a re-send of queued scores that goes on after its own task is done.
        // Waiting for that too means the queue has settled when the test looks at it. A post that
        // did not complete gives an empty result, so callers check for an answer before using it.
        auto resent = testsupport::RunUntilWall(
            host, [] { return !quillrun::ScoreClient::Resending(); }, 20000);
        EXPECT_TRUE(resent.done);
        return task.IsCompletedSuccessfully() ? task.Result() : quillrun::ScorePostResult{};
    }

    engine::HeadlessHost host;
    Player* player = nullptr;
    GameConfiguration* configuration = nullptr;
};

// One session from account to paid reward, where each step builds on the one before: the account
// is needed to post, the score queued for tournament 2 needs the server stopped, and the reward
// needs the score in tournament 1.
TEST_F(OnlineServices, AccountScoresPendingResendAndOneRewardClaim) {
    // Opened a minute ago and ending in an hour, both tournaments stay open for the whole test
    // unless closed by hand.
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
    auto ranked = PostScore(1, 1200);
    ASSERT_TRUE(ranked.answer.has_value());
    EXPECT_EQ(ranked.answer->error, "") << server->Log();
    EXPECT_EQ(ranked.answer->rank, 1);

    // Posted while the server is down: kept; the server back, sent once after the next post.
    EXPECT_EQ(server->Terminate(), 0);
    // The result is not used: the offline flag and the queue, which now names tournament 2, show
    // what became of the post.
    PostScore(2, 900);
    EXPECT_TRUE(Player::IsOffline());
    EXPECT_EQ(Tournament::ListStringIdTournamentToSend(), "2");
    StartServer();
    UseSettings();
    auto back = PostScore(1, 1500);
    ASSERT_TRUE(back.answer.has_value());
    EXPECT_EQ(back.answer->error, "") << server->Log();
    EXPECT_FALSE(Tournament::HasIDToSend()) << "the pending score went through";
    // The rank saved for tournament 2 can only come from the re-send's answer, since the one
    // direct post to it met a stopped server.
    EXPECT_EQ(engine::PrefsStore::GetInt("SCOREBO_2_RANK"), 1);
    // A further post with an empty queue must leave it empty, so a delivered score is not queued
    // again.
    PostScore(1, 1600);
    EXPECT_FALSE(Tournament::HasIDToSend());
    // The server holds the score that waited.
    Await(configuration->LaunchFetchRewards());
    ASSERT_TRUE(configuration->Rewards().has_value());
    // The list also holds the scores of tournament 1, so the waiting score is searched for by
    // tournament and value together.
    bool stored = false;
    for (const auto& score : configuration->Rewards()->scores)
        stored = stored || (score.tournament_id == 2 && score.score == 900);
    EXPECT_TRUE(stored);

    // The tournament closes: the lobby's list shows it first with its reward, once the server
    // has rewritten its documents (within two seconds); the reward is claimed once, paid once.
    Admin({"close-tournament", "1"});
    // Half a second more than the server may take, as the list is fetched just once afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    configuration->LaunchFetchTournament();
    Await(configuration->FetchtTournament());
    ASSERT_FALSE(GameConfiguration::Tournaments().empty());
    const auto first = GameConfiguration::Tournaments().front();
    EXPECT_EQ(first->Tournament_id, 1);
    EXPECT_EQ(first->Closed, 1);
    ASSERT_TRUE(first->Reward.has_value());
    // A copy, so that the amount and rank checked below stay as they were fetched, whatever the
    // claims do to the tournament.
    const quillrun::Reward reward = *first->Reward;
    EXPECT_GT(reward.reward, 0);
    EXPECT_EQ(reward.rank, 1);
    const int balance = Player::GetBalance();
    // Both rounds run the same steps. The first claim succeeds and collects the reward; the second
    // comes back with an error, so nothing is collected and the balance has risen by one reward,
    // not two.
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

// In front of the server: the first score post meets an HTML error page with status 503, as a
// failing proxy gives; every other request goes through to the server.
class ErrorPageFront {
public:
    explicit ErrorPageFront(int serverPort)
        : front_(servertest::Certificates().certFile.c_str(), servertest::Certificates().keyFile.c_str()),
          upstream_("127.0.0.1", serverPort) {
        // The front is a client of the real server as well, so it checks the server's certificate
        // against the same test authority that signs for the game.
        upstream_.set_ca_cert_path(servertest::Certificates().caFile.c_str());
        upstream_.enable_server_certificate_verification(true);
        auto pass = [this](const httplib::Request& req, httplib::Response& res) {
            // The exchange returns the old value: the first score post reads false and gets the
            // error page, later ones read true and pass. The path is tested first, so other
            // requests, such as creating the account, do not use up the one failure.
            if (req.path == "/quillrun/tournament/score" && !failed_.exchange(true)) {
                res.status = 503;
                res.set_content("<html><body><h1>503 Service Unavailable</h1></body></html>", "text/html");
                return;
            }
            // Handlers run on several threads while the upstream client and the counter are
            // shared, so requests go through one at a time.
            std::lock_guard lock(mutex_);
            if (req.path == "/quillrun/tournament/score")
                ++scoresPassed_;
            auto reply = servertest::Send(upstream_, req.method, req.path, req.body);
            // A status of 0 means no reply came from upstream; it is turned into 502, since 0 is
            // no HTTP status.
            res.status = reply.status == 0 ? 502 : reply.status;
            res.set_content(reply.body, "application/json");
        };
        front_.Post(".*", pass);
        front_.Get(".*", pass);
        // The port is bound before the thread starts, so Port() is right as soon as the
        // constructor returns. The wait that follows ensures the server is running before the
        // destructor can ask it to stop.
        port_ = front_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { front_.listen_after_bind(); });
        while (!front_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return, which lets the join finish; the thread uses the
    // members, so it has to end before they are destroyed.
    ~ErrorPageFront() {
        front_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    int ScoresPassed() {
        std::lock_guard lock(mutex_);
        return scoresPassed_;
    }

private:
    httplib::SSLServer front_;
    httplib::SSLClient upstream_;
    // Atomic because it is read and set before the lock is taken.
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    int scoresPassed_ = 0;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(OnlineServices, AnErrorPageThenAGoodAnswerDeliversTheScoreOnce) {
    const auto now = servertest::Now();
    Admin({"add-tournament", servertest::WriteTournament(dir, 1, now - 60, now + 3600)});
    ErrorPageFront front(server->Port());
    // Only the client is sent through the front; the admin tool keeps working with the server's
    // own settings and database.
    gameSettings = WriteGameSettings(dir.Path(), front.Port());
    UseSettings();
    Await(player->LaunchCreateUser(servertest::UniqueName("eve"), 2));
    ASSERT_TRUE(PlayerData::HasAccount());

    auto failed = PostScore(1, 1200);
    EXPECT_FALSE(failed.Posted()) << "an error page is no answer";
    // A host did reply, so the client is not offline, yet the page is no valid answer and the
    // score must stay queued: the two conditions are kept apart.
    EXPECT_FALSE(failed.offline);
    EXPECT_EQ(Tournament::ListStringIdTournamentToSend(), "1") << "the score stays queued";
    // Sends the very request that failed, not a new post, so the retry stands for the same score.
    auto retry = quillrun::ScoreClient::Send(failed.sent);
    Await(retry);
    ASSERT_TRUE(retry.IsCompletedSuccessfully());
    ASSERT_TRUE(retry.Result().Posted()) << server->Log();
    EXPECT_EQ(retry.Result().answer->rank, 1);
    EXPECT_FALSE(Tournament::HasIDToSend());
    // The front met two score posts, but the first returned before the counter was raised, so one
    // is left.
    EXPECT_EQ(front.ScoresPassed(), 1) << "the score reached the server once";
    Await(configuration->LaunchFetchRewards());
    ASSERT_TRUE(configuration->Rewards().has_value());
    int stored = 0;
    for (const auto& score : configuration->Rewards()->scores)
        stored += score.tournament_id == 1 ? 1 : 0;
    EXPECT_EQ(stored, 1);
}

// The better score is made first but arrives last: 14000 is posted once the server is back, and
// only then does the queued 15750 follow. A later arrival must not be lost, nor a lower score win.
TEST_F(OnlineServices, AnOfflineWinAndALaterOnlineWinRankTheBetter) {
    const auto now = servertest::Now();
    Admin({"add-tournament", servertest::WriteTournament(dir, 3, now - 60, now + 3600)});
    Await(player->LaunchCreateUser(servertest::UniqueName("fay"), 2));
    ASSERT_TRUE(PlayerData::HasAccount());

    EXPECT_EQ(server->Terminate(), 0);
    PostScore(3, 15750);
    EXPECT_TRUE(Player::IsOffline());
    StartServer();
    UseSettings();
    auto online = PostScore(3, 14000);
    ASSERT_TRUE(online.Posted()) << server->Log();
    EXPECT_FALSE(Tournament::HasIDToSend()) << "the offline win went through after it";
    Await(configuration->LaunchFetchRewards());
    ASSERT_TRUE(configuration->Rewards().has_value());
    // The maximum is taken so that the check holds whether the server lists both scores or just
    // the better one.
    int best = 0;
    for (const auto& score : configuration->Rewards()->scores) {
        if (score.tournament_id == 3)
            best = std::max(best, score.score);
    }
    EXPECT_EQ(best, 15750) << "the ranking holds the better of the two";
}

TEST_F(OnlineServices, AWordReportMadeOfflineReachesTheOperatorOnceTheServerIsBack) {
    EXPECT_EQ(server->Terminate(), 0);
    auto report =
        quillrun::WordReport::Make("fr-FR", "ZORB", "ZORBA", "0123456789abcdef", PlayerData::Uuid());
    // Reporting a word starts a send by itself. The wait for the offline flag lets that first
    // attempt fail before the test sends again by hand.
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
    // With the queue empty this send must add nothing; a report delivered again would show as
    // count 3 below.
    Await(player->SendWordReports());
    auto listing = servertest::RunAdmin(serverSettings, database, {"word-reports"});
    ASSERT_EQ(listing.status, 0) << listing.output;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after "last" varies and is left out.
    EXPECT_EQ(listing.output.rfind("word-report fr-FR ZORBA count 2 dictionaries 0123456789abcdef last ", 0),
              0u)
        << listing.output;
    // One line in all: both reports were merged into a single entry with count 2.
    EXPECT_EQ(std::count(listing.output.begin(), listing.output.end(), '\n'), 1);
}

// Two game processes: the one running and a second start with a voucher link.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
    // The child replaces itself with the program, its standard output and error both going to the
    // given file, emptied first. No search path is used, so the first argument has to be a path to
    // the binary.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        // The list must end with a null pointer, and its other entries point into copy, which
        // therefore stays alive and unchanged until execv.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. Leaving this way skips the exit handlers inherited from
        // the test process.
        _exit(127);
    }
    return pid;
}

// Looks every 50 ms, so 60 seconds are 1200 looks. Gives the exit status, -1 for a process ended
// by a signal, or -2 for one that ran out of time and was killed.
int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    // Collects the killed child, so that no dead process is left behind.
    waitpid(pid, nullptr, 0);
    return -2;
}

// A missing file reads as an empty string, so this can be used in failure messages even when a
// process wrote nothing.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(OnlineGame, AVoucherLinkGivenWhileTheGameRunsPaysOnce) {
    Admin({"add-voucher", "WELCOME", "200"});
    const auto data = dir.Path() / "player";
    std::filesystem::create_directories(data);
    const std::string game = QUILLRUN_GAME_BINARY;
    // The frame limit makes this process end by itself; running in real time, it stays up long
    // enough for the second starts to find it.
    pid_t running = Spawn({game, "--headless", "--realtime", "--frames", "420", "--data-dir", data.string(),
                           "--settings", gameSettings},
                          dir.File("running.log"));
    // The socket is there once the game's host runs.
    bool listening = false;
    // At most 600 looks of 50 ms, about 30 seconds.
    for (int i = 0; i < 600 && !listening; ++i) {
        listening = std::filesystem::exists(data / "quillrun.link");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(listening) << ReadAll(dir.File("running.log"));
    const std::string link = "https://quillrun.localhost/quillrun/coupon/WELCOME";
    // The same link is handed over twice. Both starts must report the hand-over and exit normally;
    // paying just once is up to the running game.
    for (int i = 0; i < 2; ++i) {
        std::string output = dir.File("second-" + std::to_string(i) + ".log");
        pid_t second = Spawn({game, "--data-dir", data.string(), "--settings", gameSettings, link}, output);
        EXPECT_EQ(WaitExit(second, 60), 0) << ReadAll(output);
        EXPECT_NE(ReadAll(output).find("link handed to the running game"), std::string::npos);
    }
    EXPECT_EQ(WaitExit(running, 120), 0) << ReadAll(dir.File("running.log"));
    // The preferences are opened only after the game has exited, so its last writes are there and
    // no other process holds the file.
    engine::FakeDevice::Install().SetDataDirectory(data);
    ASSERT_TRUE(engine::PrefsStore::Open((data / "prefs.db").string()));
    // The voucher adds 200 once; paid twice, the balance would be 500. The default of -1 tells a
    // balance never saved from one of zero.
    EXPECT_EQ(engine::PrefsStore::GetInt("BALANCE", -1), 100 + 200) << ReadAll(dir.File("running.log"));
    engine::PrefsStore::Close();
    engine::Device::Reset();
}

}  // namespace

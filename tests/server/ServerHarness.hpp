#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rules/MoveLog.hpp"
#include "server/TournamentRecord.hpp"

namespace httplib {
class SSLClient;
}

namespace servertest {

using Json = nlohmann::ordered_json;

// A folder removed with everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A certificate authority and a server certificate for 127.0.0.1, made once per test program.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};
const TestCertificates& Certificates();

// One PostgreSQL cluster for the whole test program, run by the postgres user in a temp folder.
// Empty when the PostgreSQL programs are not installed; `SkipReason` says why.
class PostgresCluster {
public:
    static PostgresCluster* Get();
    static const std::string& SkipReason();
    // A new empty database on the cluster; its URL.
    std::string NewDatabase();
    void Stop();
    ~PostgresCluster();

private:
    PostgresCluster() = default;
    bool Start(std::string* reason);
    std::string dataDir_;
    int port_ = 0;
    bool running_ = false;
    int next_ = 0;
};

// The settings file of a test deployment: the development values with the given switches.
std::string WriteSettings(const std::filesystem::path& folder, bool requireMoves, bool acceptUnsignedClaims);
Json DevelopmentSettings();

int FreePort();

// A quillrun-server process on 127.0.0.1.
class ServerProcess {
public:
    // Started with --create, so a new SQLite file is made; extraArgs go at the end.
    ServerProcess(std::string settingsFile, std::string database, std::filesystem::path staticDir,
                  int threads = 4, std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    int Port() const { return port_; }
    const std::string& Database() const { return database_; }
    // SIGTERM, then waits; the exit status.
    int Terminate();
    void Signal(int sig) const;
    pid_t Pid() const { return pid_; }
    // The exit status once the process ends within the time; -1 when it is still running.
    int WaitForExit(int seconds);
    std::string Log() const;
    std::unique_ptr<httplib::SSLClient> Client(const std::string& sourceAddress = {}) const;

private:
    std::string settingsFile_;
    std::string database_;
    std::filesystem::path staticDir_;
    std::string logFile_;
    int port_ = 0;
    pid_t pid_ = -1;
};

struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
    Json json;  // discarded when the body is not JSON
};
Reply Send(httplib::SSLClient& client, const std::string& method, const std::string& path,
           const std::string& body = {});

// The operator command line on a database; exit status and output.
struct AdminRun {
    int status = -1;
    std::string output;
};
AdminRun RunAdmin(const std::string& settingsFile, const std::string& database,
                  const std::vector<std::string>& args);
// quillrun-server with these arguments, to its end; standard output and error together.
AdminRun RunServerCommand(const std::vector<std::string>& args);

// Hand-built digests of the game's signed texts with the development salts.
std::string Sha256(const std::string& text);

std::int64_t Now();

}  // namespace servertest

namespace servertest {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);

// A database on the backend: a new SQLite file in `dir`, or a new database on the shared cluster.
// Empty when PostgreSQL is unavailable.
std::string NewDatabaseUrl(Backend backend, const ScratchDir& dir);

// A fresh loopback source address per client, so each test has its own per-address allowance.
std::string NextSourceAddress();

// Bodies as the game writes them, signed with the development salts.
std::string CreateBody(const std::string& username, std::int64_t avatarId);
std::string ScoreBody(const std::string& uuid, std::int64_t tournamentId, std::int64_t score,
                      std::int64_t ts);
std::string ClaimBody(const std::string& uuid, std::int64_t tournamentId, const std::string& signature = "");
std::string ClaimSignature(const std::string& uuid, std::int64_t tournamentId, std::int64_t score);
// A tournament record file for `admin add-tournament`.
std::string WriteTournament(const ScratchDir& dir, std::int64_t id, std::int64_t start, std::int64_t end,
                            std::int64_t coinCost = 50);
std::string UniqueName(const std::string& prefix);

std::vector<std::string> Keys(const Json& object);

}  // namespace servertest

namespace servertest {

// Plays a whole tournament game on the player's deal of this try, greedily (the first row the
// card fits, a rescue after a misfit), on the en-GB words; its log and final score.
void PlayTournamentGame(const quillrun::server::TournamentRecord& t, const std::string& player, int tryNumber,
                        quillrun::rules::MoveLog& log, int& score);

}  // namespace servertest

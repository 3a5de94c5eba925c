/*
 * Runs the real server binary for tests and gives them what it needs: scratch folders,
 * certificates, databases, settings files and signed request bodies. A URL from NewDatabaseUrl and
 * a file from WriteSettings go into ServerProcess, which forks the server and waits for its port;
 * Client and Send then talk to it over verified TLS. The certificates and the PostgreSQL cluster
 * are made on first use and shared until the program ends, while counters keep databases, user
 * names and source addresses apart. The ServerProcess constructor does not throw when the server
 * fails to come up, so Started must be checked before the process is used.
 */
#include "tests/server/ServerHarness.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "dictionary/Words.hpp"
#include "server/SqlConnection.hpp"
#include "server/load/GreedyGame.hpp"

namespace servertest {
namespace {

// A server closing a connection mid-write must fail that request, not end the test program.
const bool kIgnoreSigpipe = [] {
    // Runs during static initialisation, before main. An ignored signal stays ignored across
    // execv, so the server child starts with SIGPIPE ignored too.
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

// Turns the wait status from system into a plain exit code: a command ending with exit 3 gives 3.
// A shell killed by a signal, or one that could not be started, gives -1.
int Shell(const std::string& command) {
    int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a full TCP connection and drops it at once, so the server sees one short connection
// without a handshake for each successful probe. On loopback a closed port refuses immediately,
// which keeps polling cheap.
bool PortOpen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool open = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return open;
}

// The first folder holding an executable of that name wins, so version 15 is preferred to 16, and
// 16 to 14. An empty result means not found, which Start turns into a skip reason.
std::string FindPostgresBin(const std::string& program) {
    for (const char* dir : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin",
                            "/usr/lib/postgresql/14/bin", "/usr/local/bin", "/usr/bin"}) {
        std::string path = std::string(dir) + "/" + program;
        if (access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

}  // namespace

ScratchDir::ScratchDir() {
    // mkdtemp writes the chosen name over the six X characters in place, so the pattern has to be
    // a writable string, and it holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillrun-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing, because an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const TestCertificates& Certificates() {
    // Declared before certs so that the folder is destroyed after it and the paths stay valid
    // until the program exits. If the initialiser below throws, certs stays uninitialised and the
    // next call tries again.
    static ScratchDir dir;
    static TestCertificates certs = [] {
        TestCertificates c{dir.File("ca.pem"), dir.File("server.pem"), dir.File("server.key")};
        std::string d = dir.Path().string();
        std::string script = fmt::format(
            "cd '{0}' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Quillrun-Test-CA "
            "-keyout ca.key -out ca.pem && "
            "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr && "
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
            "-extfile ext.cnf -out server.pem",
            d);
        // openssl has been seen to fail once under a fully loaded machine; a second try is cheap.
        int status = -1;
        // Each attempt reruns the whole script and overwrites whatever an earlier one left.
        // Starting status at -1 makes the first run happen.
        for (int attempt = 0; attempt < 3 && status != 0; ++attempt)
            status = Shell("( " + script + " ) > /dev/null 2>&1");
        if (status != 0) {
            throw std::runtime_error("openssl could not make the test certificates");
        }
        return c;
    }();
    return certs;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The port
// is released before returning, so it is only likely to be free later; ServerProcess therefore
// asks for a new one on each attempt.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// Reads the file again on every call, so a caller can change the result without affecting others.
// A missing file reads as empty text, on which the parser throws.
Json DevelopmentSettings() {
    return Json::parse(ReadAll(std::string(QUILLRUN_SOURCE_DIR) + "/deploy/settings.json"));
}

// The switches are part of the name, as in settings-truefalse.json, so different combinations can
// share a folder, while the same combination rewrites its file.
std::string WriteSettings(const std::filesystem::path& folder, bool requireMoves, bool acceptUnsignedClaims) {
    Json s = DevelopmentSettings();
    s["require_moves"] = requireMoves;
    s["accept_unsigned_claims"] = acceptUnsignedClaims;
    std::string path =
        (folder / fmt::format("settings-{}{}.json", requireMoves, acceptUnsignedClaims)).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path) << s.dump(2);
    return path;
}

// --- PostgreSQL ---------------------------------------------------------------------------------

namespace {
// Filled by Get when Start fails and empty until then, so SkipReason tells something only after
// Get has been called.
std::string& ClusterSkip() {
    static std::string reason;
    return reason;
}
}  // namespace

// The static initialiser runs Start once. A failure is remembered as a null pointer and not tried
// again, so later callers get null at once instead of waiting for another start.
PostgresCluster* PostgresCluster::Get() {
    static std::unique_ptr<PostgresCluster> cluster = [] {
        // The constructor is private, which make_unique could not reach.
        std::unique_ptr<PostgresCluster> c(new PostgresCluster);
        std::string reason;
        if (!c->Start(&reason)) {
            ClusterSkip() = reason;
            c.reset();
        }
        return c;
    }();
    return cluster.get();
}

const std::string& PostgresCluster::SkipReason() {
    return ClusterSkip();
}

// Creates the folder, initialises the cluster in it and starts the server on a free port. Each
// failure fills reason and returns false, and nothing is registered for cleanup until the start
// has succeeded.
bool PostgresCluster::Start(std::string* reason) {
    std::string initdb = FindPostgresBin("initdb");
    std::string pgctl = FindPostgresBin("pg_ctl");
    if (initdb.empty() || pgctl.empty()) {
        *reason = "PostgreSQL programs (initdb, pg_ctl) are not installed: run scripts/setup.sh";
        return false;
    }
    std::string base = (std::filesystem::temp_directory_path() / "quillrun-pg-XXXXXX").string();
    if (!mkdtemp(base.data())) {
        *reason = "cannot make a folder for the cluster";
        return false;
    }
    dataDir_ = base + "/data";
    port_ = FreePort();
    // PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
    std::string as;
    if (geteuid() == 0) {
        passwd* pw = getpwnam("postgres");
        if (!pw) {
            *reason = "running as root and there is no postgres user";
            return false;
        }
        // This must come before initdb: that program runs as postgres and creates the data folder
        // inside base, next to its log and the socket.
        if (chown(base.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            *reason = "cannot give the cluster folder to postgres";
            return false;
        }
        as = "runuser -u postgres -- ";
    }
    std::string log = base + "/server.log";
    // Trust authentication is what lets the URLs built in NewDatabase go without a password.
    if (Shell(fmt::format("{}'{}' -D '{}' -A trust -U postgres --no-sync -E UTF8 > '{}/initdb.log' 2>&1", as,
                          initdb, dataDir_, base)) != 0) {
        *reason = "initdb failed: " + ReadAll(base + "/initdb.log");
        return false;
    }
    // The -k option puts the Unix socket in the cluster's own folder instead of a shared system
    // one. Turning off fsync and synchronous commit gives up crash durability for speed, which
    // costs nothing for data that is thrown away.
    std::string options = fmt::format(
        "-p {} -k {} -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c "
        "max_connections=200",
        port_, base);
    // With -w, pg_ctl returns only once the server accepts connections, or fails after 60 seconds,
    // so no polling is needed here.
    if (Shell(fmt::format("{}'{}' -D '{}' -l '{}' -w -t 60 -o '{}' start > /dev/null 2>&1", as, pgctl,
                          dataDir_, log, options)) != 0) {
        *reason = "pg_ctl start failed: " + ReadAll(log);
        return false;
    }
    running_ = true;
    // Stopped at exit even when a test aborts the program.
    static std::string stopCommand;
    // The string is static because atexit takes a plain function, which cannot capture locals. It
    // is constructed before the handler is registered, so it is destroyed only after the handler
    // has run.
    stopCommand = fmt::format("{}'{}' -D '{}' -m immediate -w stop > /dev/null 2>&1; rm -rf '{}'", as, pgctl,
                              dataDir_, base);
    std::atexit([] { Shell(stopCommand); });
    // A program killed before its exit handlers run must not leave the cluster behind: a
    // watcher stops it once this process is gone.
    std::string quoted;
    // The command is placed inside the single quotes of sh -c below, so each quote in it is
    // closed, escaped and reopened: 'x' becomes '\''x'\''.
    for (char c : stopCommand) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    // setsid moves the watcher to its own session, so a Ctrl-C at the terminal does not reach it,
    // and the trailing & lets Shell return at once. kill -0 sends no signal and only tests that
    // the process exists, once a second. After a normal exit the watcher repeats a stop that has
    // already happened, with the output discarded.
    Shell(fmt::format(
        "setsid sh -c 'while kill -0 {} 2>/dev/null; do sleep 1; done; {}' > /dev/null 2>&1 < /dev/null &",
        getpid(), quoted));
    return true;
}

std::string PostgresCluster::NewDatabase() {
    // The process id and the counter make the name, for example quillrun_test_4711_0 and then
    // quillrun_test_4711_1. The counter is a plain int, so calls must not overlap.
    std::string name = fmt::format("quillrun_test_{}_{}", getpid(), next_++);
    // CREATE DATABASE has to be sent over a connection to an existing database, here the postgres
    // one that initdb makes.
    auto admin = quillrun::server::OpenSqlConnection(
        fmt::format("postgresql://postgres@127.0.0.1:{}/postgres", port_));
    // A database name cannot be a parameter; this one is built from digits only.
    admin->ExecuteScript("CREATE DATABASE " + name);
    return fmt::format("postgresql://postgres@127.0.0.1:{}/{}", port_, name);
}

void PostgresCluster::Stop() {
    running_ = false;
}
PostgresCluster::~PostgresCluster() = default;

// --- server process -----------------------------------------------------------------------------

ServerProcess::ServerProcess(std::string settingsFile, std::string database, std::filesystem::path staticDir,
                             int threads, std::vector<std::string> extraArgs)
    : settingsFile_(std::move(settingsFile)),
      database_(std::move(database)),
      staticDir_(std::move(staticDir)) {
    const TestCertificates& certs = Certificates();
    // The port number serves here only to tell log files apart; the server does not listen on it.
    // The log goes beside the static folder, not inside it, so it is not among the files handed
    // over with --static.
    logFile_ = (staticDir_.parent_path() / fmt::format("server-{}.log", FreePort())).string();
    // pid_ stays negative until a server has answered, so it also ends the loop on success. Each
    // attempt takes a new port in case another process grabbed the last one.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        port_ = FreePort();
        std::vector<std::string> args = {QUILLRUN_SERVER_BINARY,
                                         "--settings",
                                         settingsFile_,
                                         "--listen",
                                         fmt::format("127.0.0.1:{}", port_),
                                         "--cert",
                                         certs.certFile,
                                         "--key",
                                         certs.keyFile,
                                         "--database",
                                         database_,
                                         "--static",
                                         staticDir_.string(),
                                         "--threads",
                                         std::to_string(threads),
                                         "--create"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        // The parent-death signal set in the child is tied to the thread that forks, so the server
        // is also terminated when that thread ends before the program does.
        pid_t pid = fork();
        if (pid == 0) {
            // The server ends with the test program, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Append mode lets the output of all attempts collect in one log.
            int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // execv needs a null-terminated array of writable pointers. They point into the
            // child's own copy of args, which stays alive until the program is replaced.
            std::vector<char*> argv;
            for (auto& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers inherited from the
            // parent, one of which would stop the shared PostgreSQL cluster.
            _exit(127);
        }
        // Ready when the port answers; at most 30 s (the sanitizer build starts slowly).
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool up = false;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // A child that has already ended, for instance because of a bad argument, ends the
            // wait now instead of after the full 30 seconds.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                break;
            }
            if (PortOpen(port_)) {
                up = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (up) {
            pid_ = pid;
        } else {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

// Has no effect when Terminate or WaitForExit has already collected the child, as both reset pid_.
ServerProcess::~ServerProcess() {
    Terminate();
}

// Returns the exit code, or 128 plus the signal number when a signal ended the server: 143 for
// SIGTERM (15), 137 when the 30 seconds ran out and SIGKILL (9) was needed. Without a running
// process it returns -1.
int ServerProcess::Terminate() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child has been reaped and the kernel may reuse its number, so it must be forgotten
    // before Signal could send to it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ServerProcess::Signal(int sig) const {
    // The check is essential: kill with -1 would signal every process the user is allowed to
    // signal.
    if (pid_ > 0) {
        kill(pid_, sig);
    }
}

// Sends nothing itself, so it pairs with Signal or with a server that ends by itself. On a timeout
// pid_ is kept, so the caller can wait again or call Terminate.
int ServerProcess::WaitForExit(int seconds) {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the file afresh, so it shows what has been written so far and still works after the server
// has ended.
std::string ServerProcess::Log() const {
    return ReadAll(logFile_);
}

// Each call gives a separate client that trusts only the test authority. The timeouts, 10 seconds
// to connect and 30 to read or write, turn a hanging server into a failed request.
std::unique_ptr<httplib::SSLClient> ServerProcess::Client(const std::string& sourceAddress) const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->set_ca_cert_path(Certificates().caFile.c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(10, 0);
    client->set_read_timeout(30, 0);
    client->set_write_timeout(30, 0);
    if (!sourceAddress.empty()) {
        client->set_interface(sourceAddress);
    }
    return client;
}

// Any method other than GET is sent as a POST, and body is ignored for GET. A request without an
// answer leaves the reply at its defaults, with status 0.
Reply Send(httplib::SSLClient& client, const std::string& method, const std::string& path,
           const std::string& body) {
    httplib::Result res =
        method == "GET" ? client.Get(path.c_str()) : client.Post(path.c_str(), body, "application/json");
    Reply reply;
    if (res) {
        reply.status = res->status;
        reply.body = res->body;
        // The last argument turns parse exceptions off, so a body that is not JSON gives a
        // discarded value and the test can still look at status and body.
        reply.json = Json::parse(reply.body, nullptr, false);
    }
    return reply;
}

AdminRun RunAdmin(const std::string& settingsFile, const std::string& database,
                  const std::vector<std::string>& args) {
    std::vector<std::string> all = {"admin", "--settings", settingsFile, "--database", database};
    all.insert(all.end(), args.begin(), args.end());
    return RunServerCommand(all);
}

// Each argument is wrapped in single quotes for the shell, so spaces pass through, but an argument
// must not contain a single quote itself.
AdminRun RunServerCommand(const std::vector<std::string>& args) {
    std::string command = fmt::format("'{}'", QUILLRUN_SERVER_BINARY);
    for (const auto& a : args) {
        command += " '" + a + "'";
    }
    command += " 2>&1";
    AdminRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    // Reads to the end before pclose, because a command with much output would block on a full
    // pipe while pclose waited for it.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    int rc = pclose(pipe);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return run;
}

std::string Sha256(const std::string& text) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits per byte keep leading zeros, so 10 becomes 0a and a digest is always 64
        // lower-case characters.
        hex += fmt::format("{:02x}", digest[i]);
    }
    return hex;
}

// Whole seconds since the Unix epoch, from the wall clock rather than the steady one used for
// deadlines.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace servertest

namespace servertest {

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// The SQLite counter runs across the whole program, so several databases can share one folder.
std::string NewDatabaseUrl(Backend backend, const ScratchDir& dir) {
    if (backend == Backend::Sqlite) {
        static int count = 0;
        // Made empty here, as an operator makes one: the server and admin commands never do unasked.
        std::string file = dir.File(fmt::format("quillrun-{}.db", count++));
        std::ofstream{file};
        return "sqlite:" + file;
    }
    PostgresCluster* cluster = PostgresCluster::Get();
    return cluster ? cluster->NewDatabase() : std::string();
}

std::string NextSourceAddress() {
    static std::atomic<int> next{0};
    int n = next++;
    return fmt::format("127.0.{}.{}", 1 + (n / 250) % 250, 2 + n % 250);
}

namespace {
// Salts come from the same file that WriteSettings copies for the server, so both sides sign with
// equal values. A missing name throws.
std::string Salt(const char* name) {
    return DevelopmentSettings()[name].get<std::string>();
}
}  // namespace

// The signed text joins the placeholder, the account salt, the name and the avatar, so name Ann
// with avatar 3 ends in Ann-3. An empty name gets an empty signature.
std::string CreateBody(const std::string& username, std::int64_t avatarId) {
    std::string signature = username.empty() ? ""
                                             : Sha256(Salt("no_uuid_placeholder") + Salt("account_salt") +
                                                      username + "-" + std::to_string(avatarId));
    return Json{{"username", username}, {"avatar_id", avatarId}, {"signature", signature}}.dump();
}

// The score comes before the tournament in the signed text: score 120 in tournament 7 at time 1000
// signs the uuid, -120-7, the salt and 1000. Changing this order changes the digest.
std::string ScoreBody(const std::string& uuid, std::int64_t tournamentId, std::int64_t score,
                      std::int64_t ts) {
    std::string signature = Sha256(uuid + "-" + std::to_string(score) + "-" + std::to_string(tournamentId) +
                                   Salt("score_salt") + std::to_string(ts));
    return Json{{"user_uuid", uuid}, {"uuid", ""},      {"tournament_id", tournamentId},
                {"score", score},    {"ts", ts},        {"signature", signature},
                {"rank", 0},         {"updated_at", 0}, {"error", ""}}
        .dump();
}

// Unlike in ScoreBody, the tournament comes first and the score last: the uuid, -7, the salt and
// 120.
std::string ClaimSignature(const std::string& uuid, std::int64_t tournamentId, std::int64_t score) {
    return Sha256(uuid + "-" + std::to_string(tournamentId) + Salt("claim_salt") + std::to_string(score));
}

// The body has no score field; the score enters only through the digest that the caller passes in.
std::string ClaimBody(const std::string& uuid, std::int64_t tournamentId, const std::string& signature) {
    return Json{{"user_uuid", uuid}, {"tournament_id", tournamentId}, {"error", ""}, {"signature", signature}}
        .dump();
}

// The id is part of the file name, so writing the same id again in one folder replaces the earlier
// record.
std::string WriteTournament(const ScratchDir& dir, std::int64_t id, std::int64_t start, std::int64_t end,
                            std::int64_t coinCost) {
    Json t{{"Name", {{"en", fmt::format("Cup {}", id)}, {"en_GB", ""}, {"fr", ""}}},
           {"Tournament_id", id},
           {"Start_date", start},
           {"End_date", end},
           {"Background_color", "#01edd8"},
           {"Game_color", "#fc6000"},
           {"Coin_cost", coinCost},
           {"Free_try_count", 4},
           {"Card_count", 30},
           {"Letter_count", 10},
           {"Line_count", 4}};
    std::string path = dir.File(fmt::format("tournament-{}.json", id));
    std::ofstream(path) << t.dump();
    return path;
}

// The counter separates names within a run, and the last digits of the process id help to separate
// runs: the third call, with prefix bob in process 51234, gives bob2p234.
std::string UniqueName(const std::string& prefix) {
    static std::atomic<int> next{0};
    return fmt::format("{}{}p{}", prefix, next++, getpid() % 1000);
}

// Json is the ordered variant, so the keys come in the order of the document, not sorted. Anything
// but an object gives an empty list.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys.push_back(it.key());
        }
    }
    return keys;
}

}  // namespace servertest

namespace servertest {

// Plays a whole tournament game greedily (first row the card fits, a rescue after a misfit) and
// returns its log and score.
void PlayTournamentGame(const quillrun::server::TournamentRecord& t, const std::string& player, int tryNumber,
                        quillrun::rules::MoveLog& log, int& score) {
    // Loading the graphs is the slow part: once per program.
    if (quillrun::Words::LoadedCulture() != "en-GB") {
        // A failed ASSERT returns from this function only, so a caller has to check for a fatal
        // failure before it relies on log and score.
        ASSERT_TRUE(quillrun::Words::Init("en-GB"));
    }
    std::string error;
    ASSERT_TRUE(quillrun::server::PlayGreedyGame(t, player, tryNumber, log, score, error)) << error;
}

}  // namespace servertest

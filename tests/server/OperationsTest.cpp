// What an operator relies on: health and readiness, metrics, the access log, trusted proxies,
// signals, the port, database safety, removals and conditional documents.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "server/ForwardedFor.hpp"
#include "server/Health.hpp"
#include "server/ServerLimits.hpp"
#include "server/SqlConnection.hpp"
#include "server/StaticFiles.hpp"
#include "server/Store.hpp"
#include "tests/server/ServerHarness.hpp"

using namespace servertest;
using namespace quillrun::server;

namespace {

// The settings file of a test deployment with a `server` member.
std::string SettingsWithServer(const ScratchDir& dir, const Json& server, const std::string& name = "ops") {
    Json s = DevelopmentSettings();
    s["require_moves"] = false;
    s["server"] = server;
    // The name keeps two settings files apart when one test writes both into the same scratch
    // directory.
    std::string path = dir.File(name + "-settings.json");
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before its path reaches a server process.
    std::ofstream(path) << s.dump(2);
    return path;
}

// A request without any answer leaves the reply as constructed instead of throwing, which lets a
// caller poll a server that is going down or coming up.
Reply Get(httplib::SSLClient& client, const std::string& path, const httplib::Headers& headers = {}) {
    Reply reply;
    if (auto res = client.Get(path.c_str(), headers)) {
        reply.status = res->status;
        reply.body = res->body;
        // Exceptions are off here because some answers are not JSON, such as the metrics page;
        // those give a discarded value, and the test reads the body instead.
        reply.json = Json::parse(reply.body, nullptr, false);
    }
    return reply;
}

// The value of one series of an exposition; -1 when it is absent.
double Sample(const std::string& text, const std::string& series) {
    // Reads the text line by line and returns the number of the first line that starts with the
    // whole series. The labels must be spelled and ordered as the page prints them. -1 can stand
    // for "absent" because the counters looked up here never go below zero.
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The added space ends the series name, so `a_total` does not match a line for
        // `a_total_more`. With `a{b="c"} 3` the rest after the space is `3`, which is returned as
        // 3.
        if (line.rfind(series + " ", 0) == 0) {
            return std::stod(line.substr(series.size() + 1));
        }
    }
    return -1;
}

// Returns what the command prints on its standard output. The exit status is not returned, so a
// caller that needs it appends `; echo status=$?` and searches the text; error output is included
// only when the command redirects it with `2>&1`.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    // fread may return less than a full buffer, so only the n bytes it reports are appended; 0
    // means the command has closed its output.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

// Polls a condition every 50 ms until it holds or the time is up. The condition runs many times,
// so it must be cheap and repeatable. Tests use it for whatever another process does in its own
// time, such as rewriting a document or handling a signal.
template <typename Condition>
bool Eventually(Condition condition, int seconds = 10) {
    // The steady clock keeps the wait the same length when the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return condition();
}

// A file that does not exist yet reads as an empty string, so a poll may start before the server
// has written the document. A test that waits for text to disappear must therefore also check that
// something else is still there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Health, LiveAndReadyThenNotReadyWhileDraining) {
    ScratchDir dir;
    // The two seconds of draining are the window in which the 503 can be seen; the wait after the
    // signal is cut to the same two seconds.
    std::string settings = SettingsWithServer(dir, {{"drain_seconds", 2}});
    ServerProcess server(settings, NewDatabaseUrl(Backend::Sqlite, dir), dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    Reply live = Get(*client, "/healthz");
    EXPECT_EQ(live.status, 200);
    EXPECT_EQ(live.json.value("status", ""), "live");
    Reply ready = Get(*client, "/readyz");
    EXPECT_EQ(ready.status, 200) << ready.body;
    EXPECT_EQ(ready.json.value("status", ""), "ready");

    server.Signal(SIGTERM);
    // Draining: not ready any more, still alive and still serving.
    ASSERT_TRUE(Eventually([&] { return Get(*client, "/readyz").status == 503; }, 2)) << server.Log();
    EXPECT_EQ(Get(*client, "/readyz").json.value("status", ""), "draining");
    EXPECT_EQ(Get(*client, "/healthz").status, 200);
    EXPECT_EQ(Get(*client, "/quillrun/tournaments.json").status, 200);
    // Draining has to end by itself in a clean exit: the status must be 0, not death by the
    // signal.
    EXPECT_EQ(server.WaitForExit(30), 0) << server.Log();
}

// Ready means the database answers at the newest schema; anything else keeps the balancer away.
TEST(Health, ReadinessFollowsTheDatabase) {
    ScratchDir dir;
    std::string migrated = NewDatabaseUrl(Backend::Sqlite, dir);
    // The temporary store is gone at the end of the statement, so the first case starts from a
    // file at the newest schema that nobody holds open.
    Store(migrated, 1).Migrate();
    // One case for each answer of Ready(): a migrated database, a new one that was never migrated,
    // and an address where no database is expected to listen. The connect_timeout keeps the last
    // case from holding up the run.
    struct {
        std::string database;
        int status;
        std::string state;
    } cases[] = {
        {migrated, 200, "ready"},
        {NewDatabaseUrl(Backend::Sqlite, dir), 503, "migrations_pending"},
        {"postgresql://nobody@127.0.0.1:1/none?connect_timeout=2", 503, "database_unavailable"},
    };
    for (const auto& c : cases) {
        // Building a store on an unreachable database must not throw; the failure shows only when
        // Ready() asks the database.
        Store store(c.database, 1);
        Health health(store);
        ApiResponse ready = health.Ready();
        EXPECT_EQ(ready.status, c.status) << c.database;
        EXPECT_EQ(Json::parse(ready.body).value("status", ""), c.state) << ready.body;
        // Liveness is 200 in all three cases, since a restart of the process would not repair its
        // database.
        EXPECT_EQ(health.Live().status, 200);
    }
}

TEST(Metrics, PageParsesAndCountersFollowRequests) {
    ScratchDir dir;
    ServerProcess server(WriteSettings(dir.Path(), false, true), NewDatabaseUrl(Backend::Sqlite, dir),
                         dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    // The series are written out with their labels because Sample compares text; the same endpoint
    // with another status is another series.
    const std::string created = R"(quillrun_http_requests_total{endpoint="/quillrun/user",status="200"})";
    const std::string refused = R"(quillrun_refused_posts_total{reason="invalid_signature"})";
    std::string before = Get(*client, "/metrics").body;
    // A counter that has not been touched has no line at all yet, so the expected value is -1 and
    // not 0.
    EXPECT_EQ(Sample(before, created), -1);
    // Adjacent literals are joined by the compiler: the raw string ends after the opening quote of
    // the label, the version macro follows, and the last piece closes quote and brace.
    EXPECT_EQ(Sample(before, R"(quillrun_build_info{version=")" QUILLRUN_VERSION "\"}"), 1);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Send(*client, "POST", "/quillrun/user", CreateBody(UniqueName("metric"), 1)).status, 200);
    }
    // Only the signature of an otherwise valid body is replaced, so the refusal is counted under
    // `invalid_signature` and not under some other reason.
    Json forged = Json::parse(CreateBody(UniqueName("forged"), 1));
    forged["signature"] = std::string(64, '0');
    Send(*client, "POST", "/quillrun/user", forged.dump());

    std::string after = Get(*client, "/metrics").body;
    // Exactly 3: the forged post went to the same endpoint but was not answered with 200, so it
    // must not raise this series.
    EXPECT_EQ(Sample(after, created), 3) << after;
    EXPECT_EQ(Sample(after, refused), 1) << after;
    // The duration count has no status label, so it takes in the refused post too: 3 created and 1
    // forged make at least 4.
    EXPECT_GE(Sample(after, R"(quillrun_http_request_duration_seconds_count{endpoint="/quillrun/user"})"), 4);
    EXPECT_GE(Sample(after, "quillrun_database_connections_max"), 1);

    std::string file = dir.File("metrics.txt");
    std::ofstream(file) << after;
    // `command -v` prints nothing when the tool is not on the path. The check stands last, so the
    // expectations above have run even where the test is then reported as skipped.
    if (Shell("command -v promtool").empty()) {
        GTEST_SKIP() << "promtool is not installed (scripts/setup.sh installs it)";
    }
    std::string check = Shell("promtool check metrics < '" + file + "' 2>&1; echo status=$?");
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;
}

// One row of the table: `peer` is the address of the connection, `header` the X-Forwarded-For text
// it sent, and `client` the address that must come out.
struct ForwardCase {
    const char* name;
    std::string peer;
    std::string header;
    std::string client;
};

class ForwardedForTable : public testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardedForTable, ClientIsTheRightMostUntrustedHop) {
    ForwardedFor forwarded({*AddressBlock::Parse("10.0.0.0/8"), *AddressBlock::Parse("::1")});
    EXPECT_EQ(forwarded.ClientAddress(GetParam().peer, GetParam().header), GetParam().client);
}

// The lambda turns the name of a row into the name of its test, which GoogleTest restricts to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardedForTable,
    testing::Values(ForwardCase{"untrusted_peer_header_ignored", "198.51.100.7", "1.2.3.4", "198.51.100.7"},
                    ForwardCase{"trusted_peer_no_header", "10.0.0.2", "", "10.0.0.2"},
                    ForwardCase{"one_hop", "10.0.0.2", "1.2.3.4", "1.2.3.4"},
                    ForwardCase{"two_proxies", "10.0.0.2", "1.2.3.4, 10.0.0.9", "1.2.3.4"},
                    ForwardCase{"spoofed_left_part", "10.0.0.2", "6.6.6.6, 1.2.3.4", "1.2.3.4"},
                    ForwardCase{"every_hop_trusted", "10.0.0.2", "10.0.0.3,10.0.0.4", "10.0.0.3"},
                    ForwardCase{"client_garbage_left", "10.0.0.2", "not-an-address, 1.2.3.4", "1.2.3.4"},
                    ForwardCase{"garbage_last_hop", "10.0.0.2", "1.2.3.4, junk", "10.0.0.2"},
                    ForwardCase{"ipv6_proxy", "::1", "2001:db8::5", "2001:db8::5"},
                    ForwardCase{"mapped_ipv4_peer", "::ffff:10.1.2.3", "1.2.3.4", "1.2.3.4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForwardedFor, BlocksParseOrAreRefused) {
    for (const char* good : {"10.0.0.0/8", "127.0.0.1", "::1/128", "fd00::/8", "0.0.0.0/0"}) {
        EXPECT_TRUE(AddressBlock::Parse(good)) << good;
    }
    // A prefix may not exceed the bits of its family, 32 for IPv4 and 128 for IPv6; an empty
    // prefix, three octets and empty text are refused as well.
    for (const char* bad : {"10.0.0.0/33", "10.0.0.0/", "nonsense", "::1/129", "10.0.0/8", ""}) {
        EXPECT_FALSE(AddressBlock::Parse(bad)) << bad;
    }
}

// Through a trusted proxy every forwarded player has an allowance of their own; anyone else
// sending the header is still one address.
TEST(ForwardedFor, TrustedProxyOnlyChoosesTheLimitedAddress) {
    ScratchDir dir;
    // At 0.1 per second a spent allowance takes ten seconds to earn one more request. The twelve
    // quick requests below therefore get exactly the burst of 5 when they count as one address.
    std::string settings = SettingsWithServer(dir, {{"address_burst", 5}, {"address_per_second", 0.1}});
    const std::string proxy = NextSourceAddress();
    // The /32 trusts this one source address and nothing else, so the direct client is outside it
    // although it runs on the same machine.
    ServerProcess server(settings, NewDatabaseUrl(Backend::Sqlite, dir), dir.Path() / "www", 4,
                         {"--trusted-proxy", proxy + "/32"});
    ASSERT_TRUE(server.Started()) << server.Log();
    auto viaProxy = server.Client(proxy);
    const std::string other = NextSourceAddress();
    auto direct = server.Client(other);
    int proxied = 0, spoofed = 0;
    for (int i = 0; i < 12; ++i) {
        httplib::Headers forwarded = {{"X-Forwarded-For", "203.0.113." + std::to_string(i + 1)}};
        proxied += Get(*viaProxy, "/quillrun/tournaments.json", forwarded).status == 200;
        spoofed += Get(*direct, "/quillrun/tournaments.json", forwarded).status == 200;
    }
    EXPECT_EQ(proxied, 12);
    EXPECT_EQ(spoofed, 5);
    std::string log = server.Log();
    // The log must name the same address the limiter used: the forwarded one behind the proxy, the
    // connection's own for the direct client, and never the proxy.
    EXPECT_NE(log.find(R"("client":"203.0.113.12")"), std::string::npos) << log;
    EXPECT_NE(log.find("\"client\":\"" + other + "\""), std::string::npos);
    EXPECT_EQ(log.find("\"client\":\"" + proxy + "\""), std::string::npos);
}

TEST(AccessLog, OneJsonLinePerRequestWithoutBodiesOrSecrets) {
    ScratchDir dir;
    ServerProcess server(WriteSettings(dir.Path(), false, true), NewDatabaseUrl(Backend::Sqlite, dir),
                         dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    std::string body = CreateBody(UniqueName("logged"), 2);
    std::string signature = Json::parse(body)["signature"];
    ASSERT_EQ(Send(*client, "POST", "/quillrun/user", body).status, 200);
    // The code is part of the path here, so keeping bodies out of the log is not enough: the
    // logged path must not repeat it either.
    Get(*client, "/coupon-code/SECRETCODE");
    // A line is written once its answer has gone: stop the server to have them all.
    EXPECT_EQ(server.Terminate(), 0);
    std::string log = server.Log();
    std::istringstream lines(log);
    std::string line;
    int entries = 0;
    while (std::getline(lines, line)) {
        // The output of the server also holds plain messages; only a line that opens with a brace
        // is taken for an access entry.
        if (line.rfind("{", 0) != 0) {
            continue;
        }
        Json entry = Json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        // Comparing the whole list fails on an additional key as well as on a missing one, so a
        // new field cannot slip into the log unnoticed.
        EXPECT_EQ(Keys(entry),
                  (std::vector<std::string>{"time", "method", "path", "status", "duration_ms", "client"}));
        ++entries;
    }
    // The two requests sent above and no more; a request that logged twice or not at all would
    // show here.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(log.find(signature), std::string::npos);
    EXPECT_EQ(log.find("SECRETCODE"), std::string::npos);
    EXPECT_EQ(log.find(DevelopmentSettings()["account_salt"].get<std::string>()), std::string::npos);
}

TEST(Listening, TakenPortIsAnErrorNotASharedPort) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    ServerProcess first(settings, NewDatabaseUrl(Backend::Sqlite, dir), dir.Path() / "www1");
    ASSERT_TRUE(first.Started()) << first.Log();
    const TestCertificates& certs = Certificates();
    // The second server gets its own database and static folder, so the port is the only thing the
    // two can collide on.
    AdminRun second =
        RunServerCommand({"--settings", settings, "--listen", "127.0.0.1:" + std::to_string(first.Port()),
                          "--cert", certs.certFile, "--key", certs.keyFile, "--database",
                          NewDatabaseUrl(Backend::Sqlite, dir), "--static", dir.File("www2")});
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("in use"), std::string::npos) << second.output;
    // It must give up before it announces that it serves, or an operator reading the output would
    // think it had started.
    EXPECT_EQ(second.output.find("serving"), std::string::npos) << second.output;
    EXPECT_EQ(Get(*first.Client(NextSourceAddress()), "/healthz").status, 200);
    // The kernel keeps the pending connections a loaded node needs.
    std::string listening = Shell("ss -ltnH 'sport = :" + std::to_string(first.Port()) + "'");
    EXPECT_NE(listening.find(" 1024 "), std::string::npos) << listening;
}

// Makes a new connection and returns the subject line of the certificate presented on it, so each
// call shows what the server hands out at that moment. The empty input makes `s_client` end after
// the handshake instead of waiting for typing.
std::string ServedSubject(int port) {
    return Shell(
        fmt::format("openssl s_client -connect 127.0.0.1:{} < /dev/null 2>/dev/null | openssl x509 "
                    "-noout -subject 2>/dev/null",
                    port));
}

TEST(Signals, SighupServesTheNewCertificateAndKeepsTheOldOnABadOne) {
    ScratchDir dir;
    const TestCertificates& certs = Certificates();
    // The server runs on copies, because the test replaces these files and the shared certificates
    // are needed unchanged by other tests.
    std::filesystem::copy_file(certs.certFile, dir.File("cert.pem"));
    std::filesystem::copy_file(certs.keyFile, dir.File("key.pem"));
    ServerProcess server(WriteSettings(dir.Path(), false, true), NewDatabaseUrl(Backend::Sqlite, dir),
                         dir.Path() / "www", 4,
                         {"--cert", dir.File("cert.pem"), "--key", dir.File("key.pem")});
    ASSERT_TRUE(server.Started()) << server.Log();
    EXPECT_NE(ServedSubject(server.Port()).find("CN = 127.0.0.1"), std::string::npos);

    const std::string caKey = (std::filesystem::path(certs.caFile).parent_path() / "ca.key").string();
    // Makes a new key and request, signs it with the same test authority and only then moves both
    // files into place. The steps are chained with `&&`, so a failed one leaves the old pair where
    // it was. The address goes into subjectAltName because a client that connects to an IP address
    // checks it there, while the new common name is what tells the certificates apart.
    Shell(
        fmt::format("cd '{}' && openssl req -newkey rsa:2048 -nodes -subj /CN=renewed.test -keyout new.key "
                    "-out new.csr > /dev/null 2>&1 && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && "
                    "openssl x509 -req -in new.csr -CA '{}' -CAkey '{}' -CAcreateserial -days 2 -extfile "
                    "ext.cnf -out new.pem > /dev/null 2>&1 && mv new.pem cert.pem && mv new.key key.pem",
                    dir.Path().string(), certs.caFile, caKey));
    // The signal follows only after both files are in place, so the server never reads half of the
    // change.
    server.Signal(SIGHUP);
    // The signal returns before the reload is done; the log line is the sign that new connections
    // get the new certificate.
    ASSERT_TRUE(Eventually([&] {
        return server.Log().find("SIGHUP: certificate and key reloaded") != std::string::npos;
    })) << server.Log();
    EXPECT_NE(ServedSubject(server.Port()).find("CN = renewed.test"), std::string::npos);
    // Verified clients still connect: the new certificate comes from the same authority.
    EXPECT_EQ(Get(*server.Client(NextSourceAddress()), "/healthz").status, 200);

    // A key that does not match: the pair in use stays.
    std::filesystem::copy_file(certs.keyFile, dir.File("key.pem"),
                               std::filesystem::copy_options::overwrite_existing);
    // On disk the certificate is still the renewed one but the key is the first one again, so the
    // two do not belong together.
    server.Signal(SIGHUP);
    ASSERT_TRUE(Eventually([&] {
        return server.Log().find("SIGHUP: kept the certificate in use") != std::string::npos;
    })) << server.Log();
    // The subject is still the renewed one, so a failed reload keeps the last good pair and does
    // not go back to the one from the start.
    EXPECT_NE(ServedSubject(server.Port()).find("CN = renewed.test"), std::string::npos);
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(DatabaseSafety, MissingSqliteFileIsRefusedUnlessCreateIsGiven) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    const std::string missing = dir.File("mistyped.db");
    const TestCertificates& certs = Certificates();
    AdminRun serve =
        RunServerCommand({"--settings", settings, "--listen", "127.0.0.1:" + std::to_string(FreePort()),
                          "--cert", certs.certFile, "--key", certs.keyFile, "--database", "sqlite:" + missing,
                          "--static", dir.File("www")});
    EXPECT_EQ(serve.status, 1);
    EXPECT_NE(serve.output.find("no database at " + missing), std::string::npos) << serve.output;
    // `migrate` is in the list because it is the command most likely to create a database: it too
    // has to refuse a mistyped path.
    for (const auto& command :
         std::vector<std::vector<std::string>>{{"list"}, {"migrate"}, {"list-players"}}) {
        AdminRun admin = RunAdmin(settings, "sqlite:" + missing, command);
        EXPECT_EQ(admin.status, 1) << command[0];
        // One newline means one line of output: a short error and not a usage text or a trace.
        EXPECT_EQ(std::count(admin.output.begin(), admin.output.end(), '\n'), 1) << admin.output;
    }
    // SQLite by default creates a file that it is asked to open, so this shows that none of the
    // four runs got as far as such an open.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(DatabaseSafety, MigrateDryRunListsAndTheAppliedTimeIsReal) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    // The second round must print the same as the first; had the dry run applied or recorded
    // anything, the schema would no longer be at 0.
    for (int i = 0; i < 2; ++i) {
        AdminRun dry = RunAdmin(settings, database, {"migrate", "--dry-run"});
        EXPECT_EQ(dry.status, 0);
        EXPECT_NE(dry.output.find("would apply 1: players"), std::string::npos) << dry.output;
        EXPECT_NE(dry.output.find("would apply 3: "), std::string::npos) << dry.output;
        EXPECT_NE(dry.output.find("schema at 0, newest 3, 3 to apply"), std::string::npos) << dry.output;
    }
    // The times taken before and after the command enclose it, so each `applied_at` has to be the
    // clock of this run and not a fixed or zero value.
    std::int64_t before = Now();
    EXPECT_EQ(RunAdmin(settings, database, {"migrate"}).status, 0);
    std::int64_t after = Now();
    EXPECT_NE(RunAdmin(settings, database, {"migrate", "--dry-run"}).output.find("0 to apply"),
              std::string::npos);
    auto connection = OpenSqlConnection(database);
    auto rows = connection->Query("SELECT version, applied_at FROM schema_migrations ORDER BY version");
    ASSERT_EQ(rows.size(), 3u);
    for (const SqlRow& row : rows) {
        EXPECT_GE(row.Int(1), before);
        EXPECT_LE(row.Int(1), after);
    }
}

TEST(OperatorCommands, RemovedTournamentsAndPlayersLeaveTheDocuments) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    // Both tournaments began ten minutes ago and end in an hour, so they are open for the scores
    // posted below.
    std::int64_t now = Now();
    // 7 is played, 8 is not.
    for (int id : {7, 8}) {
        ASSERT_EQ(
            RunAdmin(settings, database, {"add-tournament", WriteTournament(dir, id, now - 600, now + 3600)})
                .status,
            0);
    }
    ServerProcess server(settings, database, dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    std::string alice = UniqueName("alice"), bob = UniqueName("bob");
    std::map<std::string, std::string> uuids;
    for (const std::string& name : {alice, bob}) {
        Reply r = Send(*client, "POST", "/quillrun/user", CreateBody(name, 3));
        ASSERT_EQ(r.status, 200) << r.body;
        uuids[name] = r.json["uuid"];
        ASSERT_EQ(
            Send(*client, "POST", "/quillrun/tournament/score", ScoreBody(uuids[name], 7, 500, now)).status,
            200);
    }
    const auto ranking = dir.Path() / "www" / "tournament_7.json";
    // Bob posts last, so his name marks a ranking written after both scores. The file may not
    // exist yet, which reads as empty and simply keeps the wait going.
    ASSERT_TRUE(Eventually([&] { return ReadFile(ranking).find(bob) != std::string::npos; }))
        << ReadFile(ranking);

    // Scores protect a tournament: 7 is refused with a reason, and an unknown id is an error too
    // instead of a silent success.
    AdminRun played = RunAdmin(settings, database, {"remove-tournament", "7"});
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.output.find("has scores"), std::string::npos) << played.output;
    EXPECT_EQ(RunAdmin(settings, database, {"remove-tournament", "99"}).status, 1);

    // The pattern is the first three characters of Alice's name and a star, which must find her
    // and leave Bob out.
    AdminRun listed = RunAdmin(settings, database, {"list-players", "--name", alice.substr(0, 3) + "*"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.output.find("player " + uuids[alice] + " name " + alice), std::string::npos)
        << listed.output;
    EXPECT_EQ(listed.output.find(bob), std::string::npos);

    AdminRun erased = RunAdmin(settings, database, {"remove-player", uuids[alice]});
    EXPECT_EQ(erased.status, 0) << erased.output;
    // Removing the same player again fails, which shows that the first call really deleted the row
    // and that a wrong uuid is reported.
    EXPECT_EQ(RunAdmin(settings, database, {"remove-player", uuids[alice]}).status, 1);
    // The command is a process of its own that works on the database; the running server has to
    // notice the change and rewrite the ranking, hence the wait.
    ASSERT_TRUE(Eventually([&] { return ReadFile(ranking).find(alice) == std::string::npos; }));
    // A missing or empty file would also lack Alice, so Bob's name shows that the ranking was
    // rewritten and not merely lost.
    EXPECT_NE(ReadFile(ranking).find(bob), std::string::npos);
    EXPECT_EQ(Get(*server.Client(NextSourceAddress()), "/quillrun/user/" + uuids[alice] + "/info").status,
              404);
    EXPECT_EQ(RunAdmin(settings, database, {"list-players", "--name", alice}).output, "");

    EXPECT_EQ(RunAdmin(settings, database, {"remove-tournament", "8"}).status, 0);
    const auto list = dir.Path() / "www" / "tournaments.json";
    // The list is parsed without exceptions and checked for an array first, since a poll may find
    // no readable document. One entry is left, the played tournament 7, and the file of 8 must be
    // gone as well.
    ASSERT_TRUE(Eventually([&] {
        Json t = Json::parse(ReadFile(list), nullptr, false);
        return t.is_array() && t.size() == 1 &&
               !std::filesystem::exists(dir.Path() / "www" / "tournament_8.json");
    })) << ReadFile(list);
}

// `ifNoneMatch` may hold the word TAG, which the test replaces by the real tag of the document, as
// that is not known when the table is built.
struct ConditionalCase {
    const char* name;
    std::string ifNoneMatch;
    std::string ifModifiedSince;
    int status;
};

class ConditionalDocuments : public testing::TestWithParam<ConditionalCase> {};

TEST_P(ConditionalDocuments, ValidatorsDecideBetween200And304) {
    ScratchDir dir;
    std::ofstream(dir.File("tournaments.json")) << "[1,2,3]";
    // 1700000000 seconds is Tue, 14 Nov 2023 22:13:20 GMT, the date the table uses. It is
    // converted because the file system library takes times of its own clock.
    const auto modified =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000)));
    std::filesystem::last_write_time(dir.File("tournaments.json"), modified);
    StaticFiles files(dir.Path(), 2);
    // An unconditional answer supplies the tag. It is the first header, an order the last
    // expectation of this test pins down.
    const std::string tag = files.Serve("tournaments.json", "", "").headers.at(0).second;
    // The tag comes with its quotes, so `W/TAG` becomes a well-formed weak tag and the table needs
    // no quotes around TAG.
    auto substitute = [&](std::string text) { return std::regex_replace(text, std::regex("TAG"), tag); };
    // When If-None-Match is given it decides alone: a different tag yields 200 even with a
    // matching date. Otherwise a date equal to or later than the modification gives 304, one
    // second earlier (22:13:19) gives 200, and a date that cannot be read counts as none.
    StaticAnswer answer =
        files.Serve("tournaments.json", substitute(GetParam().ifNoneMatch), GetParam().ifModifiedSince);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(answer.body, answer.status == 304 ? "" : "[1,2,3]");
    // A 304 has no body but carries the same three headers as a 200, so a cache can renew its
    // copy. The max-age of 2 is the value given to StaticFiles above.
    EXPECT_EQ(answer.headers, (std::vector<std::pair<std::string, std::string>>{
                                  {"ETag", tag},
                                  {"Last-Modified", "Tue, 14 Nov 2023 22:13:20 GMT"},
                                  {"Cache-Control", "public, max-age=2"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionalDocuments,
    testing::Values(ConditionalCase{"plain", "", "", 200}, ConditionalCase{"same_tag", "TAG", "", 304},
                    ConditionalCase{"weak_tag_in_list", "\"other\", W/TAG", "", 304},
                    ConditionalCase{"star", "*", "", 304}, ConditionalCase{"other_tag", "\"other\"", "", 200},
                    ConditionalCase{"tag_wins_over_date", "\"other\"", "Tue, 14 Nov 2023 22:13:20 GMT", 200},
                    ConditionalCase{"same_date", "", "Tue, 14 Nov 2023 22:13:20 GMT", 304},
                    ConditionalCase{"later_date", "", "Wed, 15 Nov 2023 00:00:00 GMT", 304},
                    ConditionalCase{"earlier_date", "", "Tue, 14 Nov 2023 22:13:19 GMT", 200},
                    ConditionalCase{"bad_date", "", "yesterday", 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConditionalDocuments, ServerAnswers304AndANewTagOnceTheDocumentChanges) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    ServerProcess server(settings, database, dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    auto client = server.Client(NextSourceAddress());
    // The client is used directly because the Get helper keeps no headers, and this test needs the
    // ETag.
    auto first = client->Get("/quillrun/tournaments.json");
    ASSERT_TRUE(first);
    std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_FALSE(first->get_header_value("Last-Modified").empty());
    auto again = client->Get("/quillrun/tournaments.json", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    EXPECT_EQ(again->get_header_value("ETag"), tag);
    std::int64_t now = Now();
    RunAdmin(settings, database, {"add-tournament", WriteTournament(dir, 3, now - 60, now + 3600)});
    // The old tag is sent each time, so the answer stays 304 until the server has rewritten the
    // document; then the body returns under a new tag.
    EXPECT_TRUE(Eventually([&] {
        auto changed = client->Get("/quillrun/tournaments.json", {{"If-None-Match", tag}});
        return changed && changed->status == 200 && changed->get_header_value("ETag") != tag;
    }));
    // `%2F` is an encoded slash, so the name spells `../settings.json`, a step out of the served
    // folder; it must be answered as not found.
    EXPECT_EQ(Get(*client, "/quillrun/..%2Fsettings.json").status, 404);
}

struct LimitsCase {
    const char* name;
    std::string text;
    bool ok;
};

class ServerLimitsTable : public testing::TestWithParam<LimitsCase> {};

TEST_P(ServerLimitsTable, ReadOrRefused) {
    // A bad value does not throw: it comes back as text in `error`, and an empty `error` means the
    // limits can be used.
    LimitsLoad load = ParseServerLimits(GetParam().text, "s.json");
    EXPECT_EQ(load.error.empty(), GetParam().ok) << load.error;
}

// Rates may be fractions (1.5 per second) but counts may not (2.5 threads). A number given as text
// is refused instead of converted, a value can be of the right type and still too small, and a
// missing `server` member is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerLimitsTable,
    testing::Values(LimitsCase{"absent", R"({"api_host":"x"})", true},
                    LimitsCase{"all",
                               R"({"server":{"threads":8,"max_body_bytes":131072,"address_per_second":20,
                                "address_burst":40,"player_per_second":1.5,"player_burst":5,"listen_backlog":4096,
                                "drain_seconds":5,"shutdown_seconds":30,"document_max_age_seconds":10}})",
                               true},
                    LimitsCase{"not_object", R"({"server":3})", false},
                    LimitsCase{"threads_zero", R"({"server":{"threads":0}})", false},
                    LimitsCase{"threads_fraction", R"({"server":{"threads":2.5}})", false},
                    LimitsCase{"rate_text", R"({"server":{"address_per_second":"50"}})", false},
                    LimitsCase{"tiny_body", R"({"server":{"max_body_bytes":10}})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerLimits, DefaultsAreTodaysValues) {
    ServerLimits limits = ParseServerLimits("{}", "s.json").limits;
    EXPECT_EQ(limits.threads, 32);
    EXPECT_EQ(limits.maxBodyBytes, 64u * 1024u);
    EXPECT_EQ(limits.addressPerSecond, 50.0);
    EXPECT_EQ(limits.addressBurst, 100.0);
    EXPECT_EQ(limits.playerPerSecond, 2.0);
    EXPECT_EQ(limits.playerBurst, 10.0);
    // Setting some keys must take effect without the others being present.
    ServerLimits set = ParseServerLimits(R"({"server":{"player_burst":3,"threads":7}})", "s.json").limits;
    EXPECT_EQ(set.playerBurst, 3.0);
    EXPECT_EQ(set.threads, 7);
}

TEST(OperatorCommands, CopyMovesASqliteDeploymentToPostgresql) {
    if (!PostgresCluster::Get()) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::string sqlite = NewDatabaseUrl(Backend::Sqlite, dir);
    std::int64_t now = Now();
    {
        Store store(sqlite, 1);
        store.Migrate();
        quillrun::server::TournamentRecord cup;
        cup.id = 4;
        cup.startDate = now - 600;
        // The tournament ended a second ago so that it can be closed, and the scores posted for
        // five minutes ago still fall between its start and end.
        cup.endDate = now - 1;
        cup.coinCost = 50;
        cup.record = Json{{"Tournament_id", 4}, {"Start_date", cup.startDate}, {"End_date", cup.endDate}};
        ASSERT_TRUE(store.AddTournament(cup));
        for (int p = 0; p < 3; ++p) {
            std::string name = UniqueName("copy");
            auto player = store.CreatePlayer(name, name, p, now);
            ASSERT_TRUE(player);
            // The players score 100, 200 and 300; without ties the order of the ranking is fixed,
            // so the two databases can be compared place by place.
            store.PostScore({player->uuid, 4, 100 * (p + 1), now - 300}, now,
                            [](const ScoreRow&) { return "{}"; });
        }
        ASSERT_TRUE(store.CloseTournament(4, now));
        ASSERT_TRUE(store.AddVoucher("MOVED", 25));
        ASSERT_TRUE(store.AddWordReport({"r1", "en-GB", "ZORBA", "ZORB", "0123456789abcdef", ""}, now));
    }
    std::string postgres = NewDatabaseUrl(Backend::Postgres, dir);
    AdminRun copy =
        RunServerCommand({"admin", "--settings", settings, "copy", "--from", sqlite, "--to", postgres});
    ASSERT_EQ(copy.status, 0) << copy.output;
    // Each number follows from what was stored above: three players with one post each, and three
    // rewards although none was added by hand, since closing the tournament creates them.
    for (const char* line : {"copied players 3 of 3", "copied tournaments 1 of 1", "copied scores 3 of 3",
                             "copied score_posts 3 of 3", "copied rewards 3 of 3", "copied vouchers 1 of 1",
                             "copied word_reports 1 of 1"}) {
        EXPECT_NE(copy.output.find(line), std::string::npos) << copy.output;
    }
    Store moved(postgres, 1);
    Store original(sqlite, 1);
    auto a = original.Ranking(4, 10), b = moved.Ranking(4, 10);
    // The loop reads both lists by the same index, so the test stops here if their lengths differ.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].username, b[i].username);
        EXPECT_EQ(a[i].score, b[i].score);
    }
    EXPECT_TRUE(moved.FindTournament(4)->closed);
    EXPECT_EQ(moved.FindVoucher("MOVED")->coinCount, 25);
    EXPECT_EQ(moved.WordReportCounts().size(), 1u);

    // A second copy would mix two deployments: refused, nothing written.
    AdminRun twice =
        RunServerCommand({"admin", "--settings", settings, "copy", "--from", sqlite, "--to", postgres});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.output.find("already holds rows"), std::string::npos) << twice.output;
    // Still the 3 players of the first copy, which shows that the refusal came before any row was
    // written.
    EXPECT_EQ(moved.Players("*").size(), 3u);
}

TEST(LoadTool, RemovesTheTestTournamentAndPlayersItMade) {
    ScratchDir dir;
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    ServerProcess server(settings, database, dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    // The tool gets the port for its requests and the database for setting up and clearing away
    // what it needs; error output and exit status are folded into the one string that is checked.
    std::string output =
        Shell(fmt::format("'{}' --settings '{}' --database '{}' --port {} --ca '{}' --rate 20 "
                          "--seconds 1 --players 5 2>&1; echo status=$?",
                          QUILLRUN_LOAD_BINARY, settings, database, server.Port(), Certificates().caFile));
    EXPECT_NE(output.find("errors 0"), std::string::npos) << output;
    EXPECT_NE(output.find("status=0"), std::string::npos) << output;
    // The database is read directly while the server still runs, so leftovers show even if no
    // document mentions them.
    Store store(database, 1);
    EXPECT_TRUE(store.Tournaments().empty());
    EXPECT_TRUE(store.Players("*").empty());
    const auto list = dir.Path() / "www" / "tournaments.json";
    // The database is already clean by now, but the published list follows only when the server
    // rewrites it, hence the wait for an empty array.
    EXPECT_TRUE(Eventually([&] { return ReadFile(list) == "[]"; })) << ReadFile(list);
}

// A deployment with a closed tournament, its ranking and rewards, and a voucher.
void FillDeployment(const std::string& database) {
    // The store is local, so its connection is closed on return and the caller can start a server
    // or a backup on the same database.
    Store store(database, 1);
    store.Migrate();
    std::int64_t now = Now();
    quillrun::server::TournamentRecord cup;
    cup.id = 5;
    cup.startDate = now - 600;
    // An end in the past lets the tournament be closed below, and the scores dated a minute ago
    // still lie inside it.
    cup.endDate = now - 1;
    cup.coinCost = 10;
    cup.record = Json{{"Tournament_id", 5}, {"Start_date", cup.startDate}, {"End_date", cup.endDate}};
    store.AddTournament(cup);
    for (int p = 0; p < 2; ++p) {
        std::string name = UniqueName("kept");
        auto player = store.CreatePlayer(name, name, p, now);
        store.PostScore({player->uuid, 5, 300 + p, now - 60}, now, [](const ScoreRow&) { return "{}"; });
    }
    store.CloseTournament(5, now);
    store.AddVoucher("KEPT", 40);
}

// Looks for the tournament, voucher and two players that FillDeployment stores, so it is only of
// use on databases filled by it; the ids and the voucher code must stay the same in both.
void ExpectSameDeployment(const std::string& a, const std::string& b) {
    Store original(a, 1), restored(b, 1);
    auto x = original.Ranking(5, 10), y = restored.Ranking(5, 10);
    // Both sizes are checked against 2 and not just against each other, or two empty databases
    // would pass as equal.
    ASSERT_EQ(x.size(), 2u);
    ASSERT_EQ(y.size(), 2u);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].username, y[i].username);
        EXPECT_EQ(x[i].score, y[i].score);
    }
    EXPECT_TRUE(restored.FindTournament(5)->closed);
    EXPECT_EQ(restored.FindVoucher("KEPT")->coinCount, 40);
    // An equal schema version means the record of applied migrations came along, so a server will
    // not try to apply them again.
    EXPECT_EQ(restored.SchemaVersion(), original.SchemaVersion());
}

// The commands of the operations guide, run as written there.
TEST(Backup, SqliteCopyTakenWhileServingRestores) {
    ScratchDir dir;
    std::string database = NewDatabaseUrl(Backend::Sqlite, dir);
    FillDeployment(database);
    ServerProcess server(WriteSettings(dir.Path(), false, true), database, dir.Path() / "www");
    ASSERT_TRUE(server.Started()) << server.Log();
    // Drops the 7 characters of `sqlite:`, as the command line tool wants a plain path.
    std::string file = database.substr(7);
    // `.backup` uses SQLite's online backup, which gives a consistent copy while the server has
    // the database open; copying the file itself could catch it in the middle of a write.
    Shell(fmt::format("sqlite3 '{}' \".backup '{}'\"", file, dir.File("backup.db")));
    EXPECT_EQ(server.Terminate(), 0);
    // The second server runs on a copy of the backup, as an operator would do to keep the backup
    // itself untouched.
    std::filesystem::copy_file(dir.File("backup.db"), dir.File("restored.db"));
    ExpectSameDeployment(database, "sqlite:" + dir.File("restored.db"));
    ServerProcess restored(WriteSettings(dir.Path(), false, true), "sqlite:" + dir.File("restored.db"),
                           dir.Path() / "www2");
    ASSERT_TRUE(restored.Started()) << restored.Log();
    // Readiness is the strongest single check here: it is 200 only if the restored database
    // answers and is at the newest schema.
    EXPECT_EQ(Get(*restored.Client(NextSourceAddress()), "/readyz").status, 200);
}

TEST(Backup, PostgresqlDumpRestoresIntoAnEmptyDatabase) {
    if (!PostgresCluster::Get()) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    ScratchDir dir;
    std::string database = NewDatabaseUrl(Backend::Postgres, dir);
    FillDeployment(database);
    std::string dump = dir.File("quillrun.dump");
    // `-Fc` writes the custom archive format, which pg_restore reads; a plain SQL dump would have
    // to go through psql.
    std::string out = Shell(fmt::format("pg_dump -Fc -d '{}' -f '{}' 2>&1", database, dump));
    ASSERT_TRUE(std::filesystem::exists(dump)) << out;
    // The target is left without a migration on purpose: the dump brings its own tables, and
    // creating them twice would make pg_restore report errors and a status other than 0.
    std::string target = NewDatabaseUrl(Backend::Postgres, dir);
    out = Shell(fmt::format("pg_restore -d '{}' '{}' 2>&1; echo status=$?", target, dump));
    EXPECT_NE(out.find("status=0"), std::string::npos) << out;
    ExpectSameDeployment(database, target);
}

}  // namespace

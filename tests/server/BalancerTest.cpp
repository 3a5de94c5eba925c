// Two nodes over one PostgreSQL database behind HAProxy (Debian's package), as an operator runs
// them: a steady stream of score posts through the balancer with one node killed mid-way.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "server/SqlConnection.hpp"
#include "tests/server/ServerHarness.hpp"

using namespace servertest;

namespace {

constexpr std::int64_t kCup = 31;
// Over 30 seconds this makes 6000 posts, one every 5 ms.
constexpr int kRate = 200;  // posts a second through the balancer
constexpr int kSeconds = 30;
constexpr int kKillAt = 15;    // seconds into the run
constexpr int kPlayers = 200;  // each posts about once a second, inside the per-player limit
constexpr int kClients = 16;   // connections, each from its own address
// Twenty tries have 19 pauses between them, 1.9 s in all, which is longer than the two failed
// checks 500 ms apart that take a node out.
constexpr int kTries = 20;     // a post is sent again after a failure, 100 ms apart

// Gives the first path that can be executed, or an empty string, on which the test is skipped.
std::string Haproxy() {
    for (const char* path : {"/usr/sbin/haproxy", "/usr/bin/haproxy"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return {};
}

// A file that cannot be opened reads as empty, so the log may be asked for before HAProxy has
// created it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// HAProxy in front of the nodes: TLS from clients, TLS verified by the test authority to each node,
// X-Forwarded-For added, nodes taken out when /readyz fails twice.
class Balancer {
public:
    Balancer(const ScratchDir& dir, const std::vector<int>& nodePorts) {
        const TestCertificates& certs = Certificates();
        std::string pem = dir.File("haproxy.pem");
        // HAProxy takes the certificate and its key from one file. The temporary stream closes at
        // the end of the statement, so the file is complete before the process starts.
        std::ofstream(pem) << ReadAll(certs.certFile) << ReadAll(certs.keyFile);
        port_ = FreePort();
        // With redispatch and the retry-on line, HAProxy may itself send a request to the other
        // node when a connection fails or closes without an answer. One post can therefore reach
        // the nodes more than once.
        std::string config = fmt::format(
            "global\n  log stdout format raw local0 info\n  maxconn 4096\n"
            "defaults\n  mode http\n  log global\n  option httplog\n  timeout connect 2s\n"
            "  timeout client 30s\n  timeout server 10s\n  retries 3\n  option redispatch\n"
            "  retry-on conn-failure empty-response\n"
            "frontend players\n  bind 127.0.0.1:{}  ssl crt {}\n  option forwardfor\n  default_backend "
            "nodes\n"
            "backend nodes\n  balance roundrobin\n  option httpchk GET /readyz\n  http-check expect status "
            "200\n",
            port_, pem);
        // Names count from 1, so the second port becomes node2, the name the test looks for in the
        // log. Two failed checks 500 ms apart mark a node as down.
        for (std::size_t i = 0; i < nodePorts.size(); ++i) {
            config += fmt::format(
                "  server node{} 127.0.0.1:{} ssl verify required ca-file {} check inter 500ms fall 2 rise "
                "2\n",
                i + 1, nodePorts[i], certs.caFile);
        }
        std::string file = dir.File("haproxy.cfg");
        std::ofstream(file) << config;
        log_ = dir.File("haproxy.log");
        pid_ = fork();
        if (pid_ == 0) {
            // The kernel kills HAProxy if the thread that forked it ends without running the
            // destructor, so an aborted test leaves no balancer behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Output and errors both go to this file. The configuration logs to stdout, so the
            // state changes of the nodes appear here too.
            int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::string binary = Haproxy();
            // The -db option keeps HAProxy in the foreground, so pid_ stays the process that the
            // destructor has to stop.
            execl(binary.c_str(), binary.c_str(), "-db", "-f", file.c_str(), static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit leaves the child without
            // running the exit handlers or flushing the buffers it copied from the test.
            _exit(127);
        }
    }
    ~Balancer() {
        // A failed fork leaves -1, and kill with -1 would signal every process this user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }
    std::string Log() const { return ReadAll(log_); }
    std::unique_ptr<httplib::SSLClient> Client(const std::string& source) const {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
        client->set_ca_cert_path(Certificates().caFile.c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(10, 0);
        // Binds the connection to its own loopback address, which HAProxy passes on in
        // X-Forwarded-For, so the nodes can tell the clients apart.
        client->set_interface(source);
        return client;
    }

private:
    int port_ = 0;
    pid_t pid_ = -1;
    std::string log_;
};

struct Acked {
    std::string uuid;
    std::int64_t score;
    std::int64_t ts;
    // Orders by all three fields, so a set treats two posts as the same only if player, score and
    // time all agree.
    bool operator<(const Acked& o) const {
        return std::tie(uuid, score, ts) < std::tie(o.uuid, o.score, o.ts);
    }
};

TEST(Balancer, TwoNodesLoseNoAcknowledgedPostWhenOneIsKilled) {
    if (Haproxy().empty()) {
        GTEST_SKIP() << "haproxy is not installed: run scripts/setup.sh";
    }
    if (!PostgresCluster::Get()) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    // Declared before the nodes and the balancer and so destroyed after them, because they keep
    // their files in it.
    ScratchDir dir;
    std::string database = NewDatabaseUrl(Backend::Postgres, dir);
    std::string settings = WriteSettings(dir.Path(), false, true);
    std::int64_t now = Now();
    ASSERT_EQ(
        RunAdmin(settings, database, {"add-tournament", WriteTournament(dir, kCup, now - 600, now + 3600)})
            .status,
        0);
    // The balancer reaches the nodes from 127.0.0.1; players come from other loopback addresses.
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    for (int i = 0; i < 2; ++i) {
        nodes.push_back(
            std::make_unique<ServerProcess>(settings, database, dir.Path() / fmt::format("www{}", i), 32,
                                            std::vector<std::string>{"--trusted-proxy", "127.0.0.1/32"}));
        ASSERT_TRUE(nodes.back()->Started()) << nodes.back()->Log();
    }
    Balancer balancer(dir, {nodes[0]->Port(), nodes[1]->Port()});
    std::vector<std::string> sources;
    for (int c = 0; c < kClients; ++c) {
        sources.push_back(NextSourceAddress());
    }
    // Up when both nodes pass their checks.
    auto probe = balancer.Client(sources[0]);
    auto up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int answered = 0;
    // Four good answers in a row are needed and any failure starts the count again. Round robin
    // spreads them over the nodes in service.
    while (std::chrono::steady_clock::now() < up && answered < 4) {
        auto res = probe->Get("/healthz");
        answered = res && res->status == 200 ? answered + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_EQ(answered, 4) << balancer.Log();

    std::vector<std::string> players;
    for (int p = 0; p < kPlayers; ++p) {
        auto client = balancer.Client(sources[static_cast<std::size_t>(p % kClients)]);
        Reply r = Send(*client, "POST", "/quillrun/user", CreateBody(UniqueName("lb"), 1));
        ASSERT_EQ(r.status, 200) << r.body;
        players.push_back(r.json["uuid"]);
    }

    const int total = kRate * kSeconds;
    std::mutex mutex;
    std::set<Acked> acked;
    std::vector<double> latencies;
    std::atomic<int> rateLimited{0}, retried{0}, failed{0}, late{0};
    std::string firstFailure;
    // Lies a little ahead, so that the threads are running before the first post is due.
    auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    std::vector<std::thread> workers;
    for (int w = 0; w < kClients; ++w) {
        workers.emplace_back([&, w] {
            auto client = balancer.Client(sources[static_cast<std::size_t>(w)]);
            // Worker w takes posts w, w + 16, w + 32 and so on, so together the workers send each
            // number exactly once.
            for (int k = w; k < total; k += kClients) {
                // Post 16 is due 80 ms after the start. The product needs 64 bits: 5999 times
                // 1000000 does not fit in 32.
                auto due = start + std::chrono::microseconds(std::int64_t{k} * 1000000 / kRate);
                std::this_thread::sleep_until(due);
                if (std::chrono::steady_clock::now() - due > std::chrono::milliseconds(50)) {
                    ++late;
                }
                const std::string& uuid = players[static_cast<std::size_t>(k % kPlayers)];
                // The score is different for each k, so no two posts are equal even when they
                // share a second. The final count of acknowledged posts relies on this.
                Acked post{uuid, 1000 + k, Now()};
                // Built once, outside the retry loop, so each try sends the same score and time
                // and matches the same stored row.
                std::string body = ScoreBody(uuid, kCup, post.score, post.ts);
                bool done = false;
                std::string failure;
                for (int attempt = 0; attempt < kTries && !done; ++attempt) {
                    if (attempt > 0) {
                        ++retried;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    auto res = client->Post("/quillrun/tournament/score", body, "application/json");
                    if (!res) {
                        failure = httplib::to_string(res.error());
                        continue;
                    }
                    if (res->status == 429) {
                        ++rateLimited;
                        failure = res->body;
                        continue;
                    }
                    // Parsing without exceptions turns a broken body into a value that is not an
                    // object. Only status 200 with an empty error counts as acknowledged.
                    Json answer = Json::parse(res->body, nullptr, false);
                    if (res->status == 200 && answer.is_object() && answer.value("error", "x").empty()) {
                        done = true;
                    } else {
                        failure = fmt::format("{} {}", res->status, res->body.substr(0, 120));
                    }
                }
                // Measured from when the post was due, not from when it was sent, so retries and
                // waiting behind a slow request are included.
                double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - due).count();
                // Guards the latencies, the acknowledged posts and the first failure. The counters
                // are atomic and need no lock.
                std::lock_guard lock(mutex);
                latencies.push_back(ms);
                if (done) {
                    acked.insert(post);
                } else {
                    ++failed;
                    if (firstFailure.empty()) {
                        firstFailure = failure;
                    }
                }
            }
        });
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(kKillAt));
    auto killedAt = std::chrono::steady_clock::now();
    // SIGKILL gives the node no chance to finish its open requests or close its connections in
    // order.
    nodes[1]->Signal(SIGKILL);
    // The balancer's check takes the node out.
    bool down = false;
    // Reads the log every 20 ms for at most 10 s, while the workers keep posting. The reported
    // time is only as fine as that interval.
    while (!down && std::chrono::steady_clock::now() < killedAt + std::chrono::seconds(10)) {
        down = balancer.Log().find("node2 is DOWN") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    double downAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - killedAt).count();
    // After the joins the results can be read without the mutex.
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_TRUE(down) << balancer.Log().substr(0, 4000);
    EXPECT_EQ(rateLimited.load(), 0);
    EXPECT_EQ(failed.load(), 0) << firstFailure;

    // Every acknowledged post is in the database the surviving node shares.
    auto connection = quillrun::server::OpenSqlConnection(database);
    std::set<Acked> stored;
    for (const auto& row :
         connection->Query("SELECT user_uuid, score, ts FROM score_posts WHERE tournament_id = $1", {kCup})) {
        stored.insert({row.Text(0), row.Int(1), row.Int(2)});
    }
    std::size_t lost = 0;
    // Checks one direction only: a post that was stored but never acknowledged is not counted as
    // lost.
    for (const Acked& a : acked) {
        lost += stored.count(a) == 0;
    }
    EXPECT_EQ(lost, 0u);

    std::sort(latencies.begin(), latencies.end());
    // Needs sorted latencies. With 6000 of them, 0.99 gives index 5940, and the limit to the last
    // index covers a p of 1.
    auto pct = [&](double p) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1,
                                        static_cast<std::size_t>(p * static_cast<double>(latencies.size())))];
    };
    std::cout << fmt::format(
        "balancer: {} posts at {}/s for {} s through HAProxy to 2 nodes, node 2 killed at {} s: acknowledged "
        "{}, "
        "lost {}, refused by the rate limit {}, retries {}, failed after {} tries {}, sent late {}, "
        "node out of the balancer after {:.2f} s, p50 {:.1f} ms, p99 {:.1f} ms, max {:.1f} ms\n",
        total, kRate, kSeconds, kKillAt, acked.size(), lost, rateLimited.load(), retried.load(), kTries,
        failed.load(), late.load(), downAfter, pct(0.5), pct(0.99),
        latencies.empty() ? 0.0 : latencies.back());
    EXPECT_EQ(acked.size(), static_cast<std::size_t>(total));
}

}  // namespace

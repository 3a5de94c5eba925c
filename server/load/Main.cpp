// quillrun-load: posts signed scores at a fixed rate to one server node on this machine and
// reports latency percentiles and errors. Players and the tournament are seeded straight into the
// node's database so the run measures score posts only.
#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "server/NameRules.hpp"
#include "server/Signatures.hpp"
#include "server/SqlConnection.hpp"
#include "server/Store.hpp"
#include "server/load/GreedyGame.hpp"
#include "settings/DeploymentSettings.hpp"

using namespace quillrun;
using namespace quillrun::server;

namespace {

// At both limits a run makes 1000 x 300 = 300000 posts, each with its own latency slot.
constexpr int kMaxRate = 1000;
constexpr int kMaxSeconds = 300;
// Each keep-alive connection holds one server thread: stay below the node's --threads.
constexpr int kWorkers = 16;
constexpr int kSourceAddresses = 16;

// Returns exit code 2, which main also uses when setup fails; a finished run ends with 0 or 1.
int Usage(const std::string& error) {
    std::cerr << "quillrun-load: " << error << "\n"
              << "usage: quillrun-load --settings FILE --database URL --port N --ca PEM "
                 "[--rate 200] [--seconds 60] [--players 1000] [--moves]\n"
                 "  --moves: each post carries a real game's move log (the node verifies it)\n";
    return 2;
}

// The whole text must be a number: "20x" stops before its end and is refused. A number out of
// range has already been written to out when this returns false, so callers must not go on with
// it.
bool ToInt(const std::string& s, int low, int high, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> settingsFlag;
    std::string database, ca;
    int port = 0, rate = 200, seconds = 60, players = 1000;
    bool withMoves = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Handled before the test for a following value, because this flag takes none.
        if (a == "--moves") {
            withMoves = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage(a + " needs a value");
        }
        std::string v = argv[++i];
        if (a == "--settings") {
            settingsFlag = v;
        } else if (a == "--database") {
            database = v;
        } else if (a == "--ca") {
            ca = v;
        } else if (a == "--port") {
            if (!ToInt(v, 1, 65535, port)) {
                return Usage("bad --port");
            }
        } else if (a == "--rate") {
            if (!ToInt(v, 1, kMaxRate, rate)) {
                return Usage(fmt::format("--rate is 1 to {}", kMaxRate));
            }
        } else if (a == "--seconds") {
            if (!ToInt(v, 1, kMaxSeconds, seconds)) {
                return Usage(fmt::format("--seconds is 1 to {}", kMaxSeconds));
            }
        } else if (a == "--players") {
            if (!ToInt(v, 1, 100000, players)) {
                return Usage("--players is 1 to 100000");
            }
        } else {
            return Usage("unknown argument " + a);
        }
    }
    // Port 0 can only mean that the flag was not given, as ToInt accepts 1 and up.
    if (database.empty() || port == 0 || ca.empty()) {
        return Usage("--database, --port and --ca are required");
    }
    SettingsLoad settings = LoadDeploymentSettings(ResolveSettingsPath(settingsFlag));
    if (!settings) {
        return Usage(settings.error);
    }
    const DeploymentSettings& s = *settings.settings;

    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Checked before the store is opened and migrated, so a mistyped path ends the run here.
    if (std::string missing = MissingSqliteFile(database); !missing.empty()) {
        return Usage(missing + ": give the database the node serves");
    }
    Store store(database, 2);
    store.Migrate();
    // Ids run from 900000 to 989999: a clock of 1700000123 gives 980123. The same id comes round
    // after 90000 seconds, or 25 hours.
    std::int64_t tournamentId = 900000 + now % 90000;
    TournamentRecord t;
    t.id = tournamentId;
    // Already open for a minute when the run starts, and open for an hour beyond its planned
    // length, which leaves time for creating players and playing games.
    t.startDate = now - 60;
    t.endDate = now + seconds + 3600;
    t.record =
        nlohmann::ordered_json{{"Tournament_id", t.id}, {"Start_date", t.startDate}, {"End_date", t.endDate}};
    // Marked as a test, and removed with its players when the run ends, so no load test stays in
    // the published documents.
    store.AddTournament(t, true);
    std::vector<std::string> uuids;
    for (int p = 0; p < players; ++p) {
        // Part of the tournament id keeps names of different runs apart: id 980123 gives
        // load123x0, load123x1 and so on.
        std::string name = fmt::format("load{}x{}", tournamentId % 10000, p);
        auto key = UsernameKey(name);
        auto row = store.CreatePlayer(name, key.value_or(name), 1, now);
        // A player that could not be created is skipped, so everything below counts by
        // uuids.size() and not by the --players value.
        if (row) {
            uuids.push_back(row->uuid);
        }
    }
    // Removes the test data on each return after this point. It holds references, so it must be
    // declared after the store and the uuids to be destroyed before them. The destructor catches
    // exceptions because one leaving it would end the program.
    struct Cleanup {
        Store& store;
        std::int64_t tournament;
        const std::vector<std::string>& players;
        ~Cleanup() {
            try {
                store.RemoveTournament(tournament);
                for (const std::string& uuid : players) {
                    store.RemovePlayer(uuid);
                }
            } catch (const std::exception& e) {
                std::cerr << "quillrun-load: could not remove test tournament " << tournament << ": "
                          << e.what() << "\n";
            }
        }
    } cleanup{store, tournamentId, uuids};
    if (uuids.empty()) {
        return Usage("no players could be created");
    }
    // One real game per player, played before the clock starts; each post carries its log.
    std::vector<std::string> logs(uuids.size());
    std::vector<int> logScores(uuids.size(), 0);
    if (withMoves) {
        // The same culture that PlayGreedyGame uses by default.
        if (!Words::Init("en-GB")) {
            return Usage("no en-GB dictionary to play the games on");
        }
        for (std::size_t p = 0; p < uuids.size(); ++p) {
            rules::MoveLog log;
            std::string error;
            // Log and score share the player's index. The worker later posts this score and not a
            // random one, so that it agrees with the moves sent along.
            if (!PlayGreedyGame(t, uuids[p], 0, log, logScores[p], error)) {
                return Usage("a game could not be played: " + error);
            }
            logs[p] = log.ToJson();
        }
    }

    const std::int64_t total = static_cast<std::int64_t>(rate) * seconds;
    // -1 marks a slot without a measurement. Each slot is written by a single worker, so the
    // vector needs no lock.
    std::vector<double> latencies(static_cast<std::size_t>(total), -1.0);
    std::atomic<std::int64_t> errors{0}, late{0};
    std::mutex errorMutex;
    std::string firstError;
    // Half a second ahead, so that the threads are up before the first post is due.
    auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // The worker number is captured by value because the loop changes it; the rest is captured
        // by reference and lives until the threads are joined.
        workers.emplace_back([&, w] {
            httplib::SSLClient client("127.0.0.1", port);
            client.set_ca_cert_path(ca.c_str());
            client.enable_server_certificate_verification(true);
            client.set_keep_alive(true);
            // Without this, small writes could be held back to be merged, and the delay would show
            // up as latency.
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5, 0);
            client.set_read_timeout(10, 0);
            // Spread over loopback source addresses so the per-address limit sees many clients.
            client.set_interface(fmt::format("127.0.0.{}", 2 + w % kSourceAddresses));
            // A fixed seed per worker makes the sequence of random scores the same in each run.
            std::mt19937 random(static_cast<unsigned>(w) * 7919u + 17u);
            // Worker w takes every 16th post. At 200 posts a second, worker 3 sends numbers 3, 19
            // and 35, due 15, 95 and 175 ms after the start. Due times come from the start and not
            // from the previous answer, so one slow answer does not lower the planned rate.
            for (std::int64_t k = w; k < total; k += kWorkers) {
                auto due = start + std::chrono::microseconds(k * 1000000 / rate);
                std::this_thread::sleep_until(due);
                const std::size_t p = static_cast<std::size_t>(k) % uuids.size();
                const std::string& uuid = uuids[p];
                // Random scores lie between 1000 and 200999.
                std::int64_t score =
                    withMoves ? logScores[p] : 1000 + static_cast<std::int64_t>(random() % 200000);
                std::int64_t ts = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
                // The signature is made from the same uuid, score, tournament and time as the body
                // below; a change to one must reach both.
                std::string sig = Sha256Hex(ScoreSignedText(s, uuid, score, tournamentId, ts));
                nlohmann::ordered_json body{
                    {"user_uuid", uuid}, {"uuid", ""},      {"tournament_id", tournamentId},
                    {"score", score},    {"ts", ts},        {"signature", sig},
                    {"rank", 0},         {"updated_at", 0}, {"error", ""}};
                if (withMoves) {
                    body["moves"] = nlohmann::ordered_json::parse(logs[p]);
                }
                auto sent = std::chrono::steady_clock::now();
                // A worker has one post under way at a time, so a slow answer can push its next
                // post past the due time. Latency counts from the actual sending, which leaves
                // that wait out of the percentiles; this counter shows it.
                if (sent - due > std::chrono::milliseconds(10)) {
                    ++late;
                }
                auto res = client.Post("/quillrun/tournament/score", body.dump(), "application/json");
                auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                                .count();
                // Stored before the answer is judged, so failed and timed-out posts are part of
                // the percentiles.
                latencies[static_cast<std::size_t>(k)] = took;
                bool ok = res && res->status == 200;
                if (ok) {
                    // Parsing without exceptions gives a discarded value for bad JSON, which is
                    // not an object. A missing error member reads as "x", so only an answer with
                    // an explicitly empty error counts as success.
                    auto answer = nlohmann::json::parse(res->body, nullptr, false);
                    ok = answer.is_object() && answer.value("error", "x").empty();
                }
                if (!ok) {
                    ++errors;
                    std::lock_guard lock(errorMutex);
                    if (firstError.empty()) {
                        firstError = res ? fmt::format("status {} {}", res->status, res->body.substr(0, 200))
                                         : httplib::to_string(res.error());
                    }
                }
            }
        });
    }
    // After the joins no worker is running, so the latencies and the first error can be read
    // without a lock.
    for (auto& w : workers) {
        w.join();
    }
    std::vector<double> sorted;
    for (double l : latencies) {
        if (l >= 0) {
            sorted.push_back(l);
        }
    }
    std::sort(sorted.begin(), sorted.end());
    // Takes the value at p times the count, rounded down: among 10 posts p50 is index 5 and p99 is
    // index 9, the largest. The min keeps the index inside the vector.
    auto pct = [&](double p) {
        return sorted.empty()
                   ? 0.0
                   : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
    };
    std::cout << fmt::format(
        "posts {} at {}/s for {} s over {} players: p50 {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms, errors {}, "
        "sent late (>10 ms) {}\n",
        sorted.size(), rate, seconds, uuids.size(), pct(0.50), pct(0.99),
        sorted.empty() ? 0.0 : sorted.back(), errors.load(), late.load());
    if (!firstError.empty()) {
        std::cout << "first error: " << firstError << "\n";
    }
    // Late posts are only reported; a single failed post makes the exit code 1.
    return errors == 0 ? 0 : 1;
}

// An honest request's latency while slow clients hold connections open: each slow connection
// finishes TLS and then drips one header byte a second, and is replaced before the server's
// header deadline would end it, so the number of them stays what the row says.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/ServerHarness.hpp"
#include "tests/server/TlsConnection.hpp"

using namespace servertest;
using Clock = std::chrono::steady_clock;

namespace {

// The server is declared after the directory, so it is destroyed first, while the directory it was
// started with still exists.
struct Deployment {
    ScratchDir dir;
    std::unique_ptr<ServerProcess> server;
};

// Started on the first call and shared by every row until the program exits, so start-up never
// falls inside a measured request. The per-address limit is raised to 1000 because one SlowClients
// opens all its connections, up to 200, from a single source address.
Deployment& Server() {
    static Deployment d = [] {
        Deployment made;
        std::string settings = WriteSettings(made.dir.Path(), false, false);
        made.server = std::make_unique<ServerProcess>(settings, NewDatabaseUrl(Backend::Sqlite, made.dir),
                                                      made.dir.Path() / "www", 32,
                                                      std::vector<std::string>{"--connections-per-address", "1000"});
        return made;
    }();
    return d;
}

class SlowClients {
public:
    // Opens all the connections before the thread starts; from then on only that thread touches
    // slow_, so the list needs no lock.
    SlowClients(int port, int count) : port_(port), source_(NextSourceAddress()) {
        for (int i = 0; i < count; ++i)
            slow_.push_back(Open());
        dripper_ = std::thread([this] { Drip(); });
    }
    ~SlowClients() {
        stop_ = true;
        dripper_.join();
    }

private:
    struct Slow {
        std::unique_ptr<TlsConnection> connection;
        Clock::time_point opened;
        size_t sent = 0;
    };
    // Sends the "P" that the dripped text, starting at "OST", completes into a POST request line.
    Slow Open() {
        Slow s{std::make_unique<TlsConnection>(port_, Options()), Clock::now(), 0};
        s.connection->Send("P");
        return s;
    }
    TlsConnection::Options Options() const {
        TlsConnection::Options o;
        o.source = source_;
        return o;
    }
    void Drip() {
        // Ends with a single line break, so even when the index wraps round to "OST" no blank line
        // ever completes the headers.
        const std::string head = "OST /quillrun/user HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        while (!stop_) {
            for (auto& s : slow_) {
                // The replacement is opened before the assignment drops the old connection, so the
                // count doesn't dip; its sent restarts at 0, in step with its new "P".
                if (Clock::now() - s.opened > std::chrono::seconds(4))
                    s = Open();
                s.connection->Send(head.substr(s.sent++ % head.size(), 1));
            }
            // Sleeps the second in ten slices so that the destructor's join needn't wait out a
            // whole one.
            for (int i = 0; i < 10 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int port_;
    std::string source_;
    std::vector<Slow> slow_;
    std::atomic<bool> stop_{false};
    std::thread dripper_;
};

void BM_HonestRequestBesideSlowClients(benchmark::State& state) {
    Deployment& d = Server();
    if (!d.server->Started()) {
        state.SkipWithError("the server did not start");
        return;
    }
    SlowClients slow(d.server->Port(), static_cast<int>(state.range(0)));
    const std::string source = NextSourceAddress();
    double worst = 0;
    int unanswered = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // A new client each time, without keep-alive, puts the cost of connecting into every
        // measurement.
        auto client = d.server->Client(source);
        client->set_keep_alive(false);
        client->set_read_timeout(5, 0);
        int status = Send(*client, "GET", "/quillrun/user/00000000-0000-0000-0000-000000000000/info").status;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        // Status 0 counts as no answer, yet its elapsed time still enters the mean and worst_ms.
        unanswered += status == 0 ? 1 : 0;
        // Spread the requests over the slow clients' drips.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    state.counters["worst_ms"] = worst;
    state.counters["unanswered"] = unanswered;
}

// The 0 row is the baseline without slow clients. Manual time keeps the 20 ms pause out of the
// result.
BENCHMARK(BM_HonestRequestBesideSlowClients)
    ->Arg(0)
    ->Arg(40)
    ->Arg(200)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

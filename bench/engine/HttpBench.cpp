// The cost of the HTTP client's once-a-frame poll while requests wait on a peer that accepts
// and never answers: what every frame pays during an outage.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/host/HeadlessHost.hpp"
#include "engine/http/Http.hpp"

namespace {

// Listens on 127.0.0.1 and never accepts: connections wait in the backlog, TLS never starts.
struct SilentPort {
    int fd = -1;
    int port = 0;
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 128);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd); }
};

void BM_PollWithPendingRequests(benchmark::State& state) {
    engine::Log::SetEcho(false);
    SilentPort silent;
    engine::HeadlessHost host;
    auto& http = host.GetEngine().GetHttp();
    engine::HttpOptions options;
    options.connectTimeout = std::chrono::minutes(10);
    options.totalTimeout = std::chrono::minutes(10);
    http.SetOptions(options);
    std::vector<engine::Task<engine::HttpResponse>> pending;
    const std::string url = "https://127.0.0.1:" + std::to_string(silent.port) + "/quillrun/tournaments.json";
    for (int i = 0; i < state.range(0); ++i)
        pending.push_back(http.Get(url));
    for (int i = 0; i < 10; ++i)
        http.Poll();  // connected and waiting
    for (auto _ : state)
        http.Poll();
    state.counters["pending"] = static_cast<double>(http.PendingCount());
    engine::Log::Reset();
}
BENCHMARK(BM_PollWithPendingRequests)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/RequestReader.hpp"
#include "server/TlsContext.hpp"

namespace httplib {
class ThreadPool;
}

namespace quillrun::server {

// How long each phase of a connection may take, whatever the client sends meanwhile, and how
// much one address may hold.
struct FrontStageLimits {
    std::chrono::milliseconds handshake{5000};
    std::chrono::milliseconds idle{2000};  // a kept-alive connection waiting for its next request
    std::chrono::milliseconds head{5000};  // from a request's first byte to its blank line
    std::chrono::milliseconds body{10000};
    std::chrono::milliseconds write{10000};
    std::chrono::milliseconds drain{10000};  // answering what is in flight after Stop
    std::size_t maxHead = 16 * 1024;
    std::size_t maxBody = 64 * 1024;
    int connectionsPerAddress = 64;
    int requestsPerConnection = 1000;
    int listenBacklog = 1024;  // pending connections the kernel keeps for accept
};

struct Peer {
    std::string ip;
    int port = 0;
};

// A request the front stage answered itself (too large, too slow, malformed), for the access log
// and the metrics: no worker saw it.
struct StageRefusal {
    std::string requestLine;   // empty when the line had not arrived whole
    std::string forwardedFor;  // the X-Forwarded-For header, when the headers were read
    int status = 0;
    std::string error;   // the name the answer's body gives
    double seconds = 0;  // from the request's first byte
};

// A worker's answer to one whole request: the bytes to send, and whether to close afterwards.
struct StageAnswer {
    std::string bytes;
    bool close = false;
};

// The front of the server: one thread that accepts connections, runs their TLS handshakes and
// reads each request whole under the phase deadlines, never waiting on any one client. Only a
// whole request reaches a worker thread, and the answer goes back to this thread to be written,
// so no client can hold a worker by sending slowly or reading slowly.
class FrontStage {
public:
    // Runs on a worker thread. `last`: the connection closes after this answer.
    using Handler = std::function<StageAnswer(const std::string& request, const Peer& peer, bool last)>;
    // Runs on the front stage's thread: it must not wait.
    using RefusalObserver = std::function<void(const Peer& peer, const StageRefusal& refusal)>;

    FrontStage(TlsContext tls, FrontStageLimits limits, int workers, Handler handler);
    ~FrontStage();
    FrontStage(const FrontStage&) = delete;
    FrontStage& operator=(const FrontStage&) = delete;

    // Before Run.
    void OnRefusal(RefusalObserver observer) { onRefusal_ = std::move(observer); }
    bool Bind(const std::string& host, int port, std::string* reason);
    // Serves until Stop(); requests already begun are answered before it returns, within the
    // drain. The number of requests it had to leave unanswered.
    std::size_t Run();
    // From any thread.
    void Stop();

private:
    struct Connection;
    enum class Io { Done, Wait, Failed };
    using Clock = std::chrono::steady_clock;

    void Accept();
    void Step(Connection& c);
    Io Flush(Connection& c);
    void Consume(Connection& c);
    void Dispatch(Connection& c);
    void Refuse(Connection& c, int status, const std::string& reason);
    bool Wants(Connection& c, int ret);
    void Watch(Connection& c, std::uint32_t events);
    void Close(Connection& c);
    void TakeAnswers();
    void CheckDeadlines();
    void BeginStopping();

    TlsContext tls_;
    FrontStageLimits limits_;
    Handler handler_;
    RefusalObserver onRefusal_;
    std::unique_ptr<httplib::ThreadPool> pool_;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    bool stopSeen_ = false;
    Clock::time_point drainUntil_;
    Clock::time_point acceptPausedUntil_;
    bool acceptWatched_ = false;
    std::uint64_t nextId_ = 2;  // 0 and 1 are the listening socket and the wake-up
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> perAddress_;
    std::unordered_set<std::string> capLogged_;
    std::vector<std::uint64_t> closed_;
    std::mutex answersMutex_;
    std::vector<std::pair<std::uint64_t, StageAnswer>> answers_;
};

}  // namespace quillrun::server

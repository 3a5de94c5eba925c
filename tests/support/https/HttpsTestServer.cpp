/*
 * Runs local servers for network tests: a working HTTPS one that records what it answered, and a
 * raw TCP one that misbehaves below TLS. Each owns a thread that its destructor stops and joins,
 * with an atomic flag as the stop signal. Ports are picked by the system, so tests can run side by
 * side.
 */
#include "tests/support/https/HttpsTestServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace testsupport {

HttpsTestServer::HttpsTestServer(const TestCertificates& certificates)
    : server_(
          std::make_unique<httplib::SSLServer>(certificates.certFile.c_str(), certificates.keyFile.c_str())) {
    if (!server_->is_valid())
        throw std::runtime_error("test HTTPS server not valid");
    // One request per connection: a kept-alive idle connection would hold Stop for seconds.
    server_->set_keep_alive_max_count(1);
    // The logger runs on the server's own threads, so the list is guarded by the mutex that
    // Requests takes.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard lock(seenMutex_);
        seen_.push_back({req.method, req.path, req.body, res.status});
    });
}

std::vector<HttpsTestServer::Seen> HttpsTestServer::Requests() const {
    // A copy is returned under the lock, so a test can walk it while further requests are being
    // recorded.
    std::lock_guard lock(seenMutex_);
    return seen_;
}

std::vector<HttpsTestServer::Seen> HttpsTestServer::Requests(const std::string& path) const {
    std::vector<Seen> matching;
    for (auto& seen : Requests()) {
        if (seen.path == path)
            matching.push_back(seen);
    }
    return matching;
}

HttpsTestServer::~HttpsTestServer() {
    Stop();
}

void HttpsTestServer::Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test HTTPS server did not bind");
    // Bound and listening already: connections wait in the backlog until the loop runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void HttpsTestServer::Stop() {
    // Set before the join, so handlers that poll Stopping() can return and let the server thread
    // finish.
    stopping_ = true;
    // Not joinable before Start or after an earlier Stop, so the destructor can call Stop again
    // without effect. The wait is bounded at 400 steps of 5 ms, about two seconds.
    if (thread_.joinable()) {
        // A stop before the loop has begun is lost and the loop would never end: wait for it.
        for (int i = 0; i < 400 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server_->stop();
        thread_.join();
    }
}

namespace {
int Listen(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        throw std::runtime_error("test socket not bound");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}
}  // namespace

RawFaultServer::RawFaultServer(Mode mode) : mode_(mode) {
    listener_ = Listen(port_);
    thread_ = std::thread([this] { Loop(); });
}

RawFaultServer::~RawFaultServer() {
    // The flag comes first and the listener is closed last, because the loop polls that descriptor
    // until it has been joined.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

void RawFaultServer::Loop() {
    std::vector<int> open;
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long the loop takes to notice the stop flag when nobody
        // connects.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (mode_ == Mode::Garbage) {
            // The bytes include a zero, so the length comes from sizeof, less the terminator, and
            // not from strlen.
            static const char kGarbage[] =
                "\x17\x03\x03\xff\xffNOT TLS, NOT HTTP \x00\x01\x02 garbage garbage\r\n";
            (void)!::write(client, kGarbage, sizeof kGarbage - 1);
            ::close(client);
        } else {
            open.push_back(client);  // held open, never answered
        }
    }
    // Silent clients are let go only when the loop ends; until then their own timeouts must end
    // the wait.
    for (int fd : open)
        ::close(fd);
}

int RefusedPort() {
    int port = 0;
    int fd = Listen(port);
    ::close(fd);  // nothing listens there now
    // The port was just bound, so it was free, but nothing reserves it after the close: use it
    // straight away.
    return port;
}

}  // namespace testsupport

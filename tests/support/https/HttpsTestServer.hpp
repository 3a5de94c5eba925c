#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/https/TestCertificates.hpp"

namespace testsupport {

// An HTTPS server on a free 127.0.0.1 port, serving on its own threads while the test
// steps frames. Routes are added through Server() before Start.
class HttpsTestServer {
public:
    struct Seen {
        std::string method;
        std::string path;
        std::string body;
        int status = 0;
    };

    explicit HttpsTestServer(const TestCertificates& certificates);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    httplib::SSLServer& Server() { return *server_; }
    void Start();
    void Stop();
    int Port() const { return port_; }
    // "127.0.0.1:port", a settings host.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    // Set by slow handlers' loops so Stop does not wait on them.
    bool Stopping() const { return stopping_; }
    // Every request answered so far, in order.
    std::vector<Seen> Requests() const;
    std::vector<Seen> Requests(const std::string& path) const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex seenMutex_;
    std::vector<Seen> seen_;
};

// Raw TCP faults below HTTP: a port that accepts and never speaks, or speaks garbage.
class RawFaultServer {
public:
    enum class Mode { Silent, Garbage };
    explicit RawFaultServer(Mode mode);
    ~RawFaultServer();
    RawFaultServer(const RawFaultServer&) = delete;
    RawFaultServer& operator=(const RawFaultServer&) = delete;
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    void Loop();
    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A 127.0.0.1 port with nothing listening on it.
int RefusedPort();

}  // namespace testsupport

#pragma once

#include <chrono>
#include <string>
#include <string_view>

struct ssl_st;
struct ssl_ctx_st;

namespace servertest {

// One hand-driven TLS connection to a server on 127.0.0.1, for clients that misbehave on
// purpose: slow, oversized, or asking for one cipher suite. Certificates are not checked.
class TlsConnection {
public:
    struct Options {
        std::string source;       // loopback address to connect from; empty: the system's choice
        std::string tls12Suites;  // empty: the library's list
        int maxVersion = 0;       // TLS1_2_VERSION, ...; 0: the newest
        int minVersion = 0;
    };

    TlsConnection(int port, const Options& options);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // The handshake finished.
    bool Ok() const { return ssl_ != nullptr; }
    std::string Suite() const;
    bool Send(std::string_view bytes);
    // True when something (an answer or the close) can be read now.
    bool Readable() const;
    // Reads one answer: its status, 0 when the connection closed or `timeout` passed first.
    int ReadStatus(std::chrono::milliseconds timeout);
    // True when the server closed the connection within `timeout`.
    bool ClosedWithin(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    ssl_ctx_st* ctx_ = nullptr;
    ssl_st* ssl_ = nullptr;
    std::string received_;
};

}  // namespace servertest

/*
 * Holds a single TLS connection whose source address, protocol versions and cipher suites the test
 * chooses, below the level of an HTTP client. The constructor goes through socket, context and
 * handshake, and sets ssl_ only when the handshake succeeds; a null ssl_ is how the other methods
 * recognise a failed connection. Send writes raw bytes, ReadStatus collects the answer in
 * received_, and ClosedWithin reads and drops whatever is left.
 */
#include "tests/server/TlsConnection.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servertest {

TlsConnection::TlsConnection(int port, const Options& options) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Every call is bounded: a server that never answers fails the call, not the test program.
    timeval limit{10, 0};
    // These limits also cover the handshake, and on Linux the send limit bounds connect as well.
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (!options.source.empty()) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, options.source.c_str(), &from.sin_addr);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
            return;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return;
    ctx_ = SSL_CTX_new(TLS_client_method());
    // Old suites are off by default on the client side too; the server is what is under test.
    SSL_CTX_set_security_level(ctx_, 0);
    // Zero leaves the library's default bound in place.
    if (options.minVersion)
        SSL_CTX_set_min_proto_version(ctx_, options.minVersion);
    if (options.maxVersion)
        SSL_CTX_set_max_proto_version(ctx_, options.maxVersion);
    // This list governs TLS 1.2 and older; TLS 1.3 suites are set by another call and stay at
    // their defaults. The call fails when no suite in the list is known.
    if (!options.tls12Suites.empty() && SSL_CTX_set_cipher_list(ctx_, options.tls12Suites.c_str()) != 1)
        return;
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd_);
    if (SSL_connect(ssl) == 1) {
        ssl_ = ssl;
    } else {
        SSL_free(ssl);
    }
    // OpenSSL keeps errors in a queue per thread, and a leftover entry would distort a later
    // SSL_get_error.
    ERR_clear_error();
}

TlsConnection::~TlsConnection() {
    if (ssl_)
        SSL_free(ssl_);
    if (ctx_)
        SSL_CTX_free(ctx_);
    // SSL_set_fd does not pass ownership of the socket, so SSL_free leaves it open and it is
    // closed here.
    if (fd_ >= 0)
        close(fd_);
}

std::string TlsConnection::Suite() const {
    return ssl_ ? SSL_get_cipher_name(ssl_) : "";
}

// Returns true once all bytes are written; with no bytes it just tells whether the connection
// exists.
bool TlsConnection::Send(std::string_view bytes) {
    while (ssl_ && !bytes.empty()) {
        int n = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
        if (n <= 0) {
            ERR_clear_error();
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return ssl_ != nullptr;
}

// Tells without waiting whether a read would give something. A closed or failed connection counts
// as readable too.
bool TlsConnection::Readable() const {
    if (!ssl_)
        return false;
    pollfd p{fd_, POLLIN, 0};
    if (SSL_pending(ssl_) > 0)
        return true;
    if (poll(&p, 1, 0) <= 0)
        return false;
    // The socket may hold only a session ticket: look for an answer without waiting.
    int flags = fcntl(fd_, F_GETFL);
    // Without this, SSL_peek would wait for application data up to the socket's time limit.
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    char byte = 0;
    int n = SSL_peek(ssl_, &byte, 1);
    // WANT_READ is the one result that means nothing has arrived yet. The error must be fetched
    // before another call on this thread disturbs it.
    bool readable = n > 0 || SSL_get_error(ssl_, n) != SSL_ERROR_WANT_READ;
    fcntl(fd_, F_SETFL, flags);
    ERR_clear_error();
    return readable;
}

// Reads until the blank line that ends the headers. A timeout, a close or another protocol version
// gives 0. received_ is kept, so a second call returns the same status without reading.
int TlsConnection::ReadStatus(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ssl_ && received_.find("\r\n\r\n") == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        // Bytes already decrypted inside OpenSSL do not show up in poll, so they are checked
        // first.
        if (SSL_pending(ssl_) == 0 && (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0))
            return 0;
        char buffer[4096];
        int n = SSL_read(ssl_, buffer, sizeof buffer);
        if (n <= 0) {
            ERR_clear_error();
            return 0;
        }
        received_.append(buffer, static_cast<size_t>(n));
    }
    if (!ssl_ || received_.rfind("HTTP/1.1 ", 0) != 0)
        return 0;
    // Skips the nine characters of the prefix; atoi stops at the next space, so HTTP/1.1 404 Not
    // Found gives 404.
    return std::atoi(received_.c_str() + 9);
}

// Data that arrives before the close is read and dropped. A connection that was never made counts
// as closed.
bool TlsConnection::ClosedWithin(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ssl_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (SSL_pending(ssl_) == 0 && (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0))
            return false;
        char buffer[4096];
        if (SSL_read(ssl_, buffer, sizeof buffer) <= 0) {
            ERR_clear_error();
            return true;
        }
    }
    return true;
}

}  // namespace servertest

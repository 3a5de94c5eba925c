#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <mutex>
#include <string>

namespace quillrun::server {

// The server's certificate chain and key, replaceable while it serves: each new handshake takes
// the pair loaded last, connections already open keep theirs.
class CertificateReload {
public:
    CertificateReload(std::string certFile, std::string keyFile)
        : certFile_(std::move(certFile)), keyFile_(std::move(keyFile)) {}

    // Reads both files again; on failure the pair in use stays and reason says why.
    bool Reload(std::string* reason);
    // Makes the context's handshakes use the current pair.
    void Attach(SSL_CTX* context);

private:
    struct Pair;
    static int OnCertificate(SSL* ssl, void* self);

    std::string certFile_;
    std::string keyFile_;
    std::mutex mutex_;
    std::shared_ptr<Pair> current_;
};

}  // namespace quillrun::server

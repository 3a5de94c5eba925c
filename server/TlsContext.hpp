#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace quillrun::server {

// The TLS 1.2 suites the server offers: forward-secret key exchange with an AEAD cipher only.
// TLS 1.3 suites are all of that kind and keep the library's list.
extern const char* const kTls12Suites;

struct TlsContextFree {
    void operator()(ssl_ctx_st* ctx) const;
};
using TlsContext = std::unique_ptr<ssl_ctx_st, TlsContextFree>;

// A server context for the certificate chain and key, TLS 1.2 and 1.3 only; null with a reason.
TlsContext MakeServerTlsContext(const std::string& certFile, const std::string& keyFile, std::string* reason);

}  // namespace quillrun::server

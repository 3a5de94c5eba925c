/*
 * Builds the server-side OpenSSL context, held by a unique_ptr whose deleter frees it. The factory
 * sets protocol versions, options and suites, then loads the certificate and the key and checks
 * that they belong together. The first checked step that fails returns a null context and writes
 * its text to the caller's reason, which must not be null.
 */
#include "server/TlsContext.hpp"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace quillrun::server {

const char* const kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
    "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384:DHE-RSA-CHACHA20-POLY1305";

void TlsContextFree::operator()(ssl_ctx_st* ctx) const {
    SSL_CTX_free(ctx);
}

TlsContext MakeServerTlsContext(const std::string& certFile, const std::string& keyFile, std::string* reason) {
    TlsContext ctx(SSL_CTX_new(TLS_server_method()));
    auto fail = [&](const char* what) {
        unsigned long code = ERR_get_error();
        char text[256] = {};
        ERR_error_string_n(code, text, sizeof text);
        *reason = code ? std::string(what) + ": " + text : what;
        // Drops what is left in this thread's OpenSSL error queue, so that a later call does not
        // report it as its own failure.
        ERR_clear_error();
        return TlsContext();
    };
    if (!ctx)
        return fail("cannot make a TLS context");
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(ctx.get(), TLS1_3_VERSION);
    // The server's order wins; a renegotiation would be a second handshake the reading stage has no
    // deadline for.
    SSL_CTX_set_options(ctx.get(),
                        SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    if (SSL_CTX_set_cipher_list(ctx.get(), kTls12Suites) != 1)
        return fail("cannot set the TLS 1.2 suites");
    // The DHE suites in the list need Diffie-Hellman parameters; this lets OpenSSL choose them.
    SSL_CTX_set_dh_auto(ctx.get(), 1);
    // A write may return after part of the data, and its retry may pass the same bytes from
    // another address.
    SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(ctx.get(), certFile.c_str()) != 1)
        return fail("cannot load the certificate");
    if (SSL_CTX_use_PrivateKey_file(ctx.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        return fail("cannot load the key");
    if (SSL_CTX_check_private_key(ctx.get()) != 1)
        return fail("the key does not match the certificate");
    return ctx;
}

}  // namespace quillrun::server

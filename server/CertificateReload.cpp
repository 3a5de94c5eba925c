/*
 * Replaces the TLS certificate and key of a running server. Reload parses both PEM files into a
 * new Pair and publishes it under the mutex only when the key matches. The callback that Attach
 * installs copies the shared pointer during a handshake and gives that pair to the one connection.
 */
#include "server/CertificateReload.hpp"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

namespace quillrun::server {

struct CertificateReload::Pair {
    X509* leaf = nullptr;
    STACK_OF(X509) * chain = nullptr;
    EVP_PKEY* key = nullptr;
    ~Pair() {
        X509_free(leaf);
        sk_X509_pop_free(chain, X509_free);
        EVP_PKEY_free(key);
    }
};

bool CertificateReload::Reload(std::string* reason) {
    auto pair = std::make_shared<Pair>();
    std::unique_ptr<BIO, decltype(&BIO_free)> certs(BIO_new_file(certFile_.c_str(), "r"), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> key(BIO_new_file(keyFile_.c_str(), "r"), BIO_free);
    if (!certs || !key) {
        *reason = "cannot read " + (certs ? keyFile_ : certFile_);
        return false;
    }
    pair->leaf = PEM_read_bio_X509(certs.get(), nullptr, nullptr, nullptr);
    pair->chain = sk_X509_new_null();
    // The first certificate is the leaf; each later one joins the chain, until a read fails at the
    // end of the file.
    while (X509* extra = PEM_read_bio_X509(certs.get(), nullptr, nullptr, nullptr)) {
        sk_X509_push(pair->chain, extra);
    }
    pair->key = PEM_read_bio_PrivateKey(key.get(), nullptr, nullptr, nullptr);
    // That last read leaves an error queued on this thread, which a later SSL_get_error could take
    // for its own.
    ERR_clear_error();
    if (!pair->leaf || !pair->key) {
        *reason = pair->leaf ? keyFile_ + " holds no private key" : certFile_ + " holds no certificate";
        return false;
    }
    if (X509_check_private_key(pair->leaf, pair->key) != 1) {
        ERR_clear_error();
        *reason = "the key does not belong to the certificate";
        return false;
    }
    std::lock_guard lock(mutex_);
    current_ = std::move(pair);
    return true;
}

int CertificateReload::OnCertificate(SSL* ssl, void* self) {
    auto* reload = static_cast<CertificateReload*>(self);
    // Our own reference keeps the pair alive if Reload swaps it mid-handshake.
    std::shared_ptr<Pair> pair;
    {
        std::lock_guard lock(reload->mutex_);
        pair = reload->current_;
    }
    if (!pair) {
        return 1;  // the context's own pair, loaded at start
    }
    // The final 1 lets the pair override one already set.
    return SSL_use_cert_and_key(ssl, pair->leaf, pair->key, pair->chain, 1) == 1 ? 1 : 0;
}

void CertificateReload::Attach(SSL_CTX* context) {
    SSL_CTX_set_cert_cb(context, &CertificateReload::OnCertificate, this);
}

}  // namespace quillrun::server

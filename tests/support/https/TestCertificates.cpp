/*
 * Builds a throwaway chain in memory with OpenSSL: a self-signed authority, then a server
 * certificate signed with the authority's key. Make drives the helpers in that order and writes
 * three PEM files. The authority's private key is never written, so nothing more can be signed by
 * it once Make returns. A failed key, extension, signature or file open throws.
 */
#include "tests/support/https/TestCertificates.hpp"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("test key not made");
    return key;
}

// The context tells OpenSSL the issuer and the subject; the "hash" key identifier is computed from
// the subject's public key, so that key must be set before this is called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("test certificate extension not made");
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so the original is freed here.
    X509_EXTENSION_free(extension);
}

// A null issuer and issuer key make the certificate self-signed: it then names itself as issuer
// and signs with its own key.
Cert MakeCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
              bool authority) {
    Cert cert(X509_new(), &X509_free);
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until 24 hours from now; the hour back tolerates small clock
    // differences.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    // For a self-signed certificate this copies its own subject, so the common name must already
    // be in place.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (authority) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()))
        throw std::runtime_error("not signed");
    return cert;
}

// Either pointer may be null, and that part is then left out of the file.
void WritePem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    if (cert)
        PEM_write_X509(out, cert);
    if (key)
        PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
}

}  // namespace

// The name goes into the authority's common name and all three file names, so two authorities can
// share a folder without overwriting each other. The serials 1 and 2 differ because both
// certificates have the same issuer.
TestCertificates TestCertificates::Make(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    Key caKey = MakeKey();
    Cert ca = MakeCert(caKey.get(), "Quillrun test authority " + name, nullptr, nullptr, 1, true);
    Key serverKey = MakeKey();
    Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2, false);
    TestCertificates files;
    files.caFile = (folder / (name + "-ca.pem")).string();
    files.certFile = (folder / (name + "-server.pem")).string();
    files.keyFile = (folder / (name + "-server-key.pem")).string();
    WritePem(files.caFile, ca.get(), nullptr);
    WritePem(files.certFile, server.get(), nullptr);
    WritePem(files.keyFile, nullptr, serverKey.get());
    return files;
}

}  // namespace testsupport

/*
 * Creates a P-256 key and an X.509 certificate signed by that same key with OpenSSL, then hands
 * both to Qt as PEM text written to memory. A step that fails require throws std::runtime_error,
 * and the unique_ptr aliases still free the key, certificate and BIO on that path.
 */
#include "support/SelfSignedCertificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace
{

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* pointer) const { Free(pointer); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;

void require(bool ok, const char* step)
{
    if (!ok)
        throw std::runtime_error(std::string("self-signed certificate: ") + step);
}

void addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Subject and issuer in the context are the same certificate, as a self-signed one needs.
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here still has to be freed; -1 appends it
    // after those already present.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

template <typename Write> QByteArray pem(Write write)
{
    Bio bio(BIO_new(BIO_s_mem()));
    require(bio && write(bio.get()) == 1, "PEM");
    // The pointer leads into the BIO's own buffer, so the bytes are copied into the QByteArray
    // before the BIO is freed on return.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::make()
{
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key");
    Certificate certificate(X509_new());
    X509* x509 = certificate.get();
    // The field counts from zero: 2 means version 3, the version that may carry extensions.
    require(X509_set_version(x509, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
    require(X509_set_pubkey(x509, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    require(X509_set_issuer_name(x509, name) == 1, "issuer");
    addExtension(x509, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(x509, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers the names, dates, public key and extensions
    // set above.
    require(X509_sign(x509, key.get(), EVP_sha256()) > 0, "signature");

    SelfSignedCertificate result;
    result.certificate
        = QSslCertificate(pem([&](BIO* bio) { return PEM_write_bio_X509(bio, x509); }));
    result.key = QSslKey(pem([&](BIO* bio) {
        // No cipher and no password: the key is written as unencrypted PEM, which QSslKey reads
        // without a passphrase.
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }),
        QSsl::Ec);
    require(!result.certificate.isNull() && !result.key.isNull(), "Qt import");
    return result;
}

QSslConfiguration SelfSignedCertificate::trustingClientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    return configuration;
}

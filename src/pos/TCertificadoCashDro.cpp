/*
 * Reads one PEM certificate and fills two SHA-256 values: the pin, hashed over the DER of its
 * public key and written as "sha256//" plus base64, and the fingerprint of the whole certificate
 * as upper-case hex pairs joined by ':'. Returns false when parsing or either digest fails, and
 * writes cHuella only after cPin succeeded.
 */
#include "pos/TCertificadoCashDro.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

bool HUELLASCERTIFICADO(const QByteArray& cPem, QString* cPin, QString* cHuella)
{
    BIO* b = BIO_new_mem_buf(cPem.constData(), int(cPem.size()));
    X509* x = b ? PEM_read_bio_X509(b, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(b);
    if (!x)
        return false;
    unsigned char* der = nullptr;
    const int nDer = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(x), &der);
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int nh = 0;
    bool ok = nDer > 0 && EVP_Digest(der, size_t(nDer), h, &nh, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    if (ok)
        *cPin = QStringLiteral("sha256//") +
                QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(h), int(nh)).toBase64());
    ok = ok && X509_digest(x, EVP_sha256(), h, &nh);
    if (ok)
        *cHuella = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(h), int(nh)).toHex(':').toUpper());
    X509_free(x);
    return ok;
}

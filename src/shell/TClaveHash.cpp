/*
 * Makes and checks salted Argon2id hashes of codes through libsodium, which is initialized once on
 * first use; verification first screens the stored value with ESCLAVEHASH.
 */
#include "shell/TClaveHash.h"

#include "base/TClaveAcceso.h"

#include <sodium.h>

namespace {

bool iniciarSodium()
{
    // A function-local static runs sodium_init only on the first call, and every later call reuses
    // its result.
    static const bool lOk = sodium_init() >= 0;
    return lOk;
}

} // namespace

QString CLAVEHASH(const QString& cClave)
{
    if (!iniciarSodium())
        return QString();
    const QByteArray c = cClave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, c.constData(), static_cast<unsigned long long>(c.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool CLAVEVERIFICA(const QString& cClave, const QString& cHash)
{
    if (!iniciarSodium() || !ESCLAVEHASH(cHash))
        return false;
    const QByteArray c = cClave.toUtf8();
    const QByteArray h = cHash.trimmed().toLatin1();
    return crypto_pwhash_str_verify(h.constData(), c.constData(), static_cast<unsigned long long>(c.size())) == 0;
}

bool ESCLAVEHASH(const QString& cValor)
{
    // Shorter than crypto_pwhash_STRBYTES, so the text plus its terminating zero fits the buffer
    // size libsodium's hash strings use.
    return ESHASHCLAVE(cValor) && cValor.trimmed().size() < crypto_pwhash_STRBYTES;
}

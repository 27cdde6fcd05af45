#include "shell/TClaveHash.h"

#include <sodium.h>

namespace {

bool iniciarSodium()
{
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
    const QString v = cValor.trimmed();
    return v.startsWith(QStringLiteral("$argon2")) && v.size() < crypto_pwhash_STRBYTES;
}

bool CLAVESIGUALES(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    return x.isEmpty() || sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

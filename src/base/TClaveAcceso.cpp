/*
 * Checks a typed access code against a stored one. Both sides are trimmed and encoded as UTF-8. A
 * stored value starting with "$argon2" goes to libsodium's password-hash check; any other value is
 * compared in constant time.
 */
#include "base/TClaveAcceso.h"

#include <sodium.h>

bool ESHASHCLAVE(const QString& cValor)
{
    return cValor.trimmed().startsWith(QLatin1String("$argon2"));
}

bool CLAVEACEPTADA(const QString& cTecleada, const QString& cEsperada)
{
    const QByteArray cCodigo = cTecleada.trimmed().toUtf8();
    const QByteArray cGuardada = cEsperada.trimmed().toUtf8();
    if (cCodigo.isEmpty() || cGuardada.isEmpty())
        return false;
    if (sodium_init() < 0)
        return false;
    if (ESHASHCLAVE(cEsperada)) {
        // A stored hash must fit, with its ending zero, in crypto_pwhash_STRBYTES, so a longer one
        // is refused before the check.
        if (cGuardada.size() >= crypto_pwhash_STRBYTES)
            return false;
        return crypto_pwhash_str_verify(cGuardada.constData(), cCodigo.constData(),
                                        static_cast<unsigned long long>(cCodigo.size()))
               == 0;
    }
    // sodium_memcmp compares a fixed count of bytes, so unequal lengths must be refused first.
    if (cCodigo.size() != cGuardada.size())
        return false;
    return sodium_memcmp(cCodigo.constData(), cGuardada.constData(), static_cast<size_t>(cCodigo.size())) == 0;
}

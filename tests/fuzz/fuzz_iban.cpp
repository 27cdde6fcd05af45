// Bank accounts and IBANs as typed or read from files: the mod-97 check,
// the check digits and identifiers built from them, and every validation
// of an account. An account accepted holds nothing but ASCII letters and
// digits (and the blanks a person types).
#include "Fuzz.h"

#include "clinic/TCuentaBanco.h"
#include "shell/TPublic.h"
#include "treasury/TIdentificadoresBanco.h"
#include "treasury/TMantBancos.h"
#include "treasury/Trecibo.h"

namespace {

bool soloAscii(const QString& c)
{
    for (const QChar ch : c) {
        const char16_t u = ch.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || ch.isSpace()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString c = QString::fromUtf8(FUZZBYTES(data, size));
    const int n = resto97(c, false);
    FUZZCOMPRUEBA(n >= -1 && n < 97, "resto97 fuera de su rango");
    const int m = resto97(c);
    FUZZCOMPRUEBA(m >= 0 && m < 97, "resto97 fuera de su rango");
    DCBANCOIBAN(c);
    IBANDECCC(c);
    ID_NAME(c.left(2), QStringLiteral("000"), c.mid(2));
    GETBIC(c);
    TPublic::DCbanco(c);
    TPublic::DCbancoIBAN(c);
    if (Trecibo::cuentaValida(c)) {
        FUZZCOMPRUEBA(soloAscii(c), "una cuenta con otras cifras o letras pasa");
        Trecibo::ibanDe(c);
        Trecibo::entidadDe(c);
    }
    if (TMantBancos::validCuenta(c))
        FUZZCOMPRUEBA(c.trimmed().isEmpty() || soloAscii(c), "una cuenta de banco con otras cifras pasa");
    const TCuentaBanco r = VALIDACUENTABANCO(c);
    if (r.lOk)
        FUZZCOMPRUEBA(soloAscii(c), "una cuenta de la clínica con otras cifras pasa");
    DIGITOSIBAN(c);
    return 0;
}

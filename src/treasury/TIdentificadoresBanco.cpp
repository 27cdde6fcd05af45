#include "treasury/TIdentificadoresBanco.h"

#include "base/TFechas.h"
#include "shell/TPublic.h"
#include "treasury/TTablaBic.h"

int resto97(const QString& c, bool bSaltarOtros)
{
    // Only ASCII digits and capital letters count: digits of other scripts
    // (Arabic-Indic, full-width) are digits to Unicode, not to a bank.
    int n = 0;
    for (const QChar ch : c) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            n = (n * 10 + (u - u'0')) % 97;
        else if (u >= u'A' && u <= u'Z')
            n = (n * 100 + (u - u'A' + 10)) % 97;
        else if (!bSaltarOtros)
            return -1;
    }
    return n;
}

QString DCBANCOIBAN(const QString& cCcc)
{
    return TPublic::DCbancoIBAN(cCcc);
}

QString IBANDECCC(const QString& cCcc)
{
    return QStringLiteral("ES") + DCBANCOIBAN(cCcc) + cCcc.trimmed();
}

QString ID_NAME(const QString& cPais, const QString& cSufijo, const QString& cNif)
{
    const QString cP = cPais.trimmed().toUpper().left(2);
    const QString cN = cNif.trimmed();
    const int n = resto97(cN + cP + QStringLiteral("00"));
    return (cP + QString::number(98 - n).rightJustified(2, u'0') + cSufijo + cN).leftJustified(35, u' ');
}

QString GETBIC(const QString& cEntidad)
{
    return TABLABIC().value(cEntidad.trimmed().left(4));
}

QString ID_FILE(const QString& cReferencia)
{
    // The bank refuses a file whose identification it has seen, and the same
    // remittance may be written several times within one second: the five
    // digits after the time are the milliseconds and a count of the
    // identifications already given in that same millisecond.
    static QDateTime tUltima;
    static int nRepetidas = 0;
    const QDateTime t = TReloj::ahora();
    nRepetidas = t == tUltima ? nRepetidas + 1 : 0;
    tUltima = t;
    const int nUnico = t.time().msec() * 100 + nRepetidas % 100;
    return (QStringLiteral("PRE") + t.date().toString(QStringLiteral("yyyyMMdd")) +
            t.time().toString(QStringLiteral("hhmmss")) + QString::number(nUnico).rightJustified(5, u'0') + cReferencia)
        .leftJustified(35, u' ');
}

QString FDATE(const QDate& d)
{
    return (d.isValid() ? d : TReloj::hoy()).toString(QStringLiteral("yyyyMMdd"));
}

QString SDATE(const QDate& d)
{
    return (d.isValid() ? d : TReloj::hoy()).toString(QStringLiteral("yyyy-MM-dd"));
}

QString CTIME()
{
    return TReloj::ahora().time().toString(QStringLiteral("hhmmss"));
}

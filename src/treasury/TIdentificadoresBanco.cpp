#include "treasury/TIdentificadoresBanco.h"

#include "base/TFechas.h"
#include "shell/TPublic.h"

#include <QHash>

namespace {

// Spanish bank codes and their BICs.
const QHash<QString, QString>& tablaBic()
{
    static const QHash<QString, QString> t{
        {"0003", "BDEPESM1XXX"}, {"0019", "DEUTESBBXXX"}, {"0024", "BALEES22XXX"}, {"0030", "ESPCESMMXXX"},
        {"0049", "BSCHESMMXXX"}, {"0057", "BVADESMMXXX"}, {"0058", "BNPAESMMXXX"}, {"0061", "BMARES2MXXX"},
        {"0065", "BARCESMMXXX"}, {"0073", "OPENESMMXXX"}, {"0075", "POPUESMMXXX"}, {"0081", "BSABESBBXXX"},
        {"0128", "BKBKESMMXXX"}, {"0131", "BESMESMMXXX"}, {"0138", "BKOAES22XXX"}, {"0182", "BBVAESMMXXX"},
        {"0186", "BFIVESBBXXX"}, {"0198", "BCOEESMMXXX"}, {"0216", "POHIESMMXXX"}, {"0234", "CCOCESMMXXX"},
        {"0237", "CSURES2CXXX"}, {"0239", "EVOBESMMXXX"}, {"0487", "GBMNESMMXXX"}, {"1465", "INGDESMMXXX"},
        {"2038", "CAHMESMMXXX"}, {"2048", "CECAESMM048"}, {"2080", "CAGLESMMXXX"}, {"2085", "CAZRES2ZXXX"},
        {"2095", "BASKES2BXXX"}, {"2100", "CAIXESBBXXX"}, {"2103", "UCJAES2MXXX"}, {"3025", "CDENESBBXXX"},
        {"3035", "CLPEES2MXXX"}, {"3058", "CCRIES2AXXX"}, {"3183", "CASDESBBXXX"}, {"9000", "ESPBESMMXXX"},
    };
    return t;
}

} // namespace

int resto97(const QString& c, bool bSaltarOtros)
{
    int n = 0;
    for (const QChar ch : c) {
        QString d;
        if (ch.isDigit())
            d = ch;
        else if (ch >= u'A' && ch <= u'Z')
            d = QString::number(ch.unicode() - u'A' + 10);
        else if (bSaltarOtros)
            continue;
        else
            return -1;
        for (const QChar x : d)
            n = (n * 10 + x.digitValue()) % 97;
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
    return tablaBic().value(cEntidad.trimmed().left(4));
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

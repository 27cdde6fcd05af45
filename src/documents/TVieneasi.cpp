/*
 * Builds and reads the origin keys of entries: fra pads the series and zero-fills the number into
 * the fixed invoice key, vto and vtos add a kind letter and due number, patron turns an invoice
 * key into a LIKE prefix, and leer takes any key apart and marks it valid only when every part
 * fits.
 */
#include "documents/TVieneasi.h"

#include "base/TCadenas.h"

QString TVieneasi::fra(const QString& cPrefijo, const QString& cSerie, qint64 nNumero)
{
    if (nNumero < 0 || nNumero > NUMERO_MAXIMO)
        return QString();
    // A longer series is cut to two characters, e.g. series "12" and number 7 give "FC12000007".
    return cPrefijo + PADR(cSerie.trimmed().left(2), 2) + STRZERO(nNumero, 6);
}

QString TVieneasi::patron(const QString& cClaveFra)
{
    // No key, no pattern: an empty pattern would find nothing, "%" everything.
    if (cClaveFra.size() != LARGO_FRA)
        return QString();
    return ESCAPALIKE(cClaveFra) + u'%';
}

QString TVieneasi::vto(const QString& cClaveFra, QChar cTipo, int nVto)
{
    if (cClaveFra.size() != LARGO_FRA || nVto < 1 || nVto > VTO_MAXIMO)
        return QString();
    return cClaveFra + cTipo + QString::number(nVto);
}

QStringList TVieneasi::vtos(const QString& cClaveFra, QChar cTipo)
{
    QStringList a;
    if (cClaveFra.size() != LARGO_FRA)
        return a;
    a.reserve(VTO_MAXIMO);
    for (int n = 1; n <= VTO_MAXIMO; ++n)
        a << vto(cClaveFra, cTipo, n);
    return a;
}

TVieneasi::TPartes TVieneasi::leer(const QString& cClave)
{
    TPartes p;
    QString c = cClave;
    // Only trailing blanks go; a blank inside the series position stays.
    while (c.endsWith(u' '))
        c.chop(1);
    if (c.size() < LARGO_FRA)
        return p;
    p.cPrefijo = c.left(2);
    if (p.cPrefijo != VENTA && p.cPrefijo != COMPRA)
        return p;
    bool lOk = false;
    // The number sits in positions 4 to 9; the first-digit check turns away a sign such as
    // "-00012", which toLongLong would accept.
    const QString cNumero = c.mid(4, 6);
    p.nNumero = cNumero.toLongLong(&lOk);
    if (!lOk || cNumero.size() != 6 || !cNumero.front().isDigit())
        return p;
    p.cSerie = c.mid(2, 2).trimmed();
    if (c.size() == LARGO_FRA) {
        p.lValida = true;
        return p;
    }
    p.cTipo = c.at(LARGO_FRA);
    const QString cVto = c.mid(LARGO_FRA + 1);
    // After the letter come one to three digits with no leading zero: "FCA 000123V12" is kind V,
    // due 12, while "V012" or "V1000" stays invalid.
    if (QStringLiteral("VRLH").contains(p.cTipo) && !cVto.isEmpty() && cVto.size() <= 3 && cVto.front() != u'0') {
        p.nVto = cVto.toInt(&lOk);
        p.lValida = lOk && p.nVto >= 1;
    }
    return p;
}

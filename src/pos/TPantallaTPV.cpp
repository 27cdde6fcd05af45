// Touch sale screens: the computations they share.
#include "pos/TPantallaTPV.h"

#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QFile>

int ALTOVISORBASCULA()
{
    // The default is written only when the file is absent, so an existing file is never rewritten,
    // and only its first five bytes are read. Example: "05000" gives 5000 / 100 = 50 per cent, and
    // 768 × 50 / 100 = 384 pixels.
    const QString cFichero = RUTADATOS(FICHERO_VISOR_BASCULA);
    QFile f(cFichero);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) {
        f.write("0170000700");
        f.close();
    }
    QByteArray c;
    if (f.open(QIODevice::ReadOnly))
        c = f.read(5);
    const TDecimal nPorCiento = TDecimal::val(QString::fromLatin1(c)) / TDecimal(100);
    return int((TDecimal(768) * nPorCiento / TDecimal(100)).round(0).toLongLong());
}

bool LEERPVPARTICULO(TPGconnection* oCon, const QString& cCodart, QString& cDescripcion, TDecimal& nPvp)
{
    TQuery q(oCon);
    // The code is trimmed before matching. A null connection, a failed query or a missing row
    // returns false and leaves both outputs as they were.
    if (!oCon || !q.Query(QStringLiteral("SELECT descart, pvp1 FROM articu WHERE codart = $1"), {TValor(cCodart.trimmed())}) ||
        q.nRows() == 0)
        return false;
    cDescripcion = q.valor(0, 0).toTexto().trimmed();
    nPvp = q.valor(0, 1).toDecimal();
    return true;
}

bool CAMBIAPVPARTICULO(TPGconnection* oCon, const QString& cCodart, const TDecimal& nNuevo)
{
    if (!oCon || nNuevo <= TDecimal(0))
        return false;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT iva, ivainc, pmp FROM articu WHERE codart = $1"), {TValor(cCodart.trimmed())}) ||
        q.nRows() == 0)
        return false;
    const TDecimal nIva = q.valor(0, 0).toDecimal();
    const QString cIvaInc = q.valor(0, 1).toTexto().trimmed().toUpper();
    const TDecimal nPmp = q.valor(0, 2).toDecimal();
    // Only an ivainc of "S" (after trimming and upper-casing) takes the price as VAT-inclusive;
    // any other value takes it as net. Example: 12.10 at 21 % VAT gives a net of 10; with pmp 8
    // the margin is 2, porgana1 is 20 and porganacosto1 is 25.
    const TDecimal nNeto = cIvaInc == u"S" ? nNuevo / (TDecimal(1) + nIva / TDecimal(100)) : nNuevo;
    const TDecimal nGana = nNeto - nPmp;
    // Percentages are kept in 6,2 columns: a margin beyond them is stored at their limit.
    const TDecimal nMax = TDecimal::val(QStringLiteral("9999.99"));
    auto tope = [&](const TDecimal& n) { return n > nMax ? nMax : (n < -nMax ? -nMax : n); };
    // A zero net or a zero average cost gives a 0 percentage instead of a division by zero.
    const TDecimal nPorGana = nNeto.isZero() ? TDecimal(0) : tope(TDecimal(100) * nGana / nNeto);
    const TDecimal nPorCosto = nPmp.isZero() ? TDecimal(0) : tope(TDecimal(100) * nGana / nPmp);
    // Prices and the margin amount are written at six decimals and percentages at two. The result
    // is the update's own success.
    return oCon->exec(QStringLiteral("UPDATE articu SET pvp1 = $1, ptsgana1 = $2, porgana1 = $3, porganacosto1 = $4 "
                                     "WHERE codart = $5"),
                      {TValor(nNuevo.round(6)), TValor(nGana.round(6)), TValor(nPorGana.round(2)), TValor(nPorCosto.round(2)),
                       TValor(cCodart.trimmed())});
}

int FILALETRACLIENTE(const QStringList& aNombres, const QString& cLetra)
{
    if (aNombres.isEmpty())
        return -1;
    const QString l = cLetra.trimmed().toUpper();
    // Only each name's first character is compared, as a one-character string, and empty names are
    // skipped. Example: ANA, BEA, CARLOS with "b" gives row 1; with "Z" no name qualifies, so the
    // last row, 2, is returned.
    for (int i = 0; i < aNombres.size(); ++i) {
        const QString n = aNombres[i].trimmed().toUpper();
        if (!n.isEmpty() && QString(n.at(0)) >= l)
            return i;
    }
    return int(aNombres.size()) - 1;
}

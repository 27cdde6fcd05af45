/*
 * Prices a sales line in three steps. First the header's tariff column sets the article's price
 * and the header's level sets the line discount. Then calcPrecioEspecial may replace either one
 * with the customer's row from ldtofam. Last, the price is split into its prices with and without
 * VAT and passed to newLinea.
 */
#include "documents/TCalculoVentas.h"
#include "base/TCadenas.h"

#include "db/TMySQLdataset.h"
#include "db/TQuery.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"

namespace {

const TDecimal CIEN(100);

} // namespace

TValor TCalculoVentas::calcPrecio()
{
    // Without the grid, the header or the article, the line is left untouched and an empty value
    // comes back.
    if (!oLineas || !oSQLcabdoc || !oSQLarticu)
        return TValor();
    const QString cTarifa = oSQLcabdoc->getC(QStringLiteral("tarifa")).trimmed();
    // Tariff "2" or "3" picks pvp2 or pvp3; any other value, blank included, picks pvp1.
    const QString cPvp = cTarifa == QLatin1String("2")   ? QStringLiteral("pvp2")
                         : cTarifa == QLatin1String("3") ? QStringLiteral("pvp3")
                                                         : QStringLiteral("pvp1");
    oLineas->set(QStringLiteral("precio"), oSQLarticu->getN(cPvp));
    // The level discount is written before the special price, so a special discount can override
    // it.
    oLineas->set(QStringLiteral("dto"), calcDtoLin());
    // A special price is in the tariff's own terms, so it comes before the VAT conversion.
    calcPrecioEspecial();
    TDecimal nPrecio = oLineas->get(QStringLiteral("precio")).toDecimal();
    const TDecimal nFactor = TDecimal(1) + oSQLarticu->getN(QStringLiteral("iva")) / CIEN;
    TDecimal nPrecioII;
    // With ivainc "S" the article's price already includes VAT. For example, 12.1 at 21 % gives a
    // net price of 10.
    if (oSQLarticu->getC(QStringLiteral("ivainc")).trimmed().toUpper() == QLatin1String("S")) {
        nPrecioII = nPrecio;
        nPrecio = nPrecio / nFactor;
    } else {
        nPrecioII = nPrecio * nFactor;
    }
    oLineas->set(QStringLiteral("precio"), nPrecio);
    oLineas->set(QStringLiteral("precioii"), nPrecioII);
    // The column that newLinea overrides matches how prices are typed, so the line enters the
    // totals through the price the engine reads.
    if (lIvaInc) {
        newLinea(QStringLiteral("PRECIOII"), nPrecioII);
        return TValor(nPrecioII);
    }
    newLinea(QStringLiteral("PRECIO"), nPrecio);
    return TValor(nPrecio);
}

TDecimal TCalculoVentas::calcDtoLin()
{
    if (!oSQLcabdoc || !oSQLarticu)
        return TDecimal(0);
    const QString cNivel = oSQLcabdoc->getC(QStringLiteral("dtoart")).trimmed();
    // Level "2", for example, reads the article's dtol2.
    if (cNivel == QLatin1String("1") || cNivel == QLatin1String("2") || cNivel == QLatin1String("3"))
        return oSQLarticu->getN(QStringLiteral("dtol") + cNivel);
    return TDecimal(0);
}

void TCalculoVentas::calcPrecioEspecial()
{
    if (!oSQLldtofam || !oSQLarticu || !oSQLcabdoc || !oLineas)
        return;
    // The customer's rows for the article or for the family cut at 2, 4, 6 ...
    // characters; the first one in order of article then family applies.
    const QString cFamilia = sinBlancosFinales(oSQLarticu->getC(QStringLiteral("familia")));
    QList<TValor> aParams{oSQLcabdoc->getC(QStringLiteral("codigoc")).trimmed(),
                          oLineas->get(QStringLiteral("codart")).toTexto().trimmed()};
    QString cWhere = QStringLiteral("codigoc=$1 AND (codart=$2");
    // Family "ABCDE" (trailing blanks removed) adds "AB" as $3 and "ABCD" as $4. An odd last
    // character never forms a prefix.
    for (int n = 2; n <= cFamilia.size(); n += 2) {
        aParams << TValor(cFamilia.left(n));
        cWhere += QStringLiteral(" OR familia=$") + QString::number(aParams.size());
    }
    cWhere += QStringLiteral(") ORDER BY codart,familia");
    // When there is no matching row, the line keeps its tariff price and level discount.
    if (!oSQLldtofam->Locate(QStringLiteral("dtofam,ptsfam,pvpfam"), cWhere, true, false, aParams))
        return;
    const TQuery& q = oSQLldtofam->oQuery();
    const TDecimal nPvp = q.valor(0, QStringLiteral("pvpfam")).toDecimal();
    const TDecimal nPts = q.valor(0, QStringLiteral("ptsfam")).toDecimal();
    const TDecimal nDto = q.valor(0, QStringLiteral("dtofam")).toDecimal();
    // Only the first non-zero value applies, in this order: a fixed price, then an amount taken
    // off the current price, then a discount.
    if (!nPvp.isZero())
        oLineas->set(QStringLiteral("precio"), nPvp);
    else if (!nPts.isZero())
        oLineas->set(QStringLiteral("precio"), oLineas->get(QStringLiteral("precio")).toDecimal() - nPts);
    else if (!nDto.isZero())
        oLineas->set(QStringLiteral("dto"), nDto);
}

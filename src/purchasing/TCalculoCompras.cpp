/*
 * Prices a purchase line and keeps the total fields of the purchase document header. calcPrecio
 * resets the line to the last purchase price with no discount, and calcPrecioEspecial then applies
 * the supplier's condition. That condition comes from condicion, which queries pdtofam, and is put
 * on the line by aplicar. The TCalcFacpro accessors read and write the header's tcantpro, tfacpro
 * and netofpro fields.
 */
#include "purchasing/TCalculoCompras.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

TPGconnection* TCalculoCompras::conexion() const
{
    if (oCon)
        return oCon;
    // Without a set connection or a global context there is no connection, and no condition is
    // found.
    return oP ? oP->oMySQL.get() : nullptr;
}

QStringList TCalculoCompras::prefijosFamilia(const QString& cFamilia)
{
    const QString f = cFamilia.trimmed();
    QStringList a;
    // A trailing odd character is ignored, so "01020" gives "01" and "0102". An empty family gives
    // no prefixes.
    for (int n = 2; n <= f.size(); n += 2)
        a << f.left(n);
    return a;
}

TCondicionCompra TCalculoCompras::condicion(TPGconnection* oCon, const QString& cProveedor, const QString& cArticulo)
{
    TCondicionCompra c;
    // A blank supplier or a missing connection returns a condition with lHay false.
    if (!oCon || cProveedor.trimmed().isEmpty())
        return c;
    TQuery q(oCon);
    QString cFamilia;
    if (q.Query(QStringLiteral("SELECT familia FROM articu WHERE codart = $1"), {TValor(cArticulo.trimmed())}) &&
        q.nRows() > 0)
        cFamilia = q.valor(0, 0).toTexto();
    // If the family cannot be read, only the article branch is queried.
    QList<TValor> aParams{TValor(cProveedor.trimmed()), TValor(cArticulo.trimmed())};
    QString cSql = QStringLiteral("SELECT dtofam, ptsfam, pvpfam FROM pdtofam WHERE codigop = $1 AND "
                                  "((codart = $2 AND codart <> '')");
    for (const QString& p : prefijosFamilia(cFamilia)) {
        aParams << TValor(p);
        // The parameter number is taken after the append, so the first prefix is $3.
        cSql += QStringLiteral(" OR familia = $") + QString::number(aParams.size());
    }
    // Blank codes sort first whether they were stored as '' or as NULL.
    cSql += QStringLiteral(") ORDER BY coalesce(codart, ''), coalesce(familia, ''), linea, id LIMIT 1");
    if (!q.Query(cSql, aParams) || q.nRows() == 0)
        return c;
    c.lHay = true;
    c.dtofam = q.valor(0, 0).toDecimal();
    c.ptsfam = q.valor(0, 1).toDecimal();
    c.pvpfam = q.valor(0, 2).toDecimal();
    return c;
}

void TCalculoCompras::aplicar(const TCondicionCompra& c, TDecimal& nPrecio, TDecimal& nDto)
{
    if (!c.lHay)
        return;
    // A zero field means it is not set. For example, price 10 with pvpfam 8 and ptsfam 1 gives 7
    // and leaves the discount as it was.
    if (!c.pvpfam.isZero())
        nPrecio = c.pvpfam;
    if (!c.ptsfam.isZero())
        nPrecio = nPrecio - c.ptsfam;
    else if (!c.dtofam.isZero())
        nDto = c.dtofam;
}

void TCalculoCompras::calcPrecioEspecial()
{
    if (!oLineas || !oSQLcabdoc)
        return;
    const TCondicionCompra c = condicion(conexion(), oSQLcabdoc->getC(QStringLiteral("codigop")),
                                         oLineas->get(QStringLiteral("codart")).toTexto());
    if (!c.lHay)
        return;
    TDecimal nPrecio = oLineas->get(QStringLiteral("precio")).toDecimal();
    TDecimal nDto = oLineas->get(QStringLiteral("dto")).toDecimal();
    aplicar(c, nPrecio, nDto);
    // Both values are written back even when only one changed.
    oLineas->set(QStringLiteral("precio"), nPrecio);
    oLineas->set(QStringLiteral("dto"), nDto);
}

TValor TCalculoCompras::calcPrecio()
{
    if (!oLineas)
        return TValor();
    const QString cArticulo = oLineas->get(QStringLiteral("codart")).toTexto().trimmed();
    const TDecimal nUltimo = oP ? oP->getUltPrecioFechaCompra(cArticulo).first : TDecimal(0);
    // The reset means that repeating the calculation does not apply a condition twice. Without a
    // global context the price starts at 0.
    oLineas->set(QStringLiteral("precio"), nUltimo);
    oLineas->set(QStringLiteral("dto"), TDecimal(0));
    calcPrecioEspecial();
    const TDecimal nPrecio = oLineas->get(QStringLiteral("precio")).toDecimal();
    newLinea(QStringLiteral("PRECIO"), nPrecio);
    return TValor(nPrecio);
}

void TCalcFacpro::setTcant(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("tcantpro"), n);
}

TDecimal TCalcFacpro::getTcant() const
{
    return oSQLcabdoc->getN(QStringLiteral("tcantpro"));
}

void TCalcFacpro::setTotalDoc(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("tfacpro"), n);
}

TDecimal TCalcFacpro::getTotalDoc() const
{
    return oSQLcabdoc->getN(QStringLiteral("tfacpro"));
}

void TCalcFacpro::setNetoDoc(const TDecimal& n)
{
    oSQLcabdoc->set(QStringLiteral("netofpro"), n);
}

TDecimal TCalcFacpro::getNetoDoc() const
{
    return oSQLcabdoc->getN(QStringLiteral("netofpro"));
}

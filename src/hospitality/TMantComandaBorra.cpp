/*
 * Assigns the units to cancel of one article, one at a time, to the rows of its choice. The
 * constructor copies that article's comanda rows (quantity and notes) into oFilas and remembers
 * each starting quantity. decrementa takes a unit off the selected row and appends a -1 row with
 * its notes to the comanda; incrementa gives one back with a +1 row. nQuedan counts the units not
 * yet assigned.
 */
#include "hospitality/TMantComandaBorra.h"

#include "hospitality/TComanda.h"

TMantComandaBorra::TMantComandaBorra(TComanda& oComanda_, const QString& cCodart_, const QString& cConcepto_,
                                     const TDecimal& nCantidad, qint64 nMesa_, const QString& cLugar_)
    : oFilas(QStringLiteral("FILAS"), TEstructura{{QStringLiteral("cantidad"), QStringLiteral("N"), 19, 6},
                                                  {QStringLiteral("notas"), QStringLiteral("C"), 500, 0}}),
      oComanda(oComanda_), cCodart(cCodart_.trimmed()), cConcepto(cConcepto_.trimmed()), cLugar(cLugar_),
      nMesa(nMesa_)
{
    // A negative quantity counts by its size: -3 gives 3 units to cancel, and cant_max is 3 too.
    cantidad = nCantidad < TDecimal(0) ? -nCantidad : nCantidad;
    nQuedan = cantidad;
    cant_max = cantidad;
    const TMarrayDataSet& b = oComanda.oSQLcomandas;
    const int nCod = b.fieldPos(QStringLiteral("codart")), nCant = b.fieldPos(QStringLiteral("cantidad")),
              nNot = b.fieldPos(QStringLiteral("notas"));
    for (int i = 1; i <= b.RecCount(); ++i) {
        if (b.fieldGetFromRecno(nCod, i).toTexto().trimmed().toUpper() != cCodart.toUpper())
            continue;
        oFilas.append();
        oFilas.set(QStringLiteral("cantidad"), b.fieldGetFromRecno(nCant, i));
        oFilas.set(QStringLiteral("notas"), b.fieldGetFromRecno(nNot, i));
        // aOriginal_ holds the starting quantity of oFilas row i at position i-1.
        aOriginal_ << b.fieldGetFromRecno(nCant, i).toDecimal();
    }
    oFilas.gotop();
}

QString TMantComandaBorra::titulo() const
{
    return TXT_UNIDADES_ANULAR + nQuedan.toSQL().rightJustified(10);
}

bool TMantComandaBorra::decrementa()
{
    // With cant_min at 0, no unit is taken once every unit to cancel has been assigned.
    if (nFila < 1 || nFila > oFilas.RecCount() || nQuedan <= cant_min)
        return false;
    oFilas.goTo(nFila);
    const TDecimal n = oFilas.get(QStringLiteral("cantidad")).toDecimal();
    // A row with no units left has nothing to give.
    if (n <= TDecimal(0))
        return false;
    nQuedan -= TDecimal(1);
    oFilas.set(QStringLiteral("cantidad"), n - TDecimal(1));
    oComanda.appendFila(cCodart, cConcepto, TDecimal(-1), oFilas.get(QStringLiteral("notas")).toTexto(), cLugar);
    return true;
}

bool TMantComandaBorra::incrementa()
{
    // nQuedan at cant_max means nothing has been taken yet, so there is nothing to give back.
    if (nFila < 1 || nFila > oFilas.RecCount() || nQuedan >= cant_max)
        return false;
    oFilas.goTo(nFila);
    const TDecimal n = oFilas.get(QStringLiteral("cantidad")).toDecimal();
    // Only units this dialog took from the row go back to it.
    if (n >= aOriginal_.value(nFila - 1))
        return false;
    nQuedan += TDecimal(1);
    oFilas.set(QStringLiteral("cantidad"), n + TDecimal(1));
    oComanda.appendFila(cCodart, cConcepto, TDecimal(1), oFilas.get(QStringLiteral("notas")).toTexto(), cLugar);
    return true;
}

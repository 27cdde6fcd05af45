/*
 * Totals touch-sale invoice lines per concept and preparation place, and supplies the screen's
 * chart, totals and report data sets. sql builds the statement and its positional parameters from
 * the filters: preparation place, family prefix, and either open (unclosed) sales or the chosen
 * closes. calcular runs that statement into aFilas, and ordenar re-sorts it in memory. Totals,
 * chart values and the browse set all derive from aFilas. cierres lists the closes newest first,
 * and elegirCierres picks a range of them by 1-based position and sets the labels that memCabecera
 * prints.
 */
#include "pos/TMantInfTactil.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <algorithm>

namespace {

TPGconnection* empresa(TPGconnection* oCon)
{
    // The given connection wins; otherwise the global company connection is used, and the result
    // is null when neither exists.
    return oCon ? oCon : (oP ? oP->oMySQL.get() : nullptr);
}

} // namespace

QString TCierreTPV::clave() const
{
    // A text key with the date first, so comparing keys compares the date before the time text.
    return fechac.toString(QStringLiteral("yyyyMMdd")) + horac;
}

QString TCierreTPV::codigo() const
{
    // Spaces inside the register are removed as well. For example, register "C 1" with close 12
    // gives "C112".
    QString c = caja.trimmed() + QString::number(ncierre);
    return c.remove(u' ');
}

QString TCierreTPV::etiqueta() const
{
    return caja.trimmed() + u'/' + QString::number(ncierre) + u' ' + DTOC(fechac) + u' ' + horac.trimmed() + u' ' +
           diasemana;
}

TMantInfTactil::TMantInfTactil(TPGconnection* oCon) : oCon_(oCon) {}

QString TMantInfTactil::sql(QList<TValor>* aParams) const
{
    QList<TValor> a;
    QString c = QStringLiteral("select l.concepto, sum(l.cantidad) as totcant, sum(l.tlineaii) as totimporte, "
                               "a.lugarpreparacion FROM lineasdoc l ,faccli f, articu a "
                               "where f.modulo='TPV' AND l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND "
                               "l.numfac=f.numfac AND l.codart=a.codart");
    // Any other place value adds no place filter.
    if (nLugar == BARRA)
        c += QStringLiteral(" AND a.lugarpreparacion='BARRA' ");
    else if (nLugar == COCINA)
        c += QStringLiteral(" AND a.lugarpreparacion='COCINA' ");
    if (!cFamilia.trimmed().isEmpty()) {
        // Parameters are numbered by their position in a. For example, family "BEB" becomes "BEB%"
        // bound as $1, with LIKE wildcards in the typed text escaped first.
        a << TValor(ESCAPALIKE(cFamilia.trimmed()) + u'%');
        c += QStringLiteral(" AND a.familia LIKE $%1 ").arg(a.size());
    }
    if (!lCierresAnteriores) {
        // Without earlier closes, only sales that have no close number (null or 0) are counted.
        // With earlier closes but none chosen, no close filter is added at all.
        c += QStringLiteral(" AND coalesce(f.numcierre, 0) = 0");
    } else if (!aCierresSelect.isEmpty()) {
        // Register and number as a pair: a text of both run together could
        // take register "1" close 12 for register "11" close 2.
        QStringList aPares;
        for (const TCierreTPV& o : aCierresSelect) {
            a << TValor(o.caja.trimmed()) << TValor(o.ncierre);
            // Each pair takes the next two positions. With a family filter as $1, the first close
            // is ($2::text, $3::numeric).
            aPares << QStringLiteral("($%1::text, $%2::numeric)").arg(a.size() - 1).arg(a.size());
        }
        c += QStringLiteral(" AND (rtrim(f.seriecierre), f.numcierre) IN (") + aPares.join(u',') + u')';
    }
    // Grouping by place as well means one concept prepared in two places gives two rows.
    c += QStringLiteral(" GROUP BY l.concepto, a.lugarpreparacion ORDER BY l.concepto ");
    if (nColOrden == 1 && lOrdenAsc)
        c += QStringLiteral(" DESC");
    if (aParams)
        *aParams = a;
    return c;
}

bool TMantInfTactil::calcular()
{
    TPGconnection* oCon = empresa(oCon_);
    if (!oCon)
        return false;
    QList<TValor> aParams;
    const QString c = sql(&aParams);
    TQuery q(oCon);
    // When there is no connection or the query fails, the rows from the previous run are kept.
    if (!q.Query(c, aParams))
        return false;
    aFilas.clear();
    for (const QList<TValor>& f : q.aRes())
        aFilas << TFilaInfTactil{f.value(0).toTexto().trimmed(), f.value(1).toDecimal(), f.value(2).toDecimal(),
                                 f.value(3).toTexto().trimmed()};
    // The statement gives concepts in order; a mark on another column stands.
    if (nColOrden == 2 || nColOrden == 3)
        ordenar(nColOrden, lOrdenAsc);
    return true;
}

void TMantInfTactil::ordenar(int nCol)
{
    // Marking the current column again reverses its direction; a new column always starts
    // ascending.
    ordenar(nCol, nColOrden == nCol ? !lOrdenAsc : true);
}

void TMantInfTactil::ordenar(int nCol, bool lAsc)
{
    if (nCol < 1 || nCol > 3)
        return;
    nColOrden = nCol;
    lOrdenAsc = lAsc;
    // The sort is stable, so rows with equal keys keep their previous order. Concepts compare
    // case-sensitively.
    std::stable_sort(aFilas.begin(), aFilas.end(), [nCol, lAsc](const TFilaInfTactil& a, const TFilaInfTactil& b) {
        int r = 0;
        if (nCol == 1)
            r = QString::compare(a.concepto, b.concepto);
        else if (nCol == 2)
            r = a.totcant < b.totcant ? -1 : (b.totcant < a.totcant ? 1 : 0);
        else
            r = a.totimporte < b.totimporte ? -1 : (b.totimporte < a.totimporte ? 1 : 0);
        return lAsc ? r < 0 : r > 0;
    });
}

TDecimal TMantInfTactil::totalUnidades() const
{
    // Both totals are 0 when there are no rows.
    TDecimal n(0);
    for (const TFilaInfTactil& f : aFilas)
        n = n + f.totcant;
    return n;
}

TDecimal TMantInfTactil::totalImportes() const
{
    TDecimal n(0);
    for (const TFilaInfTactil& f : aFilas)
        n = n + f.totimporte;
    return n;
}

QStringList TMantInfTactil::etiquetasGrafica() const
{
    QStringList a;
    for (const TFilaInfTactil& f : aFilas)
        a << f.concepto.left(15);
    return a;
}

QList<TDecimal> TMantInfTactil::valoresGrafica() const
{
    QList<TDecimal> a;
    for (const TFilaInfTactil& f : aFilas)
        a << (lGraficaImportes ? f.totimporte : f.totcant);
    return a;
}

QString TMantInfTactil::tituloGrafica() const
{
    QString c = QStringLiteral("Nombre producto ");
    if (nColOrden == 2)
        c = QStringLiteral("Unidades ");
    else if (nColOrden == 3)
        c = QStringLiteral("Importes ");
    return QStringLiteral("Ventas de productos ordenado por ") + c;
}

QString TMantInfTactil::diaSemana(int nDiaSQL)
{
    static const QStringList aDias{"Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado"};
    // Uses the numbering of to_char(..., 'D'), where 1 is Sunday and 7 is Saturday; anything else
    // gives an empty text.
    return nDiaSQL >= 1 && nDiaSQL <= 7 ? aDias.at(nDiaSQL - 1) : QString();
}

QList<TCierreTPV> TMantInfTactil::cierres(TPGconnection* oCon)
{
    QList<TCierreTPV> a;
    TQuery q(empresa(oCon));
    // A missing connection or a failed query gives an empty list.
    if (!q.oCon() ||
        !q.Query(QStringLiteral("select ncierre, fechac, horac, CASE to_char(fechac,'D') WHEN '1' THEN 'Domingo' "
                                "WHEN '2' THEN 'Lunes' WHEN '3' THEN 'Martes' WHEN '4' THEN 'Miercoles' "
                                "WHEN '5' THEN 'Jueves' WHEN '6' THEN 'Viernes' WHEN '7' THEN 'Sabado' END AS "
                                "diasemana, caja from cierrac ORDER BY fechac DESC, horac DESC")))
        return a;
    for (const QList<TValor>& f : q.aRes())
        a << TCierreTPV{f.value(4).toTexto(), f.value(0).toDecimal().toLongLong(), f.value(1).toFecha(),
                        f.value(2).toTexto().trimmed(), f.value(3).toTexto().trimmed()};
    return a;
}

bool TMantInfTactil::rangoValido(const TCierreTPV& oDesde, const TCierreTPV& oHasta)
{
    return oDesde.clave() <= oHasta.clave();
}

void TMantInfTactil::elegirCierres(const QList<TCierreTPV>& aLista, int nDesde, int nHasta)
{
    aCierresSelect.clear();
    cierresSelect.clear();
    // The labels always tell the closes chosen (none: no labels).
    cDesdeLabel.clear();
    cHastaLabel.clear();
    // Any position out of range leaves no closes, no labels and an empty code list.
    if (nDesde < 1 || nHasta < 1 || nDesde > aLista.size() || nHasta > aLista.size())
        return;
    // The labels keep the order given, but the range runs low to high. For example, positions 5
    // and 2 select positions 2 to 5, four closes, while the "from" label still names position 5.
    cDesdeLabel = TXT_DESDE_CIERRE + aLista.at(nDesde - 1).etiqueta();
    cHastaLabel = TXT_HASTA_CIERRE + aLista.at(nHasta - 1).etiqueta();
    QStringList aCodigos;
    for (int n = qMin(nDesde, nHasta); n <= qMax(nDesde, nHasta); ++n) {
        aCierresSelect << aLista.at(n - 1);
        aCodigos << u'\'' + aLista.at(n - 1).codigo() + u'\'';
    }
    // The quoted codes in brackets, e.g. ('C112','C113'), for use as an SQL list.
    cierresSelect = u'(' + aCodigos.join(u',') + u')';
}

TMarrayDataSet TMantInfTactil::memCabecera() const
{
    const QString cLugar = nLugar == BARRA ? QStringLiteral("BARRA")
                                           : (nLugar == COCINA ? QStringLiteral("COCINA") : QStringLiteral("TODOS"));
    return TMarrayDataSet(QStringLiteral("oMem_Cabecera"),
                          {TFila{TValor(cLugar), TValor(cFamiliaLabel), TValor(cDesdeLabel), TValor(cHastaLabel)}},
                          {QStringLiteral("filtroLugarPrepara"), QStringLiteral("filtroFamilia"),
                           QStringLiteral("desdeCierre"), QStringLiteral("hastaCierre")});
}

TMarrayDataSet TMantInfTactil::memBrowse() const
{
    QList<TFila> a;
    for (const TFilaInfTactil& f : aFilas)
        a << TFila{TValor(f.concepto), TValor(f.totcant), TValor(f.totimporte), TValor(f.lugarpreparacion)};
    // With no rows, the set is still given its column structure (text and 19-digit numbers with 6
    // decimals), so the report keeps its columns.
    if (a.isEmpty())
        return TMarrayDataSet(QStringLiteral("oMem_BrowseInftactil"),
                              TEstructura{{QStringLiteral("CONCEPTO"), QStringLiteral("C"), 100, 0},
                                          {QStringLiteral("TOTCANT"), QStringLiteral("N"), 19, 6},
                                          {QStringLiteral("TOTIMPORTE"), QStringLiteral("N"), 19, 6},
                                          {QStringLiteral("LUGARPREPARACION"), QStringLiteral("C"), 10, 0}});
    return TMarrayDataSet(QStringLiteral("oMem_BrowseInftactil"), a, aHeaderoMem);
}

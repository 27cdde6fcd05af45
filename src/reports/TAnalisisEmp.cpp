/*
 * Computes the analysis figures by running parameterised statements on oCon. parametros builds the
 * same four bindings (period start, period end and the two series bounds) for every statement.
 * porSeries maps rows to per-series counts and totals, and porMeses maps them to month bars.
 * calcular joins the per-series totals, the figures derived from them and the three charts into
 * one result.
 */
#include "reports/TAnalisisEmp.h"

#include "base/TFechas.h"
#include "base/TValor.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

namespace {

// The period and the series bounds are $1 to $4 in every statement.
const QString kWhereVentas = QStringLiteral("WHERE tipodoc='SV' AND ffaccl BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4");
// Per-series purchases filter on freg, while the purchase chart filters on ffacpr, so the two can
// take different invoices for the same period.
const QString kWhereCompras = QStringLiteral("WHERE freg BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4");
const QString kWhereComprasMes = QStringLiteral("WHERE ffacpr BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4");

// Groups by month number alone, so a period spanning years adds, for example, January of both
// years into one bar.
const QString kVentasMes = QStringLiteral("SELECT EXTRACT(MONTH FROM ffaccl)::int AS fecha, sum(tfaccl) AS tVentaMes FROM faccli ") +
                           kWhereVentas + QStringLiteral(" GROUP BY fecha ORDER BY fecha");
const QString kComprasMes = QStringLiteral("SELECT EXTRACT(MONTH FROM ffacpr)::int AS fecha, sum(tfacpro) AS tCompraMes FROM facpro ") +
                            kWhereComprasMes + QStringLiteral(" GROUP BY fecha ORDER BY fecha");

QList<TValor> parametros(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1)
{
    const auto [s1, s2] = TAnalisisEmp::limitesSerie(cSerie1);
    return {TValor(dDesde), TValor(dHasta), TValor(s1), TValor(s2)};
}

} // namespace

// For November of one year to February of the next: (12 - 11 + 1) + 2 + 12 * 0 = 4. Within one
// year, March to May gives 3, and an end month before the start month gives 0.
int DIFMESES(const QDate& dDesde, const QDate& dHasta)
{
    if (!dDesde.isValid() || !dHasta.isValid() || dHasta.year() < dDesde.year())
        return 0;
    if (dHasta.year() == dDesde.year())
        return qMax(0, dHasta.month() - dDesde.month() + 1);
    return (12 - dDesde.month() + 1) + dHasta.month() + 12 * (dHasta.year() - dDesde.year() - 1);
}

QPair<QString, QString> TAnalisisEmp::limitesSerie(const QString& cSerie1)
{
    // A blank series selects every series, from two blanks to "zz" by string comparison.
    if (cSerie1.trimmed().isEmpty())
        return {QStringLiteral("  "), QStringLiteral("zz")};
    return {cSerie1, cSerie1};
}

QString TAnalisisEmp::nombreMes(int nMes)
{
    const QString c = NOMBREMES(nMes);
    // Capitalises the first letter; an empty name, as for an unknown month, stays empty.
    return c.isEmpty() ? c : c.left(1).toUpper() + c.mid(1);
}

QString TAnalisisEmp::textoTotal(const QString& cCabecera, const TDecimal& n)
{
    return cCabecera + u' ' + TRANSFORMNUM(n, MASCARA_TOTAL) + u' ';
}

QString TAnalisisEmp::textoBeneficio(const TDecimal& n)
{
    return QStringLiteral(" Benef.: ") + TRANSFORMNUM(n, MASCARA_TOTAL) + u' ';
}

QString TAnalisisEmp::textoPorcentaje(const TDecimal& n)
{
    return TRANSFORMNUM(n, MASCARA_PORCENTAJE);
}

QString TAnalisisEmp::textoMedias(int nMeses)
{
    return QStringLiteral("2. Medias por Mes en ") + TRANSFORMNUM(TDecimal(nMeses), QStringLiteral("999")).trimmed() +
           QStringLiteral(" meses");
}

bool TAnalisisEmp::porSeries(const QString& cSql, const QDate& dDesde, const QDate& dHasta, const QString& cSerie1,
                             QList<TFilaSerieAnalisis>& aFilas) const
{
    aFilas.clear();
    // A null connection or a failed statement gives false with an empty list.
    if (!oCon || !oCon->exec(cSql, parametros(dDesde, dHasta, cSerie1)))
        return false;
    const TQuery& q = oCon->query();
    for (int i = 0; i < q.nRows(); ++i)
        aFilas.append({q.valor(i, 0).toTexto(), q.valor(i, 1).toDecimal().toLongLong(), q.valor(i, 2).toDecimal()});
    return true;
}

TSerieMeses TAnalisisEmp::porMeses(const QString& cSql, const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const
{
    TSerieMeses s;
    if (!oCon || !oCon->exec(cSql, parametros(dDesde, dHasta, cSerie1)))
        return s;
    const TQuery& q = oCon->query();
    for (int i = 0; i < q.nRows(); ++i) {
        // Column 0 is the month number and column 1 its amount; each row adds one bar.
        const int nMes = q.valor(i, 0).toDecimal().toInt();
        s.aMeses << nMes;
        s.aEtiquetas << nombreMes(nMes);
        s.aValores << q.valor(i, 1).toDecimal();
    }
    return s;
}

TSerieMeses TAnalisisEmp::calcGrafVentas(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const
{
    return porMeses(kVentasMes, dDesde, dHasta, cSerie1);
}

TSerieMeses TAnalisisEmp::calcGrafCompras(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const
{
    return porMeses(kComprasMes, dDesde, dHasta, cSerie1);
}

TSerieMeses TAnalisisEmp::calcGrafBen(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const
{
    // Only the months that have both sales and purchases.
    static const QString kSql = QStringLiteral("SELECT ventas.fecha, (ventas.tVentaMes - compras.tCompraMes) AS beneficio FROM (") +
                                kVentasMes + QStringLiteral(") AS ventas JOIN (") + kComprasMes +
                                QStringLiteral(") AS compras ON compras.fecha=ventas.fecha ORDER BY ventas.fecha");
    return porMeses(kSql, dDesde, dHasta, cSerie1);
}

TResultadoAnalisis TAnalisisEmp::calcular(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const
{
    TResultadoAnalisis r;
    // Sales per series, counting only 'SV' documents.
    const bool lVentas = porSeries(QStringLiteral("SELECT seriefac, count(*) AS nfras, sum(tfaccl) AS Totalventa FROM faccli ") +
                                       kWhereVentas + QStringLiteral(" GROUP BY seriefac ORDER BY seriefac"),
                                   dDesde, dHasta, cSerie1, r.aVentas);
    const bool lCompras =
        porSeries(QStringLiteral("SELECT seriefac||tipofpr, count(*) AS nfras, sum(tfacpro) AS Totalcompra FROM facpro ") +
                      kWhereCompras + QStringLiteral(" GROUP BY seriefac,tipofpr ORDER BY 1"),
                  dDesde, dHasta, cSerie1, r.aCompras);
    for (const TFilaSerieAnalisis& f : r.aVentas)
        r.nVentas += f.nTotal;
    for (const TFilaSerieAnalisis& f : r.aCompras)
        r.nCompras += f.nTotal;
    // A division by zero yields 0 (TDecimal's own rule).
    r.nBeneficio = r.nVentas - r.nCompras;
    // Sales 1000 and purchases 750 give a profit of 250 and 25%. Over 4 months the means are 250,
    // 187.5 and 62.5, and their percentage is again 25.
    r.nPorcentaje = TDecimal(100) * r.nBeneficio / r.nVentas;
    r.nMeses = DIFMESES(dDesde, dHasta);
    r.nMediaVentas = r.nVentas / TDecimal(r.nMeses);
    r.nMediaCompras = r.nCompras / TDecimal(r.nMeses);
    r.nMediaDif = r.nBeneficio / TDecimal(r.nMeses);
    r.nPorcMedias = TDecimal(100) * r.nMediaDif / r.nMediaVentas;
    r.oGrafVentas = calcGrafVentas(dDesde, dHasta, cSerie1);
    r.oGrafCompras = calcGrafCompras(dDesde, dHasta, cSerie1);
    r.oGrafBen = calcGrafBen(dDesde, dHasta, cSerie1);
    // Only the two per-series statements decide lOk; a failed chart statement just leaves that
    // chart empty.
    r.lOk = lVentas && lCompras;
    return r;
}

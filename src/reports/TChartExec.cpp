/*
 * Builds the SQL of each sales and purchase statistic and runs it through genGraph, with the
 * period's first and last days as parameters. genGraph turns the result into TFilaChart rows and
 * stores them in oUltima, with the totals from TChartDatosLL::calcula and the per-category series
 * from TEstadistica::agrupar, before calling bRender. The public entry points only set the titles
 * and the layer number (nCapa) and pick the SQL; porMeses shares that setup for the one-series
 * month charts. Two-series results must come ordered by month and then by series, because
 * dosSeries, calcula and agrupar read them as alternating pairs.
 */
#include "reports/TChartExec.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QFile>

namespace {

// Month totals of one table, with a zero row for each of the twelve months
// from $1, summed again per month so that every month has its row.
QString porMes(const QString& cTabla, const QString& cTipo, const QString& cFecha, const QString& cImporte, int nSerie)
{
    // The UNION ALL branch adds a zero row for each of the twelve months starting at the month of
    // $1, so a month without invoices still gets its row once the outer sum groups by month; with
    // $1 on 1 January these are months 1 to 12. The first arg call fills %1..%4, and the second
    // fills %5, the constant series number put in ejez. There is no ORDER BY, so callers can
    // append their own or nest the query.
    return QStringLiteral("SELECT x.mes AS nummes, sum(x.total) AS ejey, %5 AS ejez FROM ("
                          "SELECT date_part('month', a.%3)::int AS mes, sum(a.%4) AS total FROM %1 a "
                          "WHERE a.tipodoc='%2' AND a.%3 BETWEEN $1::date AND $2::date GROUP BY date_part('month', a.%3) "
                          "UNION ALL SELECT date_part('month', $1::date + make_interval(months => g))::int, 0 "
                          "FROM generate_series(0,11) g) AS x GROUP BY x.mes")
        .arg(cTabla, cTipo, cFecha, cImporte)
        .arg(nSerie);
}

QDate primerDia(const QString& cAnio, int nMes = 1)
{
    // A year that does not parse, or a month outside 1..12, gives an invalid QDate; ventasFamilias
    // passes 0 when its month text is not a number.
    return QDate(cAnio.toInt(), nMes, 1);
}

QDate ultimoDia(const QString& cAnio, int nMes = 12)
{
    // The month's first day is built only to get daysInMonth, so February of a leap year ends on
    // the 29th; an invalid month gives an invalid date.
    const QDate d(cAnio.toInt(), nMes, 1);
    return d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate();
}

} // namespace

bool TChartDatosLL::dosSeries(const QList<TFilaChart>& a)
{
    // Only the first two rows are compared, so this relies on the SQL ordering rows by month and
    // then by series: January with ejez 0 followed by January with ejez 1 gives true, while twelve
    // rows all with ejez 0 give false. A single row is always one series.
    return a.size() > 1 && a.at(0).ejez != a.at(1).ejez;
}

void TChartDatosLL::calcula(const QList<TFilaChart>& a)
{
    // Every total is reset first, since the same object can be computed again.
    nSumTotalY = nSumTotalY2 = TDecimal(0);
    nDatosYconCeros = nDatosYsinCeros = 0;
    if (!dosSeries(a)) {
        for (const TFilaChart& f : a) {
            nSumTotalY += f.ejey;
            // Only positive amounts are counted; a zero or negative month adds nothing to
            // nDatosYsinCeros.
            nDatosYsinCeros += f.ejey > TDecimal(0);
        }
        nDatosYconCeros = int(a.size());
        return;
    }
    // The rows alternate between the two series.
    for (int i = 0; i < a.size(); ++i) {
        if (i % 2 == 0) {
            nSumTotalY += a.at(i).ejey;
            // Even rows belong to the first series and the following odd row to the second. A
            // month counts as having data when the pair's sum is positive: sales 0 and purchases
            // 50 count. A trailing row without a partner is paired with 0.
            const TDecimal nPar = a.at(i).ejey + (i + 1 < a.size() ? a.at(i + 1).ejey : TDecimal(0));
            nDatosYsinCeros += nPar > TDecimal(0);
        } else {
            nSumTotalY2 += a.at(i).ejey;
        }
    }
    // Pairs are counted: 24 rows of two series give 12, and an odd row count rounds down.
    nDatosYconCeros = int(a.size()) / 2;
}

QList<QPair<QString, QVariant>> TChartDatosLL::getoMem(const QList<TFilaChart>& a)
{
    // calcula runs first so that the totals returned match the rows passed, whatever was computed
    // before.
    calcula(a);
    // Amounts go out in their SQL text form (toSQL) rather than as numbers.
    auto num = [](const TDecimal& n) { return QVariant(n.toSQL()); };
    return {{QStringLiteral("tituloChart1"), tituloChart1},     {QStringLiteral("tituloChart2"), tituloChart2},
            {QStringLiteral("tituloChart3"), tituloChart3},     {QStringLiteral("tituloChartX1"), tituloChartX1},
            {QStringLiteral("tituloChartX2"), tituloChartX2},   {QStringLiteral("tituloChartX3"), tituloChartX3},
            {QStringLiteral("tituloChartY1"), tituloChartY1},   {QStringLiteral("tituloChartY2"), tituloChartY2},
            {QStringLiteral("tituloChartY3"), tituloChartY3},   {QStringLiteral("Filtro"), Filtro},
            {QStringLiteral("nSumTotalY"), num(nSumTotalY)},    {QStringLiteral("nSumTotalY2"), num(nSumTotalY2)},
            {QStringLiteral("nDatosYconCeros"), nDatosYconCeros}, {QStringLiteral("nDatosYsinCeros"), nDatosYsinCeros},
            {QStringLiteral("nCapa"), nCapa}};
}

void TEstadistica::agrupar()
{
    // The lists are cleared so that a second call does not append to the first result.
    aCategorias.clear();
    aSerie1.clear();
    aSerie2.clear();
    aBeneficio.clear();
    const bool lDos = TChartDatosLL::dosSeries(aFilas);
    // With two series the loop steps by two, and each category is taken from the first row of its
    // pair.
    for (int i = 0; i < aFilas.size(); i += lDos ? 2 : 1) {
        aCategorias << aFilas.at(i).ejex;
        aSerie1 << aFilas.at(i).ejey;
        if (lDos) {
            // A missing partner row counts as 0, so that category's profit equals its first-series
            // amount.
            const TDecimal n2 = i + 1 < aFilas.size() ? aFilas.at(i + 1).ejey : TDecimal(0);
            aSerie2 << n2;
            aBeneficio << aFilas.at(i).ejey - n2;
        }
    }
}

QString TChartExec::mesCorto(int nMes)
{
    const QString c = NOMBREMES(nMes);
    // The first letter is capitalised and two more letters are kept, so a name such as "enero"
    // gives "Ene"; an empty name stays empty.
    return c.isEmpty() ? c : c.left(1).toUpper() + c.mid(1, 2);
}

QString TChartExec::getSelect_VentasMes()
{
    return porMes(QStringLiteral("faccli"), QStringLiteral("SV"), QStringLiteral("ffaccl"), QStringLiteral("tfaccl"), 0) +
           QStringLiteral(" ORDER BY nummes");
}

QString TChartExec::getSelect_ComprasMes()
{
    return porMes(QStringLiteral("facpro"), QStringLiteral("EC"), QStringLiteral("ffacpr"), QStringLiteral("tfacpro"), 0) +
           QStringLiteral(" ORDER BY nummes");
}

QString TChartExec::getSelect_VentasComprasMes()
{
    // Each month gives its sales row and then its purchase row.
    return QStringLiteral("SELECT * FROM ( ") +
           porMes(QStringLiteral("faccli"), QStringLiteral("SV"), QStringLiteral("ffaccl"), QStringLiteral("tfaccl"), 0) +
           QStringLiteral(" UNION ") +
           porMes(QStringLiteral("facpro"), QStringLiteral("EC"), QStringLiteral("ffacpr"), QStringLiteral("tfacpro"), 1) +
           QStringLiteral(") AS res ORDER BY res.nummes, res.ejez");
}

QString TChartExec::getSelect_VentasMes2Anios()
{
    // The two years' sales per month, with twelve zero rows for each year;
    // the same year twice is counted once.
    return QStringLiteral(
        "SELECT x.mes AS nummes, sum(x.total) AS ejey, x.anio AS ejez FROM ("
        "SELECT date_part('month', a.ffaccl)::int AS mes, date_part('year', a.ffaccl)::int AS anio, sum(a.tfaccl) AS total "
        "FROM faccli a WHERE a.tipodoc='SV' AND (a.ffaccl BETWEEN $1::date AND $2::date OR a.ffaccl BETWEEN $3::date AND $4::date) "
        "GROUP BY 1, 2 "
        "UNION ALL SELECT g, y, 0 FROM generate_series(1,12) g, "
        "(SELECT DISTINCT unnest(ARRAY[date_part('year', $1::date)::int, date_part('year', $3::date)::int]) AS y) AS anios"
        ") AS x GROUP BY mes, anio ORDER BY mes, anio");
}

QString TChartExec::getSelect_VentasFamilias()
{
    // First-level family: the first two characters of the article's family ("00" when blank).
    return QStringLiteral(
        "SELECT COALESCE(f.familia1, '') AS ejex, t.total AS ejey, 0 AS ejez, "
        "CASE WHEN t.cod ~ '^[0-9]+$' THEN t.cod::int ELSE 0 END AS nummes FROM ("
        "SELECT CASE WHEN trim(substr(COALESCE(ar.familia, ''), 1, 2)) = '' THEN '00' ELSE substr(ar.familia, 1, 2) END AS cod, "
        "sum(l.tlineaii) AS total FROM lineasdoc l "
        "JOIN (SELECT DISTINCT ON (codart) codart, familia FROM articu ORDER BY codart, id) AS ar ON ar.codart = l.codart "
        "WHERE l.tipodoc = 'SV' AND l.fechamov BETWEEN $1::date AND $2::date GROUP BY 1) AS t "
        "LEFT JOIN (SELECT DISTINCT ON (trim(familia)) trim(familia) AS familia, familia1 FROM familias "
        "ORDER BY trim(familia), id) AS f ON f.familia = t.cod "
        "WHERE t.total <> 0 ORDER BY t.cod");
}

bool TChartExec::genGraph(const QString& cSelect, const QList<TValor>& aParams, TChartDatosLL oDatos)
{
    // A blank SQL is reported here. A missing connection or a failed exec returns false without a
    // message from this method.
    if (cSelect.trimmed().isEmpty()) {
        MSGINFO(MSG_VACIO);
        return false;
    }
    QList<TFilaChart> aFilas;
    if (!oCon || !oCon->exec(cSelect, aParams))
        return false;
    const TQuery& q = oCon->query();
    // A negative index means the result has no ejex column, as in the month queries; the category
    // is then the short month name from nummes. When the column exists its trimmed value is used
    // even if it is empty.
    const int nX = q.campo(QStringLiteral("ejex"));
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaChart f;
        f.ejey = q.valor(i, QStringLiteral("ejey")).toDecimal();
        // ejez and nummes are read as decimals and truncated to int.
        f.ejez = q.valor(i, QStringLiteral("ejez")).toDecimal().toInt();
        f.nummes = q.valor(i, QStringLiteral("nummes")).toDecimal().toInt();
        f.ejex = nX >= 0 ? q.valor(i, nX).toTexto().trimmed() : mesCorto(f.nummes);
        aFilas.append(f);
    }
    // With no rows nothing is stored or drawn, and oUltima keeps the previous statistic.
    if (aFilas.isEmpty()) {
        MSGINFO(MSG_SIN_DATOS);
        return false;
    }
    // oUltima is reset before it is filled, so no list from an earlier statistic survives.
    oUltima = TEstadistica();
    oUltima.cSelect = cSelect;
    oUltima.aFilas = aFilas;
    // oDatos is this call's own copy: its totals are computed on it and then stored, and the
    // caller's object is unchanged.
    oDatos.calcula(aFilas);
    oUltima.oDatos = oDatos;
    oUltima.agrupar();
    // Without a renderer the statistic is still kept in oUltima and the call returns true.
    if (bRender)
        bRender(oUltima);
    return true;
}

bool TChartExec::ventasMes(const QString& cAnio, bool lTarta)
{
    return porMeses(getSelect_VentasMes(), QStringLiteral("Ventas por mes año ") + cAnio, QStringLiteral("Venta en €"), cAnio, lTarta);
}

bool TChartExec::comprasMes(const QString& cAnio, bool lTarta)
{
    return porMeses(getSelect_ComprasMes(), QStringLiteral("Compras por mes año ") + cAnio, QStringLiteral("Compra en €"), cAnio,
                    lTarta);
}

bool TChartExec::porMeses(const QString& cSql, const QString& cTitulo, const QString& cTituloY, const QString& cAnio, bool lTarta)
{
    TChartDatosLL d;
    // Layer 2 draws the pie and layer 1 the bars.
    d.nCapa = lTarta ? 2 : 1;
    d.tituloChart1 = cTitulo;
    d.tituloChartX1 = QStringLiteral("Meses");
    d.tituloChartY1 = cTituloY;
    // The period is the whole calendar year, from 1 January to 31 December of cAnio.
    return genGraph(cSql, {TValor(primerDia(cAnio)), TValor(ultimoDia(cAnio))}, d);
}

bool TChartExec::ventasComprasMes(const QString& cAnio)
{
    TChartDatosLL d;
    d.nCapa = 6;
    d.tituloChart1 = QStringLiteral("Ventas/Compras por mes en ") + cAnio;
    d.tituloChartX1 = QStringLiteral("Meses");
    d.tituloChartY1 = QStringLiteral("Venta/Compra en €");
    d.tituloChart2 = QStringLiteral("Beneficios por mes en ") + cAnio;
    d.tituloChartX2 = QStringLiteral("Meses");
    d.tituloChartY2 = QStringLiteral("Beneficios en €");
    const QString cSql = getSelect_VentasComprasMes();
    // The file is truncated and rewritten on each call; if it cannot be opened, that is ignored
    // and the chart is still generated.
    if (lTecnico && !cFicheroLog.isEmpty()) {
        QFile f(cFicheroLog);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(cSql.toUtf8());
    }
    return genGraph(cSql, {TValor(primerDia(cAnio)), TValor(ultimoDia(cAnio))}, d);
}

bool TChartExec::ventasMes2Anios(const QString& cAnio, const QString& cAnio2)
{
    TChartDatosLL d;
    d.nCapa = 5;
    const QString cAnios = cAnio + u'-' + cAnio2;
    d.tituloChart1 = QStringLiteral("Ventas por mes ") + cAnios;
    d.tituloChartX1 = QStringLiteral("Meses");
    d.tituloChartY1 = QStringLiteral("Venta en €");
    d.tituloChart2 = QStringLiteral("Media de Ventas ") + cAnios;
    d.tituloChart3 = QStringLiteral("Totales de Ventas ") + cAnios;
    // The parameter order matches $1..$4: the first year's bounds, then the second year's.
    return genGraph(getSelect_VentasMes2Anios(),
                    {TValor(primerDia(cAnio)), TValor(ultimoDia(cAnio)), TValor(primerDia(cAnio2)), TValor(ultimoDia(cAnio2))}, d);
}

bool TChartExec::ventasFamilias(const QString& cAnio, const QString& cMesDesde, const QString& cMesHasta)
{
    TChartDatosLL d;
    d.nCapa = 2;
    d.tituloChart1 = QStringLiteral("Ventas Familias año ") + cAnio + QStringLiteral(" Mes:") + cMesDesde +
                     QStringLiteral(" Hasta:") + cMesHasta;
    d.tituloChartX1 = QStringLiteral("Meses");
    d.tituloChartY1 = QStringLiteral("Venta en €");
    // The period runs from the first day of cMesDesde to the last day of cMesHasta in cAnio; for
    // example, 3 and 5 give 1 March to 31 May. Month text that is not a number becomes 0 and gives
    // an invalid date.
    return genGraph(getSelect_VentasFamilias(),
                    {TValor(primerDia(cAnio, cMesDesde.toInt())), TValor(ultimoDia(cAnio, cMesHasta.toInt()))}, d);
}

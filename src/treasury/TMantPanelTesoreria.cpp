/*
 * Builds the grid of one treasury account (cCuenta) from one UNION ALL statement of five branches.
 * The branches read the collection and payment history and the account's dues, both made rows and
 * pending ones, alone or grouped by document or remittance, and the panel keeps real and
 * theoretical running balances over them. loadBrowse runs the statement under temporary hash-join
 * settings and fills aFilas; getSaldoAnterior then sums the rows before dDesde into oAnt, and
 * recalcSaldos accumulates from there, so that order must hold. Pending rows are confirmed through
 * the member panels oCobros and oPagos, whose cobrarVtos does the locked writing. Manual movements
 * and transfers get a yearly numbered key, an entry through the accounting component when there is
 * one, and their history rows, all in one transaction; deletion works by that key.
 */
#include "treasury/TMantPanelTesoreria.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TValor.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TContabilizador.h"
#include "shell/TPublic.h"

namespace {

// One branch of the union: the fifteen columns in order (as the grid reads
// them), the inflow and outflow of one of its source rows (for the opening
// balances, which need no grouping), whether its rows are theoretical, the
// source and its conditions, the date that filters it, the grouping.
struct TRama {
    // Expressions in kNombres order: sentencia casts the i-th one to the i-th type of kTipos, so
    // every branch needs exactly these fifteen, in this order, for the UNION ALL to line up.
    QStringList aColumnas;
    // Per-row inflow and outflow, used only by the opening-balance form of the statement; grouped
    // branches give here the ungrouped expression behind their sums.
    QString cEntrada, cSalida;
    // Becomes the estado column: true marks pending (theoretical) rows, which move only the
    // theoretical balance and which nEstado 2 and 3 filter on.
    bool lTeorico = false;
    // FROM part, joins included; the WHERE conditions below always use $1 for the account.
    QString cDesde;
    QString cDonde;
    // Column compared with $2 and $3 for the chosen range, or with $2 alone for the rows before
    // it.
    QString cCampoFecha;
    // GROUP BY list; empty means one output row per source row.
    QString cAgrupar;
};

// Output column names; loadBrowse reads the result by these positions, 0 to 14.
const QStringList kNombres{"id",     "nremesa", "fechacob", "ccclipro", "rsocial", "ptscobra", "ptspaga", "estado",
                           "seriefac", "numfac", "nvto",    "tipocobr", "numdoc",  "cuentavtos", "observa"};
const QStringList kTipos{"bigint",  "numeric", "date",    "text", "text", "numeric", "numeric", "boolean",
                         "text",    "numeric", "numeric", "text", "text", "bigint",  "text"};

// Collection rows of customers ("_V"), payments to suppliers ("_C") and the
// cash moved between the point-of-sale drawers and the account ("EB" out of
// it, "SB" into it). A collection row takes its party from its invoice (of
// its kind), any other from the supplier invoice of its series and number.
const QString kHistCobro = QStringLiteral("h.tipodoc LIKE '_V'");
// Cash moved between a point-of-sale drawer and the account.
const QString kHistTpv = QStringLiteral("h.tipodoc IN ('EB', 'SB')");
// Rows that bring money in: customer collections and cash coming from a drawer; every other
// history row takes money out.
const QString kHistEntrada = QStringLiteral("(h.tipodoc LIKE '_V' OR h.tipodoc = 'SB')");
// Party lookups: b only for collection rows, matched on kind as well; p for every other row, by
// series and number alone.
const QString kHistJoins = QStringLiteral(
    " LEFT JOIN faccli b ON (h.tipodoc LIKE '_V' AND h.tipodoc = b.tipodoc AND h.seriefac = b.seriefac AND h.numfac = "
    "b.numfac) LEFT JOIN facpro p ON (h.tipodoc NOT LIKE '_V' AND h.seriefac = p.seriefac AND h.numfac = p.numfac)");
// Left open on purpose: branch one closes it with a plain ")", branch two adds a condition on the
// due before closing it.
const QString kHistVto = QStringLiteral(
    "vencimientos v ON (h.tipodoc = v.tipodoc AND h.seriefac = v.seriefac AND h.numfac = v.numfac AND h.nvto = v.nvto");

// For a grouped column, gives the single row's value cSi, or the placeholder cNo when the group is
// a remittance or holds more than one row; e.g. uno("min(h.numfac)", "0", cRem) gives 0 for a
// group of three dues and the invoice number for a group of one.
QString uno(const QString& cSi, const QString& cNo, const QString& cRemesa)
{
    return QStringLiteral("(CASE WHEN ") + cRemesa + QStringLiteral(" OR count(*) > 1 THEN ") + cNo +
           QStringLiteral(" ELSE ") + cSi + QStringLiteral(" END)");
}

// The branches. The account's collection and payment rows are read in two
// passes: those that stand alone (the bulk, straight from the table and its
// joins) and those that a document or a remittance groups (only the dues
// that carry one are joined). The account's pending dues are read once (the
// vto part of the statement) and listed alone, grouped by document or by
// remittance.
QList<TRama> ramas()
{
    // What one collection or payment row, or one pending due, brings in and takes out.
    const QString cEntradaH = "CASE WHEN " + kHistEntrada + " THEN h.ptscobra ELSE 0 END";
    const QString cSalidaH = "CASE WHEN " + kHistEntrada + " THEN 0 ELSE h.ptscobra END";
    // Pending dues count what is still pending: as inflow for collections (lcobro), as outflow for
    // payments.
    const QString cEntradaV = QStringLiteral("CASE WHEN v.lcobro THEN v.ptspend ELSE 0 END");
    const QString cSalidaV = QStringLiteral("CASE WHEN v.lcobro THEN 0 ELSE v.ptspend END");
    QList<TRama> a;
    // Made, one by one: manual movements, point-of-sale cash, and the
    // collections and payments of a due with no document and no remittance.
    const QString cTpvOManual = QStringLiteral("(") + kHistTpv + QStringLiteral(" OR h.numfac = 0)");
    // Branch one: the party is blank for manual rows (numfac 0) and comes from the supplier
    // invoice for drawer cash; cuentavtos is 0 for manual and drawer rows and 1 for a due's
    // collection, which getObservacionesLinea and delMovManual test.
    a << TRama{{"h.id", "0", "h.fechacob",
                "CASE WHEN " + kHistTpv + " THEN p.codigop WHEN h.numfac = 0 THEN '' WHEN " + kHistCobro +
                    " THEN b.codigoc ELSE p.codigop END",
                "CASE WHEN " + kHistTpv + " THEN p.rsocialp WHEN h.numfac = 0 THEN '' WHEN " + kHistCobro +
                    " THEN b.rsocialc ELSE p.rsocialp END",
                cEntradaH, cSalidaH, "false", "h.seriefac", "h.numfac", "h.nvto",
                "CASE WHEN " + cTpvOManual + " THEN 'E' ELSE v.tipocobr END",
                "CASE WHEN " + cTpvOManual + " THEN '' ELSE coalesce(v.numdoc, '') END",
                "CASE WHEN " + cTpvOManual + " THEN 0 ELSE 1 END",
                "CASE WHEN h.tipodoc = 'SB' THEN concat('Entrada efectivo desde TPV caja ', h.seriefac) WHEN h.tipodoc "
                "= 'EB' THEN concat('Salida efectivo al TPV caja ', h.seriefac) ELSE h.observa END"},
               cEntradaH,
               cSalidaH,
               false,
               "histcobpag h" + kHistJoins + " LEFT JOIN " + kHistVto + ")",
               "h.ccaja = $1 AND (" + kHistTpv +
                   " OR ((h.tipodoc LIKE '_V' OR h.tipodoc LIKE '_C') AND (h.numfac = 0 OR (h.numfac > 0 AND (v.numdoc "
                   "= '' OR v.numdoc IS NULL) AND (v.nremesa = 0 OR v.nremesa IS NULL)))))",
               "h.fechacob", QString()};
    // Made, grouped: by date, kind, party and document, or (collections) by remittance.
    const QString cRem = QStringLiteral("(h.tipodoc LIKE '_V' AND v.nremesa > 0)");
    // Party of a grouped row: the customer for collections, the supplier otherwise.
    const QString cParte = "CASE WHEN " + kHistCobro + " THEN b.codigoc ELSE p.codigop END";
    // Branch two groups collections and payments separately (kHistCobro leads the GROUP BY):
    // remittance groups get no party and the remittance number, other groups keep date, kind,
    // party and document. count(*) goes into cuentavtos. Payment rows whose due is in a remittance
    // match neither WHERE alternative and are left out.
    a << TRama{{"min(h.id)", "CASE WHEN " + cRem + " THEN min(v.nremesa) ELSE 0 END", "min(h.fechacob)",
                "CASE WHEN " + cRem + " THEN '' ELSE min(" + cParte + ") END",
                "CASE WHEN " + cRem + " THEN '' WHEN " + kHistCobro + " THEN min(b.rsocialc) ELSE min(p.rsocialp) END",
                "CASE WHEN " + kHistCobro + " THEN sum(h.ptscobra) ELSE 0 END",
                "CASE WHEN " + kHistCobro + " THEN 0 ELSE sum(h.ptscobra) END", "false",
                uno("min(h.seriefac)", "' '", cRem), uno("min(h.numfac)", "0", cRem), uno("min(h.nvto)", "0", cRem),
                "min(v.tipocobr)", "min(v.numdoc)", "count(*)", "min(h.observa)"},
               "CASE WHEN " + kHistCobro + " THEN h.ptscobra ELSE 0 END",
               "CASE WHEN " + kHistCobro + " THEN 0 ELSE h.ptscobra END",
               false,
               "histcobpag h JOIN " + kHistVto + " AND ((v.numdoc <> '' AND (v.nremesa = 0 OR v.nremesa IS NULL)) OR "
                   "v.nremesa > 0))" + kHistJoins,
               "h.ccaja = $1 AND h.numfac > 0 AND (h.tipodoc LIKE '_V' OR h.tipodoc LIKE '_C') AND (" + cRem +
                   " OR v.nremesa = 0 OR v.nremesa IS NULL)",
               "h.fechacob",
               kHistCobro + ", " + cRem + ", CASE WHEN " + cRem + " THEN v.nremesa END, CASE WHEN NOT " + cRem +
                   " THEN h.fechacob END, CASE WHEN NOT " + cRem + " THEN v.tipocobr END, CASE WHEN NOT " + cRem +
                   " THEN " + cParte + " END, CASE WHEN NOT " + cRem + " THEN v.numdoc END"};
    // Pending, one by one.
    a << TRama{{"v.id", "0", "v.fvto", "v.codigo", "v.nombre", cEntradaV, cSalidaV, "true", "v.seriefac", "v.numfac",
                "v.nvto", "v.tipocobr", "''", "1", "v.observa"},
               cEntradaV,
               cSalidaV,
               true,
               "vto v",
               "coalesce(v.nremesa, 0) = 0 AND v.numdoc = '' AND v.ptspend <> 0",
               "v.fvto", QString()};
    // Pending, grouped by document.
    a << TRama{{"min(v.id)", "0", "v.fvto", "v.codigo", "min(v.nombre)",
                "CASE WHEN v.lcobro THEN sum(v.ptspend) ELSE 0 END", "CASE WHEN v.lcobro THEN 0 ELSE sum(v.ptspend) END",
                "true", uno("min(v.seriefac)", "' '", "false"), uno("min(v.numfac)", "0", "false"),
                uno("min(v.nvto)", "0", "false"), "v.tipocobr", "v.numdoc", "count(*)", "''"},
               cEntradaV,
               cSalidaV,
               true,
               "vto v",
               "coalesce(v.nremesa, 0) = 0 AND v.numdoc <> '' AND v.ptspend <> 0",
               "v.fvto", "v.lcobro, v.fvto, v.tipocobr, v.codigo, v.numdoc"};
    // Remittances not yet settled, at the remittance's date.
    a << TRama{{"min(v.id)", "v.nremesa", "v.fechar", "''", "''", "sum(v.ptsvto)", "0", "true", "' '", "0", "0",
                "min(v.tipocobr)", "min(v.numdoc)", "count(*)", "min(v.observa)"},
               "v.ptsvto", "0",
               true,
               "vto v",
               "v.lcobro AND v.sitvto = 'R' AND v.numfac > 0 AND v.nremesa > 0",
               "v.fechar", "v.nremesa, v.fechar"};
    // Order of the list: made alone, made grouped, pending alone, pending grouped by document,
    // open remittances. The last three read the vto CTE; the remittance branch counts each due's
    // whole ptsvto at the remittance date. The final ORDER BY, not this order, sorts the grid.
    return a;
}

// The account's dues that may be pending, with their party and remittance date.
const QString kVtos = QStringLiteral(
    "WITH vto AS (SELECT v.id, v.tipodoc LIKE '_V' AS lcobro, v.fvto, v.seriefac, v.numfac, v.nvto, v.ptsvto, "
    "v.ptspend, v.tipocobr, v.numdoc, v.nremesa, v.sitvto, v.observa, CASE WHEN v.tipodoc LIKE '_V' THEN b.codigoc ELSE "
    "p.codigop END AS codigo, CASE WHEN v.tipodoc LIKE '_V' THEN b.rsocialc ELSE p.rsocialp END AS nombre, r.fechar "
    "FROM vencimientos v LEFT JOIN faccli b ON (v.tipodoc LIKE '_V' AND v.tipodoc = b.tipodoc AND v.seriefac = "
    "b.seriefac AND v.numfac = b.numfac) LEFT JOIN facpro p ON (v.tipodoc LIKE '_C' AND v.seriefac = p.seriefac AND "
    "v.numfac = p.numfac) LEFT JOIN remesa r ON (v.tipodoc LIKE '_V' AND v.sitvto = 'R' AND v.nremesa = r.nremesa) "
    "WHERE v.ccaja = $1 AND ((v.tipodoc LIKE '_V' AND (v.ptspend <> 0 OR v.sitvto = 'R')) OR (v.tipodoc LIKE '_C' AND "
    "v.ptspend <> 0)))\n");

// While it lives, the account's rows are joined to their dues by hash: the
// planner otherwise probes the dues' index once per collection row, which
// on an account of many thousands of rows costs several times the scan.
class THashConVtos {
public:
    // Session settings on the connection: with nested-loop and merge joins off the planner is left
    // with hash joins; they last until the destructor, so the query meant to use them must run
    // inside the object's scope.
    explicit THashConVtos(TPGconnection* oCon) : oCon_(oCon)
    {
        TQuery q(oCon_);
        q.Query(QStringLiteral("SET enable_nestloop = off"));
        q.Query(QStringLiteral("SET enable_mergejoin = off"));
    }
    // RESET returns both settings to the server's defaults for the session.
    ~THashConVtos()
    {
        TQuery q(oCon_);
        q.Query(QStringLiteral("RESET enable_nestloop"));
        q.Query(QStringLiteral("RESET enable_mergejoin"));
    }

private:
    TPGconnection* oCon_;
};

} // namespace

// A level of 0 or less means counter accounts of 9 characters; the default range runs from the
// first day of the current year to today.
TMantPanelTesoreria::TMantPanelTesoreria(TPGconnection* oCon, int nNivel)
    : oCobros(oCon), oPagos(oCon), oCon_(oCon), nNivel_(nNivel > 0 ? nNivel : 9)
{
    const QDate hoy = TReloj::hoy();
    dDesde = QDate(hoy.year(), 1, 1);
    dHasta = hoy;
}

// Three forms: the grid over every date (both flags false), the grid between dDesde and dHasta
// (lConFecha, which wins if both are set), or the per-row amounts before dDesde (lAnteriores) that
// getSaldoAnterior sums. parametros must get the same flags so that $2 and $3 are bound exactly
// when used.
QString TMantPanelTesoreria::sentencia(bool lConFecha, bool lAnteriores) const
{
    QStringList aRamas;
    for (const TRama& r : ramas()) {
        QString cDonde = QStringLiteral(" WHERE ") + r.cDonde;
        if (lConFecha)
            cDonde += QStringLiteral(" AND ") + r.cCampoFecha + QStringLiteral(" >= $2 AND ") + r.cCampoFecha +
                      QStringLiteral(" <= $3");
        else if (lAnteriores)
            cDonde += QStringLiteral(" AND ") + r.cCampoFecha + QStringLiteral(" < $2");
        // Only estado and the two amounts are selected, so a grouped branch contributes each of
        // its source rows separately and the outer sums come out the same as over the grouped
        // rows.
        if (lAnteriores) {
            // Sums need no grouping: each source row once.
            aRamas << QStringLiteral("SELECT ") + (r.lTeorico ? QStringLiteral("true") : QStringLiteral("false")) +
                          QStringLiteral(" AS estado, (") + r.cEntrada + QStringLiteral(")::numeric AS ptscobra, (") +
                          r.cSalida + QStringLiteral(")::numeric AS ptspaga FROM ") + r.cDesde + cDonde;
            continue;
        }
        QStringList c;
        // Casting every expression keeps the branches' column types equal, e.g. the literal 0 of
        // nremesa in branch one and min(v.nremesa) in branch two both become numeric.
        for (int i = 0; i < r.aColumnas.size(); ++i)
            c << QStringLiteral("(%1)::%2 AS %3").arg(r.aColumnas.at(i), kTipos.at(i), kNombres.at(i));
        QString s = QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + r.cDesde + cDonde;
        if (!r.cAgrupar.isEmpty())
            s += QStringLiteral(" GROUP BY ") + r.cAgrupar;
        aRamas << s;
    }
    // The vto CTE goes in front so that the pending branches can read it.
    QString s = kVtos + QStringLiteral("SELECT * FROM ( ") + aRamas.join(QStringLiteral("\nUNION ALL ")) +
                QStringLiteral(" ) as temp ");
    // nEstado 2 keeps only pending rows, 3 only made ones, any other value all; recalcSaldos
    // accumulates in this ORDER BY's order.
    if (!lAnteriores) {
        if (nEstado == 2)
            s += QStringLiteral(" WHERE estado");
        else if (nEstado == 3)
            s += QStringLiteral(" WHERE NOT estado");
        s += QStringLiteral(" ORDER BY fechacob, seriefac, numfac, nvto, id");
    }
    return s;
}

QList<TValor> TMantPanelTesoreria::parametros(bool lConFecha, bool lAnteriores) const
{
    // The account, trimmed, is $1; the dates follow in the order sentencia numbers them.
    QList<TValor> a{cCuenta.trimmed()};
    if (lConFecha)
        a << dDesde << dHasta;
    else if (lAnteriores)
        a << dDesde;
    return a;
}

namespace {

// The values bound to a statement, one "$n = value" a line, dates as shown.
QString valoresLogTesoreria(const QList<TValor>& a)
{
    QStringList l;
    // Numbered from $1; dates are formatted with DTOC, every other value as text.
    for (qsizetype i = 0; i < a.size(); ++i)
        l << QStringLiteral("$%1 = ").arg(i + 1) +
                 (a.at(i).tipo() == TValor::Tipo::Fecha ? DTOC(a.at(i).toFecha()) : a.at(i).toTexto());
    return l.join(QStringLiteral("\r\n"));
}

// The technician's trace of a statement and of its values, each in its file.
void logTesoreria(const QString& cFichero, const QString& cFicheroValores, const QString& cSql,
                  const QList<TValor>& aValores)
{
    // Traces are written only in a technician session; with no global context nothing is written.
    if (!oP || !oP->lTecnico)
        return;
    LOGTXTEN(cFichero, cSql);
    LOGTXTEN(cFicheroValores, valoresLogTesoreria(aValores));
}

} // namespace

// Rows keep the statement's order. The opening balance is read before recalcSaldos because the
// running balances start from it.
bool TMantPanelTesoreria::loadBrowse()
{
    const bool lFecha = !lTodasFechas;
    const QString cSql = sentencia(lFecha);
    logTesoreria(QStringLiteral("MiLogTESORERIA.txt"), QStringLiteral("MiLog.txt"), cSql, parametros(lFecha));
    WAITON();
    TQuery q(oCon_);
    bool lOk;
    {
        // Hash-join settings only for this query; they are reset before WAITOFF.
        THashConVtos oHash(oCon_);
        lOk = q.Query(cSql, parametros(lFecha));
    }
    WAITOFF();
    // Cleared before the check, so a failed statement leaves an empty grid.
    aFilas.clear();
    if (!lOk) {
        MSGSTOP(q.cError(), TMantPadreCobPag::TITULO_ERROR);
        return false;
    }
    aFilas.reserve(q.nRows());
    for (int i = 0; i < q.nRows(); ++i) {
        TMovTesoreria r;
        // Positions follow kNombres; numeric columns arrive as decimals and are narrowed to
        // integers.
        r.id = q.valor(i, 0).toDecimal().toLongLong();
        r.nRemesa = q.valor(i, 1).toDecimal().toLongLong();
        r.fFecha = q.valor(i, 2).toFecha();
        r.cCodigo = q.valor(i, 3).toTexto().trimmed();
        r.cRsocial = q.valor(i, 4).toTexto().trimmed();
        r.nEntrada = q.valor(i, 5).toDecimal();
        r.nSalida = q.valor(i, 6).toDecimal();
        r.lTeorico = q.valor(i, 7).toLogico();
        r.cSerie = q.valor(i, 8).toTexto().trimmed();
        r.nNumero = q.valor(i, 9).toDecimal().toLongLong();
        r.nVto = int(q.valor(i, 10).toDecimal().toLongLong());
        r.cTipo = q.valor(i, 11).toTexto().trimmed();
        r.cNumdoc = q.valor(i, 12).toTexto().trimmed();
        r.nCuentaVtos = int(q.valor(i, 13).toDecimal().toLongLong());
        r.cObserva = q.valor(i, 14).toTexto().trimmed();
        aFilas << r;
    }
    getSaldoAnterior();
    recalcSaldos();
    return true;
}

// With every date shown nothing lies before the range, so all four sums stay zero; a failing
// statement also leaves them zero, without a message.
TSaldosAnteriores TMantPanelTesoreria::getSaldoAnterior()
{
    oAnt = TSaldosAnteriores{};
    if (lTodasFechas)
        return oAnt;
    TQuery q(oCon_);
    // Real sums take only made rows (estado false); theoretical sums take made and pending rows
    // together, so the theoretical opening includes the real one.
    const QString cSql =
        QStringLiteral("SELECT coalesce(sum(ptscobra) FILTER (WHERE NOT estado), 0), coalesce(sum(ptspaga) FILTER (WHERE "
                       "NOT estado), 0), coalesce(sum(ptscobra), 0), coalesce(sum(ptspaga), 0) FROM (") +
        sentencia(false, true) + QStringLiteral(") AS ant");
    logTesoreria(QStringLiteral("MiLog2.txt"), QStringLiteral("MiLog3.txt"), cSql, parametros(false, true));
    bool lOk;
    {
        THashConVtos oHash(oCon_);
        lOk = q.Query(cSql, parametros(false, true));
    }
    if (!lOk || q.nRows() == 0)
        return oAnt;
    oAnt.entradarealant = q.valor(0, 0).toDecimal();
    oAnt.salidarealant = q.valor(0, 1).toDecimal();
    oAnt.entradateoricoant = q.valor(0, 2).toDecimal();
    oAnt.salidateoricoant = q.valor(0, 3).toDecimal();
    oAnt.saldorealant = oAnt.entradarealant - oAnt.salidarealant;
    oAnt.saldoteoricoant = oAnt.entradateoricoant - oAnt.salidateoricoant;
    return oAnt;
}

// Running balances in grid order: made rows move both, pending rows only the theoretical one. E.g.
// opening real 100 and theoretical 150; a made inflow of 50 gives 150 and 200; a pending outflow
// of 30 then gives 150 and 170.
void TMantPanelTesoreria::recalcSaldos()
{
    TDecimal nReal = oAnt.saldorealant;
    TDecimal nTeorico = oAnt.saldoteoricoant;
    for (TMovTesoreria& r : aFilas) {
        const TDecimal n = r.nEntrada - r.nSalida;
        if (!r.lTeorico)
            nReal += n;
        nTeorico += n;
        r.nSaldoReal = nReal;
        r.nSaldoTeorico = nTeorico;
    }
}

// Over every row, made and pending alike.
void TMantPanelTesoreria::totales(TDecimal& nEntradas, TDecimal& nSalidas) const
{
    nEntradas = nSalidas = TDecimal(0);
    for (const TMovTesoreria& r : aFilas) {
        nEntradas += r.nEntrada;
        nSalidas += r.nSalida;
    }
}

// Rows with no dues behind them show their own text; the others get a description from their
// remittance, their single invoice or their due count. A row with neither amount counts as inflow.
// For series A, invoice 7, due 1, cFra reads "A/     7 Vto: 1".
QString TMantPanelTesoreria::getObservacionesLinea(const TMovTesoreria& r)
{
    if (r.nCuentaVtos == 0)
        return r.cObserva;
    const QString cBase = QStringLiteral("Unión de ") + QString::number(r.nCuentaVtos) + QStringLiteral(" Vtos.");
    const bool lEntrada = !r.nEntrada.isZero() || r.nSalida.isZero();
    const QString cFra = r.cSerie.trimmed() + u'/' + QString::number(r.nNumero).rightJustified(6, u' ') +
                         QStringLiteral(" Vto:") + QString::number(r.nVto).rightJustified(2, u' ');
    // Remittance number through the "999,999" mask, trimmed.
    const QString cRemesa = TRANSFORMNUM(TDecimal(r.nRemesa), QStringLiteral("999,999")).trimmed();
    if (r.lTeorico) {
        if (r.nRemesa > 0)
            return QStringLiteral("Pend. Remesa Nº:") + cRemesa;
        if (r.nCuentaVtos == 1)
            return QStringLiteral("Pend. Fra:") + cFra;
        return (lEntrada ? QStringLiteral("Pend. Cobro ") : QStringLiteral("Pend. Pago ")) + cBase;
    }
    if (r.nRemesa > 0)
        return QStringLiteral("Cobro Remesa Nº:") + cRemesa;
    if (r.nCuentaVtos == 1)
        return (lEntrada ? QStringLiteral("Cobro Fra:") : QStringLiteral("Pago Fra:")) + cFra;
    return (lEntrada ? QStringLiteral("Cobro ") : QStringLiteral("Pago ")) + cBase;
}

// Only the kind's name when the row has no document; with one, the name cut to ten characters plus
// the remittance mark or the document number.
QString TMantPanelTesoreria::textoTipo(const TMovTesoreria& r)
{
    const QString cNombre = TMantPadreCobPag::nombreTipo(r.cTipo);
    if (r.cNumdoc.isEmpty())
        return cNombre;
    const QString c = cNombre.left(10).trimmed();
    return r.nRemesa > 0 ? c + QStringLiteral(" (Remesa)") : c + QStringLiteral(" - ") + r.cNumdoc;
}

QString TMantPanelTesoreria::msgLongitud(const QString& cCuenta, int nNivel)
{
    return QStringLiteral("La cuenta contable ") + cCuenta + QStringLiteral(" no tiene la longitud correcta de ") +
           QString::number(nNivel);
}

// Rolls back on failure and commits only when lOk, returning true only if the commit succeeds. The
// connection's errors and messages are shown only once no transaction remains open, so a call
// inside an outer bracket leaves them for that bracket.
bool TMantPanelTesoreria::finTransaccion(bool lOk)
{
    if (!lOk)
        oCon_->RollBack();
    const bool lHecho = lOk && oCon_->EndTrans();
    if (!oCon_->enTransaccion()) {
        oCon_->ShowErrores();
        oCon_->ShowMsgs();
    }
    return lHecho;
}

// Confirms a pending row. Made rows and rows with no amount are refused; outflows on a 572 account
// refuse the cash kind 'E', and inflows refuse remittances. Only accounts of groups 570, 572 and
// 520 go on to comprobarCobro; any other returns false with no message.
bool TMantPanelTesoreria::Compext(int n)
{
    if (n < 0 || n >= aFilas.size())
        return false;
    // A copy, because comprobarCobro reloads aFilas.
    const TMovTesoreria r = aFilas.at(n);
    if (!r.lTeorico) {
        MSGALERT(MSG_YA_COMPROBADO, TMantPadreCobPag::TITULO_ATENCION2);
        return false;
    }
    if (r.nEntrada.isZero() && r.nSalida.isZero()) {
        MSGALERT(MSG_CERO, TITULO_ATENCION);
        return false;
    }
    const QString cGrupo = cCuenta.trimmed().left(3);
    const bool lTesoreria = cGrupo == u"570" || cGrupo == u"572" || cGrupo == u"520";
    if (!r.nSalida.isZero()) {
        if (cCuenta.trimmed().startsWith(QStringLiteral("572")) && r.cTipo == u"E") {
            MSGALERT(MSG_EFECTIVO_BANCO, TMantPadreCobPag::TITULO_ATENCION2);
            return false;
        }
        return lTesoreria && comprobarCobro(r, true);
    }
    if (r.nRemesa > 0) {
        MSGALERT(MSG_REMESA, TMantPadreCobPag::TITULO_ATENCION2);
        return false;
    }
    return lTesoreria && comprobarCobro(r, false);
}

// Comprobar_Cobro and Comprobar_Pago: the dues behind the row collected or
// paid through the collections panel's rules (locked, what is pending).
bool TMantPanelTesoreria::comprobarCobro(const TMovTesoreria& r, bool lPago)
{
    // Payments go through the supplier panel and collections through the customer panel; that
    // panel's cobrarVtos does the locked writing.
    TMantPadreCobPag& m = lPago ? static_cast<TMantPadreCobPag&>(oPagos) : static_cast<TMantPadreCobPag&>(oCobros);
    // A row with a document stands for a pending group; its dues are found again by party, kind,
    // document, due date and account, only those still pending and outside any remittance, in
    // series, number and due order.
    const bool lAgrupado = !r.cNumdoc.isEmpty();
    QList<TMantPadreCobPag::TClaveVto> aVtos;
    if (lAgrupado) {
        TQuery q(oCon_);
        const QString cSql =
            lPago ? QStringLiteral("SELECT v.seriefac, v.numfac, v.nvto FROM vencimientos v LEFT JOIN facpro b ON "
                                   "(v.seriefac = b.seriefac AND v.numfac = b.numfac) WHERE v.tipodoc = 'EC' AND "
                                   "b.codigop = $1")
                  : QStringLiteral("SELECT v.seriefac, v.numfac, v.nvto FROM vencimientos v LEFT JOIN faccli b ON "
                                   "(v.tipodoc = b.tipodoc AND v.seriefac = b.seriefac AND v.numfac = b.numfac) WHERE "
                                   "v.tipodoc = 'SV' AND b.codigoc = $1");
        if (q.Query(cSql + QStringLiteral(" AND v.tipocobr = $2 AND v.numdoc = $3 AND v.fvto = $4 AND v.ccaja = $5 AND "
                                          "v.ptspend <> 0 AND coalesce(v.nremesa, 0) = 0 ORDER BY v.seriefac, v.numfac, "
                                          "v.nvto"),
                    {r.cCodigo, r.cTipo, r.cNumdoc, r.fFecha, cCuenta.trimmed()}))
            for (int i = 0; i < q.nRows(); ++i)
                aVtos << TMantPadreCobPag::TClaveVto{q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toDecimal().toLongLong(),
                                                     int(q.valor(i, 2).toDecimal().toLongLong())};
        // No matching due is still pending, or the query failed: refused with a message before any
        // dialog.
        if (aVtos.isEmpty()) {
            MSGALERT(lPago ? MSG_SIN_VTOS_PAGO : MSG_SIN_VTOS_COBRO, TITULO_ATENCION);
            return false;
        }
    } else {
        aVtos << TMantPadreCobPag::TClaveVto{r.cSerie, r.nNumero, r.nVto};
    }
    // For collections, each invoice passes the global context's point-of-sale check before the
    // dialog; one refusal stops the whole row.
    if (!lPago && oP) {
        for (const auto& k : aVtos)
            if (oP->checkIsFraTPV(k.cSerie, int(k.nNumero)))
                return false;
    }
    // The dialog shows the row's amount as the whole, nothing collected and all of it pending;
    // cobrarVtos writes what is pending at lock time, not this figure.
    const TDecimal nImporte = lPago ? r.nSalida : r.nEntrada;
    QVariantMap d{{QStringLiteral("modo"), QStringLiteral("tesoreria")},
                  {QStringLiteral("pagos"), lPago},
                  {QStringLiteral("tercero"), r.cCodigo + QStringLiteral(" - ") + r.cRsocial},
                  {QStringLiteral("vencimiento"), lAgrupado ? QStringLiteral("Varios vencimientos")
                                                            : r.cSerie + QStringLiteral(" / ") +
                                                                  QString::number(r.nNumero) + QStringLiteral(" / ") +
                                                                  QString::number(r.nVto)},
                  {QStringLiteral("importe"), QVariant::fromValue(nImporte)},
                  {QStringLiteral("cobrado"), QVariant::fromValue(TDecimal(0))},
                  {QStringLiteral("pendiente"), QVariant::fromValue(nImporte)},
                  {QStringLiteral("fecha"), r.fFecha},
                  {QStringLiteral("ccaja"), cCuenta.trimmed()},
                  {QStringLiteral("documento"), r.cSerie.trimmed()}};
    // Only acceptance (1) goes on.
    if (UI().dialogo(TMantPadreCobPag::DLG_COBRAR, d) != 1)
        return false;
    // The account is the panel's, whatever the dialog says.
    const TDatosCobro c{d.value(QStringLiteral("fecha")).toDate(), cCuenta.trimmed(),
                        d.value(QStringLiteral("documento")).toString().trimmed(),
                        d.value(QStringLiteral("observa")).toString().trimmed()};
    QString cMotivo;
    // lConDocumento true accepts dues that carry a document, which every grouped row's dues do.
    const bool lOk = m.cobrarVtos(aVtos, c, true, &cMotivo);
    // Reloaded whatever the outcome, so the grid shows the dues as cobrarVtos left them.
    loadBrowse();
    if (!lOk) {
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    if (lAgrupado)
        MSGINFO(lPago ? MSG_PAGO_VARIOS : MSG_COBRO_VARIOS, TMantPadreCobPag::TITULO_INFORMACION);
    else
        MSGINFO(lPago ? MSG_PAGO_OK : MSG_COBRO_OK, TMantPadreCobPag::TITULO_INFORMACION);
    return true;
}

// Key of a manual movement or transfer: "MB", two year digits and an eight-digit number; a year
// ending in 07 and number 42 give "MB0700000042". insertarMovimiento stores the two year digits as
// seriefac.
QString TMantPanelTesoreria::claveMovimiento(int nAnio, qint64 nNumero)
{
    return QStringLiteral("MB") + QString::number(nAnio % 100).rightJustified(2, u'0') +
           QString::number(nNumero).rightJustified(8, u'0');
}

// Locks the year's numbering (histcobpag.nmovmanual, keyed by the year's two digits with invoice
// and due 0, up to 99999999) before reading the highest number; both callers run it inside their
// transaction. A failed lock adds the lock error to the connection; a failed query returns false
// and adds nothing.
bool TMantPanelTesoreria::numeroMovimiento(qint64* nNumero, QString* cClave)
{
    const int nAnio = TReloj::hoy().year();
    const QString cAnio = QString::number(nAnio % 100).rightJustified(2, u'0');
    TSerieNumeros s;
    s.cTabla = QStringLiteral("histcobpag");
    s.cCampo = QStringLiteral("nmovmanual");
    s.aClave = {{QStringLiteral("seriefac"), TValor(cAnio)}, {QStringLiteral("numfac"), TValor(0)},
                {QStringLiteral("nvto"), TValor(0)}};
    s.nMaximo = 99999999;
    TNumerador oNum(oCon_, s);
    if (oNum.bloquear() != TNumerador::TResultado::Asignado) {
        oCon_->AddError(0, TPublic::textoLockFile(QStringLiteral("TESORERIA")));
        return false;
    }
    // The highest among the manual movements and transfers of the year.
    TQuery q(oCon_);
    // Only rows with a key (vieneasi) count; the first movement of a year gets 1.
    if (!q.Query(QStringLiteral("SELECT coalesce(max(nmovmanual), 0) + 1 FROM histcobpag WHERE tipodoc IN ('EC', 'SV') "
                                "AND numfac = 0 AND nvto = 0 AND seriefac = $1 AND coalesce(vieneasi, '') <> ''"),
                 {cAnio}) ||
        q.nRows() == 0)
        return false;
    *nNumero = q.valor(0, 0).toDecimal().toLongLong();
    *cClave = claveMovimiento(nAnio, *nNumero);
    return true;
}

namespace {

// One account row with no invoice (numfac and nvto 0), with the amount as both due and collected,
// contabil 'N', and account, document and text cut to 9, 10 and 50 characters.
bool insertarMovimiento(TPGconnection* oCon, const QString& cTipodoc, const QString& cCaja, const TDatosMovimiento& d,
                        const QString& cObserva, const QString& cClave, qint64 nNumero)
{
    TQuery q(oCon);
    return q.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, "
                                  "ccaja, document, observa, modulo, contabil, vieneasi, nmovmanual, hora) VALUES ($1, $2, "
                                  "0, 0, $3, $4, $4, $5, $6, $7, '', 'N', $8, $9, $10)"),
                   {cTipodoc, cClave.mid(2, 2), d.fFecha, d.nImporte, cCaja.left(9), d.cDocumento.left(10),
                    cObserva.left(50), cClave, TValor(nNumero), HORAACTUAL()});
}

} // namespace

// Checks before opening the transaction: a counter account of exactly nNivel_ characters, a
// non-zero amount and an account other than the panel's; each refusal sets cMotivo when one is
// given. With no accounting component the entry is skipped and only the row is written. Outflows
// are written as EC and inflows as SV, which the grid reads as out and in.
bool TMantPanelTesoreria::newMovManual(const TDatosMovimiento& d, QString* cMotivo)
{
    const QString cContra = d.cCuenta.trimmed();
    const QString cPropia = cCuenta.trimmed();
    if (cContra.size() != nNivel_) {
        if (cMotivo)
            *cMotivo = msgLongitud(cContra, nNivel_);
        return false;
    }
    if (d.nImporte.isZero()) {
        if (cMotivo)
            *cMotivo = MSG_MOV_CERO;
        return false;
    }
    if (cContra == cPropia) {
        if (cMotivo)
            *cMotivo = MSG_MISMA_CUENTA;
        return false;
    }
    const bool lSalida = d.cTipo == u"S";
    if (!oCon_->BeginTrans())
        return false;
    qint64 nNumero = 0;
    QString cClave;
    bool lOk = numeroMovimiento(&nNumero, &cClave);
    QString cObserva = d.cObserva.trimmed();
    // The default text names both accounts in the direction of the money.
    if (cObserva.isEmpty())
        cObserva = lSalida ? QStringLiteral("Movimiento salida a ") + cPropia + u'-' + cContra
                           : QStringLiteral("Movimiento entrada desde ") + cContra + u'-' + cPropia;
    // Money leaves cSale and reaches cLlega; the entry's two lines carry the same amount and
    // differ in account and flag.
    const QString cSale = lSalida ? cPropia : cContra;
    const QString cLlega = lSalida ? cContra : cPropia;
    TContabilizador* c = TPublic::contabilizador();
    if (lOk && c)
        lOk = c->asientoVieneasi(cClave, d.fFecha, d.cDocumento,
                                 {TLineaContable{cSale, cObserva, false, d.nImporte},
                                  TLineaContable{cLlega, cObserva, true, d.nImporte}});
    lOk = lOk && insertarMovimiento(oCon_, lSalida ? QStringLiteral("EC") : QStringLiteral("SV"), cPropia, d, cObserva,
                                    cClave, nNumero);
    return finTransaccion(lOk);
}

// Transfer: no length check, and the other account is cut to nine characters. Two rows share one
// key and number, EC in the origin account and SV in the destination, so each account's grid sees
// its own side; borrarMovimiento removes both through that key.
bool TMantPanelTesoreria::newHistMovEntreCuentas(const TDatosMovimiento& d, QString* cMotivo)
{
    if (d.nImporte.isZero()) {
        if (cMotivo)
            *cMotivo = MSG_MOV_CERO;
        return false;
    }
    const QString cOtra = d.cCuenta.trimmed().left(9);
    const QString cPropia = cCuenta.trimmed();
    if (cOtra == cPropia) {
        if (cMotivo)
            *cMotivo = MSG_MISMA_TESORERIA;
        return false;
    }
    const bool lSalida = d.cTipo == u"S";
    const QString cOrigen = lSalida ? cPropia : cOtra;
    const QString cDestino = lSalida ? cOtra : cPropia;
    if (!oCon_->BeginTrans())
        return false;
    qint64 nNumero = 0;
    QString cClave;
    bool lOk = numeroMovimiento(&nNumero, &cClave);
    TContabilizador* c = TPublic::contabilizador();
    if (lOk && c)
        lOk = c->asientoVieneasi(cClave, d.fFecha, d.cDocumento,
                                 {TLineaContable{cOrigen, QStringLiteral("Salida de dinero a ") + cDestino, false,
                                                 d.nImporte},
                                  TLineaContable{cDestino, QStringLiteral("Entrada de dinero desde ") + cOrigen, true,
                                                 d.nImporte}});
    lOk = lOk && insertarMovimiento(oCon_, QStringLiteral("EC"), cOrigen, d, d.cObserva.trimmed(), cClave, nNumero);
    lOk = lOk && insertarMovimiento(oCon_, QStringLiteral("SV"), cDestino, d, d.cObserva.trimmed(), cClave, nNumero);
    return finTransaccion(lOk);
}

namespace {

// Dialog defaults are today and kind E; only acceptance fills d. The kind is reduced to its first
// letter in upper case, so "s" also means outflow.
bool pedirMovimiento(bool lTransferencia, const QString& cCuenta, TDatosMovimiento* d)
{
    QVariantMap m{{QStringLiteral("transferencia"), lTransferencia},
                  {QStringLiteral("cuenta"), cCuenta},
                  {QStringLiteral("fecha"), TReloj::hoy()},
                  {QStringLiteral("tipo"), QStringLiteral("E")}};
    if (UI().dialogo(TMantPanelTesoreria::DLG_NUEVO_MOV, m) != 1)
        return false;
    d->fFecha = m.value(QStringLiteral("fecha")).toDate();
    d->cObserva = m.value(QStringLiteral("observa")).toString();
    d->cTipo = m.value(QStringLiteral("tipo")).toString().left(1).toUpper();
    d->nImporte = m.value(QStringLiteral("importe")).value<TDecimal>();
    d->cDocumento = m.value(QStringLiteral("documento")).toString().trimmed();
    d->cCuenta = m.value(QStringLiteral("contrapartida")).toString();
    return true;
}

} // namespace

bool TMantPanelTesoreria::NuevoMov()
{
    TDatosMovimiento d;
    if (!pedirMovimiento(false, cCuenta, &d))
        return false;
    QString cMotivo;
    if (!newMovManual(d, &cMotivo)) {
        // Length refusals are recognised by msgLongitud's opening words and get their own title.
        if (cMotivo.startsWith(QStringLiteral("La cuenta contable")))
            MSGALERT(cMotivo, TITULO_RECTIFIQUE);
        else if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_MOV_OK, TMantPadreCobPag::TITULO_INFORMACION);
    loadBrowse();
    return true;
}

bool TMantPanelTesoreria::movEntreCuentas()
{
    TDatosMovimiento d;
    if (!pedirMovimiento(true, cCuenta, &d))
        return false;
    QString cMotivo;
    if (!newHistMovEntreCuentas(d, &cMotivo)) {
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_MOV_OK, TMantPadreCobPag::TITULO_INFORMACION);
    loadBrowse();
    return true;
}

// Only rows without an invoice (numfac 0) are found; an unknown id returns false before any
// transaction. A row with a key takes every row of that key and its entry with it; a row without
// one goes alone.
bool TMantPanelTesoreria::borrarMovimiento(qint64 id, QString* cMensaje)
{
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT coalesce(vieneasi, '') FROM histcobpag WHERE id = $1 AND numfac = 0"),
                 {TValor(id)}) ||
        q.nRows() == 0)
        return false;
    const QString cClave = q.valor(0, 0).toTexto().trimmed();
    if (!oCon_->BeginTrans())
        return false;
    bool lOk;
    if (!cClave.isEmpty()) {
        // Both halves of a transfer and the entry.
        lOk = q.Query(QStringLiteral("DELETE FROM histcobpag WHERE vieneasi = $1 AND numfac = 0"), {cClave});
        TContabilizador* c = TPublic::contabilizador();
        // With no accounting component only the rows are deleted.
        lOk = lOk && (!c || c->delVieneasi(cClave));
        *cMensaje = MSG_BORRADO_ASIENTOS;
    } else {
        lOk = q.Query(QStringLiteral("DELETE FROM histcobpag WHERE id = $1 AND numfac = 0"), {TValor(id)});
        *cMensaje = MSG_BORRADO;
    }
    return finTransaccion(lOk);
}

// Only made rows with no dues behind them (cuentavtos 0) can be deleted; the user confirms first,
// and an id of 0 is refused after that.
bool TMantPanelTesoreria::delMovManual(int n)
{
    if (n < 0 || n >= aFilas.size())
        return false;
    const TMovTesoreria r = aFilas.at(n);
    if (r.nCuentaVtos != 0 || r.lTeorico) {
        MSGALERT(MSG_SOLO_MANUALES, TITULO_ATENCION);
        return false;
    }
    if (!MSGNOYES(QStringLiteral("Desea borrar el movimiento de fecha:") + DTOC(r.fFecha) + QStringLiteral("\r\n[") +
                      getObservacionesLinea(r) + u']',
                  TITULO_DECIDA))
        return false;
    if (r.id == 0) {
        MSGALERT(MSG_ID_CERO, TITULO_ATENCION);
        return false;
    }
    QString cMensaje;
    if (!borrarMovimiento(r.id, &cMensaje))
        return false;
    MSGINFO(cMensaje, TMantPadreCobPag::TITULO_INFORMACION);
    loadBrowse();
    return true;
}

// Dues behind a grouped row. A remittance gives its collection dues by remittance number, with the
// date from remesa, or the row's date when none is found. Any other row gives the party's dues of
// that kind, document and account: an outflow row reads the supplier view, every other row the
// customer one. Each due becomes a map under aCampos' keys; a failed query gives an empty list.
QList<QVariantMap> TMantPanelTesoreria::desgloseVtos(const TMovTesoreria& r, QString* cTitulo) const
{
    QList<QVariantMap> a;
    const bool lPago = !r.nSalida.isZero();
    QString cSql;
    QList<TValor> aParams;
    if (r.nRemesa > 0) {
        cSql = QStringLiteral("SELECT codigoc, rsocialc, seriefac, numfac, nvto, numdoc, fvto, ptsvto, ptscobra, ptspend "
                              "FROM vvtospendcli WHERE nremesa = $1 ORDER BY seriefac, numfac, nvto");
        aParams << TValor(r.nRemesa);
        TQuery f(oCon_);
        QDate fRemesa = r.fFecha;
        if (f.Query(QStringLiteral("SELECT fechar FROM remesa WHERE nremesa = $1"), {TValor(r.nRemesa)}) && f.nRows() > 0)
            fRemesa = f.valor(0, 0).toFecha();
        *cTitulo = QStringLiteral("Desglose Vtos. COBRO [ REMESA Nº ") + QString::number(r.nRemesa) +
                   QStringLiteral("]") + QStringLiteral(" Fecha:") + DTOC(fRemesa);
    } else {
        // The pending amount stands in for the paid one on pending rows.
        cSql = lPago ? QStringLiteral("SELECT codigop, rsocialp, seriefac, numfac, nvto, numdoc, fvto, ptsvto, ptscobra, "
                                      "ptspend FROM vvtospendpro WHERE codigop = $1")
                     : QStringLiteral("SELECT codigoc, rsocialc, seriefac, numfac, nvto, numdoc, fvto, ptsvto, ptscobra, "
                                      "ptspend FROM vvtospendcli WHERE codigoc = $1");
        cSql += QStringLiteral(" AND tipocobr = $2 AND numdoc = $3 AND ccaja = $4 ORDER BY seriefac, numfac, nvto");
        aParams << r.cCodigo << r.cTipo << r.cNumdoc << cCuenta.trimmed();
        *cTitulo = (lPago ? QStringLiteral("Desglose Vtos. PAGO [") : QStringLiteral("Desglose Vtos. COBRO [")) +
                   r.cCodigo + u'-' + r.cRsocial + QStringLiteral("]") + QStringLiteral(" Fecha:") + DTOC(r.fFecha);
    }
    TQuery q(oCon_);
    if (!q.Query(cSql, aParams))
        return a;
    const QStringList aCampos{"codigo", "rsocial", "seriefac", "numfac", "nvto", "numdoc",
                              "fvto",   "ptsvto",  "ptscobra", "ptspend"};
    for (int i = 0; i < q.nRows(); ++i) {
        QVariantMap m;
        for (int j = 0; j < aCampos.size(); ++j)
            m[aCampos.at(j)] = q.valor(i, j).toVariant();
        a << m;
    }
    return a;
}

// Only rows that group several dues or a remittance have a breakdown; the others return false
// without a dialog.
bool TMantPanelTesoreria::showDesgloseVto(int n)
{
    if (n < 0 || n >= aFilas.size())
        return false;
    const TMovTesoreria& r = aFilas.at(n);
    if (r.nCuentaVtos <= 1 && r.nRemesa == 0)
        return false;
    QString cTitulo;
    const QList<QVariantMap> a = desgloseVtos(r, &cTitulo);
    QVariantList l;
    for (const QVariantMap& m : a)
        l << m;
    QVariantMap d{{QStringLiteral("titulo"), cTitulo},
                  {QStringLiteral("filas"), l},
                  {QStringLiteral("clientes"), r.nRemesa > 0 || !r.nSalida.isZero()}};
    UI().dialogo(DLG_DESGLOSE, d);
    return true;
}

// One map per grid row, in grid order, with the texts the grid shows: the kind text, "P" on
// pending rows, the built description and both running balances.
QList<QVariantMap> TMantPanelTesoreria::datosInforme() const
{
    QList<QVariantMap> a;
    for (const TMovTesoreria& r : aFilas)
        a << QVariantMap{{QStringLiteral("fechacob"), r.fFecha},
                         {QStringLiteral("ccclipro"), r.cCodigo},
                         {QStringLiteral("rsocial"), r.cRsocial},
                         {QStringLiteral("tipocobr"), textoTipo(r)},
                         {QStringLiteral("estado"), r.lTeorico ? QStringLiteral("P") : QString()},
                         {QStringLiteral("observa"), getObservacionesLinea(r)},
                         {QStringLiteral("ptscobra"), QVariant::fromValue(r.nEntrada)},
                         {QStringLiteral("ptspaga"), QVariant::fromValue(r.nSalida)},
                         {QStringLiteral("saldoreal"), QVariant::fromValue(r.nSaldoReal)},
                         {QStringLiteral("saldoteorico"), QVariant::fromValue(r.nSaldoTeorico)}};
    return a;
}

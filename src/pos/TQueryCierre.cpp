/*
 * Computes a cash close from the current row of a close dataset. It builds parameterised WHERE
 * clauses from the row's period and register mask, totals the matching payment rows (histcobpag)
 * and tickets (faccli) with aggregate queries, and writes the figures back into the same row.
 * calcCierre and calcCierreMarcado differ only in their filters; both go through calcular, which
 * adds the previous close's counted cash, the sales total and the VAT per rate, and then the
 * difference against the count. marcaCierre stamps the rows chosen by the same filters with the
 * register and close number, and desmarcaCierre clears that stamp. cError_ keeps the server text
 * of the last failed statement, and calcular shows it in its message.
 */
#include "pos/TQueryCierre.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TSQLconnection.h"
#include "documents/TImportesDoc.h"
#include "shell/TPublic.h"

#include <algorithm>

namespace {

// Placeholders are numbered by the list's size after the append, so clauses built one after
// another stay aligned with their values. Example: a list that already holds two values gets "$3"
// for the next one.
QString param(QList<TValor>& a, const TValor& v)
{
    a << v;
    return QStringLiteral("$%1").arg(a.size());
}

} // namespace

// Example: "0?%" becomes "0_\%%". The "?" becomes "_", the typed "%" is escaped with PostgreSQL's
// default LIKE escape, and the trailing "%" matches anything after the mask.
QString TQueryCierre::patronMascara(const QString& cMascara)
{
    QString c;
    for (const QChar ch : cMascara) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            c += u'\\';
        c += ch == u'?' ? u'_' : ch;
    }
    return c + u'%';
}

// The three-part test of a period that may start and end at given times. A
// row without a time (written by a screen that keeps none) belongs to its
// day: on the first or the last day of the period it is in, so the first
// close that covers that day counts it.
QString TQueryCierre::periodo(const QString& cFecha, QList<TValor>& aParams) const
{
    // The values are appended in the order f1c, dhora, f2c, hhora, so they take consecutive
    // placeholders. Example: for a period from the 1st to the 3rd, a row dated the 2nd always
    // counts, and a row dated the 1st counts only from dhora on or when it has no time.
    const QString f1 = param(aParams, oDs_->get(QStringLiteral("f1c")));
    const QString d = param(aParams, oDs_->get(QStringLiteral("dhora")).toTexto());
    const QString f2 = param(aParams, oDs_->get(QStringLiteral("f2c")));
    const QString h = param(aParams, oDs_->get(QStringLiteral("hhora")).toTexto());
    return QStringLiteral(" AND ( (%1 = %2::date AND (hora >= %3 OR %6)) OR (%1 = %4::date AND (hora <= %5 OR %6)) OR "
                          "(%1 > %2::date AND %1 < %4::date) )")
        .arg(cFecha, f1, d, f2, h, QStringLiteral("coalesce(btrim(hora), '') = ''"));
}

QString TQueryCierre::getWhereHist(QList<TValor>& aParams) const
{
    // Only rows not yet in a close are taken, never open tables or accounts. The rows are either
    // EC movements or TPV payments in cash, voucher or card. With an empty list the period takes
    // $1 to $4 and the mask takes $5.
    QString c = QStringLiteral(" WHERE coalesce(numcierre, 0) = 0 AND tipodoc <> 'TA' AND ( tipodoc = 'EC' OR ( modulo = 'TPV' AND "
                               "fpagotpv IN ('Efectivo','Vale','Tarjeta') ) )");
    c += periodo(QStringLiteral("fechacob"), aParams);
    c += QStringLiteral(" AND RPAD(seriefac,2) LIKE ") +
         param(aParams, patronMascara(oDs_->get(QStringLiteral("cajacier")).toTexto().trimmed()));
    return c;
}

QString TQueryCierre::getWhereFaccli(QList<TValor>& aParams) const
{
    // Only TPV tickets of type SV that are not yet closed are taken, filtered by the same period
    // and mask as the payments.
    QString c = QStringLiteral(" WHERE coalesce(numcierre, 0) = 0 AND modulo = 'TPV' AND tipodoc = 'SV'");
    c += periodo(QStringLiteral("ffaccl"), aParams);
    c += QStringLiteral(" AND RPAD(seriefac,2) LIKE ") +
         param(aParams, patronMascara(oDs_->get(QStringLiteral("cajacier")).toTexto().trimmed()));
    return c;
}

bool TQueryCierre::calcCierre(bool lMensajes)
{
    // Each clause numbers its own placeholders from $1, so each query needs its own parameter
    // list.
    QList<TValor> aHist, aFac;
    const QString cHist = getWhereHist(aHist);
    const QString cFac = getWhereFaccli(aFac);
    return calcular(cHist, aHist, cFac, aFac, lMensajes);
}

bool TQueryCierre::calcCierreMarcado()
{
    // Both clauses use only $1 and $2, so one list serves both queries. No messages are shown for
    // a saved close.
    const QList<TValor> a{oDs_->get(QStringLiteral("caja")).toTexto().trimmed(), oDs_->get(QStringLiteral("ncierre"))};
    const QString c = QStringLiteral(" WHERE seriecierre = $1 AND numcierre = $2");
    return calcular(c, a, c + QStringLiteral(" AND tipodoc = 'SV'"), a, false);
}

bool TQueryCierre::calcular(const QString& cWhereHist, const QList<TValor>& aHist, const QString& cWhereFac,
                            const QList<TValor>& aFac, bool lMensajes)
{
    // Each figure of a close is at the cent (rows written before amounts
    // were kept at the cent may hold fractions of it; the server's round()
    // is the documents' rule, half away from zero), and the totals are made
    // of those figures, so the close adds up as it is printed.
    const QString cSql = QStringLiteral(
        "SELECT count(*) AS nfilas,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE tipodoc = 'ME'), 0), 2) AS ev,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE tipodoc = 'MS'), 0), 2) AS sv,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE tipodoc = 'EC' AND ccaja LIKE '570%'), 0), 2) AS sp,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE tipodoc = 'EB'), 0), 2) AS eb,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE tipodoc = 'SB'), 0), 2) AS sb,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE fpagotpv = 'Efectivo' AND tipodoc NOT IN ('MS','ME','EC','EB','SB')"
        " AND ccaja LIKE '570%'), 0), 2) AS efectivo,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE fpagotpv = 'Tarjeta'), 0), 2) AS tarjeta,"
        " round(coalesce(sum(ptscobra) FILTER (WHERE fpagotpv = 'Vale'), 0), 2) AS vale"
        " FROM histcobpag") + cWhereHist;
    // The SQL is logged only for a technical user, and only the payments query.
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
    // One message of ours for a failure, not the connection's own ones.
    TSinAlertas oSinAlertas(*oCon_);
    TQuery q(oCon_);
    if (!q.Query(cSql, aHist) || q.nRows() < 1) {
        if (lMensajes)
            MSGSTOP(q.cError(), TIT_ERROR_CIERRE);
        return false;
    }
    // Only payment rows are counted here, so a period that has tickets but no payment rows is
    // reported as having no movements.
    if (q.valor(0, QStringLiteral("nfilas")).toDecimal().isZero()) {
        if (lMensajes)
            MSGINFO(MSG_SIN_MOVIMIENTOS_CIERRE, TIT_SIN_MOVIMIENTOS_CIERRE);
        return false;
    }
    auto v = [&](const char* c) { return q.valor(0, QString::fromLatin1(c)).toDecimal(); };
    bool lOk = true;
    const QString cCaja = oDs_->get(QStringLiteral("caja")).toTexto().trimmed();
    // lOk is false here only when reading the previous close failed.
    const TDecimal saldoant = getSaldoAnt(cCaja, &lOk);
    TDecimal totalv;
    // Short-circuit evaluation: the sales total and the VAT run only while everything before them
    // has succeeded, so cError_ holds the first failure.
    lOk = lOk && calcTotalVenta(cWhereFac, aFac, &totalv) && calcIva(cWhereFac, aFac);
    if (!lOk) {
        if (lMensajes)
            MSGSTOP(cError_, TIT_ERROR_CIERRE);
        return false;
    }
    // Example: previous close 100, cash 50, card 30, voucher 0, ev 10, eb 0, sv 20, sp 5, sb 0.
    // This gives totalcobro 80, te 90, ts 25 and ptst 100 + 90 − 25 = 165.
    const TDecimal totalcobro = v("efectivo") + v("vale") + v("tarjeta");
    const TDecimal te = totalcobro + v("ev") + v("eb");
    const TDecimal ts = v("sv") + v("sp") + v("sb");
    for (const char* c : {"ev", "sv", "sp", "eb", "sb", "efectivo", "tarjeta", "vale"})
        oDs_->set(QString::fromLatin1(c), v(c));
    oDs_->set(QStringLiteral("saldoant"), saldoant);
    oDs_->set(QStringLiteral("ec"), totalcobro);
    oDs_->set(QStringLiteral("totalcobro"), totalcobro);
    oDs_->set(QStringLiteral("te"), te);
    oDs_->set(QStringLiteral("ts"), ts);
    oDs_->set(QStringLiteral("ptst"), saldoant + te - ts);
    oDs_->set(QStringLiteral("totalv"), totalv);
    // This is the part of the sales total not covered by the collections of the three payment
    // forms.
    oDs_->set(QStringLiteral("totalpc"), totalv - totalcobro);
    // This runs after ptst is set, because the difference is computed from that value.
    calcDescuadre();
    return true;
}

TDecimal TQueryCierre::calcDescuadre()
{
    // The count is money: at the cent, as the difference.
    const TDecimal ptsr = CENTIMOS(oDs_->get(QStringLiteral("ptsr")).toDecimal());
    // The rounded count is written back, so the row holds the same cents the difference is
    // computed from.
    oDs_->set(QStringLiteral("ptsr"), ptsr);
    const TDecimal d = descuadre(oDs_->get(QStringLiteral("ptst")).toDecimal(), ptsr);
    oDs_->set(QStringLiteral("descuadr"), d);
    return d;
}

TDecimal TQueryCierre::descuadre(const TDecimal& nTeorico, const TDecimal& nRecuento)
{
    return CENTIMOS(nTeorico) - CENTIMOS(nRecuento);
}

bool TQueryCierre::calcTotalVenta(const QString& cWhere, const QList<TValor>& aParams, TDecimal* nTotal)
{
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT coalesce(sum(tfaccl), 0) AS totalv FROM faccli") + cWhere, aParams) ||
        q.nRows() < 1) {
        cError_ = q.cError();
        return false;
    }
    *nTotal = CENTIMOS(q.valor(0, 0).toDecimal());
    return true;
}

bool TQueryCierre::calcIva(const QString& cWhere, const QList<TValor>& aParams)
{
    // Each ticket's quota per slot as its printout gives it: the slot's base
    // at the cent times its rate, at the cent, with the cents of the
    // ticket's own VAT total that the rounding leaves on its first slot.
    const QString cSql = QStringLiteral(
        "SELECT v.r AS iva, round(sum(round(v.b, 2)), 2) AS base,"
        " sum(round(round(v.b, 2) * v.r / 100, 2) + CASE WHEN v.n = 1 AND abs(c.di) <= c.adm THEN c.di ELSE 0 END)"
        " AS cuota FROM faccli"
        " CROSS JOIN LATERAL (SELECT round(tptsiva, 2) - sum(round(round(s.b, 2) * s.i / 100, 2)) AS di,"
        " 0.02 * count(*) FILTER (WHERE s.b <> 0) AS adm FROM (VALUES (base1, iva1), (base2, iva2), (base3, iva3),"
        " (base4, iva4), (base5, iva5), (base6, iva6)) AS s(b, i)) c"
        " CROSS JOIN LATERAL (VALUES (1, base1, iva1), (2, base2, iva2), (3, base3, iva3), (4, base4, iva4),"
        " (5, base5, iva5), (6, base6, iva6)) AS v(n, b, r)") +
        cWhere + QStringLiteral(" AND round(v.b, 2) <> 0 GROUP BY v.r ORDER BY v.r");
    TQuery q(oCon_);
    if (!q.Query(cSql, aParams)) {
        cError_ = q.cError();
        return false;
    }
    TDecimal nBase(0);
    // The rows come ordered by rate. Rate k fills slot k, and slots beyond the number of rates get
    // rate 0 and quota 0. Example: with two rates, slots 3 to 6 are zero. With eight rates, slot
    // 6's quota holds the sum of rows 6 to 8.
    for (int n = 1; n <= 6; ++n) {
        // More rates than slots go to the last one's quota (the base counts whole).
        const int i = std::min(n, int(q.nRows())) - 1;
        TDecimal nIva(0), nCuota(0);
        if (n <= q.nRows()) {
            nIva = q.valor(i, QStringLiteral("iva")).toDecimal();
            nCuota = q.valor(i, QStringLiteral("cuota")).toDecimal();
        }
        if (n == 6)
            for (int k = 6; k < q.nRows(); ++k)
                nCuota += q.valor(k, QStringLiteral("cuota")).toDecimal();
        oDs_->set(QStringLiteral("iva%1emp").arg(n), nIva);
        oDs_->set(QStringLiteral("impiva%1").arg(n), CENTIMOS(nCuota));
    }
    // The base is summed over every rate row, including those beyond six.
    for (int k = 0; k < q.nRows(); ++k)
        nBase += q.valor(k, QStringLiteral("base")).toDecimal();
    oDs_->set(QStringLiteral("baseimp"), CENTIMOS(nBase));
    return true;
}

qint64 TQueryCierre::lastCaja(const QString& cCaja, bool* lOk)
{
    TQuery q(oCon_);
    // A register with no closes gives 0. On failure the result is 0, lOk is false and cError_ is
    // set.
    const bool ok = q.Query(QStringLiteral("SELECT coalesce(max(ncierre), 0) FROM cierrac WHERE caja = $1"), {cCaja}) &&
                    q.nRows() > 0;
    if (!ok)
        cError_ = q.cError();
    if (lOk)
        *lOk = ok;
    return ok ? q.valor(0, 0).toDecimal().toLongLong() : 0;
}

TDecimal TQueryCierre::getSaldoAnt(const QString& cCaja, bool* lOk)
{
    bool ok = true;
    const qint64 n = lastCaja(cCaja, &ok);
    TDecimal d(0);
    // Without a previous close, or when its row is missing, the balance is 0 and still counts as a
    // success.
    if (ok && n > 0) {
        TQuery q(oCon_);
        ok = q.Query(QStringLiteral("SELECT ptsr FROM cierrac WHERE caja = $1 AND ncierre = $2"), {cCaja, TValor(n)});
        if (ok && q.nRows() > 0)
            d = CENTIMOS(q.valor(0, 0).toDecimal());
        if (!ok)
            cError_ = q.cError();
    }
    if (lOk)
        *lOk = ok;
    return d;
}

bool TQueryCierre::marcaCierre()
{
    const TValor caja = oDs_->get(QStringLiteral("caja")).toTexto().trimmed();
    const TValor n = oDs_->get(QStringLiteral("ncierre"));
    for (const auto& [cTabla, bWhere] :
         {std::pair{QStringLiteral("faccli"), &TQueryCierre::getWhereFaccli},
          std::pair{QStringLiteral("histcobpag"), &TQueryCierre::getWhereHist}}) {
        // The list starts with the register and the number as $1 and $2, so the period and mask
        // placeholders continue from $3. Because the filters take only unstamped rows, rows
        // already stamped are not selected again. faccli is updated before histcobpag, and the
        // first failure stops the loop.
        QList<TValor> a{caja, n};
        const QString cWhere = (this->*bWhere)(a);
        if (!oCon_->exec(QStringLiteral("UPDATE %1 SET seriecierre = $1, numcierre = $2").arg(cTabla) + cWhere, a))
            return false;
    }
    return true;
}

bool TQueryCierre::desmarcaCierre()
{
    // Rows are selected by the stamp alone, whatever the period or mask. The first failed table
    // stops the loop.
    const QList<TValor> a{oDs_->get(QStringLiteral("caja")).toTexto().trimmed(), oDs_->get(QStringLiteral("ncierre"))};
    for (const char* c : {"faccli", "histcobpag"})
        if (!oCon_->exec(QStringLiteral("UPDATE %1 SET seriecierre = '', numcierre = 0 WHERE seriecierre = $1 AND "
                                        "numcierre = $2")
                             .arg(QString::fromLatin1(c)),
                         a))
            return false;
    return true;
}

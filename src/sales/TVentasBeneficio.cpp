/*
 * Recomputes the cost and the unit sale price of document lines in batches. contar counts the
 * lines matching cWhere1 (pending) or cWhere2 (all). getOmemActualizar loads their ids into
 * oMemActualizar. Actualizar then walks that list nLote at a time, calling updateReg on each
 * batch. It reports progress through bProgreso and processes UI events so that lCancel can be set
 * during the run, and it leaves lContinuar true only when the run ends uncancelled.
 */
#include "sales/TVentasBeneficio.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <cmath>

namespace {

QString arrayIdsLineas(const QList<qint64>& a)
{
    // Builds a PostgreSQL array literal: ids 1, 2 and 3 give "{1,2,3}", and no ids give "{}".
    QStringList r;
    r.reserve(a.size());
    for (qint64 n : a)
        r << QString::number(n);
    return QStringLiteral("{") + r.join(u',') + QStringLiteral("}");
}

} // namespace

TVentasBeneficio::TVentasBeneficio(TPGconnection* oCon) : oCon_(oCon) {}

qint64 TVentasBeneficio::contar(const QString& cWhere) const
{
    const QString cSql = QStringLiteral("SELECT count(*) from lineasdoc l WHERE ") + cWhere;
    // Technicians get the counting SQL in the log.
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
    TQuery q(oCon_);
    // A failed query or no rows count as zero.
    if (!q.Query(cSql) || q.nRows() == 0)
        return 0;
    return q.valor(0, 0).toDecimal().toLongLong();
}

qint64 TVentasBeneficio::getRegistroshistPendSinc() const
{
    return contar(cWhere1);
}

qint64 TVentasBeneficio::getRegistroshistALL() const
{
    return contar(cWhere2);
}

bool TVentasBeneficio::getOmemActualizar(bool lAll)
{
    oMemActualizar.clear();
    TQuery q(oCon_);
    // In article and date order: a batch meets few articles and dates, each
    // of whose average cost is computed once.
    if (!q.Query(QStringLiteral("SELECT id FROM lineasdoc WHERE ") + (lAll ? cWhere2 : cWhere1) +
                 QStringLiteral(" ORDER BY codart, fechamov, id")))
        return false;
    oMemActualizar.reserve(q.nRows());
    for (const auto& r : q.aRes())
        oMemActualizar << r.value(0).toDecimal().toLongLong();
    // True only when at least one id was loaded.
    return !oMemActualizar.isEmpty();
}

bool TVentasBeneficio::updateReg(const QList<qint64>& aIds)
{
    if (aIds.isEmpty())
        return true;
    // The cost as the global context gives it: the article's manual cost
    // when the company keeps it by hand, else the average at the date.
    const bool lManual = oP && oP->oDatosEmp && oP->oDatosEmp->manualPMP;
    // With a manual cost, the article's pmpini is used only when exactly one articu row has that
    // code, otherwise 0; without it, the average cost at the line's date is used.
    const QString cCoste =
        lManual ? QStringLiteral("(SELECT CASE WHEN count(*) = 1 THEN max(a.pmpini) ELSE 0 END FROM articu a "
                                 "WHERE a.codart = d.codart)")
                : QStringLiteral("func_vpmpgeneral(d.codart::varchar, d.fechamov)");
    // The cost is computed once per distinct article and date in the batch and joined back. Lines
    // with zero quantity are skipped, which avoids the division; a missing cost becomes 0; IS NOT
    // DISTINCT FROM lets null dates match. For example, tlinea 30 and cantidad 4 give a
    // precioventa of 7.5.
    const QString cSql =
        QStringLiteral("UPDATE lineasdoc l SET preciocosto = coalesce(c.coste, 0), precioventa = l.tlinea / l.cantidad "
                       "FROM (SELECT d.codart, d.fechamov, ") +
        cCoste +
        QStringLiteral(" AS coste FROM (SELECT DISTINCT codart, fechamov FROM lineasdoc WHERE id = ANY($1::bigint[])) d) c "
                       "WHERE l.id = ANY($1::bigint[]) AND l.cantidad <> 0 AND l.codart = c.codart "
                       "AND l.fechamov IS NOT DISTINCT FROM c.fechamov");
    return oCon_->exec(cSql, {arrayIdsLineas(aIds)});
}

QString TVentasBeneficio::textoEstimado(qint64 n)
{
    // Only above 60 does it split: 125 gives "2 Minutos y 5 Segundos", while 60 stays "60
    // Segundos".
    if (n > 60)
        return QString::number(n / 60) + QStringLiteral(" Minutos y ") + QString::number(n % 60) +
               QStringLiteral(" Segundos");
    return QString::number(n) + QStringLiteral(" Segundos");
}

QString TVentasBeneficio::textoProgreso(qint64 nHechos, qint64 nTotal, double nSegundos)
{
    // The rate so far is extrapolated: 200 of 1000 done in 10 s gives 10/200*800 = 40 s; with none
    // done the estimate is 0.
    const qint64 nEstimado =
        nHechos > 0 ? qint64(std::llround(nSegundos / double(nHechos) * double(nTotal - nHechos))) : 0;
    return QStringLiteral("Actualizando registo ") + QString::number(nHechos) + QStringLiteral(" de ") +
           QString::number(nTotal) + QStringLiteral("           Tiempo estimado ") + textoEstimado(nEstimado);
}

bool TVentasBeneficio::Actualizar(bool lAll)
{
    // Both flags are reset on each run.
    lContinuar = false;
    lCancel = false;
    if (!getOmemActualizar(lAll)) {
        // Nothing to do counts as done.
        lContinuar = true;
        return true;
    }
    const qint64 nTotal = oMemActualizar.size();
    TSinAlertas oSinAlertas(*oCon_); // a failure is told once, below
    QElapsedTimer t;
    t.start();
    // An nLote of zero or less still advances one id per batch.
    const int nPaso = qMax(1, nLote);
    for (qint64 i = 0; i < nTotal; i += nPaso) {
        // A cancel is seen between batches; the batches already done stay updated.
        if (lCancel)
            return false;
        if (!updateReg(oMemActualizar.mid(i, nPaso))) {
            MSGSTOP(oCon_->query().cError(), TITULO_ATENCION);
            return false;
        }
        // The last batch is capped at the total: with 1050 ids and a step of 500, i = 1000 reports
        // 1050.
        const qint64 nHechos = qMin<qint64>(i + nPaso, nTotal);
        if (bProgreso)
            bProgreso(nHechos, nTotal, textoProgreso(nHechos, nTotal, double(t.elapsed()) / 1000.0));
        // Processing events here is what lets a cancel from the UI set lCancel.
        UI().procesarEventos();
    }
    lContinuar = !lCancel;
    return lContinuar;
}

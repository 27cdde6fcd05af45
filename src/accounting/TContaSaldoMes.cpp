/*
 * Builds the thirteen-row monthly table of the account or group set in cc, which must be filled
 * before the call. The constructor fixes the calendar year from the year code. getArraySaldosMes
 * sums journal lines per month in one grouped query and folds them into a running balance.
 * calculaFooter totals the columns.
 */
#include "accounting/TContaSaldoMes.h"

#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <QMap>

TContaSaldoMes::TContaSaldoMes(TPGconnection* oCon, const QString& cEjercicio, int nNivel)
    : oCon_(oCon), nNivel_(nNivel > 0 ? nNivel : 9)
{
    // The year code is an offset from 2000: "24" spans 2024-01-01 to 2024-12-31, and a non-numeric
    // code gives 2000.
    const int nAnio = 2000 + cEjercicio.trimmed().toInt();
    dDesde_ = QDate(nAnio, 1, 1);
    dHasta_ = QDate(nAnio, 12, 31);
}

QString TContaSaldoMes::nombreMes(int nMes)
{
    static const char* const aMeses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                         "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Months outside 1 to 12 give an empty string.
    return nMes >= 1 && nMes <= 12 ? QString::fromUtf8(aMeses[nMes - 1]) + QStringLiteral("  ") : QString();
}

QList<TFilaSaldoMes> TContaSaldoMes::getArraySaldosMes()
{
    QList<TFilaSaldoMes> a;
    const QString c = cc.trimmed();
    QString cFiltro;
    if (c.isEmpty() || !oCon_)
        return a;
    // A code of the ledger's length matches exactly. A code of up to four characters matches every
    // full account starting with it, so 43 covers 430000001. Any other length gives no rows.
    if (c.size() == nNivel_)
        cFiltro = QStringLiteral("a.cconta = $1");
    else if (c.size() <= 4)
        cFiltro = QStringLiteral("length(rtrim(a.cconta)) > 4 AND left(a.cconta, length($1)) = $1");
    else
        return a;
    // Key 0: opening entries; 1 to 12: the other entries by month.
    const QString cSql = QStringLiteral("SELECT CASE WHEN a.tipoasi = '0' THEN 0 ELSE extract(month FROM a.fasi)::int "
                                        "END AS mes, sum(a.impd) AS timpd, sum(a.imph) AS timph FROM apunte a JOIN "
                                        "asiento s ON s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = "
                                        "a.nasi WHERE ") +
                         cFiltro + QStringLiteral(" AND a.fasi BETWEEN $2 AND $3 GROUP BY 1 ORDER BY 1");
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
    TQuery q(oCon_);
    // A failed query gives no rows, not thirteen rows of zeros.
    if (!q.Query(cSql, {c, dDesde_, dHasta_}))
        return a;
    QMap<int, QPair<TDecimal, TDecimal>> aMes;
    for (int i = 0; i < q.nRows(); ++i)
        aMes.insert(q.valor(i, 0).toDecimal().toInt(), {q.valor(i, 1).toDecimal(), q.valor(i, 2).toDecimal()});
    TDecimal nSaldo;
    // Every month appears even without lines, read as zeros from the map, and the balance carries
    // from the opening row through December.
    for (int m = 0; m <= 12; ++m) {
        const QPair<TDecimal, TDecimal> x = aMes.value(m);
        nSaldo += x.first - x.second;
        a << TFilaSaldoMes{m == 0 ? SALDO_INICIAL : nombreMes(m), x.first, x.second, nSaldo};
    }
    return a;
}

void TContaSaldoMes::calculaFooter(const QList<TFilaSaldoMes>& aFilas, TDecimal& nDebe, TDecimal& nHaber)
{
    // Both totals are reset first, so the outputs need no prior value.
    nDebe = TDecimal(0);
    nHaber = TDecimal(0);
    for (const TFilaSaldoMes& f : aFilas) {
        nDebe += f.nDebe;
        nHaber += f.nHaber;
    }
}

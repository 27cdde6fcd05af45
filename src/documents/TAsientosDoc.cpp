/*
 * Reads the journal entries whose origin key matches a pattern and turns them into display rows.
 * LECTURAASIENTOSDOC builds the statement with the pattern as its only parameter. ASIENTOSDOC runs
 * it and walks the result in order: a heading row at each new entry, one row per line while debit
 * and credit are summed, and a totals row plus a blank row when the entry changes and after the
 * last one.
 */
#include "documents/TAsientosDoc.h"

#include "db/TQuery.h"

TLecturaSQL LECTURAASIENTOSDOC(const QString& cPatron)
{
    // The inner join drops entries without lines; the left join keeps lines whose account has no
    // name. The ordering keeps each entry's lines together, which the grouping below depends on.
    return {QStringLiteral("SELECT a.ejercicio, a.tipoasi, a.nasi, a.fasi, a.vieneasi, a.docasi, p.cconta, "
                           "c.desconta, p.concepto, p.impd, p.imph FROM asiento a JOIN apunte p ON "
                           "(p.ejercicio = a.ejercicio AND p.tipoasi = a.tipoasi AND p.nasi = a.nasi) LEFT JOIN "
                           "cuentas c ON c.cconta = p.cconta WHERE a.vieneasi LIKE $1 ORDER BY "
                           "a.ejercicio, a.tipoasi, a.vieneasi, a.nasi, p.napu"),
            {TValor(cPatron)}};
}

QList<TFilaAsiento> ASIENTOSDOC(TPGconnection* oCon, const QString& cPatron)
{
    QList<TFilaAsiento> a;
    if (!oCon || cPatron.isEmpty())
        return a;
    TQuery q(oCon);
    const TLecturaSQL l = LECTURAASIENTOSDOC(cPatron);
    if (!q.Query(l.cSql, l.aParams))
        return a;
    QString cClave;
    TDecimal nDebe, nHaber;
    // With no entry open yet (empty key) nothing is closed, so no totals row comes before the
    // first heading.
    auto cerrar = [&] {
        if (cClave.isEmpty())
            return;
        a << TFilaAsiento{TFilaAsiento::Tipo::Totales, QString(), QString(), QString(), nDebe, nHaber};
        a << TFilaAsiento{};
    };
    for (const auto& r : q.aRes()) {
        // The separator keeps keys distinct: year 1 type 21 and year 12 type 1 would otherwise
        // join to the same text.
        const QString cEste = r.value(0).toTexto() + u'|' + r.value(1).toTexto() + u'|' + r.value(2).toTexto();
        if (cEste != cClave) {
            cerrar();
            cClave = cEste;
            nDebe = nHaber = TDecimal(0);
            a << TFilaAsiento{TFilaAsiento::Tipo::Cabecera,
                              QStringLiteral("Asiento: ") + QString::number(r.value(2).toDecimal().toLongLong()) +
                                  QStringLiteral(" Fecha: ") + r.value(3).toFecha().toString(QStringLiteral("dd/MM/yyyy")) +
                                  QStringLiteral(" Proc:") + r.value(4).toTexto().trimmed() + QStringLiteral(" Doc:") +
                                  r.value(5).toTexto().trimmed(),
                              QString(), QString(), TDecimal(0), TDecimal(0)};
        }
        // Columns 9 and 10 are the line's debit and credit.
        const TDecimal d = r.value(9).toDecimal(), h = r.value(10).toDecimal();
        nDebe += d;
        nHaber += h;
        a << TFilaAsiento{TFilaAsiento::Tipo::Apunte, r.value(8).toTexto().trimmed(), r.value(6).toTexto().trimmed(),
                          r.value(7).toTexto().trimmed(), d, h};
    }
    // Closes the last entry, which no key change follows.
    cerrar();
    return a;
}

/*
 * Deletes sales documents from faccli (type SV; tickets carry module TPV) with their lines, dues
 * and collection history, and has the accounting remove their journal entries. A selection is read
 * in key order with FOR UPDATE. Declared documents (those with a csv) are set aside in
 * aDeclaradas, and the rest are deleted by delLote in batches of nLote, found through bound arrays
 * and the batch's key range. delRegTablasActivadas runs a whole purge in one transaction with
 * lEnPurga_ set, so the inner calls share one run's counters; outside a purge each delete starts
 * its own run. Error counts on the connection, taken before and after each step, decide its
 * success.
 */
#include "sales/TDelDocs.h"

#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

namespace {

// Documents of a batch as two bound arrays ("{"A","B"}", "{1,2}").
QString arraySeriesDocs(const QStringList& a)
{
    QStringList r;
    // Backslashes are doubled before quotes are escaped, or the backslash added for a quote would
    // be doubled as well. For example, A"1 becomes "A\"1". The loop works on a copy of each
    // string.
    for (QString c : a)
        r << QStringLiteral("\"") + c.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
                 + QStringLiteral("\"");
    return QStringLiteral("{") + r.join(u',') + QStringLiteral("}");
}

QString arrayNumerosDocs(const QList<qint64>& a)
{
    QStringList r;
    for (qint64 n : a)
        r << QString::number(n);
    return QStringLiteral("{") + r.join(u',') + QStringLiteral("}");
}

// "(seriefac, numfac) is one of the batch's", the arrays being $1 and $2,
// and lies between the batch's first document ($3, $4) and its last ($5,
// $6): the batch is a stretch of the selection in key order, so each table
// is read through its key index over that stretch alone, whatever the size
// of the table and of the purge.
const QString EN_LOTE_DOCS =
    QStringLiteral("tipodoc = 'SV' AND (seriefac, numfac) >= ($3::text, $4::numeric) AND "
                   "(seriefac, numfac) <= ($5::text, $6::numeric) AND (seriefac, numfac) IN "
                   "(SELECT s, x FROM unnest($1::text[], $2::numeric[]) AS p(s, x))");

QString claveAsiento(const QString& cSerie, qint64 nNumero)
{
    // The series is trimmed on both sides of the comparison, so a document " A " number 12 and an
    // entry of series A both give A|12.
    return cSerie.trimmed() + u'|' + QString::number(nNumero);
}

const QString MODULO_TPV = QStringLiteral("TPV");

} // namespace

TDelDocs::TDelDocs(TPGconnection* oCon_) : oCon(oCon_)
{
    // When no connection is given, the shared oP's connection is used.
    if (!oCon && oP)
        oCon = oP->oMySQL.get();
}

bool TDelDocs::sql(const QString& c, const QList<TValor>& aParams)
{
    if (oCon->exec(c, aParams))
        return true;
    // The error is left on the connection's list, which callers compare against the count they
    // took at the start.
    oCon->AddError(oCon->query().nError(), oCon->query().cError());
    return false;
}

TCondicionDocs TDelDocs::getQueryFrasVenta(const TLimitesDocs& l, const QString& cVende, const QString& cModulo) const
{
    TCondicionDocs c;
    c.cWhere = QStringLiteral("WHERE tipodoc = 'SV' AND seriefac BETWEEN $1 AND $2 AND numfac BETWEEN $3 AND $4");
    c.aParams = {l.cSerie1.trimmed(), l.cSerie2.trimmed(), TValor(l.nNum1), TValor(l.nNum2)};
    if (l.dDesde.isValid() && l.dHasta.isValid()) {
        c.aParams << l.dDesde << l.dHasta;
        // Placeholders after $4 are numbered by the parameter count as each is appended. With
        // dates and a vendor, the dates are $5 and $6, the vendor $7 and the module $8; with
        // neither, the module is $5. Dates apply only when both are valid.
        c.cWhere += QStringLiteral(" AND ffaccl BETWEEN $%1 AND $%2").arg(c.aParams.size() - 1).arg(c.aParams.size());
    }
    if (!cVende.trimmed().isEmpty()) {
        c.aParams << cVende.trimmed();
        c.cWhere += QStringLiteral(" AND vende = $%1").arg(c.aParams.size());
    }
    c.aParams << cModulo.trimmed();
    // coalesce lets an empty module also match rows whose module is null.
    c.cWhere += QStringLiteral(" AND coalesce(modulo, '') = $%1").arg(c.aParams.size());
    if (oP && oP->lTecnico)
        LOGTXT(c.cWhere);
    return c;
}

qint64 TDelDocs::getNumRegistros(const QString& cTabla, const TCondicionDocs& c) const
{
    QString cSql = QStringLiteral("SELECT count(*) FROM ") + cTabla;
    QString w = c.cWhere.trimmed();
    // The leading WHERE is stripped and put back only when text remains, so a condition with or
    // without it, or an empty one, gives valid SQL.
    if (w.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        w = w.mid(5).trimmed();
    if (!w.isEmpty())
        cSql += QStringLiteral(" WHERE ") + w;
    TQuery q(oCon);
    // Returns -1 when the query fails or returns no row, and the count otherwise.
    if (!q.Query(cSql, c.aParams) || q.nRows() == 0)
        return -1;
    return q.valor(0, 0).toDecimal().toLongLong();
}

qint64 TDelDocs::getRegFrasVentaBorrar(const TLimitesDocs& l, const QString& cVende, const QString& cModulo) const
{
    return getNumRegistros(QStringLiteral("faccli"), getQueryFrasVenta(l, cVende, cModulo));
}

qint64 TDelDocs::getRegTicketsVentaBorrar(const TLimitesDocs& l, const QString& cVende) const
{
    return getRegFrasVentaBorrar(l, cVende, MODULO_TPV);
}

qint64 TDelDocs::getRegDeclarados(const TLimitesDocs& l, const QString& cVende, const QString& cModulo) const
{
    TCondicionDocs c = getQueryFrasVenta(l, cVende, cModulo);
    // Documents with a non-blank csv are the declared ones. The deletes skip them, and the purge
    // subtracts this count from its meter's total.
    c.cWhere += QStringLiteral(" AND trim(coalesce(csv, '')) <> ''");
    return getNumRegistros(QStringLiteral("faccli"), c);
}

bool TDelDocs::isFacturado(const QString& cSerie, qint64 nNumero) const
{
    TQuery q(oCon);
    // Returns false when the query fails or the view has no row for the document.
    return q.Query(QStringLiteral("SELECT lfacturado FROM visfacturadoventas WHERE seriefac = $1 AND numfac = $2 "
                                  "LIMIT 1"),
                   {cSerie.trimmed(), TValor(nNumero)}) &&
           q.nRows() > 0 && q.valor(0, 0).toLogico();
}

// The documents with journal entries of their own (origin key "FC" + series
// in two + number in six digits, with or without a due's suffix), read once
// per purge: only those need the postings' removal.
bool TDelDocs::leerAsentadas()
{
    // empezarRun clears the flag, so the set is read once per run. A failed read leaves the flag
    // clear and records the error.
    if (lAsentadasLeidas_)
        return true;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT DISTINCT trim(substr(vieneasi, 3, 2)), substr(vieneasi, 5, 6)::bigint "
                                "FROM asiento WHERE vieneasi LIKE 'FC%' AND substr(vieneasi, 5, 6) ~ '^[0-9]{6}$'"))) {
        oCon->AddError(q.nError(), q.cError());
        return false;
    }
    aAsentadas_.clear();
    for (const auto& r : q.aRes())
        aAsentadas_.insert(claveAsiento(r.value(0).toTexto(), r.value(1).toDecimal().toLongLong()));
    lAsentadasLeidas_ = true;
    return true;
}

bool TDelDocs::delLote(const QStringList& aSeries, const QList<qint64>& aNumeros)
{
    // An empty batch deletes and counts nothing. aSeries and aNumeros must be parallel lists in
    // key order, because their first and last documents bound the range that EN_LOTE_DOCS
    // searches.
    if (aSeries.isEmpty())
        return true;
    // The documents come in key order (the selection's ORDER BY).
    const QList<TValor> p{arraySeriesDocs(aSeries), arrayNumerosDocs(aNumeros), aSeries.first(),
                          TValor(aNumeros.first()),    aSeries.last(),           TValor(aNumeros.last())};
    // The header; then the lines: comment lines and lines of the document's
    // own go, lines of delivery notes stay with their notes, unlinked.
    if (!sql(QStringLiteral("DELETE FROM faccli WHERE ") + EN_LOTE_DOCS, p) ||
        !sql(QStringLiteral("DELETE FROM lineasdoc WHERE ") + EN_LOTE_DOCS + QStringLiteral(" AND (linea = -999 OR coalesce(numalb, 0) = 0)"),
             p) ||
        !sql(QStringLiteral("UPDATE lineasdoc SET seriefac = '', numfac = 0, lineafra = 0 WHERE ") + EN_LOTE_DOCS, p) ||
        !sql(QStringLiteral("DELETE FROM vencimientos WHERE ") + EN_LOTE_DOCS, p) ||
        !sql(QStringLiteral("DELETE FROM histcobpag WHERE ") + EN_LOTE_DOCS, p))
        return false;
    // Entries go only after every table of the batch, and only for documents whose key is in the
    // set read above. The first refusal stops the batch.
    if (!leerAsentadas())
        return false;
    for (int i = 0; i < aSeries.size(); ++i)
        if (aAsentadas_.contains(claveAsiento(aSeries[i], aNumeros[i])) && !delAsientos(aSeries[i], aNumeros[i]))
            return false;
    // The count grows only when the whole batch, entries included, went through.
    nBorradas += aSeries.size();
    return true;
}

// The document's entries, removed by the accounting on this connection. A
// refusal (an entry in a closed fiscal year) comes back as a message on the
// connection and a false answer: the document cannot go without its
// entries, so the run stops and says why.
bool TDelDocs::delAsientos(const QString& cSerie, qint64 nNumero)
{
    if (!oP)
        return true;
    // The counts taken before the call isolate what it adds. A new error fails the step and leaves
    // cRechazo empty. A refusal without an error fills cRechazo with the new messages joined by
    // CRLF, or with MSG_ASIENTOS_NO_BORRADOS naming the document.
    const qsizetype nErrores = oCon->aErrores().size();
    const qsizetype nMsgs = oCon->aMsgs().size();
    const bool lOk = oP->contaDelFraVenta(cSerie, int(nNumero), oCon);
    if (oCon->aErrores().size() > nErrores)
        return false;
    if (lOk)
        return true;
    cRechazo = oCon->aMsgs().size() > nMsgs ? oCon->aMsgs().mid(nMsgs).join(QStringLiteral("\r\n"))
                                            : MSG_ASIENTOS_NO_BORRADOS.arg(cSerie).arg(nNumero);
    return false;
}

void TDelDocs::empezarRun()
{
    nBorradas = 0;
    aDeclaradas.clear();
    cRechazo.clear();
    // Clearing the flag makes the next batch read the entries afresh.
    lAsentadasLeidas_ = false;
}

bool TDelDocs::delFraVenta(const QString& cSerie, qint64 nNumero)
{
    // Outside a purge, each call is a run of its own; inside one, it adds to the purge's counters.
    if (!lEnPurga_)
        empezarRun();
    const QString s = cSerie.trimmed();
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    bool lDeclarada = false;
    {
        TSinAlertas oSinAlertas(*oCon);
        // Held until the end, like the bulk delete's documents.
        TQuery q(oCon);
        lOk = q.Query(QStringLiteral("SELECT trim(coalesce(csv, '')) <> '' FROM faccli WHERE tipodoc = 'SV' AND "
                                     "seriefac = $1 AND numfac = $2 FOR UPDATE"),
                      {s, TValor(nNumero)});
        if (!lOk)
            oCon->AddError(q.nError(), q.cError());
        // The FOR UPDATE lock holds the invoice until the bracket closes. A declared invoice is
        // listed in aDeclaradas and left in place.
        lDeclarada = lOk && q.nRows() > 0 && q.valor(0, 0).toLogico();
        if (lDeclarada)
            aDeclaradas << qMakePair(s, nNumero);
        else if (lOk)
            lOk = delLote({s}, {nNumero});
    }
    if (lDeclarada) {
        // Nothing done: the bracket closes without touching the caller's work.
        oCon->TerminarTrans(true, nErrores);
        return false;
    }
    // Returns true when the bracket committed, or when it joined an outer transaction that is
    // still open and no error was added.
    return oCon->TerminarTrans(lOk, nErrores) || (lOk && oCon->enTransaccion() && oCon->aErrores().size() == nErrores);
}

bool TDelDocs::delTicket(const QString& cSerie, qint64 nNumero)
{
    TLimitesDocs l;
    l.cSerie1 = l.cSerie2 = cSerie.trimmed();
    l.nNum1 = l.nNum2 = nNumero;
    l.dDesde = l.dHasta = QDate();
    const bool lOk = delTicketsVenta(l);
    // The ticket is selected as a range of one series and one number with no dates. A ticket set
    // aside as declared makes the answer false even though nothing failed.
    return lOk && aDeclaradas.isEmpty();
}

bool TDelDocs::delFrasVenta(const TLimitesDocs& l, const QString& cVende, const QString& cModulo)
{
    if (!lEnPurga_)
        empezarRun();
    const TCondicionDocs c = getQueryFrasVenta(l, cVende, cModulo);
    // ORDER BY gives the key order that delLote's range needs. The third column marks declared
    // documents.
    return borrarSeleccion(QStringLiteral("SELECT seriefac, numfac, trim(coalesce(csv, '')) <> '' FROM faccli ") +
                               c.cWhere + QStringLiteral(" ORDER BY seriefac, numfac FOR UPDATE"),
                           c.aParams);
}

bool TDelDocs::delTickets(const QList<QPair<QString, qint64>>& aDocs)
{
    if (!lEnPurga_)
        empezarRun();
    // An empty list still resets the run's counters when called outside a purge.
    if (aDocs.isEmpty())
        return true;
    QStringList aSeries;
    QList<qint64> aNumeros;
    for (const auto& d : aDocs) {
        aSeries << d.first.trimmed();
        aNumeros << d.second;
    }
    // Series are trimmed before they go into the array, and $3 keeps the selection to TPV tickets.
    return borrarSeleccion(
        QStringLiteral("SELECT seriefac, numfac, trim(coalesce(csv, '')) <> '' FROM faccli WHERE tipodoc = 'SV' AND "
                       "coalesce(modulo, '') = $3 AND (seriefac, numfac) IN (SELECT s, x FROM "
                       "unnest($1::text[], $2::numeric[]) AS p(s, x)) ORDER BY seriefac, numfac FOR UPDATE"),
        {arraySeriesDocs(aSeries), arrayNumerosDocs(aNumeros), MODULO_TPV});
}

bool TDelDocs::borrarSeleccion(const QString& cSelect, const QList<TValor>& aParams)
{
    // A bracket is opened when lWithTransaction asks for one or when a transaction is already
    // open. Without a bracket, success means no new errors.
    const bool lBracket = lWithTransaction || oCon->enTransaccion();
    if (lBracket)
        oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    {
        TSinAlertas oSinAlertas(*oCon);
        // The documents are held until the end: no one changes them meanwhile.
        TQuery q(oCon);
        lOk = q.Query(cSelect, aParams);
        if (!lOk)
            oCon->AddError(q.nError(), q.cError());
        QStringList aSeries;
        QList<qint64> aNumeros;
        if (lOk)
            for (const auto& r : q.aRes()) {
                const QString s = r.value(0).toTexto().trimmed();
                const qint64 n = r.value(1).toDecimal().toLongLong();
                if (r.value(2).toLogico())
                    aDeclaradas << qMakePair(s, n);
                else {
                    aSeries << s;
                    aNumeros << n;
                }
            }
        if (lOk && !aSeries.isEmpty()) {
            // The meter's maximum is the purge's precomputed total when it is positive, and
            // otherwise this selection's size. A failed first count (-1) makes the total zero or
            // less, so the selection's size is used.
            if (oMeterDel && oMeterDel->bMaximo)
                oMeterDel->bMaximo(int(nRegistrosTotalMeter > 0 ? nRegistrosTotalMeter : aSeries.size()));
            // Batches have nLote documents (at least 1) and stop at the first failure. For
            // example, 250 documents with nLote 100 go as 100, 100 and 50, and the meter shows
            // 100, 200 and 250.
            const int nPaso = qMax(1, nLote);
            for (int i = 0; lOk && i < aSeries.size(); i += nPaso) {
                lOk = delLote(aSeries.mid(i, nPaso), aNumeros.mid(i, nPaso));
                if (oMeterDel && oMeterDel->bValor)
                    oMeterDel->bValor(int(qMin<qsizetype>(i + nPaso, aSeries.size())));
            }
        }
    }
    if (!lBracket)
        return lOk && oCon->aErrores().size() == nErrores;
    const bool lCommit = oCon->TerminarTrans(lOk, nErrores);
    // Joined to an outer transaction: nothing is committed yet, and that is fine.
    return lCommit || (lOk && oCon->enTransaccion() && oCon->aErrores().size() == nErrores);
}

bool TDelDocs::delTicketsVenta(const TLimitesDocs& l, const QString& cVende)
{
    return delFrasVenta(l, cVende, MODULO_TPV);
}

bool TDelDocs::delRegTablasActivadas(const TLimitesDocs& l, const QString& cVende)
{
    // A purge is one run in one transaction. lEnPurga_ stops the inner deletes from starting runs
    // of their own, so nBorradas and aDeclaradas cover both phases.
    empezarRun();
    lEnPurga_ = true;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    if (lDelFrasVenta) {
        oMeterDel = oMeterFrasVenta;
        // The total leaves out declared documents, which are selected but never deleted.
        nRegistrosTotalMeter = getRegFrasVentaBorrar(l, cVende) - getRegDeclarados(l, cVende, QString());
        lOk = delFrasVenta(l, cVende);
    }
    // Tickets are deleted only if the invoices went through, each phase with its own meter.
    if (lOk && lDelTickets) {
        oMeterDel = oMeterTickets;
        nRegistrosTotalMeter = getRegTicketsVentaBorrar(l, cVende) - getRegDeclarados(l, cVende, MODULO_TPV);
        lOk = delTicketsVenta(l, cVende);
    }
    oMeterDel = nullptr;
    lEnPurga_ = false;
    const bool lCommit = oCon->TerminarTrans(lOk, nErrores);
    // If the transaction was neither committed nor joined to an outer one still open, the
    // deletions were undone, so the count goes back to zero.
    if (!lCommit && !oCon->enTransaccion())
        nBorradas = 0;
    // When joined to an outer transaction, success means no failure so far; that outer transaction
    // decides the commit.
    return lCommit || (lOk && oCon->enTransaccion());
}

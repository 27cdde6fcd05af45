/*
 * Collects payments against the TPV tickets of one customer. loadVto fills aVtos with the ticket
 * due dates and keeps or picks a selection, and loadHist fills aHist with the payments of the
 * selected ticket. cobrarTicket and borrarHist change histcobpag inside a transaction, set the
 * due-date state through situacion, redo the ticket's entries and reload both lists. The selection
 * is held as seriefac and numfac and looked up again in aVtos by seleccionado, so a pointer it
 * returns lasts only until the next loadVto. ticketsAntesCierre builds a separate list of every
 * TPV ticket not yet in a close.
 */
#include "pos/TMantCobroTPVauto.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "documents/TMantTPV.h"
#include "shell/TPublic.h"

namespace {

// Amounts are compared and stored at two decimals.
TDecimal r2(const TDecimal& n)
{
    return n.round(2);
}

// With no connection given, the company's connection from oP is used; the result is null when
// neither exists.
TPGconnection* empresa(TPGconnection* oCon)
{
    return oCon ? oCon : (oP ? oP->oMySQL.get() : nullptr);
}

} // namespace

TMantCobroTPVauto::TMantCobroTPVauto(const QString& cCodigoc, TPGconnection* oCon)
    : codigoc(cCodigoc.trimmed()), dFecha(TReloj::hoy()), oCon_(empresa(oCon))
{
    if (oP) {
        const QStringList a = oP->getAcuentasTesoreriaBancosTexto();
        // The first treasury bank account, when there is one, is the default stored as ccaja (its
        // first 9 characters) on each payment.
        if (!a.isEmpty())
            cCajaBanco = a.first();
    }
}

bool TMantCobroTPVauto::loadVto()
{
    aVtos.clear();
    // With no customer or no connection, aVtos stays empty and false is returned.
    if (codigoc.isEmpty() || !oCon_)
        return false;
    QString cSql = QStringLiteral(
        "SELECT b.ffaccl, a.seriefac, a.numfac, a.ptsvto, a.ptscobra, a.ptspend FROM vencimientos a, faccli b "
        "WHERE a.tipodoc = b.tipodoc AND a.seriefac = b.seriefac AND a.numfac = b.numfac AND a.tipodoc = 'SV' "
        "AND b.modulo = 'TPV'");
    // Only unpaid due dates are loaded unless lIncluirCobrados is set.
    if (!lIncluirCobrados)
        cSql += QStringLiteral(" AND a.ptspend <> 0");
    cSql += QStringLiteral(" AND b.codigoc = $1 ORDER BY b.ffaccl, b.id");
    TQuery q(oCon_);
    if (!q.Query(cSql, {TValor(codigoc)}))
        return false;
    for (int r = 0; r < q.nRows(); ++r)
        aVtos << TTicketPendiente{q.valor(r, 0).toFecha(),          q.valor(r, 1).toTexto().trimmed(),
                                  q.valor(r, 2).toDecimal().toLongLong(), q.valor(r, 3).toDecimal(),
                                  q.valor(r, 4).toDecimal(),           q.valor(r, 5).toDecimal()};
    // The selection survives a reload; without one the first ticket.
    if (!seleccionado() && !aVtos.isEmpty())
        seleccionar(aVtos.first().seriefac, aVtos.first().numfac);
    // The amount is reset to the ticket's pending only while something is pending across all
    // tickets; with everything paid, the last amount stays.
    if (const TTicketPendiente* t = seleccionado(); t && !r2(totalPendiente()).isZero())
        nImporte = t->ptspend;
    return true;
}

bool TMantCobroTPVauto::loadHist()
{
    aHist.clear();
    const TTicketPendiente* t = seleccionado();
    // With no selected ticket, aHist stays empty.
    if (!t || !oCon_)
        return false;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT a.id, a.fechacob, a.ptscobra, a.observa, a.fpagotpv, a.tipotarjeta, a.numtarjeta, "
                                "a.numvale FROM histcobpag a WHERE a.tipodoc = 'SV' AND a.seriefac = $1 AND a.numfac = $2 "
                                "ORDER BY a.fechacob, a.id"),
                 {TValor(t->seriefac), TValor(t->numfac)}))
        return false;
    // A voucher number of zero shows as empty text; any other shows its SQL text.
    for (int r = 0; r < q.nRows(); ++r)
        aHist << TCobroTicket{q.valor(r, 0).toDecimal().toLongLong(), q.valor(r, 1).toFecha(), q.valor(r, 2).toDecimal(),
                              q.valor(r, 3).toTexto().trimmed(), q.valor(r, 4).toTexto().trimmed(),
                              q.valor(r, 5).toTexto().trimmed(), q.valor(r, 6).toTexto().trimmed(),
                              q.valor(r, 7).toDecimal().isZero() ? QString() : q.valor(r, 7).toDecimal().toSQL()};
    return true;
}

TDecimal TMantCobroTPVauto::totalImporte() const
{
    TDecimal n(0);
    for (const auto& t : aVtos)
        n += t.ptsvto;
    return n;
}

TDecimal TMantCobroTPVauto::totalCobrado() const
{
    TDecimal n(0);
    for (const auto& t : aVtos)
        n += t.ptscobra;
    return n;
}

TDecimal TMantCobroTPVauto::totalPendiente() const
{
    TDecimal n(0);
    for (const auto& t : aVtos)
        n += t.ptspend;
    return n;
}

const TTicketPendiente* TMantCobroTPVauto::seleccionado() const
{
    // A linear search by series and number; the pointer points into aVtos and is invalid after its
    // next clear.
    for (const auto& t : aVtos)
        if (t.seriefac == seriefac && t.numfac == numfac)
            return &t;
    return nullptr;
}

void TMantCobroTPVauto::seleccionar(const QString& cSerie, qint64 nNumero)
{
    seriefac = cSerie.trimmed();
    numfac = nNumero;
    // The amount follows the new selection only when that ticket is in aVtos.
    if (const TTicketPendiente* t = seleccionado())
        nImporte = t->ptspend;
}

// ------------------------------------------------------------ a new payment

bool TMantCobroTPVauto::cobrarTicket()
{
    const TTicketPendiente* t = seleccionado();
    if (!t || !oCon_)
        return false;
    auto rehusar = [] {
        MSGSTOP(MSG_NO_COBRADO, TIT_ERROR_COBRO);
        return false;
    };
    // What is pending now: positive, a payment up to it; negative (a refund),
    // a payment down to it; nothing pending, no payment.
    auto valido = [](const TDecimal& n, const TDecimal& nPendiente) {
        return !n.isZero() && ((nPendiente > TDecimal(0) && n > TDecimal(0) && n <= nPendiente) ||
                               (nPendiente < TDecimal(0) && n < TDecimal(0) && n >= nPendiente));
    };
    // Reads the pending amount of due date 1, rounded. lRetener adds FOR UPDATE so the row stays
    // held inside the transaction. lOk is false when the query fails or finds no row.
    auto pendiente = [&](bool lRetener, bool* lOk) {
        TQuery q(oCon_);
        *lOk = q.Query(QStringLiteral("SELECT ptspend FROM vencimientos WHERE tipodoc = 'SV' AND seriefac = $1 "
                                      "AND numfac = $2 AND nvto = 1") +
                           (lRetener ? QStringLiteral(" FOR UPDATE") : QString()),
                       {TValor(t->seriefac), TValor(t->numfac)}) &&
               q.nRows() > 0;
        return *lOk ? r2(q.valor(0, 0).toDecimal()) : TDecimal(0);
    };
    bool lOk = false;
    // A first check before any money is taken: with 20.00 pending, 25.00 is refused, and against
    // -20.00 pending, -5.00 is allowed.
    TDecimal nPendiente = pendiente(false, &lOk);
    TDecimal n = r2(nImporte);
    if (!lOk || !valido(n, nPendiente))
        return rehusar();
    // Cash through a smart drawer: a refund is refused with its own message, and the amount
    // becomes what the machine reports as collected, rounded.
    if (cFormaPago == FORMAS_COBRO[0] && oP && oP->oHardware && oP->oHardware->isCajonInteligente()) {
        if (nPendiente < TDecimal(0)) {
            MSGSTOP(MSG_MAQUINA_NEGATIVO, TIT_ERROR_COBRO);
            return false;
        }
        auto* oMaquina = dynamic_cast<TCajonInteligente*>(oP->oHardware->oCajon.get());
        n = oMaquina && oMaquina->cobrarVenta(n) ? r2(oMaquina->totalCobrado) : TDecimal(0);
        if (n.isZero())
            return rehusar();
    }

    TSinAlertas oSinAlertas(*oCon_);
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    // Again with the due date held: another terminal may have collected meanwhile.
    nPendiente = pendiente(true, &lOk);
    // If another terminal took 15.00 of 20.00 meanwhile, an amount of 10.00 now fails, the insert
    // never runs and the transaction ends with lOk false.
    lOk = lOk && valido(n, nPendiente);
    if (lOk) {
        const QString cObserva = QStringLiteral("Cobro plazo TPV ") + cFormaPago;
        const bool lTarjeta = cFormaPago == FORMAS_COBRO[1];
        const bool lVale = cFormaPago == FORMAS_COBRO[2];
        TQuery ins(oCon_);
        // $1 also fills document and $3 fills both ptsvto and ptscobra. Card fields are filled
        // only for a card, and the voucher number only for a voucher; otherwise they are empty or
        // 0.
        lOk = ins.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, "
                                       "fechacob, modulo, hora, ccaja, ccclipro, document, observa, fpagotpv, tipotarjeta, "
                                       "numtarjeta, numvale) VALUES ('SV', $1, $2, 1, $3, $3, $4, 'TPV', $5, $6, $7, $1, "
                                       "$8, $9, $10, $11, $12)"),
                        {TValor(t->seriefac), TValor(t->numfac), TValor(n),
                         TValor(dFecha.isValid() ? dFecha : TReloj::hoy()), TValor(TMantTPV::getHora()),
                         TValor(cCajaBanco.left(9).trimmed()), TValor(codigoc), TValor(cObserva), TValor(cFormaPago),
                         TValor(lTarjeta ? tipotarjeta.trimmed() : QString()),
                         TValor(lTarjeta ? numtarjeta.trimmed() : QString()),
                         TValor(lVale ? TDecimal::val(numvale) : TDecimal(0))});
        if (!lOk)
            oCon_->AddError(ins.nError(), ins.cError());
    }
    // situacion runs only when the insert worked.
    lOk = lOk && situacion(t->seriefac, t->numfac);
    // When TerminarTrans returns false, the errors are shown and then the refusal message.
    if (!oCon_->TerminarTrans(lOk, nErrores)) {
        oCon_->ShowErrores();
        return rehusar();
    }
    // The ticket's entries follow its collections.
    if (oP)
        oP->contaFraVenta(t->seriefac, int(t->numfac));
    loadVto();
    loadHist();
    return true;
}

bool TMantCobroTPVauto::situacion(const QString& cSerie, qint64 nNumero)
{
    // The trigger keeps the amounts; the state follows them.
    TQuery q(oCon_);
    // Every due date of the ticket becomes 'L' when its rounded pending is zero and 'P' otherwise.
    if (q.Query(QStringLiteral("UPDATE vencimientos SET sitvto = CASE WHEN round(ptspend, 2) = 0 THEN 'L' ELSE 'P' END "
                               "WHERE tipodoc = 'SV' AND seriefac = $1 AND numfac = $2"),
                {TValor(cSerie), TValor(nNumero)}))
        return true;
    oCon_->AddError(q.nError(), q.cError());
    return false;
}

bool TMantCobroTPVauto::borrarHist(qint64 nId)
{
    // Nothing can be deleted without a loaded history.
    if (aHist.isEmpty() || !oCon_)
        return false;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT numcierre FROM histcobpag WHERE id = $1"), {TValor(nId)}) || q.nRows() == 0)
        return false;
    // A payment already in a close (numcierre not zero) is refused.
    if (!q.valor(0, 0).toDecimal().isZero()) {
        MSGSTOP(MSG_COBRO_EN_CIERRE, TITULO_ATENCION);
        return false;
    }
    if (!MSGNOYES(MSG_BORRAR_COBRO, TIT_DECIDA_PUNTOS))
        return false;
    // Taken before the delete; it stays valid because aVtos is reloaded only at the end.
    const TTicketPendiente* t = seleccionado();
    TSinAlertas oSinAlertas(*oCon_);
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    TQuery d(oCon_);
    // A close that took the row meanwhile keeps it.
    bool lOk = d.Query(QStringLiteral("DELETE FROM histcobpag WHERE id = $1 AND COALESCE(numcierre, 0) = 0"), {TValor(nId)});
    // When no row is deleted (a close took it or it is gone), the transaction fails with no error
    // added, so the in-close message is shown below.
    if (!lOk)
        oCon_->AddError(d.nError(), d.cError());
    else if (d.nRowsAffected() == 0)
        lOk = false;
    if (lOk && t)
        lOk = situacion(t->seriefac, t->numfac);
    if (!oCon_->TerminarTrans(lOk, nErrores)) {
        if (!oCon_->aErrores().isEmpty())
            oCon_->ShowErrores();
        else
            MSGSTOP(MSG_COBRO_EN_CIERRE, TITULO_ATENCION);
        return false;
    }
    if (t && oP)
        oP->contaFraVenta(t->seriefac, int(t->numfac));
    loadVto();
    loadHist();
    return true;
}

// -------------------------------------------------------------- the lists

QList<TTicketAbierto> TMantCobroTPVauto::ticketsAntesCierre(TPGconnection* oCon)
{
    // On a query error an empty list comes back.
    QList<TTicketAbierto> a;
    TQuery q(empresa(oCon));
    // Every SV ticket of the TPV not in a close, newest first, with the sum of all its payments.
    // When there is no customer record, the name falls back to the ticket's own.
    if (!q.Query(QStringLiteral(
            "SELECT f.seriefac, f.numfac, f.ffaccl, f.hora, f.tfaccl, COALESCE(h.cobrado, 0), f.codigoc, "
            "COALESCE(c.rsocialc, f.rsocialc) FROM faccli f "
            "LEFT JOIN (SELECT seriefac, numfac, SUM(ptscobra) AS cobrado FROM histcobpag WHERE tipodoc = 'SV' "
            "GROUP BY seriefac, numfac) h ON h.seriefac = f.seriefac AND h.numfac = f.numfac "
            "LEFT JOIN cliente c ON c.codigoc = f.codigoc "
            "WHERE f.tipodoc = 'SV' AND f.modulo = 'TPV' AND COALESCE(f.numcierre, 0) = 0 "
            "ORDER BY f.ffaccl DESC, f.hora DESC, f.id DESC")))
        return a;
    for (int r = 0; r < q.nRows(); ++r) {
        TTicketAbierto t;
        t.seriefac = q.valor(r, 0).toTexto().trimmed();
        t.numfac = q.valor(r, 1).toDecimal().toLongLong();
        t.ffaccl = q.valor(r, 2).toFecha();
        t.hora = q.valor(r, 3).toTexto().trimmed();
        t.total = q.valor(r, 4).toDecimal();
        t.cobrado = q.valor(r, 5).toDecimal();
        // Total minus collected: 30.00 with 12.50 collected gives 17.50.
        t.pendiente = t.total - t.cobrado;
        const QString cCodigo = q.valor(r, 6).toTexto().trimmed();
        // The code and name are joined by two spaces; a ticket with no code gets empty text.
        t.cliente = cCodigo.isEmpty() ? QString() : cCodigo + QStringLiteral("  ") + q.valor(r, 7).toTexto().trimmed();
        a << t;
    }
    return a;
}

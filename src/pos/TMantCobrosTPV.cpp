/*
 * Settles the payment of a counter sale held by a TMantTPV controller and leaves its records in
 * that controller's buffers. The constructor takes the ticket total at the cent, then either
 * reloads cash, card and voucher from payment rows already buffered or proposes the whole total in
 * cash. The cashier's three amounts feed getTotalCobro, getCambio and getPendiente; checkImportes
 * enforces their signs and limits, and aceptarCobro, after confirmarPendiente, may pass the cash
 * through a smart drawer before rewriting the due-date row, the payment rows and the header fields
 * the printed ticket reads. Nothing here writes to the database: the buffers are only flagged
 * modified.
 */
#include "pos/TMantCobrosTPV.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "devices/THardware.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TImportesDoc.h"
#include "documents/TMantTPV.h"
#include "documents/TSeries.h"
#include "shell/TPublic.h"

#include <algorithm>

// Shared by every instance and empty until the scale module sets it, so each call site checks it
// before calling.
std::function<void(bool)> TMantCobrosTPV::bMostrarVentanaBascula;

namespace {

// Every amount of the till is money at the cent, by the documents' rule.
TDecimal r2(const TDecimal& n)
{
    // Every comparison and every amount written goes through this, so the payment rules work on
    // whole cents only.
    return CENTIMOS(n);
}

// The buffer of a dataset emptied (a blank row left by the engine goes too).
void vaciar(TMySQLdataset* d)
{
    // Replacing the data with an empty list drops every row; a null dataset is ignored.
    if (d)
        d->oMemDataReg.setDatas({});
}

// Name of the seller with that code, compared trimmed; the first match wins, and an unknown code
// or no oP gives an empty name.
QString vendedor(const QString& cCodigo)
{
    for (const auto& v : oP ? oP->getAvende() : QList<QPair<QString, QString>>())
        if (v.first.trimmed() == cCodigo.trimmed())
            return v.second.trimmed();
    return QString();
}

} // namespace

// nTotal must be set before vtoToPant, since setTodoEfectivo copies it into the cash.
TMantCobrosTPV::TMantCobrosTPV(TMantTPV& oTMant_, bool lAltas_) : oTMant(oTMant_), lAltas(lAltas_)
{
    // What the customer owes is the printed total, at the cent.
    nTotal = r2(oTMant.cab(QStringLiteral("tfaccl")).toDecimal());
    vtoToPant();
    const QString cCodigo = oTMant.cab(QStringLiteral("codigoc")).toTexto().trimmed();
    // With no customer code cCliente stays empty.
    if (!cCodigo.isEmpty())
        cCliente = cCodigo + u'-' + oTMant.cab(QStringLiteral("rsocialc")).toTexto().trimmed();
    // It reads lShowSerie at its default here; a caller that changes that flag later has to call
    // it again for the choice to follow.
    selectSerieDefecto(); // reads the series afresh and fills aSeries
}

bool TMantCobrosTPV::conMaquina() const
{
    // False without oP or its hardware, so every machine step is skipped.
    return oP && oP->oHardware && oP->oHardware->isCajonInteligente();
}

// ------------------------------------------------------------------ seller

void TMantCobrosTPV::setVende(const QString& cCodigo, const QString& cNombre)
{
    cVende = cCodigo.trimmed();
    cNomVende = cNombre.trimmed();
    // The header takes the code even when it is empty, which clears a seller set earlier.
    oTMant.setCab(QStringLiteral("vende"), cVende);
}

bool TMantCobrosTPV::elegirVendedor()
{
    if (!lPideVende) {
        // Without the picker the seller is the header's only when VendeFromCabeceraFaccli is set;
        // otherwise it is cleared.
        const QString c = VendeFromCabeceraFaccli ? oTMant.cab(QStringLiteral("vende")).toTexto().trimmed() : QString();
        setVende(c, c.isEmpty() ? QString() : vendedor(c));
        return true;
    }
    QVariantList aFilas;
    for (const auto& v : oP ? oP->getAvende() : QList<QPair<QString, QString>>()) {
        // At most 14 sellers are offered, each name cut to 20 characters.
        if (aFilas.size() == 14)
            break;
        aFilas << QVariant(QVariantList{v.first.trimmed(), v.second.trimmed().left(20)});
    }
    // Without sellers there is nothing to choose and the seller stays empty.
    if (aFilas.isEmpty()) {
        setVende(QString(), QString());
        return true;
    }
    QVariantMap d{{QStringLiteral("titulo"), TIT_SELECCIONE_VENDEDOR}, {QStringLiteral("vendedores"), aFilas}};
    // Any result but 1 is a cancel: the seller stays as it was and the caller drops the whole
    // payment.
    if (UI().dialogo(DLG_VENDEDORSELECT, d) != 1)
        return false;
    setVende(d.value(QStringLiteral("vende")).toString(), d.value(QStringLiteral("nombre")).toString());
    return true;
}

// ----------------------------------------------------------------- amounts

TDecimal TMantCobrosTPV::getTotalCobro() const
{
    // Each part is rounded before the sum, so the total matches the rounded amounts shown and
    // written.
    return r2(efectivo) + r2(tarjeta) + r2(vale);
}

// A sale gives change when more is handed over than the total, and only
// out of what was handed over in cash or voucher: a card is charged what
// it is told, it never gives change. A refund never does: the till pays
// out, and what it pays out short of the refund stays owed to the customer
// (a negative pending amount).
TDecimal TMantCobrosTPV::getCambio() const
{
    const TDecimal n = getTotalCobro();
    // Example: total 10, card 4 and cash 10 give 14 handed over and change min(4, 10) = 4; card 8
    // and voucher 5 give change min(3, 5) = 3.
    if (nTotal < TDecimal(0) || n <= nTotal)
        return TDecimal(0);
    const TDecimal nEntregado = r2(efectivo) + r2(vale);
    if (nEntregado <= TDecimal(0))
        return TDecimal(0);
    return std::min(n - nTotal, nEntregado);
}

TDecimal TMantCobrosTPV::getPendiente() const
{
    const TDecimal n = getTotalCobro();
    // A refund: total -10 paid with -6 leaves -4 still owed to the customer; paying -12 would
    // leave +2, which checkImportes refuses.
    if (nTotal < TDecimal(0))
        return nTotal - n;
    // A sale never shows a negative pending amount: overpaying turns into change instead.
    return n < nTotal ? nTotal - n : TDecimal(0);
}

void TMantCobrosTPV::setTodoEfectivo()
{
    efectivo = nTotal;
    tarjeta = vale = TDecimal(0);
    // Marking the cash as proposed lets sigueEfectivo keep it equal to what card and voucher
    // leave.
    lEfectivoPropuesto = true;
    nEfectivoPropuesto = r2(efectivo);
}

void TMantCobrosTPV::setTodoTarjeta()
{
    tarjeta = nTotal;
    efectivo = vale = TDecimal(0);
    lEfectivoPropuesto = true;
    // All on card still counts as a proposal of zero cash, so lowering the card later brings the
    // cash back.
    nEfectivoPropuesto = TDecimal(0);
}

void TMantCobrosTPV::sigueEfectivo()
{
    if (!lEfectivoPropuesto)
        return;
    // Example: total 10, card 4, voucher 1 leaves 5 in cash; total 10 with card 12 leaves -2, of
    // the wrong sign, so the cash becomes 0.
    const TDecimal nResto = r2(nTotal) - r2(tarjeta) - r2(vale);
    // Nothing left (or more than the total in the other forms): no cash.
    const bool lMismoSigno = nTotal > TDecimal(0) ? nResto > TDecimal(0) : nResto < TDecimal(0);
    efectivo = lMismoSigno ? nResto : TDecimal(0);
    nEfectivoPropuesto = efectivo;
}

void TMantCobrosTPV::efectivoCambiado()
{
    // Once the cashier types another amount the cash stops following card and voucher until an
    // all-cash or all-card choice sets it again.
    if (lEfectivoPropuesto && r2(efectivo) != nEfectivoPropuesto)
        lEfectivoPropuesto = false;
}

void TMantCobrosTPV::setTodoCero()
{
    efectivo = tarjeta = vale = TDecimal(0);
}

bool TMantCobrosTPV::checkImportes()
{
    const TDecimal nT = r2(nTotal);
    const TDecimal nCobrado = r2(getTotalCobro());
    const TDecimal nTarjeta = r2(tarjeta);
    // Any nonzero cash or voucher counts here, negative ones too.
    const bool lOtros = !r2(efectivo).isZero() || !r2(vale).isZero();
    auto rehusar = [](const QString& c) {
        MSGSTOP(c, TIT_RECTIFIQUE);
        return false;
    };
    if (conMaquina()) {
        // With the smart drawer a refund passes unchecked and a sale only needs the collected
        // amount, in absolute value, not above the total.
        if (nT < TDecimal(0))
            return true;
        if (nCobrado.abs() > nT.abs())
            return rehusar(MSG_MAYOR_QUE_TOTAL);
        return true;
    }
    // A zero total clears whatever was typed and is accepted.
    if (nT.isZero()) {
        setTodoCero();
        return true;
    }
    if (nT > TDecimal(0)) {
        // For a sale, overpaying in cash or voucher is allowed (it becomes change), but a negative
        // sum, a full card payment with other money beside it, or a card above the total is
        // refused.
        if (nCobrado < TDecimal(0))
            return rehusar(MSG_MENOR_QUE_CERO);
        if (nTarjeta == nT && lOtros)
            return rehusar(MSG_COBRADO_MAYOR);
        if (nTarjeta > nT)
            return rehusar(MSG_TARJETA_MAYOR);
        return true;
    }
    // A refund.
    if (nCobrado > TDecimal(0))
        return rehusar(MSG_ABONO_MAYOR_QUE_CERO);
    // The refund rules mirror the sale's with the signs turned: with total -10, card -12 or a
    // collected sum of -12 is refused, while -6 is accepted and leaves -4 pending.
    if (nTarjeta == nT && lOtros)
        return rehusar(MSG_COBRADO_MAYOR);
    if (nTarjeta < nT)
        return rehusar(MSG_TARJETA_ABONO);
    // More money back than the refund is worth has no change to give.
    if (nCobrado < nT)
        return rehusar(MSG_COBRADO_MAYOR);
    return true;
}

// --------------------------------------------------------------- accepting

bool TMantCobrosTPV::aceptarCobro(bool lWait)
{
    // Rounded first so the checks, the machine and the rows all see the same cent amounts.
    efectivo = r2(efectivo);
    tarjeta = r2(tarjeta);
    vale = r2(vale);
    // A refusal or a declined pending amount returns false before anything is changed.
    if (!checkImportes() || !confirmarPendiente())
        return false;
    // Only positive cash goes through the machine; card, voucher and refunds do not.
    if (conMaquina() && r2(efectivo) > TDecimal(0)) {
        // A drawer of another type casts to null, nothing counts as taken and the payment stops
        // below.
        auto* oMaquina = dynamic_cast<TCajonInteligente*>(oP->oHardware->oCajon.get());
        // Both windows are hidden before the machine takes the money and shown again in reverse
        // order after it.
        if (bMostrarVentanaBascula)
            bMostrarVentanaBascula(false);
        if (bMostrarDialogo)
            bMostrarDialogo(false);
        TDecimal nCobrado(0);
        if (oMaquina && oMaquina->cobrarVenta(efectivo))
            nCobrado = oMaquina->totalCobrado;
        if (bMostrarDialogo)
            bMostrarDialogo(true);
        if (bMostrarVentanaBascula)
            bMostrarVentanaBascula(true);
        // The cash becomes what the machine reports having taken, which the checks above never
        // saw; nothing taken returns false with no message.
        efectivo = nCobrado;
        if (r2(efectivo).isZero())
            return false;
    }
    if (lWait)
        WAITON(MSG_COBRANDO);
    // The series used becomes the global default for the next sale.
    if (oP && !cSerie.trimmed().isEmpty())
        oP->serieDEFECTO = cSerie.trimmed();
    // Both buffers are rebuilt from the final amounts, after the machine may have changed the
    // cash.
    pantToVto();
    pantToHistcob();
    // What the printed ticket shows: delivered, change, by form of payment.
    oTMant.setCab(QStringLiteral("efectivo"), efectivo);
    oTMant.setCab(QStringLiteral("tarjeta"), tarjeta);
    oTMant.setCab(QStringLiteral("vale"), vale);
    oTMant.setCab(QStringLiteral("ntarjeta"), numtarjeta.trimmed());
    // Collected is what the ticket got, not what was handed over: the change
    // went back. The printed "Entregado" is collected plus change.
    oTMant.setCab(QStringLiteral("cobrado"), getTotalCobro() - getCambio());
    // Example: total 10 paid with 20 in cash gives cobrado 10 and cambio 10, so the printed
    // delivered amount is 20.
    oTMant.setCab(QStringLiteral("cambio"), getCambio());
    oTMant.setCab(QStringLiteral("pendient"), getPendiente());
    // Printing is left to aceptarCobroImprimir, which sets this flag after a successful call.
    oTMant.lImprimeTicket = false;
    if (lWait)
        WAITOFF();
    return true;
}

bool TMantCobrosTPV::confirmarPendiente()
{
    const TDecimal n = getPendiente();
    // Nothing pending needs no question.
    if (n.isZero())
        return true;
    // The amount is shown without its sign; the sign picks the wording instead: positive is still
    // to collect, negative still to hand back.
    const QString cImporte = TRANSFORMNUM(n.abs(), EMPRESADOC().DevMasc(7)).trimmed() + QStringLiteral(" €");
    return MSGNOYES((n > TDecimal(0) ? MSG_QUEDA_PENDIENTE : MSG_QUEDA_POR_DEVOLVER) + cImporte +
                        QStringLiteral("\n\n") + MSG_CONFIRMAR_PENDIENTE,
                    TIT_DECIDA_COBRO);
}

bool TMantCobrosTPV::aceptarCobroImprimir()
{
    // With the smart drawer no wait message is shown, since the machine has its own window;
    // aceptarCobro gets false so only one message appears.
    const bool lMaquina = conMaquina();
    if (!lMaquina)
        WAITON(MSG_IMPRIMIENDO_COBRANDO);
    const bool lOk = aceptarCobro(false);
    if (!lMaquina)
        WAITOFF();
    if (lOk)
        oTMant.lImprimeTicket = true;
    return lOk;
}

// -------------------------------------------------------------- the rows

void TMantCobrosTPV::pantToVto()
{
    // Without the form's due-date buffer nothing is recorded.
    TMySQLdataset* d = oTMant.oForm ? oTMant.oForm->oSQLvencimientos : nullptr;
    if (!d)
        return;
    // The buffer always ends with exactly one due date, number 1 dated today, whatever rows it
    // held before.
    vaciar(d);
    const TEmpresaDoc e = EMPRESADOC();
    const TDecimal nCobrado = getTotalCobro();
    // A sale on credit gives 0 collected and the whole total pending; sitvto is L only when
    // nothing at all is pending, amounts owed back included.
    const TDecimal nPendiente = getPendiente();
    d->oMemDataReg.append();
    d->setCampos({{QStringLiteral("nvto"), 1},
                  {QStringLiteral("fvto"), TReloj::hoy()},
                  {QStringLiteral("ptsvto"), nTotal},
                  {QStringLiteral("ptscobra"), nCobrado},
                  {QStringLiteral("ptspend"), nPendiente},
                  {QStringLiteral("tipocobr"), QStringLiteral("E")},
                  {QStringLiteral("descobro"), QStringLiteral("TPV")},
                  {QStringLiteral("ccaja"), e.cCaja},
                  {QStringLiteral("ccclipro"), oTMant.cab(QStringLiteral("codigoc")).toTexto().trimmed()},
                  {QStringLiteral("numdoc"), QString()},
                  {QStringLiteral("sitvto"), nPendiente.isZero() ? QStringLiteral("L") : QStringLiteral("P")}});
    // Flagged so the sale screen knows the buffer changed.
    d->lModified = true;
}

void TMantCobrosTPV::pantToHistcob()
{
    TMySQLdataset* d = oTMant.oForm ? oTMant.oForm->oSQLhistcobpag : nullptr;
    if (!d)
        return;
    vaciar(d);
    const TEmpresaDoc e = EMPRESADOC();
    // The change comes off the cash row only.
    const TDecimal nCambio = getCambio();
    auto fila = [&](const TDecimal& nImporte, const QString& cForma) {
        d->oMemDataReg.append();
        d->setCampos({{QStringLiteral("nvto"), 1},
                      {QStringLiteral("fechacob"), TReloj::hoy()},
                      {QStringLiteral("modulo"), QStringLiteral("TPV")},
                      {QStringLiteral("hora"), TMantTPV::getHora()},
                      {QStringLiteral("ccaja"), e.cCaja},
                      {QStringLiteral("ccclipro"), oTMant.cab(QStringLiteral("codigoc")).toTexto().trimmed()},
                      {QStringLiteral("document"), oTMant.cab(QStringLiteral("seriefac")).toTexto().trimmed()},
                      {QStringLiteral("ptsvto"), nImporte},
                      {QStringLiteral("ptscobra"), nImporte},
                      {QStringLiteral("observa"), QStringLiteral("Cobro TPV ") + cForma},
                      {QStringLiteral("fpagotpv"), cForma}});
    };
    const TDecimal nEfectivo = r2(efectivo), nTarjeta = r2(tarjeta), nVale = r2(vale);
    // The cash row is net of change and appears even when only the change is nonzero: total 10
    // paid with a voucher of 15 gives a voucher row of 15 and a cash row of -5.
    if (!nEfectivo.isZero() || !nCambio.isZero())
        fila(nEfectivo - nCambio, QStringLiteral("Efectivo"));
    if (!nTarjeta.isZero()) {
        // fila appends the row; the setCampos below then fills that same row's card fields and
        // replaces its account.
        fila(nTarjeta, QStringLiteral("Tarjeta"));
        // A card payment reaches the bank, not the drawer.
        d->setCampos({{QStringLiteral("tipotarjeta"), tipotarjeta.trimmed()},
                      {QStringLiteral("numtarjeta"), numtarjeta.trimmed()},
                      {QStringLiteral("ccaja"), e.cBanco}});
    }
    if (!nVale.isZero()) {
        fila(nVale, QStringLiteral("Vale"));
        // The voucher number is stored as a number, through TDecimal::val.
        d->set(QStringLiteral("numvale"), TDecimal::val(numvale));
    }
    d->lModified = true;
}

void TMantCobrosTPV::vtoToPant()
{
    // A due date counts only when some row has a nonzero nvto; nFieldByName is 1-based, hence the
    // -1.
    TMySQLdataset* v = oTMant.oForm ? oTMant.oForm->oSQLvencimientos : nullptr;
    bool lHayVto = false;
    if (v)
        for (const TFila& f : v->oMemDataReg.aData())
            lHayVto = lHayVto || !f.value(v->nFieldByName(QStringLiteral("nvto")) - 1).toDecimal().isZero();
    if (!lHayVto) {
        // No due date yet: the whole total is proposed in cash.
        setTodoEfectivo();
        return;
    }
    histcobToPant();
}

void TMantCobrosTPV::histcobToPant()
{
    // Zeroed first so the sums below start clean; without the payment buffer all three stay zero.
    setTodoCero();
    TMySQLdataset* d = oTMant.oForm ? oTMant.oForm->oSQLhistcobpag : nullptr;
    if (!d)
        return;
    const int nObserva = d->nFieldByName(QStringLiteral("observa")) - 1;
    const int nImporte = d->nFieldByName(QStringLiteral("ptscobra")) - 1;
    for (const TFila& f : d->oMemDataReg.aData()) {
        const QString c = f.value(nObserva).toTexto();
        const TDecimal n = f.value(nImporte).toDecimal();
        // Rows are sorted by the form named in observa, checked in this order, and a row naming
        // none is ignored; a cash row holds cash net of change, so a reload shows that net amount.
        if (c.contains(QStringLiteral("Efectivo")))
            efectivo += n;
        else if (c.contains(QStringLiteral("Tarjeta")))
            tarjeta += n;
        else if (c.contains(QStringLiteral("Vale")))
            vale += n;
    }
}

void TMantCobrosTPV::selectSerieDefecto()
{
    if (!oP)
        return;
    oP->loadSeries();
    if (oP->oSeries)
        aSeries = oP->oSeries->getAseries();
    const bool lSerie2 = oP->oConfiTPV.value(QStringLiteral("lserie2concif")).toBool();
    const bool lConCif = !oTMant.cab(QStringLiteral("cifc")).toTexto().trimmed().isEmpty();
    // The second series is used only when the lserie2concif option is on, the customer has a tax
    // code, the series is shown and a non-empty second entry exists; otherwise the global default
    // is.
    if (lSerie2 && lConCif && lShowSerie && aSeries.size() > 1 && !aSeries.at(1).trimmed().isEmpty())
        cSerie = aSeries.at(1).trimmed();
    else
        cSerie = oP->serieDEFECTO.trimmed();
}

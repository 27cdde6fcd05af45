/*
 * Records money put into or taken from the drawer. cbanco, tipodoc and conceptoPorDefecto derive
 * the bank code, document kind and default text from lEntrada and the chosen aBancos entry.
 * aceptar refuses a zero amount, lets a smart drawer move the cash, calls grabar and offers
 * receipts. grabar inserts one histcobpag row and, when a bank is given, updates that bank in the
 * same transaction.
 */
#include "pos/TMantMovCaja.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "pos/TMantCobrosTPV.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

TMantMovCaja::TMantMovCaja(TPGconnection* oCon) : oCon_(oCon)
{
    cSerie = oP ? oP->serieDEFECTO.trimmed() : QString();
}

QStringList TMantMovCaja::aSeries() const
{
    QStringList a;
    const QString cDefecto = oP ? oP->serieDEFECTO.trimmed() : QString();
    // The default series goes first even when blank, and the query's copy of it is skipped, so it
    // appears only once.
    a << cDefecto;
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT DISTINCT serie FROM series ORDER BY serie")))
        for (int i = 0; i < q.nRows(); ++i)
            if (const QString c = q.valor(i, 0).toTexto().trimmed(); !a.contains(c))
                a << c;
    return a;
}

QStringList TMantMovCaja::aBancos() const
{
    QStringList a{BANCO_NINGUNO};
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT cbanco, nbanco FROM banco ORDER BY cbanco")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().leftJustified(9, u' ', true) + QStringLiteral(" - ") +
                     q.valor(i, 1).toTexto().trimmed();
    return a;
}

QString TMantMovCaja::cbanco() const
{
    // For example, "B1" plus seven blanks, then " - Caja", gives "B1" after left(9) and trim.
    return cBanco == BANCO_NINGUNO ? QString() : cBanco.left(9).trimmed();
}

QString TMantMovCaja::conceptoPorDefecto() const
{
    QString c = (lEntrada ? QStringLiteral("Entrada") : QStringLiteral("Salida")) + QStringLiteral(" de dinero");
    if (!cbanco().isEmpty())
        c += (lEntrada ? QStringLiteral(" desde ") : QStringLiteral(" a ")) + cBanco;
    return c;
}

QString TMantMovCaja::tipodoc() const
{
    const bool lBanco = !cbanco().isEmpty();
    // An entry gives "EB" with a bank and "ME" without one. An exit gives "SB" with a bank and
    // "MS" without one.
    return lEntrada ? (lBanco ? QStringLiteral("EB") : QStringLiteral("ME"))
                    : (lBanco ? QStringLiteral("SB") : QStringLiteral("MS"));
}

QString TMantMovCaja::getHora()
{
    return HORAACTUAL();
}

bool TMantMovCaja::aceptar(bool lPreguntar)
{
    nIdGrabado = 0;
    // The amount is rounded to cents first, so 0.004 counts as zero and is refused.
    if (nImporte.round(2) <= TDecimal(0)) {
        MSGINFO(MSG_IMPORTE_CERO, TIT_RECTIFIQUE);
        return false;
    }
    TDecimal nCantidad = nImporte;
    // The dialog and the scale window are hidden while the machine handles the cash and shown
    // again afterwards.
    if (oP && oP->oHardware && oP->oHardware->isCajonInteligente()) {
        auto* oMaquina = dynamic_cast<TCajonInteligente*>(oP->oHardware->oCajon.get());
        if (bMostrar)
            bMostrar(false);
        if (TMantCobrosTPV::bMostrarVentanaBascula)
            TMantCobrosTPV::bMostrarVentanaBascula(false);
        if (oMaquina)
            lEntrada ? oMaquina->entradaCaja(nImporte) : oMaquina->salidaCaja(nImporte);
        // The amount the machine reports replaces the typed one. If the cast fails or the machine
        // reports zero, nothing is written and aceptar returns false.
        nCantidad = oMaquina ? oMaquina->totalCobrado : TDecimal(0);
        if (TMantCobrosTPV::bMostrarVentanaBascula)
            TMantCobrosTPV::bMostrarVentanaBascula(true);
        if (bMostrar)
            bMostrar(true);
        if (nCantidad.round(2).isZero())
            return false;
    }
    if (!grabar(nCantidad))
        return false;
    if (lPreguntar)
        while (MSGYESNO(MSG_JUSTIFICANTE, TIT_MOV_CAJA)) {
            if (bImprimir) {
                bImprimir(nIdGrabado);
            } else {
                TInformeSQL oInf(INFORME_JUSTIFICANTE, nullptr, {{1, TValor(nIdGrabado)}});
                oInf.run(2, oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString());
            }
        }
    return true;
}

bool TMantMovCaja::grabar(const TDecimal& nCantidad)
{
    const QString cBanco = cbanco();
    // The error count taken before the transaction lets TerminarTrans judge only the errors added
    // by this save.
    const qsizetype nErrores = oCon_->aErrores().size();
    oCon_->BeginTrans();
    TQuery ins(oCon_);
    bool lOk = ins.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, ptsvto, ptscobra, fechacob, "
                                        "hora, observa, ccaja, modulo, fpagotpv, seriecierre, numcierre) VALUES ($1, $2, 0, $3, $3, $4, "
                                        "$5, $6, $7, 'TPV', 'Efectivo', '', 0) RETURNING id"),
                         {TValor(tipodoc()), TValor(cSerie.trimmed()), TValor(nCantidad), TValor(TReloj::hoy()),
                          TValor(getHora()), TValor(cConcepto.left(50)), TValor(cBanco)}) &&
                ins.nRows() > 0;
    if (!lOk)
        oCon_->AddError(ins.nError(), ins.cError());
    else
        nIdGrabado = ins.valor(0, 0).toDecimal().toLongLong();
    // A bank that no longer exists changes nothing: the movement stands.
    if (lOk && !cBanco.isEmpty()) {
        TQuery upd(oCon_);
        // An exit adds the negated amount. SET reads the old ptsmovb on its right-hand side, so
        // sabanco ends as sibanco plus the new ptsmovb.
        lOk = upd.Query(QStringLiteral("UPDATE banco SET ptsmovb = coalesce(ptsmovb, 0) + $2, "
                                       "sabanco = coalesce(sibanco, 0) + coalesce(ptsmovb, 0) + $2 WHERE cbanco = $1"),
                        {TValor(cBanco), TValor(lEntrada ? nCantidad : TDecimal(0) - nCantidad)});
        if (!lOk)
            oCon_->AddError(upd.nError(), upd.cError());
    }
    // On failure nIdGrabado is reset, so no receipt is asked for a row that was rolled back.
    if (!oCon_->TerminarTrans(lOk, nErrores)) {
        oCon_->ShowErrores();
        nIdGrabado = 0;
        return false;
    }
    return true;
}

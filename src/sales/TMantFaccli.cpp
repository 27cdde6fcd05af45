/*
 * Customer invoices typed in the office, built on the TPV maintenance base: it guards edits and
 * deletes, checks the due dates against the total before a save, and on delete can unlink the
 * delivery notes and remove the postings. onPreDeleteFaccli sets lDeAlbaranes_ and lBorrarPartes_,
 * onBorrando reads them inside the delete, and onPostDeleteFaccli clears lDeAlbaranes_, so that
 * order matters. A save runs checkeoFinal (as onPreSave), then onPresaveFaccli, then onPostSave,
 * which posts, rereads the page and prints. Each move runs OnSkip, which clears the status texts
 * and fills them again for the current invoice.
 */
#include "sales/TMantFaccli.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TVieneasi.h"
#include "sales/TEnlacesAlbaran.h"
#include "shell/TPublic.h"

namespace {

bool esTecnico()
{
    // Edit and delete guards use the technician flag to allow past their message; with no global
    // context it is false.
    return oP && oP->lTecnico;
}

// Two values of a header column alike (numbers by value, texts trimmed).
bool igual(const TValor& a, const TValor& b)
{
    // A decimal on either side makes the comparison numeric, so 10.50 and 10.5 match; dates
    // likewise; anything else compares trimmed text, so trailing blanks are not a change.
    if (a.tipo() == TValor::Tipo::Decimal || b.tipo() == TValor::Tipo::Decimal)
        return a.toDecimal() == b.toDecimal();
    if (a.tipo() == TValor::Tipo::Fecha || b.tipo() == TValor::Tipo::Fecha)
        return a.toFecha() == b.toFecha();
    return a.toTexto().trimmed() == b.toTexto().trimmed();
}

} // namespace

TMantFaccli::TMantFaccli(TFormDoc* oForm_, TVistaBases* oBrwBases) : TMantTPV(oForm_, oBrwBases)
{
    // With no form there is no page to title.
    if (oForm)
        oForm->tituloPagina(getTitleMant(), getNameImgPest());
}

QString TMantFaccli::msg_aviso1()
{
    QString c;
    // Every line, the blank ones too, ends in CRLF, so the text ends with an empty line;
    // checkeoFinal asks it as a yes/no question.
    for (const char* l : {"Se van a borrar VENCIMIENTOS e HISTORICO de cobros y",
                          "se volverán a generar porque usted ha modificado alguno", "de los siguientes valores:",
                          "el TOTAL FACTURA, los datos del cobro ó el cliente, por",
                          "lo que si ha cobrado algo, tendrá que ir a introducción", "de cobros y hacerlo de nuevo.", "",
                          "¿Desea volver a la factura y rectificar?", ""})
        c += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return c;
}

QList<TFilaAsiento> TMantFaccli::getAsientos(const QString& cSerie, qint64 nNumero)
{
    // A number of zero or less is an invoice not yet numbered, so it returns an empty list without
    // reading.
    return nNumero > 0 ? ASIENTOSDOC(conexion(), TVieneasi::patronVenta(cSerie, nNumero)) : QList<TFilaAsiento>();
}

// ------------------------------------------------------------------ guards

bool TMantFaccli::onPreEditFaccli()
{
    // The checks run in order (TPV ticket, declared, made from notes) and only the first match
    // shows its message; a technician gets true and may go on.
    if (cab(QStringLiteral("modulo")).toTexto().trimmed().toUpper() == u"TPV") {
        MSGSTOP(MSG_MODI_FRA_TPV, TITULO_ATENCION);
        return esTecnico();
    }
    if (isDeclarada()) {
        MSGSTOP(MSG_MODI_FRA_SII, TITULO_ATENCION);
        return esTecnico();
    }
    if (isFacturado(cab(QStringLiteral("seriefac")).toTexto().trimmed(), cab(QStringLiteral("numfac")).toDecimal().toLongLong())) {
        MSGSTOP(MSG_FACTURA_DE_ALBARAN, TITULO_ATENCION);
        return esTecnico();
    }
    return true;
}

bool TMantFaccli::onPreDeleteFaccli()
{
    // Both flags are reset on each delete attempt, so a cancelled earlier attempt leaves nothing
    // behind.
    lDeAlbaranes_ = false;
    lBorrarPartes_ = true;
    if (isDeclarada()) {
        MSGSTOP(MSG_BORRAR_FRA_SII, TITULO_ATENCION);
        if (!esTecnico())
            return false;
        lBorrarPartes_ = false; // a technician's delete leaves the stock parts in place
    }
    if (isFacturado(cab(QStringLiteral("seriefac")).toTexto().trimmed(), cab(QStringLiteral("numfac")).toDecimal().toLongLong())) {
        // Declining cancels the delete; agreeing makes onBorrando unlink the notes.
        if (!MSGNOYES(MSG_BORRAR_FRA_ALBARANES, TIT_DECIDA_PUNTOS_FRA))
            return false;
        lDeAlbaranes_ = true;
    }
    return true;
}

bool TMantFaccli::onBorrando(TPGconnection& oCon)
{
    // Series and number are taken at positions 1 and 2 of the header key.
    const QList<TValor> k = claveCab(true);
    const QString cSerie = k.value(1).toTexto();
    const qint64 nNumero = k.value(2).toDecimal().toLongLong();
    TEnlacesAlbaran e(&oCon);
    // Made from notes: its lines stay the notes' lines, the notes pending.
    if (lDeAlbaranes_ && !e.desenlazaFraDeAlbaranes(cSerie, nNumero))
        return false;
    // The notes are unlinked before the base delete and the postings removed after it; any false
    // stops the remaining steps.
    if (!TMantTPV::onBorrando(oCon))
        return false;
    // The postings go with the invoice, in the same transaction.
    return e.borraAsientosFra(cSerie, nNumero);
}

bool TMantFaccli::onPostDeleteFaccli()
{
    lDeAlbaranes_ = false;
    return true;
}

// ------------------------------------------------------------------- save

bool TMantFaccli::cambiaronCobros() const
{
    TMySQLdataset* oCab = oSQLcab();
    // A new record has no loaded values to compare with, so nothing counts as changed.
    if (!oCab || oCab->lAppend)
        return false;
    // Each column is compared with oMemDataOrig, the header as it was loaded; for example a
    // changed fpago returns true, while a total of 100 against a loaded 100.00 does not.
    for (const char* c : {"tfaccl", "codigoc", "ffaccl", "fpago", "ptsreten", "retencio", "respecia", "acuenta", "nvenci",
                          "dias1", "dias2"}) {
        const QString cCampo = QString::fromLatin1(c);
        if (!igual(cab(cCampo), oCab->oMemDataOrig.fieldGetByName(cCampo)))
            return true;
    }
    return false;
}

bool TMantFaccli::checkeoFinal()
{
    // TMantDoc's pre-save is called directly, past TMantTPV's.
    if (!TMantDoc::onPreSave())
        return false;
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab)
        return false;
    // Recalculating first keeps tfaccl current before it is compared.
    checkCalculo();
    const int nRound = EMPRESADOC().nRound;
    const TDecimal nTotal = cab(QStringLiteral("tfaccl")).toDecimal().round(nRound);
    bool lHayVtos = false;
    // Both sides are rounded to the company decimals: with nRound 2, a total of 100.004 and dues
    // of 100.00 are equal.
    const TDecimal nVtos = totalVtos(&lHayVtos).round(nRound);
    // A new invoice needs any dues entered to match the total; with none, they are generated.
    if (oCab->lAppend) {
        if (lHayVtos && nVtos != nTotal) {
            MSGSTOP(MSG_VTOS_DISTINTO_ALTA, TIT_IMPOSIBLE_GUARDAR);
            return false;
        }
        if (!lHayVtos)
            generaVtos();
        return true;
    }
    // Answering yes goes back to the invoice without saving; no regenerates the dues.
    if (cambiaronCobros()) {
        if (MSGYESNO(msg_aviso1(), TIT_ATENCION_FRA))
            return false;
        generaVtos();
        return true;
    }
    if (lHayVtos && nVtos != nTotal) {
        MSGSTOP(MSG_VTOS_DISTINTO_MODI, TIT_IMPOSIBLE_GUARDAR);
        return false;
    }
    return true;
}

bool TMantFaccli::onPresaveFaccli()
{
    // The module as loaded (empty for a new invoice) is taken before the base pre-save and written
    // back after it.
    const TValor uModulo = oSQLcab() && !lNuevoGrabando_ ? oSQLcab()->oMemDataOrig.fieldGetByName(QStringLiteral("modulo"))
                                                          : TValor(QString());
    TMantTPV::onPresaveFaccli();
    setCab(QStringLiteral("modulo"), uModulo.toTexto().trimmed());
    return true;
}

bool TMantFaccli::onPostSave()
{
    // The posting (after the COMMIT; tickets go through the cash close),
    // then the page as it is now.
    if (cab(QStringLiteral("modulo")).toTexto().trimmed().isEmpty())
        TDocVenta::onPostSave();
    // The page is reread here because releeTrasGrabar is false.
    releer(nIdGrabado());
    if (lImprimirAlGrabar)
        imprimirFra();
    return true;
}

// -------------------------------------------------------------------- move

QList<TLecturaSQL> TMantFaccli::lecturasPagina(qint64 nId) const
{
    QList<TLecturaSQL> a = TMantTPV::lecturasPagina(nId);
    const QString cSerie = cab(QStringLiteral("seriefac")).toTexto().trimmed();
    const qint64 nNumero = cab(QStringLiteral("numfac")).toDecimal().toLongLong();
    // Without a number there is nothing invoiced and no entries to read.
    if (nNumero <= 0)
        return a;
    a << lecturaFacturado(cSerie, nNumero);
    if (bMostrarAsientos)
        a << LECTURAASIENTOSDOC(TVieneasi::patronVenta(cSerie, nNumero));
    return a;
}

void TMantFaccli::limpiaTextoSkip()
{
    // The status texts are cleared first so that a record without data shows none from the
    // previous one.
    oForm->mostrarEstadoDoc(QString(), QString());
    oForm->mostrarPendiente(QString());
    if (bMostrarAsientos)
        bMostrarAsientos({});
}

bool TMantFaccli::OnSkip()
{
    TMantTPV::OnSkip();
    limpiaTextoSkip();
    if (bMostrarPagos)
        bMostrarPagos();
    const QString cSerie = cab(QStringLiteral("seriefac")).toTexto().trimmed();
    const qint64 nNumero = cab(QStringLiteral("numfac")).toDecimal().toLongLong();
    // An unnumbered invoice or an empty page stops after the clearing.
    if (nNumero <= 0 || !oSQLcab() || oSQLcab()->Recno() <= 0)
        return true;
    if (isFacturado(cSerie, nNumero))
        oForm->mostrarEstadoDoc(MSG_FACTURADO, MSG_GLOBO_FACTURADO);
    if (bMostrarAsientos)
        bMostrarAsientos(getAsientos(cSerie, nNumero));
    const TDecimal nPendiente = getPendienteFra(cSerie, nNumero);
    // The pending amount is rounded to the company decimals: 0.004 with nRound 2 becomes 0.00 and
    // shows as collected; otherwise it is shown with mask 7.
    oForm->mostrarPendiente(nPendiente.round(EMPRESADOC().nRound).isZero()
                                ? MSG_COBRADO
                                : MSG_PENDIENTE_FRA + TRANSFORMNUM(nPendiente, EMPRESADOC().DevMasc(7)).trimmed());
    return true;
}

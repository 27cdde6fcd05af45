/*
 * Controller of sales documents built on TMantDoc. It stamps the document type on the header and
 * on every line before they are written, and it refuses changes to a header that carries a
 * tax-agency code. It posts counter invoices after a save and unposts them after a delete, and
 * prints invoices and tickets through TInformeSQL. Ticket printing branches on the terminal's
 * scale settings, and for one report run it swaps the company's currency symbol in the global
 * context, putting it back afterwards. Outstanding amounts come from the rows already read with
 * the document when they match, and from a database view otherwise.
 */
#include "documents/TDocVenta.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "documents/TCalcFaccli.h"
#include "documents/TGestionVtos.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

void TDocVenta::create()
{
    oSQLcabVenta = oSQLcab();
    TMantDoc::create();
}

std::unique_ptr<TCalculo> TDocVenta::crearCalculo()
{
    // The calculator gets the form's lines grid, the header record and oBrw; the caller owns the
    // result.
    return std::make_unique<TCalcFaccli>(oForm->oLineas, oCabReg_.get(), oBrw);
}

bool TDocVenta::onPresaveLfaccli(TMySQLdataset& oLinea)
{
    // Every line written carries this class's document type, or that of a subclass overriding
    // getTipoDoc; the hook never vetoes the save.
    oLinea.set(QStringLiteral("tipodoc"), getTipoDoc());
    return true;
}

bool TDocVenta::onPresaveFaccli()
{
    setCab(QStringLiteral("tipodoc"), getTipoDoc());
    return true;
}

bool TDocVenta::isDeclarada() const
{
    // A code made only of blanks counts as not declared.
    return !cab(QStringLiteral("csv")).toTexto().trimmed().isEmpty();
}

bool TDocVenta::onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar)
{
    // The code is found by name in the saved field list and read at the same index of the row. A
    // row without that field, a blank code or technician mode lets the operation through.
    const qsizetype n = aCampos.indexOf(QStringLiteral("csv"));
    if (n < 0 || aFila.value(n).toTexto().trimmed().isEmpty() || (oP && oP->lTecnico))
        return true;
    // The message depends on lBorrar, and returning false stops the save or the delete.
    setRechazo(lBorrar ? MSG_ELIMINAR_SII : MSG_MODIFICAR_SII);
    return false;
}

bool TDocVenta::onPostSave()
{
    // Invoices and counter tickets are posted when saved, a ticket with its
    // collections; quotes, orders, delivery notes and open tables are not.
    if (defDoc().cTablaCab == u"faccli" && cab(QStringLiteral("tipodoc")).toTexto().trimmed() == u"SV" && oP)
        oP->contaFraVenta(cab(QStringLiteral("seriefac")).toTexto().trimmed(),
                          int(cab(QStringLiteral("numfac")).toDecimal().toLongLong()));
    // The save is never reported as failed from here, whatever the posting does.
    return true;
}

bool TDocVenta::onPostDelete()
{
    // Position 0 is compared with the type, and positions 1 and 2 give the series and number for
    // the unposting; QList::value reads a missing position as an empty value.
    const QList<TValor> k = claveCab(true);
    if (defDoc().cTablaCab == u"faccli" && k.value(0).toTexto().trimmed() == u"SV" && oP)
        oP->contaDelFraVenta(k.value(1).toTexto(), int(k.value(2).toDecimal().toLongLong()));
    return true;
}

// ---------------------------------------------------------------- due dates

void TDocVenta::generaVtos()
{
    // generaVtosDe does the work; these four names are what the sales document hands it.
    generaVtosDe({QStringLiteral("tfaccl"), QStringLiteral("ffaccl"), QStringLiteral("codigoc"),
                  QStringLiteral("cliente")});
}

// ----------------------------------------------------------------- printing

QList<QPair<int, TValor>> TDocVenta::parametrosInforme(const QString& cSerie, qint64 nNumero) const
{
    // Series and number each fill two parameters: "A" and 5 give {1:"A", 2:"A", 3:5, 4:5}.
    return {{1, TValor(cSerie)}, {2, TValor(cSerie)}, {3, TValor(nNumero)}, {4, TValor(nNumero)}};
}

void TDocVenta::imprimirFra()
{
    TInformeSQL oInf(INFORME_FACTURA, nullptr,
                     parametrosInforme(cab(QStringLiteral("seriefac")).toTexto().trimmed(),
                                       cab(QStringLiteral("numfac")).toDecimal().toLongLong()));
    oInf.run();
}

void TDocVenta::imprimirTicket()
{
    imprimirTicket(cab(QStringLiteral("seriefac")).toTexto().trimmed(), cab(QStringLiteral("numfac")).toDecimal().toLongLong());
}

void TDocVenta::imprimirTicket(const QString& cSerie, qint64 nNumero)
{
    TInformeSQL oInf(INFORME_TICKET, nullptr, parametrosInforme(cSerie, nNumero));
    // The printer name is empty when the global context or its hardware is missing.
    const QString cImpresora = oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString();
    const QVariantMap& t = oP ? oP->oConfiTPV : QVariantMap();
    const bool lBascula = t.value(QStringLiteral("lbasculadibalcs1100")).toBool() ||
                          t.value(QStringLiteral("lbasculakubrix")).toBool();
    if (!lBascula) {
        oInf.run(1, cImpresora);
        return;
    }
    // A Dibal that prints stops here with layout 3, whatever IMPRIMIRENBASCULA returns. A Kubrix,
    // or a Dibal without printing, falls through.
    if (BASCULAIMPRIMEDIBAL()) {
        IMPRIMIRENBASCULA(oInf, 3);
        return;
    }
    // A scale terminal prints its own format, without the currency symbol,
    // and tells the layout that this print is a copy.
    TMarrayDataSet oKubrix(QStringLiteral("oMem_KUBRIX"), TEstructura{{QStringLiteral("isCopia"), QStringLiteral("L"), 1, 0},
                                                                      {QStringLiteral("numseriebalanza"), QStringLiteral("C"), 20, 0}});
    oKubrix.append();
    oKubrix.set(QStringLiteral("isCopia"), true);
    oKubrix.set(QStringLiteral("numseriebalanza"), QString());
    // The one-row memory dataset is the layout's only extra dataset.
    oInf.oLL.aMemExtras = {oKubrix};
    QString cDivisa;
    if (oP && oP->oDatosEmp) {
        cDivisa = oP->oDatosEmp->cDivisa;
        // The company symbol is saved and blanked for this run, then put back after it, so later
        // reports show it again.
        oP->oDatosEmp->cDivisa.clear();
    }
    const QString cFormato = oP && oP->oHardware ? oP->oHardware->getFormatoTicket().trimmed() : QString();
    oInf.run(cFormato.isEmpty() ? TFormatoInforme(1) : TFormatoInforme(cFormato), cImpresora);
    if (oP && oP->oDatosEmp)
        oP->oDatosEmp->cDivisa = cDivisa;
}

bool BASCULAIMPRIMEDIBAL()
{
    if (!oP || !oP->oHardware || !oP->oHardware->oDibal)
        return false;
    const QVariantMap& t = oP->oConfiTPV;
    // Both flags on never print on the Dibal: this needs the Dibal flag on, the Kubrix flag off
    // and scale printing on.
    return t.value(QStringLiteral("lbasculadibalcs1100")).toBool() && !t.value(QStringLiteral("lbasculakubrix")).toBool() &&
           t.value(QStringLiteral("lbasculaimp")).toBool();
}

bool IMPRIMIRENBASCULA(TInformeSQL& oInf, int nFormato, const TMarrayDataSet* oData, const TMarrayDataSet* oCabecera)
{
    TBascula* b = oP && oP->oHardware ? oP->oHardware->oDibal : nullptr;
    if (!b)
        return false;
    oInf.oLL.lExportPicture = true;
    oInf.oLL.exportFilePath = QStringLiteral("c:\\");
    oInf.oLL.exportFileName = QStringLiteral("impreso.bmp");
    oInf.oLL.exportTypePicture = QStringLiteral("PICTURE_BMP");
    const QString cFichero = RUTADATOS(QStringLiteral("c:\\impreso.bmp"));
    // The earlier picture is deleted first, so the existence check after the run only passes for a
    // picture this run wrote.
    QFile::remove(cFichero);
    QString cDivisa;
    if (oP->oDatosEmp) {
        cDivisa = oP->oDatosEmp->cDivisa;
        // For this run, the scale's currency symbol, cut to its first character, replaces the
        // company's.
        oP->oDatosEmp->cDivisa = b->f_getSimboloMoneda().left(1);
    }
    // Straight to the picture: no print dialog.
    oInf.run(nFormato, QStringLiteral("BASCULA"), oData, oCabecera);
    if (oP->oDatosEmp)
        oP->oDatosEmp->cDivisa = cDivisa;
    // Export is switched off again so that later runs of the same report print normally.
    oInf.oLL.lExportPicture = false;
    // With no picture, a stop message names the file and nothing reaches the scale.
    if (!QFileInfo(cFichero).isFile()) {
        MSGSTOP(MSG_SIN_FICHERO_BASCULA + u'\n' + cFichero);
        return false;
    }
    return b->f_imprimir(cFichero);
}

TLecturaSQL TDocVenta::lecturaFacturado(const QString& cSerie, qint64 nNumero)
{
    // LIMIT 1 keeps a single row even if the view has several for that invoice.
    return {QStringLiteral("SELECT lfacturado FROM visfacturadoventas WHERE seriefac = $1 AND numfac = $2 LIMIT 1"),
            {TValor(cSerie.trimmed()), TValor(nNumero)}};
}

bool TDocVenta::isFacturado(const QString& cSerie, qint64 nNumero)
{
    // The flag is reset first, so a missing connection, a failed query or no row all leave false;
    // the member keeps the last answer.
    lFacturado = false;
    if (TPGconnection* c = conexion()) {
        TQuery q(c);
        const TLecturaSQL l = lecturaFacturado(cSerie, nNumero);
        if (q.Query(l.cSql, l.aParams) && q.nRows() > 0)
            lFacturado = q.valor(0, 0).toLogico();
    }
    return lFacturado;
}

std::optional<TDecimal> TDocVenta::pendienteLeido(const QString& cSerie, qint64 nNumero) const
{
    // The same figure as the view vfraspendcli (an invoice's total less what
    // its payment rows collect), taken from the header and payment rows just
    // read with the document when they are that invoice's.
    const TMySQLdataset* c = oSQLcab();
    // Cached figures are used only when they exist and the header dataset is faccli, not in edit
    // or append, and on a record.
    if (!oCobradoLeido_ || !c || c->cName() != u"faccli" || c->lEdit || c->lAppend || c->Recno() <= 0)
        return std::nullopt;
    const TCobradoLeido& l = *oCobradoLeido_;
    // They must belong to an "SV" invoice whose series and number match both the arguments and the
    // header's current values, and the header must have a total field.
    if (l.cTipo != u"SV" || l.cSerie != cSerie.trimmed() || l.nNumero != nNumero ||
        sinBlancosFinales(cab(QStringLiteral("tipodoc")).toTexto()) != l.cTipo ||
        sinBlancosFinales(cab(QStringLiteral("seriefac")).toTexto()) != l.cSerie ||
        cab(QStringLiteral("numfac")).toDecimal().toLongLong() != l.nNumero || !c->FieldExist(QStringLiteral("tfaccl")))
        return std::nullopt;
    // Example: a total of 100.00 with 40.00 collected gives 60.00.
    return cab(QStringLiteral("tfaccl")).toDecimal() - l.nCobrado;
}

TDecimal TDocVenta::getPendienteFra(const QString& cSerie, qint64 nNumero)
{
    if (const std::optional<TDecimal> n = pendienteLeido(cSerie, nNumero))
        return *n;
    if (TPGconnection* c = conexion()) {
        TQuery q(c);
        if (q.Query(QStringLiteral("SELECT ptspendfra FROM vfraspendcli WHERE seriefac = $1 AND numfac = $2"),
                    {TValor(cSerie.trimmed()), TValor(nNumero)}) &&
            q.nRows() > 0)
            return q.valor(0, 0).toDecimal();
    }
    // No connection, a failed query or no row all give 0, the same as an invoice with nothing
    // pending.
    return TDecimal(0);
}

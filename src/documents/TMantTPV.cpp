// Ticket controller: numbering, the pre-save copies, the guards, the
// customer and the salesman, the final payment and the print choice.
#include "documents/TMantTPV.h"
#include "base/TCadenas.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "documents/TCalculo.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <typeinfo>

namespace {

bool esTecnico()
{
    return oP && oP->lTecnico;
}

} // namespace

// The form's page gets its title and picture first, then the connection the group runs on: the
// controller's own connection, or the shared one in oP when it has none; without either, no group
// is begun.
TMantTPV::TMantTPV(TFormDoc* oForm_, TVistaBases* oBrwBases) : TDocVenta(oForm_, oBrwBases)
{
    if (!oForm)
        return;
    oForm->tituloPagina(getNombrePestFolder(), getNombreImagenMenu());
    // The datasets the form opens from now on join the group.
    oConProceso_ = conexion() ? conexion() : (oP ? oP->oMySQL.get() : nullptr);
    if (oConProceso_)
        oProceso = TProceso::BeginProceso(*oConProceso_);
    oForm->primeraPagina();
}

void TMantTPV::create()
{
    TDocVenta::create();
    // The grid hooks are set only on a form that has a line grid.
    if (TZorvLineas* g = oForm->oLineas) {
        g->bPostAddLinea = [this](TZorvLineas& l) { return PostAddLinea(l); };
        // On a move between rows, the desk display and the photo follow when a TVisorCash is
        // attached; otherwise only the photo follows. The article info is then refreshed, and the
        // move is always allowed.
        g->bSaltaFila = [this](TZorvLineas& l, bool lReset, const QString& cCausa) {
            if (oVisorCash)
                hideZoomArticu(l, lReset, cCausa);
            else
                hideZoomArticuOnlyFOTO(l, lReset, cCausa);
            showInfoArticu();
            return true;
        };
    }
}

// ---------------------------------------------------------------- numbering

qint64 TMantTPV::SigNumDoc()
{
    // The series is copied into "document" first, so the numbering is read with that series; with
    // no connection the number is 1.
    setCab(QStringLiteral("document"), cab(QStringLiteral("seriefac")).toTexto().trimmed());
    TPGconnection* c = conexion();
    if (!c)
        return 1;
    TNumerador oNum(c, serieNumeros());
    return oNum.siguiente();
}

bool TMantTPV::validNumTicket(qint64 nNumero)
{
    return validNumDoc(nNumero, MSG_NUMERO_EXISTE);
}

// Locks only while the caller's transaction is open. The key is kind "SV" plus the trimmed series,
// and the result is true only when the numbering answers Asignado, so Ocupado and other results
// give false. cNombre is not read here.
bool TMantTPV::recLockfaccli(const QString& cSerie, const QString& /*cNombre*/)
{
    TPGconnection* c = conexion();
    if (!c)
        return false;
    TSerieNumeros s = serieNumeros();
    s.aClave = {{QStringLiteral("tipodoc"), TValor(QStringLiteral("SV"))}, {QStringLiteral("seriefac"), TValor(cSerie.trimmed())}};
    return TNumerador(c, s).bloquear() == TNumerador::TResultado::Asignado;
}

void TMantTPV::trazasGrabacion(TNumerador::TResultado r, qint64 nNumero)
{
    // Traces are written only for a technician, and only while a new document is being saved.
    if (!esTecnico() || !lNuevoGrabando_)
        return;
    // The lock trace is true for any result except Ocupado; the number is traced only when it was
    // assigned.
    WQOUT({TRAZA_LOCK, r != TNumerador::TResultado::Ocupado});
    if (r == TNumerador::TResultado::Asignado)
        WQOUT({TRAZA_NUMERO, nNumero});
}

// -------------------------------------------------------------- new header

bool TMantTPV::onPreNewFaccli()
{
    // Sets the default series before the new row is made, so onPostNewFaccli, which calls
    // SigNumDoc, numbers in that series.
    if (TMySQLdataset* c = oSQLcab(); c && oP && oP->oSeries)
        c->SetDefaultValue(defDoc().cCampoSerie, oP->oSeries->getDefault());
    return true;
}

bool TMantTPV::onPostNewFaccli()
{
    setCab(QStringLiteral("tipodoc"), getTipoDoc());
    setCab(QStringLiteral("ffaccl"), TReloj::hoy());
    setCab(QStringLiteral("hora"), getHora());
    // Kind, date and time are set before the number; SigNumDoc reads the header's "seriefac".
    setCab(defDoc().cCampoNumero, TValor(SigNumDoc()));
    return true;
}

// ------------------------------------------------------------------- saving

void TMantTPV::checkCalculo()
{
    // Line redraw is off during the calculation and back on afterwards. "tcantcl" is then set to
    // the sum of the grid's "cantidad" column.
    oForm->redibujoLineas(false);
    WAITON(MSG_CALCULANDO);
    calcDocumento();
    if (oForm->oLineas)
        setCab(QStringLiteral("tcantcl"), oForm->oLineas->sumField(QStringLiteral("cantidad")));
    WAITOFF();
    oForm->redibujoLineas(true);
}

bool TMantTPV::onPresaveRelationsFaccli()
{
    // Only an edited, already saved ticket with changed lines deletes its old stock parts. The
    // second and third values of the header key are passed as text and as an integer; a failed
    // delete stops the save.
    checkCalculo();
    // Changed lines write their stock parts again: the old ones go first.
    if (!lNuevoGrabando_ && lLineasModificadas_ && bBorraFabricacionFra)
        return bBorraFabricacionFra(*conexion(), claveCab(true).value(1).toTexto(),
                                    claveCab(true).value(2).toDecimal().toLongLong());
    return true;
}

bool TMantTPV::onPresaveFaccli()
{
    TDocVenta::onPresaveFaccli();
    // Header bases are written before the module and time are set; the time is refreshed only for
    // a new ticket, so an edit keeps the original time.
    if (oCalculo)
        oCalculo->grabaBasesCabecera();
    setCab(QStringLiteral("modulo"), getModulo());
    if (lNuevoGrabando_)
        setCab(QStringLiteral("hora"), getHora());
    return true;
}

bool TMantTPV::OnPresaveLfaccli(TMySQLdataset& oLinea)
{
    onPresaveLfaccli(oLinea);
    // Each line gets the header's series and number and its position in the grid.
    oLinea.set(QStringLiteral("seriefac"), cab(QStringLiteral("seriefac")));
    oLinea.set(QStringLiteral("numfac"), cab(QStringLiteral("numfac")));
    oLinea.set(QStringLiteral("lineafra"), oLinea.nLineaProcesaBrowse);
    const bool lDeAlbaran = !oLinea.get(QStringLiteral("numalb")).toDecimal().isZero();
    // On an edit, a line that came from a delivery note (non-zero "numalb") keeps its own date and
    // customer. On a new ticket, every line takes the header's date and customer.
    if (lNuevoGrabando_ || !lDeAlbaran) {
        oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffaccl")));
        oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigoc")));
    }
    // A delivery note's line keeps the stock parts its note made (they stay
    // when the invoice's own are deleted): making them again would count
    // the stock twice.
    if (!lDeAlbaran && generaPartes() && bGeneraFabricacionLinea)
        return bGeneraFabricacionLinea(*conexion(), oLinea);
    return true;
}

bool TMantTPV::OnPresaveVtos(TMySQLdataset& oVto)
{
    for (const char* c : {"tipodoc", "seriefac", "numfac"})
        oVto.set(QString::fromLatin1(c), cab(QString::fromLatin1(c)));
    oVto.set(QStringLiteral("ccclipro"), cab(QStringLiteral("codigoc")));
    // Only a due date with a blank situation gets one: "L" when the rounded pending amount is
    // zero, "P" otherwise. For example, ptspend 0 gives "L" and 12.50 gives "P".
    if (oVto.get(QStringLiteral("sitvto")).toTexto().trimmed().isEmpty())
        oVto.set(QStringLiteral("sitvto"), redondeo(oVto.get(QStringLiteral("ptspend")).toDecimal()).isZero()
                                                ? QStringLiteral("L")
                                                : QStringLiteral("P"));
    return true;
}

bool TMantTPV::OnPresaveHistcobpag(TMySQLdataset& oPago)
{
    for (const char* c : {"tipodoc", "seriefac", "numfac", "document"})
        oPago.set(QString::fromLatin1(c), cab(QString::fromLatin1(c)));
    oPago.set(QStringLiteral("hora"), getHora());
    oPago.set(QStringLiteral("ccclipro"), cab(QStringLiteral("codigoc")));
    return true;
}

bool TMantTPV::OnPresaveHistcobpagSOLOTPV(TMySQLdataset& oPagos)
{
    // Rows are visited by position from 1 to RecCount. The walk stops at the first row whose copy
    // fails.
    for (int n = 1; n <= oPagos.oMemDataReg.RecCount(); ++n) {
        oPagos.oMemDataReg.goTo(n);
        if (!OnPresaveHistcobpag(oPagos))
            return false;
    }
    return true;
}

bool TMantTPV::onPostSave()
{
    TDocVenta::onPostSave();
    return onPostSaveFaccli();
}

bool TMantTPV::onPostSaveFaccli()
{
    // The format question is asked only when a ticket print was requested: 1 prints the ticket, 2
    // the invoice, and any other answer prints nothing. The flag is cleared either way, so the
    // next save does not ask again.
    if (lImprimeTicket) {
        const int n = MSGOPTIONS(MSG_FORMATO_IMPRIMIR, TIT_DECIDA, {OPC_TICKET, OPC_FACTURA});
        if (n == 1)
            imprimirTicket();
        else if (n == 2)
            imprimirFra();
    }
    lImprimeTicket = false;
    return true;
}

void TMantTPV::avisoDatosTicket()
{
    // The flag on the company data is set only when the warning is actually shown. A company with
    // both name and tax id never sets it, so it is checked again on the next charge.
    if (!oP || !oP->oDatosEmp || oP->oDatosEmp->lAvisoDatosTicket)
        return;
    TDatosemp& d = *oP->oDatosEmp;
    if (!d.p_nomemp.trimmed().isEmpty() && !d.p_cifemp.trimmed().isEmpty())
        return;
    d.lAvisoDatosTicket = true;
    MSGALERT(MSG_TICKET_SIN_EMPRESA, TITULO_ATENCION);
}

bool TMantTPV::cobroFinal()
{
    // Nothing is shown if the page's own pre-save refuses.
    if (!onPreSave())
        return false;
    avisoDatosTicket();
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(this)},
                  {QStringLiteral("serie"), cab(QStringLiteral("seriefac")).toTexto().trimmed()},
                  {QStringLiteral("vende"), cab(QStringLiteral("vende")).toTexto().trimmed()},
                  {QStringLiteral("ocultarSerie"), true},
                  {QStringLiteral("ocultarVendedor"), true},
                  {QStringLiteral("pedirVendedor"), false},
                  {QStringLiteral("vendeCabecera"), true}};
    // Only an answer of 1 from the payment dialog lets the save go on.
    if (UI().dialogo(DLG_COBROS, d) != 1)
        return false;
    // Only a header still being appended gets the current time and payment form "1".
    if (TMySQLdataset* c = oSQLcab(); c && c->lAppend) {
        setCab(QStringLiteral("hora"), getHora());
        setCab(QStringLiteral("fpago"), QStringLiteral("1"));
    }
    return true;
}

// ------------------------------------------------------------------ guards

bool TMantTPV::onPreEditFaccli()
{
    // Declared tickets and invoices of delivery notes both show a stop message. After it, only a
    // technician may go on editing.
    if (isDeclarada()) {
        MSGSTOP(MSG_MODIFICAR_SII, TITULO_ATENCION);
        return esTecnico();
    }
    if (isFacturado(cab(QStringLiteral("seriefac")).toTexto().trimmed(), cab(QStringLiteral("numfac")).toDecimal().toLongLong())) {
        MSGSTOP(MSG_FACTURA_DE_ALBARAN, TITULO_ATENCION);
        return esTecnico();
    }
    return true;
}

bool TMantTPV::onPreDeleteFaccli()
{
    // Reset on every delete, so a previous technician delete does not leave it false.
    lBorrarPartes_ = true;
    if (isDeclarada()) {
        MSGSTOP(MSG_ELIMINAR_SII, TITULO_ATENCION);
        if (!esTecnico())
            return false;
        lBorrarPartes_ = false; // a technician's delete leaves the stock parts in place
    }
    return true;
}

bool TMantTPV::onBorrando(TPGconnection& oCon)
{
    // Runs inside the delete with the caller's connection. It removes the stock parts unless
    // onPreDeleteFaccli cleared the flag.
    if (lBorrarPartes_ && bBorraFabricacionFra)
        return bBorraFabricacionFra(oCon, claveCab(true).value(1).toTexto(), claveCab(true).value(2).toDecimal().toLongLong());
    return true;
}

// ----------------------------------------------------------- move and search

bool TMantTPV::OnSkip()
{
    TDocVenta::OnSkip();
    // Only the counter's own ticket screen shows what is pending.
    if (typeid(*this) == typeid(TMantTPV)) {
        const qint64 nNumero = cab(QStringLiteral("numfac")).toDecimal().toLongLong();
        // A ticket without a number (0 or less) is not queried, so it counts as nothing pending. A
        // zero pending amount clears the label.
        const TDecimal nPendiente =
            nNumero > 0 ? getPendienteFra(cab(QStringLiteral("seriefac")).toTexto().trimmed(), nNumero) : TDecimal(0);
        oForm->mostrarPendiente(nPendiente.isZero() ? QString()
                                                    : MSG_PENDIENTE + TRANSFORMNUM(nPendiente, EMPRESADOC().DevMasc(7)).trimmed());
    }
    return true;
}

bool TMantTPV::OnBuscar()
{
    QVariantMap d;
    if (UI().dialogo(DLG_SCANTPV, d) != 1)
        return false;
    const qint64 nId = d.value(QStringLiteral("id")).toLongLong();
    // A cancelled scan, an id of 0 or less, or a load that fails leaves the current ticket as it
    // is.
    if (nId <= 0 || !oSQLcab() || !oSQLcab()->LoadReg(nId))
        return false;
    oForm->consultar();
    return true;
}

// ------------------------------------------------------- customer, salesman

bool TMantTPV::buscaCli()
{
    QVariantMap d;
    if (UI().dialogo(DLG_SCANCLI, d) != 1)
        return false;
    return validCliente(d.value(QStringLiteral("codigoc")).toString());
}

bool TMantTPV::validCliente(const QString& cCodigo)
{
    // Only trailing blanks are removed, so leading blanks stay part of the code. An empty code is
    // accepted without any lookup.
    const QString c = sinBlancosFinales(cCodigo);
    if (c.trimmed().isEmpty())
        return true;
    TMySQLdataset* oCli = oForm->oSQLcliente;
    if (!oCli)
        return false;
    // The code as typed: customers are found by their whole code.
    if (!oCli->Locate(QStringLiteral("*"), QStringLiteral("codigoc = $1"), false, false, {TValor(c)})) {
        MSGALERT(MSG_CLIENTE_NO_EXISTE.arg(c.trimmed()), TITULO_ATENCION);
        return false;
    }
    return loadCliente();
}

bool TMantTPV::loadCliente()
{
    TMySQLdataset* oCli = oForm->oSQLcliente;
    if (!oCli)
        return false;
    // Only fields the customer table has are copied. The due-date fields are added only when the
    // header table is "faccli".
    QStringList aCampos{"codigoc", "rsocialc", "direccic", "cpostalc", "poblacic", "provincc", "cifc", "fpago", "tarifa",
                        "dtoart",  "dtogral",  "dtopp",    "respecia", "retencio", "rec",      "vende"};
    if (oSQLcab() && oSQLcab()->cName() == u"faccli")
        aCampos << QStringLiteral("nvenci") << QStringLiteral("dias1") << QStringLiteral("dias2");
    for (const QString& c : aCampos)
        if (oCli->FieldExist(c))
            setCab(c, oCli->get(c));
    setCab(QStringLiteral("tfnor"), oCli->get(QStringLiteral("tfno1c")));
    checkObserva();
    // The engine follows the customer's conditions at once (surcharge and
    // discounts), not only at the next move.
    if (oCalculo) {
        // "rec" turns on the surcharge only when it trims to "S", in either case.
        oCalculo->setConRE(oCli->get(QStringLiteral("rec")).toTexto().trimmed().toUpper() == u"S");
        oCalculo->calcDocumento();
    }
    return true;
}

void TMantTPV::checkObserva()
{
    TMySQLdataset* oCli = oForm->oSQLcliente;
    const QString c = oCli ? oCli->get(QStringLiteral("observac")).toTexto().trimmed().toUpper() : QString();
    if (!c.isEmpty())
        MSGINFO(MSG_OBSERVACIONES + QStringLiteral("\r\n\r\n\r\n") + c, TIT_OBSERVACIONES);
}

bool ELEGIRVENDEDOR(QString* cCodigo)
{
    QVariantList aRows;
    // Each salesman becomes a row of trimmed code and name. Without oP the list is empty.
    for (const auto& v : oP ? oP->getAvende() : QList<QPair<QString, QString>>())
        aRows << QVariant(QVariantList{v.first.trimmed(), v.second.trimmed()});
    QVariantMap d{{QStringLiteral("titulo"), TIT_VENDEDORES},
                  {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Vendedor"), QStringLiteral("Nombre")}},
                  {QStringLiteral("filas"), aRows}};
    const bool lOk = UI().dialogo(DLG_LISTA, d) == 1;
    *cCodigo = lOk ? d.value(QStringLiteral("valor")).toString().trimmed() : QString();
    return lOk;
}

bool TMantTPV::BuscaVen()
{
    QString c;
    // The header's salesman is set even on cancel, so cancelling leaves it blank.
    const bool lOk = ELEGIRVENDEDOR(&c);
    setCab(QStringLiteral("vende"), c);
    return lOk;
}

bool TMantTPV::CheckVende(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed();
    // An empty code is accepted. An unknown code opens the pick list, and its answer becomes the
    // result.
    if (c.isEmpty())
        return true;
    TQuery q(conexion());
    if (q.Query(QStringLiteral("SELECT 1 FROM vende WHERE vende = $1"), {TValor(c)}) && q.nRows() > 0)
        return true;
    return BuscaVen();
}

bool TMantTPV::AbreCajon()
{
    // Without the shared hardware object the drawer stays shut and the result is false.
    return oP && oP->oHardware && oP->oHardware->abreCajon();
}

/*
 * Keeps purchase invoices. It blocks changes to a header that carries a csv value, except for a
 * technical user, and locks lines that came from delivery notes. Before a save, checkeoFinal
 * recalculates, settles the expense accounts and makes the due dates agree with the total. The
 * save hooks copy the invoice key into lines, due dates and payments. After the save the invoice
 * is posted to the accounts and printed. A delete can send the notes back to pending.
 * completarFacturaGenerada opens a stored invoice and saves it without questions.
 */
#include "purchasing/TMantFacpro.h"
#include "purchasing/TCalculoCompras.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TColLineas.h"
#include "documents/TRegistroDoc.h"
#include "documents/TVieneasi.h"
#include "documents/TZorvLineas.h"
#include "purchasing/TCuentasCompras.h"
#include "purchasing/TGenFacpro.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

namespace {
const QString kSerie = QStringLiteral("seriefac");
const QString kNumero = QStringLiteral("numfac");

// The header fields whose change makes the due dates again.
const QStringList CAMPOS_PAGO{"tfacpro", "codigop", "ffacpr", "fpago", "ptsreten", "retencio", "respecia", "acuenta",
                              "nvenci",  "dias1",   "dias2"};
} // namespace

TMantFacpro::TMantFacpro(TFormDoc* oForm_) : TMantCompra(oForm_) {}

TMantFacpro::~TMantFacpro()
{
    if (oForm && oForm->oLineas) {
        // The grid hooks set in create are removed along with this maintainer.
        oForm->oLineas->bWhen = nullptr;
        oForm->oLineas->bPreDelLinea = nullptr;
    }
}

TDefDoc TMantFacpro::defDoc() const
{
    return TDefDoc::de(QStringLiteral("facpro"), kSerie, kNumero, QStringLiteral("lineafra, id"), FICHERO_FACPRO);
}

void TMantFacpro::create()
{
    TMantCompra::create();
    if (TZorvLineas* g = oForm->oLineas) {
        // The lines of an invoiced delivery note belong to the note.
        auto deAlbaran = [](TZorvLineas& l) { return !l.get(QStringLiteral("numalb")).toDecimal().isZero(); };
        g->bWhen = [deAlbaran](TZorvLineas& l, TColLineas&) {
            if (!deAlbaran(l))
                return true;
            MSGSTOP(MSG_NO_MODIFICAR_LINEA_ALB, TITULO_ATENCION);
            return false;
        };
        g->bPreDelLinea = [deAlbaran](TZorvLineas& l) {
            if (!deAlbaran(l))
                return true;
            MSGSTOP(MSG_NO_ELIMINAR_LINEA_ALB, TITULO_ATENCION);
            return false;
        };
    }
}

qint64 TMantFacpro::SigNumDoc()
{
    TSerieNumeros s = serieNumeros();
    // Numbered per document kind within the series, like the delivery notes; a non-positive result
    // gives 1.
    s.aClave[0].second = TValor(getTipoDoc());
    TNumerador n(conexion(), s);
    const qint64 k = n.siguiente();
    return k > 0 ? k : 1;
}

bool TMantFacpro::onPostNew()
{
    cabeceraNueva(kSerie, kNumero);
    setCab(QStringLiteral("freg"), TReloj::hoy());
    setCab(QStringLiteral("tipofpr"), QStringLiteral("S"));
    return true;
}

bool TMantFacpro::validNumFra()
{
    return validNumero(MSG_NUM_FACTURA_EXISTE);
}

bool TMantFacpro::isExistNumFraProvee(const QString& cNumero, const QString& cProveedor)
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    TQuery q(oCon);
    QList<TValor> aParams{TValor(cNumero.trimmed()), TValor(cProveedor.trimmed())};
    QString cSql = QStringLiteral("select nfacpr,codigop from facpro where tipodoc='EC' and trim(nfacpr)=$1 and "
                                  "trim(codigop)=$2");
    // An invoice being changed does not clash with itself.
    if (TMySQLdataset* c = oSQLcab(); c && !c->lAppend && c->Recno() > 0) {
        aParams << TValor(c->Recno());
        cSql += QStringLiteral(" and id<>$3");
    }
    return q.Query(cSql + QStringLiteral(" LIMIT 1"), aParams) && q.nRows() > 0;
}

// ------------------------------------------------------------ final check

TDecimal TMantFacpro::totalVtos() const
{
    TDecimal n;
    // The due-date grid is used when present. Otherwise the memory rows are summed; records count
    // from 1, while the data list and field index count from 0.
    if (TZorvLineas* g = oForm->oLineasVto)
        return g->sumField(QStringLiteral("ptsvto"));
    if (TMySQLdataset* d = oForm->oSQLvencimientos) {
        TMarrayDataSet& m = d->oMemDataReg;
        for (int i = 1; i <= m.RecCount(); ++i)
            n += m.aData().value(i - 1).value(d->nFieldByName(QStringLiteral("ptsvto")) - 1).toDecimal();
    }
    return n;
}

bool TMantFacpro::isModificadoPago() const
{
    TMySQLdataset* c = oSQLcab();
    if (!c || c->lAppend)
        return false;
    for (const QString& f : CAMPOS_PAGO) {
        const TValor a = c->oMemDataOrig.fieldGetByName(f);
        const TValor b = cab(f);
        // Decimals are compared by value, so 10 and 10.00 are equal; other values are compared as
        // trimmed text.
        if (a.tipo() == TValor::Tipo::Decimal || b.tipo() == TValor::Tipo::Decimal) {
            if (a.toDecimal() != b.toDecimal())
                return true;
        } else if (a.toTexto().trimmed() != b.toTexto().trimmed()) {
            return true;
        }
    }
    return false;
}

bool TMantFacpro::cuentasGastos()
{
    if (!oCabReg_)
        return true;
    const TDatosemp* e = oP ? oP->oDatosEmp.get() : nullptr;
    // Without company data, the default level and an empty account are used.
    TCuentasCompras o(e ? e->p_nivelc : 9, e ? e->p_compras : QString());
    o.lAlta = oSQLcab() && oSQLcab()->lAppend;
    o.lShowAsk = lShowAsk;
    o.loadFactura(*oCabReg_);
    // In a silent save, a copy of the proposal is tried. If it passes, its amounts are stored; if
    // not, the dialog below is shown.
    if (!lShowAsk) {
        QString cMensaje, cTitulo;
        TCuentasCompras oPrueba(o);
        if (oPrueba.aceptar(&cMensaje, &cTitulo)) {
            oPrueba.saveImportes(*oCabReg_);
            return true;
        }
        // A proposal that does not pass is shown, never stored unseen.
    }
    QVariantMap d{{QStringLiteral("cuentas"), QVariant::fromValue(&o)}};
    // Closing the dialog without accepting it stops the save.
    if (UI().dialogo(DLG_CUENTASCOMPRAS, d) != 1)
        return false;
    o.saveImportes(*oCabReg_);
    return true;
}

bool TMantFacpro::checkeoFinal()
{
    TMySQLdataset* c = oSQLcab();
    if (!c)
        return false;
    // Order: recalculate, write the VAT slots, settle the accounts, run the base pre-save, then
    // check the due dates against the rounded total.
    checkCalculo();
    onPresaveFacpro();
    if (!cuentasGastos())
        return false;
    if (!TMantDoc::onPreSave())
        return false;
    const int nRound = EMPRESADOC().nRound;
    const TDecimal nTotal = cab(QStringLiteral("tfacpro")).toDecimal().round(nRound);
    // A new invoice with due dates must match the total; with none, due dates are generated. The
    // supplier's invoice number must not already exist for that supplier.
    if (c->lAppend) {
        if (!totalVtos().isZero()) {
            if (totalVtos().round(nRound) != nTotal) {
                MSGSTOP(MSG_VTOS_DISTINTO_ALTA, TIT_IMPOSIBLE_GUARDAR);
                return false;
            }
        } else {
            generaVtos();
        }
        const QString cNumero = cab(QStringLiteral("nfacpr")).toTexto().trimmed();
        if (!cNumero.isEmpty() && isExistNumFraProvee(cNumero, cab(QStringLiteral("codigop")).toTexto())) {
            MSGSTOP(MSG_NFACPR_EXISTE, TIT_IMPOSIBLE_GUARDAR);
            return false;
        }
        return true;
    }
    // On an edit, due dates missing under a non-zero total are generated. If the payment fields
    // changed, a yes to the warning stops the save, while a no or a silent save regenerates them.
    if (!nTotal.isZero() && totalVtos().isZero()) {
        generaVtos();
    } else if (isModificadoPago()) {
        if (lShowAsk && MSGYESNO(msg_aviso1(), TIT_ATENCION_COMPRAS))
            return false;
        generaVtos();
    } else if (totalVtos().round(nRound) != nTotal) {
        MSGSTOP(MSG_VTOS_DISTINTO_MODI, TIT_IMPOSIBLE_GUARDAR);
        return false;
    }
    return true;
}

bool TMantFacpro::onPreSave()
{
    return checkeoFinal();
}

// -------------------------------------------------------------------- save

bool TMantFacpro::onPresaveCabecera()
{
    if (!onPresaveFacpro())
        return false;
    // As for notes: a new invoice's empty document and nfacpr fields get the series and
    // "series/number".
    if (lNuevoGrabando_) {
        const QString cSerie = cab(kSerie).toTexto().trimmed();
        if (cab(QStringLiteral("document")).toTexto().trimmed().isEmpty())
            setCab(QStringLiteral("document"), cSerie);
        if (cab(QStringLiteral("nfacpr")).toTexto().trimmed().isEmpty())
            setCab(QStringLiteral("nfacpr"), cSerie + u'/' + QString::number(cab(kNumero).toDecimal().toLongLong()));
    }
    return true;
}

bool TMantFacpro::onPresaveLinea(TMySQLdataset& oLinea, int nLinea)
{
    OnPresaveLfacpro(oLinea);
    oLinea.set(kSerie, cab(kSerie).toTexto().trimmed());
    oLinea.set(kNumero, cab(kNumero));
    oLinea.set(QStringLiteral("lineafra"), TValor(nLinea));
    // On an edit, lines from notes keep their own date and supplier; only new invoices and typed
    // lines take the header's.
    if (lNuevoGrabando_ || oLinea.get(QStringLiteral("numalb")).toDecimal().isZero()) {
        oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffacpr")));
        oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigop")).toTexto().trimmed());
    }
    return true;
}

bool TMantFacpro::onPresaveVto(TMySQLdataset& v)
{
    v.set(QStringLiteral("tipodoc"), getTipoDoc());
    v.set(kSerie, cab(kSerie).toTexto().trimmed());
    v.set(kNumero, cab(kNumero));
    v.set(QStringLiteral("ccclipro"), cab(QStringLiteral("codigop")).toTexto().trimmed());
    // An empty state becomes "L" when nothing is pending, else "P".
    if (v.get(QStringLiteral("sitvto")).toTexto().trimmed().isEmpty())
        v.set(QStringLiteral("sitvto"),
              v.get(QStringLiteral("ptspend")).toDecimal().isZero() ? QStringLiteral("L") : QStringLiteral("P"));
    return true;
}

bool TMantFacpro::onPresavePagos(TMySQLdataset& p)
{
    TMarrayDataSet& m = p.oMemDataReg;
    // Each payment record is visited in turn and given the invoice key, supplier, document and
    // time.
    for (int n = 1; n <= m.RecCount(); ++n) {
        m.goTo(n);
        p.set(QStringLiteral("tipodoc"), getTipoDoc());
        p.set(kSerie, cab(kSerie).toTexto().trimmed());
        p.set(kNumero, cab(kNumero));
        p.set(QStringLiteral("ccclipro"), cab(QStringLiteral("codigop")).toTexto().trimmed());
        if (p.get(QStringLiteral("document")).toTexto().trimmed().isEmpty())
            p.set(QStringLiteral("document"), cab(QStringLiteral("document")).toTexto().trimmed());
        p.set(QStringLiteral("hora"), getHora());
    }
    return true;
}

bool TMantFacpro::onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar)
{
    const qsizetype n = aCampos.indexOf(QStringLiteral("csv"));
    // No csv column, an empty csv or a technical user lets the stored header change. Otherwise the
    // change is rejected with the delete or modify message.
    if (n < 0 || aFila.value(n).toTexto().trimmed().isEmpty() || isTecnico())
        return true;
    setRechazo(lBorrar ? MSG_ELIMINAR_FRA_SII : MSG_MODIFICAR_FRA_SII);
    return false;
}

void TMantFacpro::trazasGrabacion(TNumerador::TResultado r, qint64 /*nNumero*/)
{
    // Traced only for a technical user saving a new invoice; the trace records whether the number
    // was not already taken.
    if (isTecnico() && lNuevoGrabando_)
        WQOUT({TRAZA_RECLOCK_FACPRO, r != TNumerador::TResultado::Ocupado});
}

bool TMantFacpro::onPostSave()
{
    // The invoice is posted to the accounts. It is printed only when the save may ask questions.
    if (oP)
        oP->contaFraCompra(cab(kSerie).toTexto().trimmed(), int(cab(kNumero).toDecimal().toLongLong()));
    if (lShowAsk)
        imprimirFra();
    return true;
}

// ------------------------------------------------------------ edit, delete

bool TMantFacpro::onPreEdit()
{
    if (!cab(QStringLiteral("csv")).toTexto().trimmed().isEmpty() && !isTecnico()) {
        MSGSTOP(MSG_MODIFICAR_FRA_SII, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantFacpro::onPreDelete()
{
    lBorrarDeAlbaranes_ = false;
    if (!cab(QStringLiteral("csv")).toTexto().trimmed().isEmpty() && !isTecnico()) {
        MSGSTOP(MSG_ELIMINAR_FRA_SII, TITULO_ATENCION);
        return false;
    }
    // When notes were invoiced here, the user confirms, and the flag makes onBorrando undo them.
    if (isFacturado(cab(kSerie).toTexto(), cab(kNumero).toDecimal().toLongLong())) {
        if (!MSGNOYES(MSG_BORRAR_FRA_ALBARANES, TIT_DECIDA_PUNTOS_COMPRAS))
            return false;
        lBorrarDeAlbaranes_ = true;
    }
    return true;
}

bool TMantFacpro::onBorrando(TPGconnection& oCon)
{
    if (!lBorrarDeAlbaranes_)
        return true;
    // In the delete's transaction: the notes go back to pending and keep
    // their lines; the lines typed on the invoice go with it.
    const QList<TValor> k{TValor(claveCab(true).value(1).toTexto()), claveCab(true).value(2)};
    // Order matters: notes are found through the invoice link, so they are set pending first. Then
    // the lines typed on the invoice are deleted, and finally the link is cleared from the
    // remaining note lines.
    for (const QString& cSql :
         {QStringLiteral("UPDATE albpro a SET marcafac = 'P' WHERE a.tipodoc = 'EC' AND EXISTS (SELECT 1 FROM "
                         "lineasdoc l WHERE l.tipodoc = 'EC' AND l.seriefac = $1 AND l.numfac = $2 AND l.numalb > 0 "
                         "AND l.seriealb = a.seriealb AND l.numalb = a.numalb)"),
          QStringLiteral("DELETE FROM lineasdoc WHERE tipodoc = 'EC' AND seriefac = $1 AND numfac = $2 AND numalb = 0"),
          QStringLiteral("UPDATE lineasdoc SET seriefac = '', numfac = 0, lineafra = 0 WHERE tipodoc = 'EC' AND "
                         "seriefac = $1 AND numfac = $2")}) {
        if (!oCon.exec(cSql, k)) {
            oCon.AddError(oCon.query().nError(), oCon.query().cError());
            return false;
        }
    }
    return true;
}

bool TMantFacpro::onPostDelete()
{
    // The flag is reset, and the posting is removed using the stored key.
    lBorrarDeAlbaranes_ = false;
    if (oP)
        oP->contaDelFraCompra(claveCab(true).value(1).toTexto(), int(claveCab(true).value(2).toDecimal().toLongLong()));
    return true;
}

// -------------------------------------------------------------------- view

QString TMantFacpro::textoPendiente()
{
    const TDecimal n = getPendienteFra(cab(kSerie).toTexto(), cab(kNumero).toDecimal().toLongLong());
    // A pending amount that rounds to zero shows as paid; otherwise the rounded amount follows the
    // pending text.
    if (n.round(EMPRESADOC().nRound).isZero())
        return TEXTO_PAGADO;
    return TEXTO_PENDIENTE + n.round(EMPRESADOC().nRound).toSQL();
}

QList<TFilaAsiento> TMantFacpro::asientos()
{
    const qint64 nNumero = cab(kNumero).toDecimal().toLongLong();
    // A header with no number has no entries.
    if (nNumero <= 0)
        return {};
    return ASIENTOSDOC(conexion(), TVieneasi::patronCompra(cab(kSerie).toTexto(), nNumero));
}

// ------------------------------------------------- invoice from the notes

bool TMantFacpro::completarFacturaGenerada(const QString& cSerie, qint64 nNumero,
                                           const std::function<bool(qint64 nId)>& bPosicionar)
{
    TMySQLdataset* c = oSQLcab();
    TPGconnection* oCon = conexion();
    if (!c || !oCon)
        return false;
    // Any change in progress is discarded before the invoice is loaded.
    if (c->lAppend || c->lEdit)
        cancelar();
    const qint64 nId = oCon->valor(QStringLiteral("SELECT id FROM facpro WHERE tipodoc = 'EC' AND seriefac = $1 AND "
                                                  "numfac = $2"),
                                   {TValor(cSerie.trimmed()), TValor(nNumero)})
                           .toDecimal()
                           .toLongLong();
    if (nId <= 0)
        return false;
    // The caller may position the browser itself; otherwise the record is loaded and OnSkip runs.
    if (bPosicionar) {
        if (!bPosicionar(nId))
            return false;
    } else {
        c->LoadReg(nId);
        OnSkip();
    }
    if (!editar())
        return false;
    // With lShowAsk false, the save accepts a passing account proposal without a dialog, asks no
    // questions and does not print; the flag is restored whatever the result.
    lShowAsk = false;
    const bool lOk = grabar();
    lShowAsk = true;
    if (!lOk) {
        cancelar();
        MSGALERT(MSG_FACTURA_SIN_COMPLETAR.arg(cSerie.trimmed()).arg(nNumero), TITULO_ATENCION);
        return false;
    }
    const qint64 nVtos = oCon->valor(QStringLiteral("SELECT count(*) FROM vencimientos WHERE tipodoc = 'EC' AND "
                                                    "seriefac = $1 AND numfac = $2"),
                                     {TValor(cSerie.trimmed()), TValor(nNumero)})
                             .toDecimal()
                             .toLongLong();
    const qint64 nCeros = oCon->valor(QStringLiteral("SELECT count(*) FROM vencimientos WHERE tipodoc = 'EC' AND "
                                                     "seriefac = $1 AND numfac = $2 AND nvto = 0"),
                                      {TValor(cSerie.trimmed()), TValor(nNumero)})
                              .toDecimal()
                              .toLongLong();
    // No due dates, or a single one with nvto 0, ask the user to review them.
    if (nVtos == 0 || (nVtos == 1 && nCeros == 1))
        MSGALERT(MSG_REVISE_VTOS, TITULO_ATENCION);
    return true;
}

std::unique_ptr<TCalculo> TMantFacpro::crearCalculo()
{
    // The invoice's totals engine works on the grid lines, the header record and the browser.
    return std::make_unique<TCalcFacpro>(oForm->oLineas, oCabReg_.get(), oBrw);
}

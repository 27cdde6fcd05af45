/*
 * Controls the manufacturing order screen by filling the hooks of the TPV document controller.
 * Before an edit or a delete it reads the order's stored state (F, O or T): busy orders are
 * refused, and a made order is deleted only after a question. Once the header row is read again
 * inside the saving transaction, the state is checked once more, so a scale terminal that took or
 * finished the order meanwhile wins. lBorrarPartes_ carries the user's consent from
 * onPreDeleteOrdenFab to onCabeceraGuardada and onBorrando, which deletes the stock parts in the
 * same transaction. An existing order saved with changed lines also loses its parts.
 */
#include "production/TMantOrdenFab.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "documents/TMantPartesAuto.h"
#include "documents/TRegistroDoc.h"
#include "reports/TInformeSQL.h"
#include "sales/TCalcPrecli.h"
#include "sales/TMantPrecli.h"

TMantOrdenFab::TMantOrdenFab(TFormDoc* oForm_, TVistaBases* oBrwBases)
    : TMantTPV(oForm_, oBrwBases)
{
    // The page title and image are set only when there is a form.
    if (oForm)
        oForm->tituloPagina(getTitleMant(), getNameImgPest());
}

TDefDoc TMantOrdenFab::defDoc() const
{
    // Headers live in precli keyed by seriepre and numpre; lines are ordered by linea, then id.
    return TDefDoc::de(QStringLiteral("precli"), QStringLiteral("seriepre"), QStringLiteral("numpre"),
                       QStringLiteral("linea, id"), FICHERO_ORDENFAB);
}

std::unique_ptr<TCalculo> TMantOrdenFab::crearCalculo()
{
    // The calculator works on the form's lines and the header record, so it needs a form.
    return std::make_unique<TCalcPrecli>(oForm->oLineas, oCabReg_.get(), oBrw);
}

bool TMantOrdenFab::onPreNew()
{
    onPreNewFaccli();
    if (TMySQLdataset* c = oSQLcab())
        c->SetDefaultValue(QStringLiteral("marcapre"), QStringLiteral("F"));
    return true;
}

QString TMantOrdenFab::estadoGuardado() const
{
    // The scale terminals change the state behind this screen's back: what
    // counts is the row as it is stored now.
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    // A header not yet stored (no record number) has no stored state, so the edited header's
    // marcapre is used.
    if (!oCab || !oCon || oCab->Recno() <= 0)
        return cab(QStringLiteral("marcapre")).toTexto().trimmed().toUpper();
    // coalesce turns a null state into an empty text, which blocks neither edit nor delete.
    return oCon->valor(QStringLiteral("SELECT upper(trim(coalesce(marcapre, ''))) FROM precli WHERE id = $1"),
                   {TValor(oCab->Recno())})
        .toTexto()
        .trimmed();
}

bool TMantOrdenFab::onPreEditOrdenFab()
{
    // Only O and T block editing; F, an empty state or any other letter lets it go on.
    const QString cEstado = estadoGuardado();
    if (cEstado == u"O") {
        MSGSTOP(MSG_ORDEN_MODI_OCUPADA, TITULO_ATENCION);
        return false;
    }
    if (cEstado == u"T") {
        MSGSTOP(MSG_ORDEN_MODI_FABRICADA, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantOrdenFab::onPreDeleteOrdenFab()
{
    // Reset on every delete attempt, so consent from an abandoned delete never carries over.
    lBorrarPartes_ = false;
    const QString cEstado = estadoGuardado();
    if (cEstado == u"O") {
        MSGSTOP(MSG_ORDEN_BORRAR_OCUPADA, TITULO_ATENCION);
        return false;
    }
    if (cEstado == u"T") {
        // Answering no cancels; answering yes marks the parts for deletion.
        if (!MSGNOYES(MSG_ORDEN_BORRAR_FABRICADA, TITULO_ATENCION))
            return false;
        lBorrarPartes_ = true;
    }
    return true;
}

bool TMantOrdenFab::onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar)
{
    // The base class's checks come first; its refusal stands as it is.
    if (!TMantTPV::onCabeceraGuardada(aFila, aCampos, lBorrar))
        return false;
    // The row read again and held inside the transaction: a terminal that
    // took or finished the order meanwhile wins, and nothing is changed.
    const QString cEstado = aFila.value(aCampos.indexOf(QStringLiteral("marcapre"))).toTexto().trimmed().toUpper();
    if (cEstado == u"O") {
        setRechazo(lBorrar ? MSG_ORDEN_BORRAR_OCUPADA : MSG_ORDEN_MODI_OCUPADA);
        return false;
    }
    // A made order may still be deleted, never modified.
    if (cEstado == u"T" && !lBorrar) {
        setRechazo(MSG_ORDEN_MODI_FABRICADA);
        return false;
    }
    // For example, a user deleting an order seen as F gets no question; if a terminal finishes it
    // meanwhile, the state here is T with lBorrarPartes_ false, and the delete is refused.
    if (cEstado == u"T" && !lBorrarPartes_) {
        // Made since the question was (not) asked: its parts are not deleted unasked.
        setRechazo(MSG_ORDEN_FABRICADA_ENTRETANTO);
        return false;
    }
    return true;
}

bool TMantOrdenFab::onBorrando(TPGconnection& oCon)
{
    // The parts go in the same transaction as the order.
    if (!lBorrarPartes_)
        return true;
    // The consent is used up once, whatever the deletion's outcome.
    lBorrarPartes_ = false;
    return TMantPartesAuto(&oCon).borraFabricacionOrden(
        cab(QStringLiteral("seriepre")).toTexto().trimmed(), cab(QStringLiteral("numpre")).toDecimal().toLongLong());
}

bool TMantOrdenFab::onPresaveRelationsFaccli()
{
    // Totals are brought up to date before the lines are saved.
    checkCalculo();
    // Lines changed: the parts written when it was made no longer hold; the
    // scale terminal writes them again when the order is finished.
    if (!lNuevoGrabando_ && lLineasModificadas_ && conexion())
        return TMantPartesAuto(conexion()).borraFabricacionOrden(
            cab(QStringLiteral("seriepre")).toTexto().trimmed(), cab(QStringLiteral("numpre")).toDecimal().toLongLong());
    return true;
}

bool TMantOrdenFab::OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea)
{
    // The shared line preparation runs first; each line is then stamped with the order's type OF,
    // series, number, date, customer code and its position nLinea.
    onPresaveLfaccli(oLinea);
    oLinea.set(QStringLiteral("tipodoc"), getTipoDoc());
    oLinea.set(QStringLiteral("seriepre"), cab(QStringLiteral("seriepre")).toTexto().trimmed());
    oLinea.set(QStringLiteral("numpre"), cab(QStringLiteral("numpre")));
    oLinea.set(QStringLiteral("linea"), nLinea);
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffaccl")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigoc")));
    return true;
}

bool TMantOrdenFab::showNotas(bool lEditando)
{
    TMySQLdataset* oCab = oSQLcab();
    // Needs a stored header or one being appended.
    if (!oCab || (oCab->Recno() <= 0 && !oCab->lAppend))
        return false;
    QVariantMap d{{QStringLiteral("nota"), cab(QStringLiteral("observa")).toTexto()},
        {QStringLiteral("consulta"), !lEditando}, {QStringLiteral("titulo"), QStringLiteral("Notas fabrica:")},
        {QStringLiteral("longitud"), oCab->FieldLen(oCab->nFieldByName(QStringLiteral("observa")))}};
    // In read mode the dialog only shows the note. false comes back then, and on a cancel, so the
    // caller knows nothing changed.
    if (UI().dialogo(DLG_NOTASDOC, d) != 1 || !lEditando)
        return false;
    setCab(QStringLiteral("observa"), d.value(QStringLiteral("nota")).toString());
    return true;
}

void TMantOrdenFab::imprimirOrdenPartes()
{
    const QString cSerie = cab(QStringLiteral("seriepre")).toTexto().trimmed();
    const qint64 nNumero = cab(QStringLiteral("numpre")).toDecimal().toLongLong();
    // An order without a number yet (0) prints nothing.
    if (nNumero <= 0)
        return;
    // Parameters 1 and 2 carry the series, and 3 and 4 the number.
    TInformeSQL oInf(INFORME_ORDENFAB, nullptr,
        {{1, TValor(cSerie)}, {2, TValor(cSerie)}, {3, TValor(nNumero)}, {4, TValor(nNumero)}});
    oInf.run();
}

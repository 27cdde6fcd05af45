/*
 * Creates, edits or deletes one customer from the touch screens. The constructor opens a cliente
 * dataset and lays out large labelled edits, each named CLIENTE_ plus its column. It then creates
 * TEnlaceControlesQt over the dataset and this form, and hooks the customer controller before
 * saving relations. ejecutar either deletes straight after a confirmation, or loads or adds a
 * record, shows the form and reports id and code back. accept saves, reject cancels, and the
 * on-screen keyboard appears with the form and is closed when the dialog ends.
 */
#include "masterdata/forms/TFormNewCliTACTIL.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TControlesQt.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QLabel>

namespace {

// Places a right-aligned 130-wide label and a 38-high edit starting at x 146; y is the edit's top,
// and the label sits 4 lower.
TEdit* campoTactil(TFormNewCliTACTIL* f, const QString& cLabel, const QString& cCampo, int y, int nAncho)
{
    auto* l = f->Colocar(new QLabel(cLabel), 10, y + 4, 130, 30);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(FUENTE(QStringLiteral("Segoe UI"), 11, true));
    auto* e = f->Colocar(new TEdit, 146, y, nAncho, 38);
    e->setFont(FUENTE(QStringLiteral("Segoe UI"), 12));
    e->setObjectName(QStringLiteral("CLIENTE_") + cCampo);
    return e;
}

} // namespace

TFormNewCliTACTIL::TFormNewCliTACTIL(TPGconnection* oCon, QWidget* oPadre)
    : TForm(oPadre, CAPTION, 640, 450), oDs(std::make_unique<TMySQLdataset>(oCon, QStringLiteral("cliente"))),
      oMant(oDs.get())
{
    oDs->Open();
    // The code is shown but disabled, so it can't be typed here.
    oCodigo = campoTactil(this, QString(), QStringLiteral("codigoc"), 10, 120);
    oCodigo->setEnabled(false);
    oNombre = campoTactil(this, QStringLiteral("Nombre:"), QStringLiteral("rsocialc"), 54, 480);
    campoTactil(this, QStringLiteral("TELÉFONO:"), QStringLiteral("tfno1c"), 98, 220);
    campoTactil(this, QStringLiteral("Dirección:"), QStringLiteral("direccic"), 142, 480);
    campoTactil(this, QStringLiteral("Población:"), QStringLiteral("poblacic"), 186, 300);
    // The postal code is limited to 6 characters.
    campoTactil(this, QStringLiteral("Cód. Postal:"), QStringLiteral("cpostalc"), 230, 110)->setMaxLength(6);
    campoTactil(this, QStringLiteral("Provincia:"), QStringLiteral("provincc"), 274, 300);
    campoTactil(this, QStringLiteral("C.I.F:"), QStringLiteral("cifc"), 318, 200);
    campoTactil(this, QStringLiteral("e-mail:"), QStringLiteral("emailc"), 362, 480);
    BotonAceptar(396, 406, 110, 38);
    BotonCancelar(516, 406, 110, 38);
    oEnlace = std::make_unique<TEnlaceControlesQt>(oDs.get(), this);
    // The customer controller's OnPresaveRelations result is what the dataset's relation hook
    // returns before saving.
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMant.OnPresaveRelations(); };
}

TFormNewCliTACTIL::~TFormNewCliTACTIL()
{
    // Clears the dataset's oControls before the members and widgets go, so nothing set there is
    // left pointing at destroyed controls.
    oDs->oControls = nullptr;
}

bool TFormNewCliTACTIL::borrarCliente(TPGconnection* oCon, qint64 nId)
{
    // A missing connection or a non-positive id fails at once, without starting a transaction.
    if (!oCon || nId <= 0)
        return false;
    // The errors already on the connection are counted first and passed to TerminarTrans together
    // with the outcome.
    const qsizetype nErrores = oCon->aErrores().size();
    oCon->BeginTrans();
    const TValor k(nId);
    // Child rows go first, matched through the customer's codigoc, then the customer itself. The
    // && chain stops at the first failed statement, and the last delete must affect a row, so an
    // id that no longer exists counts as failure.
    bool lOk = oCon->exec(QStringLiteral("DELETE FROM ldtofam WHERE codigoc = (SELECT codigoc FROM cliente WHERE id = $1)"), {k}) &&
               oCon->exec(QStringLiteral("DELETE FROM contactosc WHERE codigoc = (SELECT codigoc FROM cliente WHERE id = $1)"), {k}) &&
               oCon->exec(QStringLiteral("DELETE FROM cliente WHERE id = $1"), {k}) && oCon->query().nRowsAffected() > 0;
    lOk = oCon->TerminarTrans(lOk, nErrores);
    // Errors are shown only when the transaction ends in failure.
    if (!lOk)
        oCon->ShowErrores();
    return lOk;
}

int TFormNewCliTACTIL::ejecutar(QVariantMap& datos)
{
    const qint64 nId = datos.value(QStringLiteral("id")).toLongLong();
    if (datos.value(QStringLiteral("borrar")).toBool()) {
        // A delete with no id, or one that is declined, returns IDCANCEL without touching the
        // database; in the delete case the form is never shown.
        if (nId <= 0 || !MSGNOYES(MSG_ELIMINAR_CLIENTE + datos.value(QStringLiteral("nombre")).toString().trimmed(),
                                  TITULO_ATENCION))
            return IDCANCEL;
        return borrarCliente(oDs->oMySQLdatasource(), nId) ? IDOK : IDCANCEL;
    }
    if (nId > 0) {
        // A record that can't be loaded or put into edit mode cancels before the form appears.
        if (!oDs->LoadReg(nId) || !oDs->Edit())
            return IDCANCEL;
    } else {
        oDs->AddNew();
        oMant.OnPreNew();
    }
    const int n = Activate();
    if (n == IDOK) {
        // The saved record's Recno becomes the id, so a new customer reports its new id.
        datos.insert(QStringLiteral("id"), oDs->Recno());
        datos.insert(QStringLiteral("codigoc"), oDs->get(QStringLiteral("codigoc")).toTexto().trimmed());
    }
    return n;
}

void TFormNewCliTACTIL::accept()
{
    // The form closes only when the dataset is in edit mode and saves; a failed save keeps it
    // open.
    if (!oDs->lEdit || !oDs->Save())
        return;
    TForm::accept();
}

void TFormNewCliTACTIL::reject()
{
    // Only a record still in edit mode is cancelled.
    if (oDs->lEdit)
        oDs->Cancel();
    TForm::reject();
}

void TFormNewCliTACTIL::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // The keyboard is shown after the base show, and the name field takes focus.
    SHOWTECLADO(this);
    oNombre->setFocus();
}

void TFormNewCliTACTIL::done(int r)
{
    // Both accept and reject end in done, so the keyboard is closed however the dialog ends.
    ENDTECLADO();
    TForm::done(r);
}

/*
 * Provides the record panel shared by the clinic files, driven by a TMantFichaClinica controller
 * it owns. CreateForm sets the page title and heading, blanks a record with New and lets the
 * subclass build its controls. Only then does it bind them by object name, with aPictures, attach
 * the page dataset and listen for dataset changes. Memos are kept outside the binding: the
 * listener reloads them and switches their read-only state, and OnPreSave writes back only the
 * memos that changed. Bank account edits are checked on leaving them and again before saving.
 */
#include "clinic/forms/TFormFichaClinica.h"

#include "clinic/TCuentaBanco.h"
#include "db/TMySQLdataset.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TfrmPadreFicha2.h"

#include <QLabel>
#include <QTabWidget>
#include <QPlainTextEdit>

TFormFichaClinica::TFormFichaClinica(TfrmPadreFicha2* p, std::unique_ptr<TMantFichaClinica> oMant,
                                     const QString& cTit, const QString& cCab)
    : TFormPanel(p), oMantFicha(std::move(oMant)), cTitulo(cTit), cTextoCabecera(cCab)
{
}

// The listener captures this, so it is removed first; nOyente stays 0 when CreateForm never added
// one.
TFormFichaClinica::~TFormFichaClinica()
{
    if (oSQL() && nOyente)
        oSQL()->quitarOyente(nOyente);
    // The binding goes before the table it is bound to.
    oEnlace.reset();
}

// Upper-cases the controller's table name and appends "_" and the column, as in
// "PACIENTE_nombrepac".
QString TFormFichaClinica::nombreCampo(const QString& cCampo) const
{
    return oMantFicha->oDef.cTabla.toUpper() + u'_' + cCampo;
}

// False when there is no dataset.
bool TFormFichaClinica::lEditando() const
{
    return oSQL() && oSQL()->lEdit;
}

QLabel* TFormFichaClinica::etiqueta(const QString& cTexto, int x, int y, int nAncho, QWidget* oEn)
{
    return Colocar(new QLabel(cTexto), x, y, nAncho, 24, oEn);
}

// An empty caption skips the label. The edit goes 4 px right of the label, so x 10 with a 110-wide
// label puts it at 124.
TEdit* TFormFichaClinica::campo(const QString& cEtiqueta, const QString& cCampo, int x, int y, int nAnchoEtiqueta,
                                int nAncho, QWidget* oEn)
{
    if (!cEtiqueta.isEmpty())
        etiqueta(cEtiqueta, x, y, nAnchoEtiqueta, oEn);
    auto* e = Colocar(new TEdit, x + nAnchoEtiqueta + 4, y, nAncho, 24, oEn);
    e->setObjectName(nombreCampo(cCampo));
    return e;
}

// The "memo_" name does not follow the binding's naming, so the memo is listed in aMemos instead
// and starts read-only.
QPlainTextEdit* TFormFichaClinica::memo(const QString& cCampo, int x, int y, int nAncho, int nAlto, QWidget* oEn)
{
    auto* m = Colocar(new QPlainTextEdit, x, y, nAncho, nAlto, oEn);
    m->setObjectName(QStringLiteral("memo_") + cCampo);
    m->setReadOnly(true);
    aMemos << qMakePair(m, cCampo);
    return m;
}

void TFormFichaClinica::codigo(int x, int y)
{
    oCodigo = campo(QStringLiteral("Código:"), oMantFicha->oDef.cCampoCodigo, x, y, 110, 90);
    oCodigo->setEnabled(false); // read-only: the program gives the codes
    connect(oCodigo, &QLineEdit::editingFinished, this, &TFormFichaClinica::comprobarCodigoLibre);
}

// cSufijo is appended to every column name, so "pac" gives nombrepac, direccipac and so on; the
// post code also gets a six-digit picture.
void TFormFichaClinica::bloqueContacto(const QString& s)
{
    codigo(10, 46);
    campo(QStringLiteral("Nombre:"), QStringLiteral("nombre") + s, 10, 78, 110, 400);
    campo(QStringLiteral("Dirección:"), QStringLiteral("direcci") + s, 10, 110, 110, 500);
    campo(QStringLiteral("Población:"), QStringLiteral("poblaci") + s, 10, 142, 110, 300);
    campo(QStringLiteral("Cód. Postal:"), QStringLiteral("cpostal") + s, 460, 142, 96, 80);
    aPictures.insert(QStringLiteral("cpostal") + s, QStringLiteral("999999"));
    campo(QStringLiteral("Provincia:"), QStringLiteral("provin") + s, 10, 174, 110, 250);
    campo(QStringLiteral("C.I.F:"), QStringLiteral("cif") + s, 460, 174, 96, 140);
    campo(QStringLiteral("e-mail:"), QStringLiteral("email") + s, 10, 206, 110, 400);
}

QTabWidget* TFormFichaClinica::pestanas(const QStringList& aTitulos, int y)
{
    // The folder reaches down to y 622, so the default y of 242 gives it a height of 380.
    auto* t = Colocar(new QTabWidget, 10, y, 800, 622 - y);
    for (const QString& c : aTitulos)
        t->addTab(new QWidget, c);
    return t;
}

// findText gives the 0-based index or -1. Adding 1 and clamping to at least 1 means text that is
// no longer in the list selects 1, the same value the empty first item at index 0 gets. Text found
// at index 3 selects 4.
void TFormFichaClinica::cargarCompanias(TComboBox* oCombo)
{
    const QString cActual = oCombo->currentText();
    oCombo->SetItems(QStringList{QString()} + oMantFicha->nombresCompanias());
    oCombo->Select(qMax(1, int(oCombo->findText(cActual)) + 1));
}

// The "avisada" property holds the last value warned about. Leaving the field again with the same
// text does nothing, and a failed check stores the text and puts the focus back through a queued
// call.
void TFormFichaClinica::vigilarCuentaBanco(TEdit* e)
{
    aCuentas << e;
    // One message per wrong value: leaving the field and saving do not both show it.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
        if (!lEditando() || e->property("avisada").toString() == e->text())
            return;
        if (!TMantFichaClinica::checkCuentaBanco(e->text())) {
            e->setProperty("avisada", e->text());
            QMetaObject::invokeMethod(e, [e] { e->setFocus(); }, Qt::QueuedConnection);
        }
    });
}

// Only for a new record being edited. An empty answer from the controller, or the same code,
// leaves the field alone; otherwise the free code replaces it.
void TFormFichaClinica::comprobarCodigoLibre()
{
    if (!oSQL() || !oSQL()->lAppend || !oSQL()->lEdit)
        return;
    const QString c = oSQL()->get(oMantFicha->oDef.cCampoCodigo).toTexto();
    const QString cLibre = oMantFicha->codigoLibre(c);
    if (!cLibre.isEmpty() && cLibre != c.trimmed())
        oSQL()->set(oMantFicha->oDef.cCampoCodigo, TValor(cLibre));
}

// The order matters: the binding needs the subclass's named controls and pictures, so it is built
// only after crearControles. The first cargarMemos and alCambiar then show the record just blanked
// by New.
void TFormFichaClinica::CreateForm()
{
    oPadre->setTitleMant(cTitulo);
    oCabecera = Colocar(new QLabel(cTextoCabecera), 0, 4, 600, 34);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 16));
    oMantFicha->New();
    crearControles();
    oEnlace = std::make_unique<TEnlaceControlesQt>(oSQL(), this, aPictures);
    oPagina = std::make_unique<TDatasetPaginaSQL>(oSQL());
    setDataset(oPagina.get());
    // Outside edit, memos are reloaded from the record before they turn read-only. On append they
    // are reloaded after turning writable, to show the new record. While editing an existing
    // record they keep the text typed so far.
    nOyente = oSQL()->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio c) {
        const bool lEdita = c == TMySQLdataset::TCambio::Editando || c == TMySQLdataset::TCambio::Anadiendo;
        if (!lEdita)
            cargarMemos();
        for (const auto& [m, cCampo] : aMemos)
            m->setReadOnly(!lEdita);
        if (c == TMySQLdataset::TCambio::Anadiendo)
            cargarMemos();
        alCambiar();
    });
    cargarMemos();
    alCambiar();
}

// Memo text is read from the dataset's record buffer, not from the bound controls.
void TFormFichaClinica::cargarMemos()
{
    for (const auto& [m, cCampo] : aMemos)
        m->setPlainText(oSQL()->oMemDataReg.fieldGetByName(cCampo).toTexto());
}

bool TFormFichaClinica::OnPreNew(TfrmPadreFicha2*, QTabWidget*)
{
    return oMantFicha->OnPreNew();
}

bool TFormFichaClinica::OnPreSave(TfrmPadreFicha2*, QTabWidget*)
{
    // A wrong account never goes to the table, even when saved from its own field.
    for (TEdit* e : aCuentas) {
        // Text already warned about is checked with VALIDACUENTABANCO, and new text with
        // checkCuentaBanco. Either failure stores the text, focuses the edit and stops the save.
        const bool lAvisada = e->property("avisada").toString() == e->text();
        if (lAvisada ? !VALIDACUENTABANCO(e->text()).lOk : !TMantFichaClinica::checkCuentaBanco(e->text())) {
            e->setProperty("avisada", e->text());
            e->setFocus();
            return false;
        }
    }
    // Only memos whose text differs from the record buffer are written to the dataset.
    for (const auto& [m, cCampo] : aMemos) {
        const QString c = m->toPlainText();
        if (c != oSQL()->oMemDataReg.fieldGetByName(cCampo).toTexto())
            oSQL()->set(cCampo, TValor::memo(c));
    }
    return oMantFicha->OnPreSave();
}

// When the controller's search succeeds, the page moves to the dataset's current record number.
bool TFormFichaClinica::OnBuscar(TfrmPadreFicha2* p, QTabWidget*)
{
    if (!oMantFicha->OnBuscar())
        return false;
    return p->ConsultaId(oSQL()->Recno());
}

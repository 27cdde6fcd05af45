/*
 * Maintains size/colour properties. TFormMantTallas shows the property names on the left and the
 * selected one's values on the right, and opens TFormEditTallas to create or edit one. Both forms
 * share the TMantTallas owned by the list form, which the editor holds by pointer. The editor
 * keeps the name it was opened with, so guardar receives both the old and the new name. After each
 * accepted edit the list is reloaded with the saved name selected, and the permission letter only
 * enables or disables the three action buttons.
 */
#include "masterdata/forms/TFormMantTallas.h"

#include "base/TInterfaz.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

TFormEditTallas::TFormEditTallas(TMantTallas* oMant_, const QString& cNombre, QWidget* oPadre)
    : TForm(oPadre, TIT_EDIT_TALLAS, 460, 520), oMant(oMant_), cAnterior(cNombre.trimmed())
{
    Colocar(new QLabel(QStringLiteral("Nombre de la propiedad")), 10, 10, 440, 24);
    oNombre = Colocar(new QLineEdit, 10, 36, 440, 28);
    oNombre->setMaxLength(30);
    Colocar(new QLabel(QStringLiteral("Valores de la propiedad")), 10, 74, 440, 24);
    oValores = Colocar(new QPlainTextEdit, 10, 100, 440, 360);
    BotonAceptar(250, 474, 95, 32);
    BotonCancelar(355, 474, 95, 32);
    // When editing, valores reports through lExiste whether the property still exists; false
    // leaves lValida false, so modificar can refuse before the dialog is shown.
    if (!cAnterior.isEmpty()) {
        bool lExiste = false;
        const QString cValores = oMant->valores(cAnterior, &lExiste);
        oNombre->setText(cAnterior);
        oValores->setPlainText(cValores);
        lValida = lExiste;
    }
}

void TFormEditTallas::accept()
{
    // guardar gets the old name (empty for a new property) and the raw texts. On failure the
    // dialog stays open and, when editing, the name field is put back to the original name.
    if (!oMant->guardar(cAnterior, oNombre->text(), oValores->toPlainText())) {
        if (!cAnterior.isEmpty())
            oNombre->setText(cAnterior);
        return;
    }
    TForm::accept();
}

TFormMantTallas::TFormMantTallas(TPGconnection* oCon, const QString& cPermiso_, QWidget* oPadre)
    : TForm(oPadre, TIT_MANT_TALLAS, 640, 480), oMant(oCon), cPermiso(cPermiso_.trimmed().toUpper())
{
    auto* t = Colocar(new QLabel(TIT_MANT_TALLAS), 10, 6, 620, 28);
    t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));
    oLista = Colocar(new QListWidget, 10, 40, 300, 370);
    oValores = Colocar(new QPlainTextEdit, 320, 40, 310, 370);
    oValores->setReadOnly(true);
    // Each change of the current name reloads the value box; the clear() in refrescar also fires
    // this, with an empty text.
    connect(oLista, &QListWidget::currentTextChanged, this,
            [this](const QString& c) { oValores->setPlainText(oMant.valores(c)); });
    auto* bNueva = Colocar(new QPushButton(QStringLiteral("Nueva Propiedad")), 10, 424, 150, 36);
    auto* bModi = Colocar(new QPushButton(QStringLiteral("Modificar Propiedad")), 166, 424, 150, 36);
    auto* bElim = Colocar(new QPushButton(QStringLiteral("Eliminar Propiedad")), 322, 424, 150, 36);
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 530, 424, 100, 36);
    // Letters: C consults only, M adds nothing, N changes and deletes nothing.
    bNueva->setEnabled(cPermiso != u"C" && cPermiso != u"M");
    bModi->setEnabled(cPermiso != u"C" && cPermiso != u"N");
    bElim->setEnabled(cPermiso != u"C" && cPermiso != u"N");
    connect(bNueva, &QPushButton::clicked, this, &TFormMantTallas::nueva);
    connect(bModi, &QPushButton::clicked, this, &TFormMantTallas::modificar);
    connect(bElim, &QPushButton::clicked, this, &TFormMantTallas::eliminar);
    connect(bSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refrescar();
}

void TFormMantTallas::refrescar(const QString& cSeleccion)
{
    oLista->clear();
    oLista->addItems(oMant.nombres());
    // Row 0 is the fallback, so an unknown or empty selection lands on the first name, and with
    // repeated names the last match wins. For example, names A, B, C with cSeleccion " B " selects
    // row 1.
    int n = 0;
    for (int i = 0; i < oLista->count(); ++i)
        if (oLista->item(i)->text() == cSeleccion.trimmed())
            n = i;
    // With no names there is no row to make current, so the value box is cleared by hand.
    if (oLista->count() > 0)
        oLista->setCurrentRow(n);
    else
        oValores->clear();
}

void TFormMantTallas::nueva()
{
    TFormEditTallas f(&oMant, QString(), this);
    if (f.Activate() == IDOK)
        refrescar(f.oNombre->text());
}

void TFormMantTallas::modificar()
{
    if (!oLista->currentItem()) {
        MSGSTOP(MSG_NECESITA_PROPIEDAD, TITULO_ATENCION);
        return;
    }
    TFormEditTallas f(&oMant, oLista->currentItem()->text(), this);
    // lValida was settled in the editor's constructor; a property deleted elsewhere gets a message
    // and a reload instead of an empty editor.
    if (!f.lValida) {
        MSGSTOP(MSG_PROPIEDAD_ELIMINADA, TIT_ERROR);
        refrescar();
        return;
    }
    if (f.Activate() == IDOK)
        refrescar(f.oNombre->text());
}

void TFormMantTallas::eliminar()
{
    // Nothing happens without a current item; the list is reloaded only after a successful delete,
    // and since no name is passed, the first row becomes current.
    if (oLista->currentItem() && oMant.eliminar(oLista->currentItem()->text()))
        refrescar();
}

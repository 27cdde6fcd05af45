/*
 * Two dialogs over one TMantNotas. The maintenance window lists the note-list names from
 * oMant.nombres() and shows the selected list's instructions read-only. It opens TFormEditNotas
 * for a new or existing list. The edit dialog saves through oMant.guardar and closes only when
 * that call succeeds. The maintenance window then reloads its list and reselects the saved name.
 * The permission letter decides which buttons are enabled.
 */
#include "hospitality/forms/TFormMantNotas.h"

#include "base/TInterfaz.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

TFormEditNotas::TFormEditNotas(TMantNotas* oMant_, const QString& cNombre, QWidget* oPadre)
    : TForm(oPadre, TIT_EDIT_NOTAS, 460, 520), oMant(oMant_), cAnterior(cNombre.trimmed())
{
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    Colocar(new QLabel(QStringLiteral("Nombre de la nota:")), 10, 10, 440, 24);
    oNombre = Colocar(new QLineEdit, 10, 36, 440, 28);
    oNombre->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Características de preparación")), 10, 74, 440, 24);
    oNotas = Colocar(new QPlainTextEdit, 10, 100, 440, 360);
    BotonAceptar(250, 474, 95, 32);
    BotonCancelar(355, 474, 95, 32);
    // With an existing name, lValida records whether that list is still stored. modificar checks
    // it before Activate and does not show the dialog when it is false.
    if (!cAnterior.isEmpty()) {
        lValida = oMant->existe(cAnterior);
        oNombre->setText(cAnterior);
        // Stored notes may use CRLF line breaks; they are turned into plain newlines for the
        // editor.
        oNotas->setPlainText(oMant->notas(cAnterior).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void TFormEditNotas::accept()
{
    // guardar receives the old name (empty for a new list), the typed name and the text. When it
    // fails the dialog stays open. For an existing list the name field goes back to the stored
    // name, so a refused rename shows what is still saved; for a new list the typed name is kept.
    if (!oMant->guardar(cAnterior, oNombre->text(), oNotas->toPlainText())) {
        if (!cAnterior.isEmpty())
            oNombre->setText(cAnterior);
        return;
    }
    TForm::accept();
}

TFormMantNotas::TFormMantNotas(TPGconnection* oCon, const QString& cPermiso_, QWidget* oPadre)
    : TForm(oPadre, TIT_MANT_NOTAS, 640, 480), oMant(oCon), cPermiso(cPermiso_.trimmed().toUpper())
{
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* t = Colocar(new QLabel(TIT_MANT_NOTAS), 10, 6, 620, 28);
    t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));
    oLista = Colocar(new QListWidget, 10, 40, 250, 370);
    Colocar(new QLabel(QStringLiteral("Nombre de la nota")), 270, 40, 360, 22);
    oNombre = Colocar(new QLineEdit, 270, 64, 360, 28);
    oNombre->setReadOnly(true);
    Colocar(new QLabel(QStringLiteral("Instrucciones disponibles para su preparación")), 270, 98, 360, 22);
    oNotas = Colocar(new QPlainTextEdit, 270, 122, 360, 288);
    oNotas->setReadOnly(true);
    // On each row change, the instructions that TMantNotas::instrucciones extracts from the stored
    // notes are joined one per line.
    connect(oLista, &QListWidget::currentTextChanged, this, [this](const QString& c) {
        oNombre->setText(c);
        oNotas->setPlainText(TMantNotas::instrucciones(oMant.notas(c)).join(u'\n'));
    });
    oBtnNueva = Colocar(new QPushButton(QStringLiteral("Nueva Nota")), 10, 424, 140, 36);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("Modificar Nota")), 156, 424, 140, 36);
    oBtnEliminar = Colocar(new QPushButton(QStringLiteral("Eliminar Nota")), 302, 424, 140, 36);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 530, 424, 100, 36);
    // Letters: C consults only, M adds nothing, N changes and deletes nothing.
    oBtnNueva->setEnabled(cPermiso != u"C" && cPermiso != u"M");
    oBtnModificar->setEnabled(cPermiso != u"C" && cPermiso != u"N");
    oBtnEliminar->setEnabled(cPermiso != u"C" && cPermiso != u"N");
    connect(oBtnNueva, &QPushButton::clicked, this, &TFormMantNotas::nueva);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormMantNotas::modificar);
    connect(oBtnEliminar, &QPushButton::clicked, this, &TFormMantNotas::eliminar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refrescar();
}

void TFormMantNotas::refrescar(const QString& cSeleccion)
{
    // Selects the row whose text equals the trimmed cSeleccion (the last one if repeated), else
    // row 0. With an empty list no row change fires, so the detail fields are cleared by hand.
    // Example: names Bebidas, Postres and cSeleccion "Postres " select row 1.
    oLista->clear();
    oLista->addItems(oMant.nombres());
    int n = 0;
    for (int i = 0; i < oLista->count(); ++i)
        if (oLista->item(i)->text() == cSeleccion.trimmed())
            n = i;
    if (oLista->count() > 0) {
        oLista->setCurrentRow(n);
    } else {
        oNombre->clear();
        oNotas->clear();
    }
}

void TFormMantNotas::nueva()
{
    TFormEditNotas f(&oMant, QString(), this);
    // The typed name is what gets reselected; refrescar trims it.
    if (f.Activate() == IDOK)
        refrescar(f.oNombre->text());
}

void TFormMantNotas::modificar()
{
    if (!oLista->currentItem()) {
        MSGSTOP(MSG_ALTA_NOTA, TITULO_ATENCION);
        return;
    }
    TFormEditNotas f(&oMant, oLista->currentItem()->text(), this);
    // The list was deleted meanwhile: the list is reloaded so its name disappears.
    if (!f.lValida) {
        MSGSTOP(MSG_NOTA_ELIMINADA, TIT_NOTA_ERROR);
        refrescar();
        return;
    }
    if (f.Activate() == IDOK)
        refrescar(f.oNombre->text());
}

void TFormMantNotas::eliminar()
{
    // The list is reloaded only when oMant.eliminar reports success.
    if (oLista->currentItem() && oMant.eliminar(oLista->currentItem()->text()))
        refrescar();
}

/*
 * Maintains the task labels through Ttareas. After every addition or deletion, refrescar clears
 * the list and reloads it whole from Ttareas::ETIQUETAS, so the list shows the labels as they are
 * after the change.
 */
#include "clinic/forms/TFormTareasMantEtiq.h"

#include "clinic/Ttareas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TFormTareasMantEtiq::TFormTareasMantEtiq(TPGconnection* c, QWidget* oPadre)
    : TForm(oPadre, TITULO, 420, 400), oCon(c)
{
    Colocar(new QLabel(QStringLiteral("Etiquetas existentes")), 10, 10, 260, 24);
    oLista = Colocar(new QListWidget, 10, 36, 260, 300);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("-")), 280, 36, 40, 30);
    Colocar(new QLabel(QStringLiteral("Nueva ETIQUETA")), 10, 344, 120, 26);
    oNueva = Colocar(new QLineEdit, 134, 344, 186, 26);
    oNueva->setMaxLength(20);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 330, 344, 80, 30);
    connect(oNueva, &QLineEdit::textEdited, this, [this](const QString& c) {
        // Upper-cases the text as it is typed and puts back the cursor that setText moves.
        // textEdited is not emitted by setText, so this handler does not run again.
        const int n = oNueva->cursorPosition();
        oNueva->setText(c.toUpper());
        oNueva->setCursorPosition(n);
    });
    connect(oNueva, &QLineEdit::editingFinished, this, &TFormTareasMantEtiq::salirNueva);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormTareasMantEtiq::borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refrescar();
}

void TFormTareasMantEtiq::refrescar()
{
    oLista->clear();
    oLista->addItems(Ttareas::ETIQUETAS(oCon));
}

void TFormTareasMantEtiq::salirNueva()
{
    const QString c = oNueva->text().trimmed();
    // Leaving the field empty or blank adds nothing.
    if (c.isEmpty())
        return;
    oNueva->clear(); // before the message: leaving the field again must not add it twice
    Ttareas::ALTAETIQUETA(oCon, c);
    refrescar();
}

void TFormTareasMantEtiq::borrar()
{
    // With no item selected nothing is deleted, but the list is reloaded either way.
    if (QListWidgetItem* i = oLista->currentItem())
        Ttareas::BAJAETIQUETA(oCon, i->text());
    refrescar();
}

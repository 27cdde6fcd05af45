/*
 * Builds the family picker: a tree filled by LOADTREEFAMILIAS, a comment panel that follows the
 * current item, and accept and cancel buttons. ejecutar preselects the caller's family, runs the
 * dialog and writes the code and name back. Both are empty unless the dialog was accepted.
 */
#include "masterdata/forms/TFormSelecFam.h"

#include "masterdata/forms/TArbolFamilias.h"

#include <QLabel>
#include <QTreeWidget>

TFormSelecFam::TFormSelecFam(TPGconnection* oCon, QWidget* oPadre) : TForm(oPadre, CAPTION, 640, 480)
{
    oArbol = Colocar(new QTreeWidget, 10, 10, 390, 420);
    oArbol->setHeaderHidden(true);
    Colocar(new QLabel(QStringLiteral("Comentario:")), 410, 10, 220, 22);
    oComenta = Colocar(new QLabel, 410, 34, 220, 200);
    oComenta->setWordWrap(true);
    oComenta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    oComenta->setFrameShape(QFrame::StyledPanel);
    BotonAceptar(436, 440, 94, 32);
    BotonCancelar(536, 440, 94, 32);
    connect(oArbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        // The comment comes from the item's UserRole+1 data; accept reads the name from
        // UserRole+2. With no current item the panel is cleared.
        oComenta->setText(i ? i->data(0, Qt::UserRole + 1).toString() : QString());
    });
    connect(oArbol, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    LOADTREEFAMILIAS(oArbol, oCon, true);
    oArbol->expandAll();
    oArbol->setFocus();
}

void TFormSelecFam::accept()
{
    const QTreeWidgetItem* i = oArbol->currentItem();
    // With no current item the name is empty, and CODIGOITEM receives the null pointer.
    cFamilia = CODIGOITEM(i);
    nombreFamilia = i ? i->data(0, Qt::UserRole + 2).toString() : QString();
    TForm::accept();
}

void TFormSelecFam::reject()
{
    cFamilia.clear();
    nombreFamilia.clear();
    TForm::reject();
}

int TFormSelecFam::ejecutar(QVariantMap& datos)
{
    SELECCIONAFAMILIA(oArbol, datos.value(QStringLiteral("familia")).toString());
    const int n = Activate();
    // On any result other than IDOK both keys are overwritten with empty strings, so the caller's
    // earlier family is not kept.
    datos.insert(QStringLiteral("familia"), n == IDOK ? cFamilia : QString());
    datos.insert(QStringLiteral("nombre"), n == IDOK ? nombreFamilia : QString());
    return n;
}

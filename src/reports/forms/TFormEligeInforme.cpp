/*
 * Lists layout titles with the first one chosen, and gives back the title of the chosen row.
 */
#include "reports/forms/TFormEligeInforme.h"

#include <QListWidget>

TFormEligeInforme::TFormEligeInforme(const QStringList& aData, QWidget* oPadre) : TForm(oPadre, TITULO, 460, 330)
{
    oLista_ = Colocar(new QListWidget(), 10, 10, 440, 270);
    oLista_->addItems(aData);
    if (!aData.isEmpty())
        oLista_->setCurrentRow(0);
    connect(oLista_, &QListWidget::itemDoubleClicked, this, &TForm::accept);
    connect(oLista_, &QListWidget::itemActivated, this, &TForm::accept);
    BotonAceptar(260, 292);
    BotonCancelar(360, 292);
    oLista_->setFocus();
}

QString TFormEligeInforme::cTitulo() const
{
    const QListWidgetItem* i = oLista_->currentItem();
    // An empty list leaves no current item, and the title is then empty.
    return i ? i->text() : QString();
}

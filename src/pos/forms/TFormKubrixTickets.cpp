/*
 * A search form: serie and number go to TMantKubrixTickets::buscar, each returned string row fills
 * the seven c0..c6 browse fields, and any error from the model is shown after the search.
 */
#include "pos/forms/TFormKubrixTickets.h"

#include "base/TInterfaz.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

TFormKubrixTickets::TFormKubrixTickets(QWidget* oPadre, TPGconnection* oCon)
    : TForm(oPadre, TMantKubrixTickets::TITULO, 900, 520), oMant(oCon)
{
    Colocar(new QLabel(QStringLiteral("Serie:")), 16, 18, 60, 26);
    oEditSerie = Colocar(new TEdit, 80, 16, 50, 28);
    oEditSerie->setMaxLength(2);
    Colocar(new QLabel(QStringLiteral("Número:")), 150, 18, 70, 26);
    oEditNumero = Colocar(new TEdit, 224, 16, 100, 28);
    oEditNumero->setMaxLength(6);
    // Allows only up to six digits, so toInt later sees a plain number.
    oEditNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), oEditNumero));
    oBtnBuscar = Colocar(new QPushButton(QStringLiteral("Buscar")), 340, 14, 100, 32);
    connect(oBtnBuscar, &QPushButton::clicked, this, &TFormKubrixTickets::buscar);
    connect(oEditNumero, &QLineEdit::returnPressed, this, &TFormKubrixTickets::buscar);

    oBrw = Colocar(new TBrowse, 16, 60, 868, 400);
    const QStringList& c = TMantKubrixTickets::COLUMNAS;
    // One width per column; COLUMNAS must have no more than seven entries.
    const int aAnchos[] = {210, 230, 80, 100, 80, 60, 80};
    for (int i = 0; i < c.size(); ++i)
        oBrw->AddColumn(c[i], QStringLiteral("c%1").arg(i), aAnchos[i], QString(),
                        i >= 2 && i != 5 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    oBrw->setArray({"c0", "c1", "c2", "c3", "c4", "c5", "c6"}, {});

    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 784, 474, 100, 32);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
}

void TFormKubrixTickets::buscar()
{
    QList<QVariantList> aFilas;
    // An empty number converts to 0.
    for (const QStringList& f : oMant.buscar(oEditSerie->text(), oEditNumero->text().toInt())) {
        QVariantList v;
        for (const QString& c : f)
            v << c;
        aFilas << v;
    }
    // The rows are still set after the error message, even if there are none.
    if (!oMant.cError.isEmpty())
        MSGSTOP(oMant.cError, QStringLiteral("Error"));
    oBrw->setArray({"c0", "c1", "c2", "c3", "c4", "c5", "c6"}, aFilas);
}

/*
 * Shows a company's series in a two-column browse and lets the user add, modify or delete them
 * through the TMantSeries member, which does the actual work. After each change that reports
 * success, the browse is reloaded from oMant.filas(). The permission letter decides which buttons
 * are enabled at construction, and Salir closes the form with IDOK.
 */
#include "documents/forms/TFormMantSeries.h"

#include "documents/TSeries.h"
#include "ui/TBrowse.h"

#include <QPushButton>

TFormMantSeries::TFormMantSeries(TSeries* oSeries, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TITULO_MANT_SERIES, 520, 380), oMant(oSeries)
{
    oBrw = Colocar(new TBrowse, 10, 10, 390, 360);
    oBrw->AddColumn(QStringLiteral("SERIE"), QStringLiteral("serie"), 70);
    oBrw->AddColumn(QStringLiteral("Descripción de la serie"), QStringLiteral("nombre"), 290);
    oBtnNueva = Colocar(new QPushButton(QStringLiteral("&Nueva")), 410, 10, 100, 30);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("&Modificar")), 410, 46, 100, 30);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("&Borrar")), 410, 82, 100, 30);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 410, 340, 100, 30);
    // Any letter other than "C", "M" or "N", including an empty one, leaves all three buttons
    // enabled; "C" disables all three.
    const QString c = cPermiso.trimmed().toUpper();
    oBtnNueva->setEnabled(c != u"C" && c != u"M");
    oBtnModificar->setEnabled(c != u"C" && c != u"N");
    oBtnBorrar->setEnabled(c != u"C" && c != u"N");
    connect(oBtnNueva, &QPushButton::clicked, this, &TFormMantSeries::Nueva);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormMantSeries::Modificar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormMantSeries::Borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refreshBrowse();
}

void TFormMantSeries::refreshBrowse()
{
    QList<QVariantList> aFilas;
    // Each row yields its first two strings, which are empty when a row is shorter.
    for (const QStringList& f : oMant.filas())
        aFilas << QVariantList{f.value(0), f.value(1)};
    oBrw->setArray({QStringLiteral("serie"), QStringLiteral("nombre")}, aFilas);
}

QString TFormMantSeries::serieSeleccionada() const
{
    // nAt counts rows from 1, so 0 means there is no current row and n - 1 is the row of the cell.
    const int n = oBrw->nAt();
    return n > 0 ? oBrw->valorCelda(n - 1, 0).toString().trimmed() : QString();
}

void TFormMantSeries::Nueva()
{
    if (!oMant.nueva().isEmpty())
        refreshBrowse();
}

void TFormMantSeries::Modificar()
{
    const int n = oBrw->nAt();
    if (n > 0 && oMant.modificar(serieSeleccionada(), oBrw->valorCelda(n - 1, 1).toString()))
        refreshBrowse();
}

void TFormMantSeries::Borrar()
{
    const QString c = serieSeleccionada();
    if (!c.isEmpty() && oMant.borrar(c))
        refreshBrowse();
}

/*
 * Keeps the warehouse list: new, modify and delete over oMant, which is built on the given
 * TAlmacenes. Each action calls oMant and reloads the browse with refreshBrowse when a change is
 * reported. The permission letter limits the buttons in the same way as on the family page.
 */
#include "masterdata/forms/TFormMantAlmacenes.h"

#include "masterdata/TAlmacenes.h"
#include "ui/TBrowse.h"

#include <QPushButton>

TFormMantAlmacenes::TFormMantAlmacenes(TAlmacenes* oAlmacenes, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TITULO_MANT_ALMACENES, 560, 380), oMant(oAlmacenes)
{
    oBrw = Colocar(new TBrowse, 10, 10, 430, 360);
    oBrw->AddColumn(QStringLiteral("ALMACEN"), QStringLiteral("alm"), 80);
    oBrw->AddColumn(QStringLiteral("Descripción del Almacén"), QStringLiteral("nombre"), 320);
    oBtnNueva = Colocar(new QPushButton(QStringLiteral("&Nueva")), 450, 10, 100, 30);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("&Modificar")), 450, 46, 100, 30);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("&Borrar")), 450, 82, 100, 30);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 450, 340, 100, 30);
    // "C" only looks. "M" allows no new warehouses. "N" allows neither changes nor deletion.
    const QString c = cPermiso.trimmed().toUpper();
    oBtnNueva->setEnabled(c != u"C" && c != u"M");
    oBtnModificar->setEnabled(c != u"C" && c != u"N");
    oBtnBorrar->setEnabled(c != u"C" && c != u"N");
    connect(oBtnNueva, &QPushButton::clicked, this, &TFormMantAlmacenes::Nueva);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormMantAlmacenes::Modificar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormMantAlmacenes::Borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refreshBrowse();
}

void TFormMantAlmacenes::refreshBrowse()
{
    QList<QVariantList> aFilas;
    // Takes the code and name of each row; value() gives an empty entry when a column is missing.
    for (const QStringList& f : oMant.filas())
        aFilas << QVariantList{f.value(0), f.value(1)};
    oBrw->setArray({QStringLiteral("alm"), QStringLiteral("nombre")}, aFilas);
}

QString TFormMantAlmacenes::almacenSeleccionado() const
{
    const int n = oBrw->nAt();
    // nAt counts from 1, and 0 means no row, which gives an empty code. The code is padded or cut
    // to two characters: "1" becomes "1 " and "ABC" becomes "AB".
    return n > 0 ? oBrw->valorCelda(n - 1, 0).toString().leftJustified(2, u' ', true) : QString();
}

void TFormMantAlmacenes::Nueva()
{
    if (!oMant.nueva().isEmpty())
        refreshBrowse();
}

void TFormMantAlmacenes::Modificar()
{
    const int n = oBrw->nAt();
    // The current name is taken from column 1 of the same row.
    if (n > 0 && oMant.modificar(almacenSeleccionado(), oBrw->valorCelda(n - 1, 1).toString()))
        refreshBrowse();
}

void TFormMantAlmacenes::Borrar()
{
    const QString c = almacenSeleccionado();
    if (c.isEmpty())
        return;
    // Refreshed also when the delete found nothing: another terminal took it.
    const bool lBorrado = oMant.borrar(c);
    // The list is also reloaded when the delete failed but the warehouse no longer exists.
    if (lBorrado || (oMant.oAlmacenes && !oMant.oAlmacenes->isExist(c)))
        refreshBrowse();
}

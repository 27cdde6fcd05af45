/*
 * Lists the companies that TGestionEmpresas returns and sends each button to the matching
 * TGestionEmpresas call for the selected row, reloading the list after a change. setPermiso only
 * enables or disables buttons.
 */
#include "db/forms/TFormEmpresas.h"

#include "base/TInterfaz.h"
#include "ui/TBrowse.h"

#include <QLabel>
#include <QPushButton>

TFormEmpresas::TFormEmpresas(TPGconnection* oConConfig, TPGconnection* oConEmpresa, QWidget* oParent)
    : TForm(oParent, TITULO, 560, 420), oGestion(oConConfig, oConEmpresa)
{
    auto* oCabecera = Colocar(new QLabel(CABECERA), 10, 8, 540, 24);
    QFont f = oCabecera->font();
    f.setBold(true);
    oCabecera->setFont(f);
    oBrw = Colocar(new TBrowse, 10, 38, 430, 370);
    oBrw->AddColumn(QStringLiteral("Empresa"), QStringLiteral("empresa"), 120);
    oBrw->AddColumn(QStringLiteral("Descripción de la empresa"), QStringLiteral("nombreemp"), 280);
    oBtnNueva = Colocar(new QPushButton(QStringLiteral("Nueva")), 450, 38, 100, 30);
    oBtnDuplicar = Colocar(new QPushButton(QStringLiteral("Duplicar")), 450, 74, 100, 30);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("Modificar")), 450, 110, 100, 30);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("Borrar")), 450, 146, 100, 30);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 450, 378, 100, 30);
    connect(oBtnNueva, &QPushButton::clicked, this, &TFormEmpresas::Nueva);
    connect(oBtnDuplicar, &QPushButton::clicked, this, &TFormEmpresas::Duplicar);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormEmpresas::Modificar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormEmpresas::Borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refreshBrowse();
}

// "C" disables all four buttons, "M" disables Nueva and Duplicar, "N" disables Modificar and
// Borrar, and any other letter enables all four.
void TFormEmpresas::setPermiso(const QString& cLetra)
{
    const QString c = cLetra.trimmed().toUpper();
    const bool lAltas = c != u"C" && c != u"M";
    const bool lCambios = c != u"C" && c != u"N";
    oBtnNueva->setEnabled(lAltas);
    oBtnDuplicar->setEnabled(lAltas);
    oBtnModificar->setEnabled(lCambios);
    oBtnBorrar->setEnabled(lCambios);
}

void TFormEmpresas::refreshBrowse()
{
    WAITON();
    QList<QVariantList> aFilas;
    // Each pair gives the code first and the description second, in the order of the column names
    // passed to setArray.
    for (const auto& e : oGestion.getEmpresas())
        aFilas << QVariantList{e.first, e.second};
    WAITOFF();
    oBrw->setArray({QStringLiteral("empresa"), QStringLiteral("nombreemp")}, aFilas);
}

QString TFormEmpresas::empresaSeleccionada() const
{
    // nAt is 1-based with 0 for no row, hence n - 1; the code is trimmed.
    const int n = oBrw->nAt();
    return n > 0 ? oBrw->valorCelda(n - 1, 0).toString().trimmed() : QString();
}

void TFormEmpresas::Nueva()
{
    QString c;
    if (oGestion.Nueva(c))
        refreshBrowse();
}

void TFormEmpresas::Duplicar()
{
    const QString c = empresaSeleccionada();
    if (c.isEmpty())
        return;
    // The list is reloaded after a duplicate whatever duplicar returns.
    oGestion.duplicar(c);
    refreshBrowse();
}

void TFormEmpresas::Modificar()
{
    const int n = oBrw->nAt();
    if (n <= 0)
        return;
    // The shown description is passed to modiName, and the list is reloaded only when it returns
    // true.
    QString cDesc = oBrw->valorCelda(n - 1, 1).toString();
    if (oGestion.modiName(empresaSeleccionada(), cDesc))
        refreshBrowse();
}

void TFormEmpresas::Borrar()
{
    const QString c = empresaSeleccionada();
    // Nothing happens without a selected row; the list is reloaded only when del reports success.
    if (!c.isEmpty() && oGestion.del(c))
        refreshBrowse();
}

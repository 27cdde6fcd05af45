/*
 * Builds the supplier search on the shared search base. It adds filters for code and name, four
 * grid columns and a search ordered by name, with the code column passed as bold. On acceptance it
 * returns the chosen row's code and name, trimmed.
 */
#include "masterdata/forms/TFormScanPro.h"

#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"

TFormScanPro::TFormScanPro(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("provee"), CAPTION, CABECERA, oPadre)
{
    oCodigo = filtro(QStringLiteral("Código:"), QStringLiteral("codigop"), 8, 40, 60, 120);
    oNombre = filtro(QStringLiteral("Razón Social:"), QStringLiteral("rsocialp"), 200, 40, 100, 360);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codigop"), 100);
    oBrowse->AddColumn(QStringLiteral("Razón Social proveedor"), QStringLiteral("rsocialp"), 400);
    oBrowse->AddColumn(QStringLiteral("Dirección"), QStringLiteral("direccip"), 400);
    // crearBusca comes after the filters and columns, since it hands over only the edits already
    // collected by filtro.
    crearBusca(QStringLiteral("rsocialp"), {}, {QStringLiteral("codigop")});
    oCodigo->setFocus();
}

void TFormScanPro::salida(QVariantMap& datos) const
{
    // dataset() can be null when the table failed to open, but ejecutar never calls salida in that
    // case.
    datos.insert(QStringLiteral("codigop"), dataset()->get(QStringLiteral("codigop")).toTexto().trimmed());
    datos.insert(QStringLiteral("rsocialp"), dataset()->get(QStringLiteral("rsocialp")).toTexto().trimmed());
}

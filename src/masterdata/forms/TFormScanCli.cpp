/*
 * Builds the customer search on the shared search base. It adds two filter edits for the code and
 * name columns and four grid columns, then a search ordered by name that gets the code column as
 * its bold list. On acceptance it returns the chosen row's code and name, trimmed.
 */
#include "masterdata/forms/TFormScanCli.h"

#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"

TFormScanCli::TFormScanCli(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("cliente"), CAPTION, CABECERA, oPadre)
{
    oCodigo = filtro(QStringLiteral("Código:"), QStringLiteral("codigoc"), 8, 40, 60, 120);
    oNombre = filtro(QStringLiteral("Razón social:"), QStringLiteral("rsocialc"), 200, 40, 100, 360);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codigoc"), 100);
    oBrowse->AddColumn(QStringLiteral("Razón Social cliente"), QStringLiteral("rsocialc"), 400);
    oBrowse->AddColumn(QStringLiteral("Dirección"), QStringLiteral("direccic"), 400);
    // This call must come after the filters and columns exist, because crearBusca gives the
    // controller only the edits that filtro has already collected.
    crearBusca(QStringLiteral("rsocialc"), {}, {QStringLiteral("codigoc")});
    oCodigo->setFocus();
}

void TFormScanCli::salida(QVariantMap& datos) const
{
    // dataset() is null when the table could not be opened, but salida is only reached through
    // ejecutar, which returns before calling it in that case.
    datos.insert(QStringLiteral("codigoc"), dataset()->get(QStringLiteral("codigoc")).toTexto().trimmed());
    datos.insert(QStringLiteral("rsocialc"), dataset()->get(QStringLiteral("rsocialc")).toTexto().trimmed());
}

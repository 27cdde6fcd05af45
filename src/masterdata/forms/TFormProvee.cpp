/*
 * Builds the supplier record page on the provee table, keyed by codigop. TFormTercero receives the
 * address of oMant, which is constructed from oDs after the base. CreateForm lays out five tabs:
 * general data, assigned prices, contacts, payments and bank, and purchase totals. It then binds
 * the fields with enlazar and hands the CIF and account edits to conectarTercero.
 */
#include "masterdata/forms/TFormProvee.h"

#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QLabel>

TFormProvee::TFormProvee(TfrmPadreFicha2* oPagina)
    : TFormTercero(oPagina, QStringLiteral("provee"), QStringLiteral("codigop"), QStringLiteral("pantProveedor"),
                   DIALOGO_SCANPRO, &oMant),
      oMant(oDs.get())
{
    oPagina->setTitleMant(TITULO);
}

void TFormProvee::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Datos generales"));
    // The code is shown but disabled.
    campo(g, QStringLiteral("Código:"), QStringLiteral("codigop"), 10, 12, 110, 90)->setEnabled(false);
    campo(g, QStringLiteral("Razón social:"), QStringLiteral("rsocialp"), 10, 48, 110, 430);
    campo(g, QStringLiteral("Dirección:"), QStringLiteral("direccip"), 10, 84, 110, 520);
    campo(g, QStringLiteral("Población:"), QStringLiteral("poblacip"), 10, 120, 110, 300);
    campo(g, QStringLiteral("C. Postal:"), QStringLiteral("cpostalp"), 430, 120, 80, 90);
    campo(g, QStringLiteral("Provincia:"), QStringLiteral("provincp"), 10, 156, 110, 220);
    TEdit* oCif = campo(g, QStringLiteral("C.I.F.:"), QStringLiteral("cifp"), 430, 156, 80, 150);
    campo(g, QStringLiteral("Teléfono 1:"), QStringLiteral("tfno1p"), 10, 192, 110, 150);
    campo(g, QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2p"), 300, 192, 90, 150);
    campo(g, QStringLiteral("Contacto:"), QStringLiteral("contactp"), 10, 228, 110, 220);
    campo(g, QStringLiteral("e-mail:"), QStringLiteral("emailp"), 10, 264, 110, 380);
    campo(g, QStringLiteral("Web:"), QStringLiteral("webp"), 10, 300, 110, 380);
    campo(g, QStringLiteral("% Dto. general:"), QStringLiteral("dtogral"), 10, 336, 110, 70);
    campo(g, QStringLiteral("% Dto. P.P.:"), QStringLiteral("dtopp"), 230, 336, 100, 70);
    casilla(g, QStringLiteral("Régimen especial"), QStringLiteral("respecia"), 126, 372, 180);
    campo(g, QStringLiteral("% Retención:"), QStringLiteral("retencio"), 330, 370, 100, 70);
    campo(g, QStringLiteral("Observaciones:"), QStringLiteral("observap"), 10, 408, 110, 430);

    // The price and contact tabs come from TFormTercero helpers, each given the name of its line
    // grid.
    paginaCondiciones(QStringLiteral("&2.Precios asignados"), 5, QStringLiteral("lineasCondicionesProveedor"));
    paginaContactos(QStringLiteral("lineasContactosProveedor"));

    QWidget* b = pagina(QStringLiteral("&4. Pagos y banco"));
    campo(b, QStringLiteral("Banco:"), QStringLiteral("bancop"), 10, 12, 150, 250);
    campo(b, QStringLiteral("Agencia:"), QStringLiteral("agenciap"), 10, 48, 150, 80);
    // camposPago places the payment fields from y 84 down and returns the account edit that
    // conectarTercero needs.
    TEdit* oCuenta = camposPago(b, 84, QStringLiteral("Tipo de pago:"));

    QWidget* t = pagina(QStringLiteral("&5. Totales de compras"));
    // Both totals share the MASCARAMAESTROS(7) mask and are shown disabled, so they can't be
    // typed.
    const QString cImporte = MASCARAMAESTROS(7);
    for (const auto& [cTexto, cCampo, y] : {std::tuple{QStringLiteral("Compras netas del año:"), QStringLiteral("ptsanual"), 12},
                                           std::tuple{QStringLiteral("Facturado con impuestos:"), QStringLiteral("ptsfactu"), 48}}) {
        TEdit* e = campo(t, cTexto, cCampo, 10, y, 190, 150);
        e->setPicture(cImporte);
        e->setEnabled(false);
    }

    // enlazar runs once every field exists, and conectarTercero then wires the CIF and account
    // edits kept above.
    enlazar();
    conectarTercero(oCif, oCuenta);
}

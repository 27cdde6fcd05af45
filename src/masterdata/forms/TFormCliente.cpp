/*
 * Builds the customer record page on top of TFormTercero. CreateForm lays out the tabs as fields
 * named after dataset columns, binds them with enlazar and then attaches the handlers. oMant is
 * built over the same dataset as the page (oDs.get()), so its checks and the screen share one
 * record. The vendor name next to the vendor code is kept current in two ways: the exit check on
 * the code field, and a dataset listener that runs on every change the dataset reports.
 */
#include "masterdata/forms/TFormCliente.h"

#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormCliente::TFormCliente(TfrmPadreFicha2* oPagina)
    : TFormTercero(oPagina, QStringLiteral("cliente"), QStringLiteral("codigoc"), QStringLiteral("pantCliente"),
                   DIALOGO_SCANCLI, &oMant),
      oMant(oDs.get())
{
    oPagina->setTitleMant(TITULO);
}

void TFormCliente::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Datos generales"));
    // The code is shown but never typed here, so the field is disabled.
    campo(g, QStringLiteral("Código:"), QStringLiteral("codigoc"), 10, 12, 110, 90)->setEnabled(false);
    // The key is the customer's password on the web shop. The shop checks
    // it against the customer rows it gets from here as they stand, and its
    // keys come back the same way, so it is kept as it is and only hidden
    // on the screen.
    TEdit* oClave = campo(g, QStringLiteral("Clave web:"), QStringLiteral("claveweb"), 330, 12, 90, 130);
    oClave->setEnabled(false);
    oClave->setEchoMode(QLineEdit::Password);
    oBtnClave = Colocar(new QPushButton(QStringLiteral("Crear Clave")), 566, 12, 110, 28, g);
    campo(g, QStringLiteral("Razón social:"), QStringLiteral("rsocialc"), 10, 48, 110, 430);
    campo(g, QStringLiteral("Dirección:"), QStringLiteral("direccic"), 10, 84, 110, 520);
    campo(g, QStringLiteral("Población:"), QStringLiteral("poblacic"), 10, 120, 110, 300);
    campo(g, QStringLiteral("C. Postal:"), QStringLiteral("cpostalc"), 430, 120, 80, 90);
    campo(g, QStringLiteral("Provincia:"), QStringLiteral("provincc"), 10, 156, 110, 220);
    TEdit* oCif = campo(g, QStringLiteral("C.I.F.:"), QStringLiteral("cifc"), 430, 156, 80, 150);
    campo(g, QStringLiteral("Teléfono 1:"), QStringLiteral("tfno1c"), 10, 192, 110, 150);
    campo(g, QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2c"), 300, 192, 90, 150);
    campo(g, QStringLiteral("Contacto:"), QStringLiteral("contactc"), 10, 228, 110, 220);
    campo(g, QStringLiteral("e-mail:"), QStringLiteral("emailc"), 350, 228, 60, 380);
    // Only the vendor code is a dataset column; its name is drawn in oNombreVende to the right of
    // it.
    TEdit* oVende = campo(g, QStringLiteral("Vendedor:"), QStringLiteral("vende"), 10, 264, 110, 60);
    oNombreVende = Colocar(new QLabel, 190, 267, 220, 22, g);
    campo(g, QStringLiteral("Zona:"), QStringLiteral("zona"), 420, 264, 50, 110);
    campo(g, QStringLiteral("Clase:"), QStringLiteral("clase"), 590, 264, 50, 110);
    // lista limits the values to the given choices: tariff 1 to 3 here, article discount 0 to 3
    // below.
    lista(g, QStringLiteral("Tarifa:"), QStringLiteral("tarifa"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
          10, 300, 110, 60);
    lista(g, QStringLiteral("Dto. artículo:"), QStringLiteral("dtoart"),
          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 190, 300, 100, 60);
    campo(g, QStringLiteral("% Dto. general:"), QStringLiteral("dtogral"), 360, 300, 120, 70);
    campo(g, QStringLiteral("% Dto. P.P.:"), QStringLiteral("dtopp"), 560, 300, 100, 70);
    casilla(g, QStringLiteral("Recargo de equivalencia"), QStringLiteral("rec"), 126, 340, 220);
    casilla(g, QStringLiteral("Régimen especial"), QStringLiteral("respecia"), 360, 340, 180);
    campo(g, QStringLiteral("% Retención:"), QStringLiteral("retencio"), 560, 338, 100, 70);
    campo(g, QStringLiteral("Observaciones:"), QStringLiteral("observac"), 10, 376, 110, 430);

    paginaCondiciones(QStringLiteral("&2. Precios asignados"), 2, QStringLiteral("lineasCondicionesCliente"));
    paginaContactos(QStringLiteral("lineasContactosCliente"));

    QWidget* b = pagina(QStringLiteral("&4. Cobros y banco"));
    campo(b, QStringLiteral("Banco:"), QStringLiteral("bancoc"), 10, 12, 150, 250);
    campo(b, QStringLiteral("Riesgo concedido:"), QStringLiteral("riesgo"), 10, 48, 150, 130);
    // camposPago returns the account field, which conectarTercero checks together with the CIF at
    // the end of CreateForm.
    TEdit* oCuenta = camposPago(b, 84, QStringLiteral("Tipo de cobro:"));

    QWidget* d = pagina(QStringLiteral("&5. Direcciones y totales"));
    // The same eight fields are made twice, with the suffix giving the column name. For example, i
    // = 1 puts the box at x = 406 and its name field on "rsocial3".
    const QStringList aSufijos{QStringLiteral("2"), QStringLiteral("3")};
    const QStringList aTitulos{QStringLiteral("Dirección de envío"), QStringLiteral("Dirección de facturación")};
    for (int i = 0; i < 2; ++i) {
        const int x = 6 + i * 400;
        auto* oGrupo = Colocar(new QGroupBox(aTitulos[i]), x, 6, 392, 300, d);
        const QString s = aSufijos[i];
        campo(oGrupo, QStringLiteral("Nombre:"), QStringLiteral("rsocial") + s, 6, 26, 90, 280);
        campo(oGrupo, QStringLiteral("Dirección:"), QStringLiteral("direcci") + s, 6, 60, 90, 280);
        campo(oGrupo, QStringLiteral("Población:"), QStringLiteral("poblaci") + s, 6, 94, 90, 280);
        campo(oGrupo, QStringLiteral("C. Postal:"), QStringLiteral("cpostal") + s, 6, 128, 90, 90);
        campo(oGrupo, QStringLiteral("Provincia:"), QStringLiteral("provinc") + s, 6, 162, 90, 200);
        campo(oGrupo, QStringLiteral("Teléfono 1:"), QStringLiteral("tfno1c") + s, 6, 196, 90, 150);
        campo(oGrupo, QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2c") + s, 6, 230, 90, 150);
        campo(oGrupo, QStringLiteral("Contacto:"), QStringLiteral("contact") + s, 6, 264, 90, 200);
    }
    // The year's totals use the amount mask and are disabled, because they are only shown, never
    // edited on this page.
    const QString cImporte = MASCARAMAESTROS(7);
    // Three read-only rows, 36 pixels apart, at y = 320, 356 and 392.
    for (const auto& [cTexto, cCampo, y] : {std::tuple{QStringLiteral("Ventas netas del año:"), QStringLiteral("ptsanual"), 320},
                                           std::tuple{QStringLiteral("Facturado con impuestos:"), QStringLiteral("ptsfactu"), 356},
                                           std::tuple{QStringLiteral("Pendiente de cobro:"), QStringLiteral("pendient"), 392}}) {
        TEdit* e = campo(d, cTexto, cCampo, 6, y, 190, 150);
        e->setPicture(cImporte);
        e->setEnabled(false);
    }

    // Comes after every page is built, so all the fields created above exist when it runs.
    enlazar();
    conectarTercero(oCif, oCuenta);
    // CheckVende may rewrite the typed code and fills in the name. The code it leaves is written
    // back to the dataset and the name is shown even when the check fails; only the flag goes back
    // to alSalir.
    alSalir(oVende, [this, oVende] {
        QString c = oVende->text(), n;
        const bool lOk = oMant.CheckVende(c, n);
        oDs->set(QStringLiteral("vende"), TValor(c));
        oNombreVende->setText(n);
        return lOk;
    });
    // Outside edit mode the button does nothing, so a key is only made on a record being edited.
    connect(oBtnClave, &QPushButton::clicked, this, [this] {
        if (oDs->lEdit)
            oMant.setClaveWeb();
    });
    // The kind of change is ignored; any change redraws the vendor name, so it follows the record
    // shown.
    oDs->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio) { mostrarVendedor(); });
}

// Matches the trimmed code against the (code, name) pairs of getAvende. For example, "07 " matches
// a pair whose code is "07". An empty code, no oP or no match clears the label. When several pairs
// match, the last one wins.
void TFormCliente::mostrarVendedor()
{
    const QString c = oDs->get(QStringLiteral("vende")).toTexto().trimmed();
    QString n;
    if (!c.isEmpty() && oP)
        for (const auto& v : oP->getAvende())
            if (v.first.trimmed() == c)
                n = v.second.trimmed();
    oNombreVende->setText(n);
}

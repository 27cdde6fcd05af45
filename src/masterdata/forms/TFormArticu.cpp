/*
 * The article card for management. It has the shared article page, a management page with stock,
 * location and accounts, and a suppliers page with three groups. The stock group shows only while
 * "controls" is ticked, both on a user toggle and on each record shown. The supplier names are
 * refreshed from oMant whenever a supplier code is searched, left or shown with a record.
 */
#include "masterdata/forms/TFormArticu.h"

#include "db/TMySQLdataset.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

TFormArticu::TFormArticu(TfrmPadreFicha2* oPagina)
    : TFormArticuBase(oPagina, &oMant, QStringLiteral("pantArticuGestion")), oMant(oDs.get())
{
    lRecalcularAlMostrar = false;
}

void TFormArticu::CreateForm()
{
    paginaArticulo();

    QWidget* g = pagina(QStringLiteral("&2. Gestión"));
    QCheckBox* oControl = casilla(g, QStringLiteral("Controlar Stock"), QStringLiteral("controls"), 10, 10, 200);
    oBloqueStock = Colocar(new QGroupBox(QStringLiteral("Stock")), 6, 42, 794, 170, g);
    const QString m = MASCARAMAESTROS(1);
    // One row per stock field: label, column, position, and whether it is shown only; stockini is
    // the only editable one.
    const struct {
        const char* cLabel;
        const char* cCampo;
        int x, y;
        bool lSoloVer;
    } aStock[] = {
        {"Stock inicial:", "stockini", 6, 24, false},      {"Uds. vendidas:", "univ", 266, 24, true},
        {"Uds. compradas:", "unic", 526, 24, true},        {"Stock real:", "stock", 6, 58, true},
        {"Stock teórico:", "stockteorico", 266, 58, true}, {"Ptes. de servir:", "stockpends", 6, 92, true},
        {"Ptes. de recibir:", "stockpendr", 266, 92, true},
    };
    for (const auto& s : aStock) {
        // Every stock field takes the mask MASCARAMAESTROS(1), and the shown-only fields are
        // disabled.
        TEdit* e = campo(oBloqueStock, QString::fromUtf8(s.cLabel), QString::fromLatin1(s.cCampo), s.x, s.y, 130, 110);
        e->setPicture(m);
        if (s.lSoloVer)
            e->setEnabled(false);
    }
    campo(g, QStringLiteral("Ubicación:"), QStringLiteral("ubica"), 10, 224, 130, 120);
    campo(g, QStringLiteral("Uds. por caja:"), QStringLiteral("unidcaja"), 10, 258, 130, 90);
    campo(g, QStringLiteral("Barras de la caja:"), QStringLiteral("barrascaja"), 270, 258, 130, 200);
    // Without the global context, the article type list is empty.
    lista(g, QStringLiteral("Tipo de artículo:"), QStringLiteral("tipoart"), oP ? oP->aTipoArt : QStringList(), 10, 292,
          130, 220);
    campo(g, QStringLiteral("Cuenta de ventas:"), QStringLiteral("ccventas"), 10, 326, 130, 120);
    campo(g, QStringLiteral("Cuenta de compras:"), QStringLiteral("cccompras"), 10, 360, 130, 120);

    QWidget* pr = pagina(QStringLiteral("&3. Proveedores"));
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // Groups stack 120 pixels apart, at y 6, 126 and 246 for suppliers 1 to 3. Their fields
        // prov, cod, pc and dtoc take the suffix 1 to 3.
        auto* oGrupo = Colocar(new QGroupBox(QStringLiteral("Proveedor ") + n), 6, 6 + i * 120, 794, 112, pr);
        TEdit* e = campo(oGrupo, QStringLiteral("Proveedor:"), QStringLiteral("prov") + n, 6, 24, 110, 100);
        aBtnProv[i] = Colocar(new QToolButton, 226, 24, 30, 28, oGrupo);
        aBtnProv[i]->setText(QStringLiteral("..."));
        aNombresProv[i] = Colocar(new QLabel, 264, 27, 500, 22, oGrupo);
        campo(oGrupo, QStringLiteral("Su código:"), QStringLiteral("cod") + n, 6, 60, 110, 160);
        campo(oGrupo, QStringLiteral("Precio:"), QStringLiteral("pc") + n, 290, 60, 60, 110)->setPicture(MASCARAMAESTROS(5));
        campo(oGrupo, QStringLiteral("% Dto.:"), QStringLiteral("dtoc") + n, 480, 60, 60, 60);
        // i is captured by value, so each button searches its own supplier through
        // BuscaProv(1..3). The names are refreshed only when the search succeeds.
        connect(aBtnProv[i], &QToolButton::clicked, this, [this, i] {
            if (oMant.BuscaProv(i + 1))
                mostrarProveedores();
        });
        // Leaving a supplier code always accepts it and refreshes all three names.
        alSalir(e, [this] {
            mostrarProveedores();
            return true;
        });
    }
    enlazar();
    conectarArticulo();
    // The stock group starts hidden; the toggle connection and mostrarRegistro keep its visibility
    // in step with "controls".
    oBloqueStock->setVisible(false);
    connect(oControl, &QCheckBox::toggled, oBloqueStock, &QWidget::setVisible);
}

void TFormArticu::mostrarProveedores()
{
    for (int i = 0; i < 3; ++i)
        aNombresProv[i]->setText(oMant.nombreProveedor(texto(QStringLiteral("prov%1").arg(i + 1))));
}

void TFormArticu::mostrarRegistro()
{
    // The base display runs first; then the stock group and the supplier names follow the record.
    TFormArticuBase::mostrarRegistro();
    oBloqueStock->setVisible(oDs->get(QStringLiteral("controls")).toLogico());
    mostrarProveedores();
}

/*
 * Builds the stock-transfer page. CreateForm lays out the header fields, then opens the
 * linmovstock dataset to read its field structure, adds a nombre field to it and builds a
 * TZorvLineas grid with per-column properties. The grid is shown through a TBrowse wrapped by
 * TZorvLineasQt. The TMantMovAlmacen controller is created once oSQLfaccli and oLineas point at
 * the header dataset and the grid, and its record page becomes this panel's dataset. Buttons and
 * the F2/F7 keys call into the controller or the shell, while mostrarInfoArticu and
 * ocultarInfoArticu fill and clear the label under the grid.
 */
#include "masterdata/forms/TFormMovAlmacen.h"

#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TZorvLineasQt.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFormMovAlmacen::TFormMovAlmacen(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("movalmacenes"), QStringLiteral("numparte"), QStringLiteral("pantMovAlmacen"),
                    DIALOGO_SCANMOVALMACEN)
{
}

TFormMovAlmacen::~TFormMovAlmacen()
{
    // The controller takes its hooks back before the grid and the datasets go.
    oMant.reset();
    // The grid adapter goes right after the controller, while oGrid and oDsLineas, which it was
    // built over, still exist.
    oGridQt.reset();
}

void TFormMovAlmacen::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Movimiento"));
    TEdit* eNumero = campo(g, QStringLiteral("Número:"), QStringLiteral("numparte"), 10, 10, 90, 100);
    eNumero->setReadOnly(true);
    campo(g, QStringLiteral("Fecha:"), QStringLiteral("fecha"), 230, 10, 60, 110);
    campo(g, QStringLiteral("Almacén salida:"), QStringLiteral("alm"), 10, 44, 120, 40);
    auto* oBtnAlm = Colocar(new QToolButton, 178, 44, 30, 28, g);
    oBtnAlm->setText(QStringLiteral("..."));
    TEdit* eNombre = campo(g, QString(), QStringLiteral("nombre"), 214, 44, 0, 300);
    eNombre->setReadOnly(true);

    // The lines dataset is opened on the header dataset's own connection; here it supplies
    // aFieldsInfo, the structure the grid is built from.
    oDsLineas = std::make_unique<TMySQLdataset>(oDs->oMySQLdatasource(), QStringLiteral("linmovstock"));
    oDsLineas->Open();
    TEstructura aStruct = oDsLineas->aFieldsInfo();
    // An extra 40-character text field named nombre is appended to the structure the grid
    // receives.
    aStruct << TCampoSQL{QStringLiteral("nombre"), QStringLiteral("C"), 40, 0, 0};
    oGrid = std::make_unique<TZorvLineas>(aStruct);
    oGrid->cNameLineas = QStringLiteral("lineasMovAlmacen");
    const QString cCant = QStringLiteral("@Z 999,999.999");
    oGrid->aPropColumns = {
        TPropColumna(QStringLiteral("codart"), QString(13, u'X'), QStringLiteral("validCodart"), true, true, -1, -1, 2,
                     QStringLiteral("buscaArt")),
        TPropColumna(QStringLiteral("alm"), QStringLiteral("XX"), QStringLiteral("BuscaAlmacen")),
        TPropColumna(QStringLiteral("concepto"), QVariant(), QString(), true, false),
        TPropColumna(QStringLiteral("cantidad"), 1),
        TPropColumna(QStringLiteral("unidades"), cCant),
        TPropColumna(QStringLiteral("numlotei"), QVariant(), QString(), true, true, -1, -1, 2, QStringLiteral("BuscaLote")),
        TPropColumna(QStringLiteral("fcaduca")),
        TPropColumna(QStringLiteral("numparte"), QVariant(), QString(), true, false),
        TPropColumna(QStringLiteral("lineaparte"), QVariant(), QString(), true, false),
        TPropColumna(QStringLiteral("numlotep"))};
    oBrwLineas = Colocar(new TBrowse, 10, 84, 768, 380, g);
    // The visible columns and their widths follow the same field order as aPropColumns above.
    for (const auto& [cTitulo, cCampo, nAncho] :
         {std::tuple{QStringLiteral("Código"), QStringLiteral("codart"), 100},
          std::tuple{QStringLiteral("Alm"), QStringLiteral("alm"), 40},
          std::tuple{QStringLiteral("Descripción"), QStringLiteral("concepto"), 180},
          std::tuple{QStringLiteral("Cantidad"), QStringLiteral("cantidad"), 80},
          std::tuple{QStringLiteral("Uds."), QStringLiteral("unidades"), 60},
          std::tuple{QStringLiteral("Nº Lote Interno"), QStringLiteral("numlotei"), 110},
          std::tuple{QStringLiteral("F. Caduca"), QStringLiteral("fcaduca"), 80},
          std::tuple{QStringLiteral("N. Parte"), QStringLiteral("numparte"), 70},
          std::tuple{QStringLiteral("Linea Parte"), QStringLiteral("lineaparte"), 90},
          std::tuple{QStringLiteral("Nº Lote Proveedor"), QStringLiteral("numlotep"), 130}})
        oBrwLineas->AddColumn(cTitulo, cCampo, nAncho);
    oInfo = Colocar(new QLabel, 10, 470, 370, 24, g);
    oBtnLotes = Colocar(new QPushButton(QStringLiteral("F2\nLOTES")), 386, 472, 90, 52, g);
    oBtnStock = Colocar(new QPushButton(QStringLiteral("F7\nStock Almacenes")), 482, 472, 146, 52, g);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir\ndocumento")), 634, 472, 144, 52, g);

    // These are set first, so they already point at the header dataset and the line grid when the
    // controller is built from this page.
    oSQLfaccli = oDs.get();
    oLineas = oGrid.get();
    oMant = std::make_unique<TMantMovAlmacen>(this);
    // The order is adapter, enlazar, create, and then the record page wrapping the controller
    // becomes the panel's dataset.
    oGridQt = std::make_unique<TZorvLineasQt>(oBrwLineas, oGrid.get());
    enlazar();
    oMant->create();
    oPaginaDoc = std::make_unique<TDatasetPaginaDoc>(oMant.get());
    setDataset(oPaginaDoc.get());

    // Leaving the number runs the controller's number check; the exit warehouse is checked only
    // while the record is being edited, and otherwise leaving is allowed.
    alSalir(eNumero, [this] { return oMant->validNumAlb(); });
    alSalir(edit(QStringLiteral("alm")), [this] { return !oDs->lEdit || oMant->validAlmacen(); });
    // The header warehouse search and the lot search act only in edit mode; the lot search is
    // called with true from this button.
    connect(oBtnAlm, &QToolButton::clicked, this, [this] {
        if (oDs->lEdit)
            oMant->BuscaAlmacenCabecera();
    });
    connect(oBtnLotes, &QPushButton::clicked, this, [this] {
        if (oDs->lEdit)
            oMant->BuscaLote(true);
    });
    connect(oBtnStock, &QPushButton::clicked, this, [this] {
        // With no oP, the button and F7 do nothing; the stock shown is for the code on the grid's
        // current line.
        if (oP)
            oP->showStockAlmacenes(oGrid->get(QStringLiteral("codart")).toTexto());
    });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oMant->imprimirDocMovalm(); });
    // OnSkip runs once at the end of the build and again on every consultar.
    oMant->OnSkip();
}

void TFormMovAlmacen::keyPressEvent(QKeyEvent* e)
{
    // F2 and F7 are turned into clicks on their buttons, so the keys go through the same edit-mode
    // and oP checks; any other key goes to the panel.
    if (e->key() == Qt::Key_F2) {
        oBtnLotes->click();
        return;
    }
    if (e->key() == Qt::Key_F7) {
        oBtnStock->click();
        return;
    }
    TPanelMaestro::keyPressEvent(e);
}

void TFormMovAlmacen::mostrarInfoArticu(const TInfoArticu& o)
{
    // The three values are filled in one arg call; for example, stock "12", lot "L7" and an empty
    // expiry give "Stock: 12   Lote: L7   Caduca: ".
    oInfo->setText(QStringLiteral("Stock: %1   Lote: %2   Caduca: %3").arg(o.cStock, o.cNumLoteI, o.cFcaduca));
}

void TFormMovAlmacen::ocultarInfoArticu()
{
    oInfo->clear();
}

void TFormMovAlmacen::consultar()
{
    oMant->OnSkip();
}

/*
 * Builds and wires the record page that the purchase document forms share. A subclass's CreateForm
 * calls crearCabecera, then crearLineas, then boton for its buttons, then enlazarDoc with its
 * controller. Each step uses what the previous one set: oPagina1 for the grid and nYBotones_ for
 * the buttons, and enlazarDoc needs the line datasets and grid. After binding, a listener on the
 * header dataset and the controller's post-save hook call the subclass's refrescarVista, and
 * keyPressEvent gives the subclass's tecla first pick before the article keys.
 */
#include "purchasing/forms/TFormDocCompra.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TZorvLineasQt.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMantArticuTienda.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
std::unique_ptr<TMySQLdataset> abrirTabla(TPGconnection* c, const QString& cTabla)
{
    // Each auxiliary table gets its own dataset on the page's connection, opened at once.
    auto d = std::make_unique<TMySQLdataset>(c, cTabla);
    d->Open();
    return d;
}
} // namespace

TFormDocCompra::TFormDocCompra(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cOrden,
                               const QString& cPantalla, const QString& cDialogoBusca)
    : TPanelMaestro(oPagina, cTabla, cOrden, cPantalla, cDialogoBusca)
{
}

TFormDocCompra::~TFormDocCompra()
{
    // The listener captures this, so it is removed here while the page still exists; 0 means none
    // was added.
    if (oDs && nOyenteVista_)
        oDs->quitarOyente(nOyenteVista_);
    // Reset in the body, so the grid adapter goes before any member is destroyed, oPaginaDoc
    // included.
    oGridQt.reset();
}

QString TFormDocCompra::cProveedor() const
{
    // Empty when no dataset is bound yet.
    return oDs ? oDs->get(QStringLiteral("codigop")).toTexto().trimmed() : QString();
}

void TFormDocCompra::crearCabecera(const QString& cSerie, const QString& cNumero, const QString& cEtiquetaNfacpr)
{
    // oPagina1 is set here and used by crearLineas and boton, so the header must be built first.
    QWidget* g = oPagina1 = pagina(QStringLiteral("&1. Documento"));
    campo(g, QStringLiteral("Serie:"), cSerie, 4, 6, 48, 40);
    campo(g, QStringLiteral("Número:"), cNumero, 102, 6, 62, 80);
    campo(g, QStringLiteral("Fecha:"), QStringLiteral("ffacpr"), 254, 6, 50, 104);
    // Documents passing an empty label, as orders do, get no supplier-number field.
    if (!cEtiquetaNfacpr.isEmpty())
        campo(g, cEtiquetaNfacpr, QStringLiteral("nfacpr"), 418, 6, 108, 100);
    campo(g, QStringLiteral("Proveedor:"), QStringLiteral("codigop"), 4, 40, 80, 80);
    auto* oBtnPro = Colocar(new QToolButton, 174, 40, 30, 28, g);
    oBtnPro->setText(QStringLiteral("..."));
    oBtnPro->setObjectName(QStringLiteral("BtnBuscaPro"));
    connect(oBtnPro, &QToolButton::clicked, this, [this] {
        // The search only acts while the record is being edited and once enlazarDoc has set the
        // controller.
        if (oDs->lEdit && oMantCompra_)
            oMantCompra_->buscaPro();
    });
    campo(g, QString(), QStringLiteral("rsocialp"), 210, 40, 0, 250)->setReadOnly(true);
    campo(g, QStringLiteral("CIF:"), QStringLiteral("cifp"), 466, 40, 40, 110);
    campo(g, QStringLiteral("Dto. general:"), QStringLiteral("dtogral"), 4, 74, 96, 50);
    campo(g, QStringLiteral("Dto. p.p.:"), QStringLiteral("dtopp"), 160, 74, 72, 50);
    campo(g, QStringLiteral("F. pago:"), QStringLiteral("fpago"), 292, 74, 60, 30);
    campo(g, QStringLiteral("Portes:"), QStringLiteral("portes"), 392, 74, 56, 80);
    campo(g, QStringLiteral("Retención:"), QStringLiteral("retencio"), 538, 74, 80, 50);
}

void TFormDocCompra::crearLineas(const QList<std::tuple<QString, QString, int, bool>>& aColumnas, int nAlto)
{
    QWidget* g = oPagina1;
    TPGconnection* c = conexion();
    oDsLineas = abrirTabla(c, QStringLiteral("lineasdoc"));
    oDsProvee = abrirTabla(c, QStringLiteral("provee"));
    oDsArticu = abrirTabla(c, QStringLiteral("articu"));
    oDsPdtofam = abrirTabla(c, QStringLiteral("pdtofam"));
    // The grid is described by the lines table's fields and named "lineas" followed by the header
    // dataset's name.
    oGrid = std::make_unique<TZorvLineas>(oDsLineas->aFieldsInfo());
    oGrid->cNameLineas = QStringLiteral("lineas") + oDs->cName();
    QList<TPropColumna> aProps;
    oBrwLineas = Colocar(new TBrowse, 4, 142, 772, nAlto, g);
    // codart, alm and cantidad get a validation or search and ignore the editable flag; every
    // other field passes that flag on.
    for (const auto& [cCampo, cTitulo, nAncho, lEditable] : aColumnas) {
        if (cCampo == u"codart")
            aProps << TPropColumna(cCampo, QString(13, u'X'), QStringLiteral("validCodart"), true, true, -1, -1, 2,
                                   QStringLiteral("buscaArt"));
        else if (cCampo == u"alm")
            aProps << TPropColumna(cCampo, QStringLiteral("XX"), QStringLiteral("BuscaAlmacen"));
        else if (cCampo == u"cantidad")
            aProps << TPropColumna(cCampo, 4, QStringLiteral("validCantidad"));
        // The company's purchase masks: prices and line totals as it keeps them.
        else if (cCampo == u"precio" || cCampo == u"precioii")
            aProps << TPropColumna(cCampo, 5, QString(), true, lEditable);
        else if (cCampo == u"tlinea" || cCampo == u"tlineaii")
            aProps << TPropColumna(cCampo, 6, QString(), true, lEditable);
        else if (cCampo == u"servido")
            aProps << TPropColumna(cCampo, 4, QString(), true, lEditable);
        else if (cCampo == u"dto" || cCampo == u"iva")
            aProps << TPropColumna(cCampo, QStringLiteral("@Z 99.9"), QString(), true, lEditable);
        else
            aProps << TPropColumna(cCampo, QVariant(), QString(), true, lEditable);
        oBrwLineas->AddColumn(cTitulo, cCampo, nAncho);
    }
    oGrid->aPropColumns = aProps;
    // Rows below the grid follow its height: with nAlto 240 the grid spans y 142 to 382, the
    // article info sits at 386, the totals at 412 and the buttons at 446.
    oInfo = Colocar(new QLabel, 4, 146 + nAlto, 600, 22, g);
    // The totals by the company's mask of document amounts.
    const QString cTotal = EMPRESADOC().DevMasc(7);
    for (const auto& [cLabel, cCampo, x, nLabel, nAncho] :
         {std::tuple{QStringLiteral("Neto:"), QStringLiteral("netofpro"), 4, 40, 90},
          std::tuple{QStringLiteral("IVA:"), QStringLiteral("tptsiva"), 144, 32, 90},
          std::tuple{QStringLiteral("R.E.:"), QStringLiteral("tptsre"), 276, 38, 80},
          std::tuple{QStringLiteral("Total:"), QStringLiteral("tfacpro"), 404, 44, 100}}) {
        TEdit* e = campo(g, cLabel, cCampo, x, 172 + nAlto, nLabel, nAncho);
        e->setReadOnly(true);
        e->setNumerico(true);
        e->setPicture(cTotal);
    }
    oEstado = Colocar(new QLabel, 558, 172 + nAlto, 214, 28, g);
    // boton places buttons at this y; before crearLineas runs it stays at 480.
    nYBotones_ = 206 + nAlto;
}

QPushButton* TFormDocCompra::boton(const QString& cTexto, int x, int nAncho)
{
    return Colocar(new QPushButton(cTexto), x, nYBotones_, nAncho, 48, oPagina1);
}

void TFormDocCompra::enlazarDoc(TMantCompra* oMant, const QString& cSerie, const QString& cNumero,
                                const std::function<bool()>& bValidNumero)
{
    oMantCompra_ = oMant;
    // The TFormDoc pointers are filled from the page's datasets and grids before enlazar and the
    // controller's create run.
    oSQLfaccli = oDs.get();
    oSQLlineasdoc = oDsLineas.get();
    oSQLcliente = oDsProvee.get();
    oSQLarticu = oDsArticu.get();
    oSQLldtofam = oDsPdtofam.get();
    oLineas = oGrid.get();
    oGridQt = std::make_unique<TZorvLineasQt>(oBrwLineas, oGrid.get());
    enlazar();
    oMant->create();
    // The page's dataset is built from the controller only after create.
    oPaginaDoc = std::make_unique<TDatasetPaginaDoc>(oMant);
    setDataset(oPaginaDoc.get());
    // The labels and pages that depend on the document follow it.
    nOyenteVista_ = oDs->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio c) {
        if (c == TMySQLdataset::TCambio::Movido || c == TMySQLdataset::TCambio::Borrado ||
            c == TMySQLdataset::TCambio::Blanqueado || c == TMySQLdataset::TCambio::Cancelado ||
            c == TMySQLdataset::TCambio::Grabado)
            refrescarVista();
    });
    // The invoice is posted after its save (and after the reload above): its
    // entries page shows the entry just written.
    oMant->bPostSave = [this](TMantDoc&) {
        refrescarVista();
        return true;
    };
    alSalir(edit(cNumero), bValidNumero);
    // Only a new record checks the typed series; an accepted one is written back together with the
    // next document number.
    alSalir(edit(cSerie), [this, oMant, cSerie, cNumero] {
        if (!oDs->lAppend)
            return true;
        QString c = texto(cSerie);
        if (!oMant->checkExitSerie(c))
            return false;
        oMant->setCab(cSerie, c);
        oMant->setCab(cNumero, TValor(oMant->SigNumDoc()));
        return true;
    });
    alSalir(edit(QStringLiteral("codigop")), [this, oMant] {
        const QString c = texto(QStringLiteral("codigop")).trimmed();
        // An empty supplier or CIF is allowed; a typed one must validate.
        return c.isEmpty() || oMant->validProvee(c);
    });
    alSalir(edit(QStringLiteral("cifp")), [this] {
        const QString c = texto(QStringLiteral("cifp")).trimmed();
        return c.isEmpty() || CHECKNIF(c);
    });
    // Discounts, carriage and withholding only recalculate and never block leaving the field.
    for (const char* c : {"dtogral", "dtopp"})
        alSalir(edit(QString::fromLatin1(c)), [oMant] {
            oMant->validDescuentos();
            return true;
        });
    alSalir(edit(QStringLiteral("portes")), [oMant] {
        oMant->validPortes();
        return true;
    });
    alSalir(edit(QStringLiteral("retencio")), [oMant] {
        oMant->validRetencion();
        return true;
    });
}

void TFormDocCompra::keyPressEvent(QKeyEvent* e)
{
    // The subclass's keys come first, so F8 or F9 handled there never reach the article keys or
    // the base handler.
    if (tecla(e->key()))
        return;
    // The article keys act on the current line's codart, which is empty when there is no grid.
    const QString cArticulo = oGrid ? oGrid->get(QStringLiteral("codart")).toTexto().trimmed() : QString();
    switch (e->key()) {
    case Qt::Key_F6: {
        QVariantMap d{{QStringLiteral("codart"), cArticulo},
                      {QStringLiteral("codigop"), cProveedor()},
                      {QStringLiteral("compras"), true}};
        UI().dialogo(DLG_ULTPRECIOS, d);
        return;
    }
    case Qt::Key_F7:
        if (oP)
            oP->showStockAlmacenes(cArticulo);
        return;
    case Qt::Key_F12:
        // F12 needs an article; F6 and F7 open even without one.
        if (oP && !cArticulo.isEmpty())
            oP->consultaFicha(QStringLiteral("articu"), QStringLiteral("codart = $1"), QStringLiteral("FArticuMini"),
                              {TValor(cArticulo)});
        return;
    default:
        break;
    }
    // Keys not handled here go to the base panel.
    TPanelMaestro::keyPressEvent(e);
}

void TFormDocCompra::mostrarInfoArticu(const TInfoArticu& o)
{
    oInfo->setText(QStringLiteral("Stock: %1   Lote: %2   Caduca: %3").arg(o.cStock, o.cNumLoteI, o.cFcaduca));
}

void TFormDocCompra::ocultarInfoArticu()
{
    oInfo->clear();
}

void TFormDocCompra::consultar()
{
    // OnSkip runs only when a controller is bound; refrescarVista runs either way.
    if (oMantCompra_)
        oMantCompra_->OnSkip();
    refrescarVista();
}

void TFormDocCompra::tituloPagina(const QString& cTitulo, const QString&)
{
    // The page's tab carries the document's name.
    if (oPadre)
        oPadre->setTitleMant(cTitulo);
}

/*
 * Builds the shop edition's article form on top of the general page. It adds pages for the
 * composition lines, a stock extract, variant grid, photo and text, and supplier and bar codes.
 * The three line grids are handed to oMant before enlazar() and conectarArticulo(), and the
 * article's pre-save hook is then wrapped so the photo and text save with it. A dataset listener
 * clears the photo and text on cancel, blank and append. mostrarRegistro() extends the base
 * refresh with the composition totals, the photo and text, the variant grid and, when its tab is
 * open, the stock extract.
 */
#include "masterdata/forms/TFormArticuTienda.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TMaestros.h"
#include "masterdata/TFotosTextos.h"
#include "masterdata/forms/TGestionFoto.h"
#include "db/TPGconnection.h"
#include "masterdata/forms/TPanelTablaTallas.h"
#include "devices/forms/TFormCapFoto.h"
#include "shell/TModulos.h"
#include "ui/TRtf.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TControlesQt.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// A negative balance in red (yellow on the selected row).
class TDelegadoSaldo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The colour follows the cell's displayed text: a trimmed text such as "-3.00" starting with
    // '-' is red, or yellow when selected; anything else keeps the normal palette.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (!o->text.trimmed().startsWith(u'-'))
            return;
        o->palette.setColor(QPalette::Text, QColor(200, 0, 0));
        o->palette.setColor(QPalette::HighlightedText, QColor(255, 230, 0));
    }
};

// Runs a function on a double click of the watched control.
class TDobleClic : public QObject {
public:
    TDobleClic(QObject* oPadre, std::function<void()> b) : QObject(oPadre), b_(std::move(b)) {}

protected:
    // Returning true consumes the double click so the control never sees it; every other event
    // passes through.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        b_();
        return true;
    }

private:
    std::function<void()> b_;
};

} // namespace

TFormArticuTienda::TFormArticuTienda(TfrmPadreFicha2* oPagina)
    : TFormArticuBase(oPagina, &oMant, QStringLiteral("pantArticu")), oMant(oDs.get())
{
}

TFormArticuTienda::~TFormArticuTienda() = default;

void TFormArticuTienda::CreateForm()
{
    QWidget* a = paginaArticulo();
    oBtnDuplicar = Colocar(new QPushButton(QStringLiteral("Duplicar")), 680, 10, 110, 30, a);
    // Only technical users see Duplicar, and its click handler checks lTecnico again.
    oBtnDuplicar->setVisible(oP && oP->lTecnico);
    oBtnUltPrecios = Colocar(new QPushButton(QStringLiteral("Últimos precios")), 680, 178, 118, 30, a);

    QWidget* c = pagina(QStringLiteral("&2. Composición"));
    oComposicion = detalle(c, QRect(6, 8, 794, 430), QStringLiteral("linesc"), QStringLiteral("codart#escanda"), QString(),
                           QStringLiteral("linea"),
                           {{QStringLiteral("Componente"), QStringLiteral("codart"), 110},
                            {QStringLiteral("Descripción"), QStringLiteral("descart"), 260},
                            {QStringLiteral("Cantidad"), QStringLiteral("cantidad"), 90},
                            {QStringLiteral("Precio"), QStringLiteral("precio"), 90},
                            {QStringLiteral("Importe"), QStringLiteral("tlinea"), 90},
                            {QStringLiteral("% Comp."), QStringLiteral("compone"), 70},
                            {QStringLiteral("No M.P."), QStringLiteral("lnomprima"), 60}},
                           {TPropColumna(QStringLiteral("codart"), QVariant(), QStringLiteral("validCodart"), true, true, -1,
                                         -1, 2, QStringLiteral("BuscaArt")),
                            TPropColumna(QStringLiteral("descart"), QVariant(), QString(), true, false),
                            TPropColumna(QStringLiteral("cantidad"), 1, QStringLiteral("calcCantidad")),
                            TPropColumna(QStringLiteral("precio"), 5, QStringLiteral("calcPrecio")),
                            TPropColumna(QStringLiteral("tlinea"), 6, QString(), true, false),
                            TPropColumna(QStringLiteral("compone"), QStringLiteral("@Z 999.99"), QString(), true, false),
                            TPropColumna(QStringLiteral("lnomprima"), QVariant(), QString(), true, false)},
                           {}, QStringLiteral("codart"), QStringLiteral("lineasComposicion"));
    // The composition lines are checked through the maintenance object before they are saved.
    oComposicion->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveLineasEscanda(d); };
    auto* oDatos = Colocar(new QGroupBox(QStringLiteral("Datos del escandallo")), 6, 446, 560, 120, c);
    // Each tuple holds a pointer to the member label, so the loop builds the three total labels 30
    // pixels apart and stores them in place.
    for (auto [cTexto, y, pLabel] : {std::tuple{QStringLiteral("Total importe:"), 24, &oTotalImporte},
                                     std::tuple{QStringLiteral("Total cantidad:"), 54, &oTotalCantidad},
                                     std::tuple{QStringLiteral("Valor Ud/Kg:"), 84, &oValorKg}}) {
        etiqueta(oDatos, cTexto, 10, y, 140);
        *pLabel = Colocar(new QLabel, 160, y + 3, 180, 22, oDatos);
        (*pLabel)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    oBtnSustitutos = Colocar(new QPushButton(QStringLiteral("Sustitutos")), 600, 460, 180, 34, c);

    QWidget* s = pagina(QStringLiteral("&3. Stock"));
    oBrwStock = Colocar(new TBrowse, 6, 8, 794, 470, s);
    oBrwStock->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 90);
    oBrwStock->AddColumn(QStringLiteral("Concepto"), QStringLiteral("concepto"), 330);
    oBrwStock->AddColumn(QStringLiteral("Precio"), QStringLiteral("precio"), 90, MASCARAMAESTROS(2));
    oBrwStock->AddColumn(QStringLiteral("Entradas"), QStringLiteral("entradas"), 90, MASCARAMAESTROS(1));
    oBrwStock->AddColumn(QStringLiteral("Salidas"), QStringLiteral("salidas"), 90, MASCARAMAESTROS(1));
    oBrwStock->AddColumn(QStringLiteral("Saldo"), QStringLiteral("saldo"), 90, MASCARAMAESTROS(1));
    // Column 5 is Saldo (Fecha is 0), so only the running balance shows negatives in red.
    oBrwStock->setItemDelegateForColumn(5, new TDelegadoSaldo(oBrwStock));
    oTotalesStock = Colocar(new QLabel, 6, 486, 560, 26, s);
    oBtnCalcularStock = Colocar(new QPushButton(QStringLiteral("Calcular")), 580, 486, 100, 44, s);
    oBtnStockAlmacenes = Colocar(new QPushButton(QStringLiteral("Stock\nAlmacenes")), 690, 486, 110, 44, s);

    // Editions of the scale and clothes shops call the variants properties.
    const QString cEdicion = oP && oP->oModulos ? oP->oModulos->cNombreModulo.toUpper() : QString();
    // The module name is upper-cased before the test, so the match ignores case.
    const bool lPropiedades = cEdicion.contains(QStringLiteral("ZADIVID")) || cEdicion.contains(QStringLiteral("TVS"));
    QWidget* t = pagina(lPropiedades ? QStringLiteral("&4. Propiedades") : QStringLiteral("&4. Tallas"));
    oGrupoTallas = Colocar(new QGroupBox(lPropiedades ? QStringLiteral("Propiedades del producto")
                                                      : QStringLiteral("Tallas y colores del producto")),
                           6, 44, 794, 522, t);
    // The empty first item lets an article have no column or row property.
    QStringList aPropiedades{QString()};
    aPropiedades << TMantTallas(oDs->oMySQLdatasource()).nombres();
    lista(t, QStringLiteral("Columnas:"), QStringLiteral("propiedad1"), aPropiedades, 6, 8, 90, 260, 0);
    lista(t, QStringLiteral("Filas:"), QStringLiteral("propiedad2"), aPropiedades, 380, 8, 70, 260, 0);
    oTallas = Colocar(new TPanelTablaTallas(oDs->oMySQLdatasource()), 8, 26, 776, 486, oGrupoTallas);

    QWidget* f = pagina(QStringLiteral("&5. Foto"));
    oVerFoto = Colocar(new QCheckBox(QStringLiteral("¿Ver foto?")), 6, 6, 150, 24, f);
    oVerFoto->setChecked(true);
    oFoto = Colocar(new QLabel, 6, 34, 380, 380, f);
    oFoto->setFrameShape(QFrame::Box);
    oFoto->setAlignment(Qt::AlignCenter);
    oBtnFoto = Colocar(new QPushButton(QStringLiteral("Foto")), 6, 422, 120, 34, f);
    oBtnCamara = Colocar(new QPushButton(QStringLiteral("Cámara")), 134, 422, 120, 34, f);
    oBtnBorraFoto = Colocar(new QPushButton(QStringLiteral("Borrar foto")), 262, 422, 124, 34, f);
    oVerTexto = Colocar(new QCheckBox(QStringLiteral("¿Ver características?")), 400, 6, 200, 24, f);
    oVerTexto->setChecked(true);
    oTexto = Colocar(new TRichEdit, 400, 34, 400, 380, f);
    oTexto->setReadOnly(true);
    oBtnTexto = Colocar(new QPushButton(QStringLiteral("Editar características")), 400, 422, 190, 34, f);
    // The photo and text managers are bound to their widgets, the article dataset and its
    // connection. They must exist before the save wrapper and listener below use them.
    oGestionFoto = std::make_unique<TgestionFoto>(oFoto, oDs.get(), oDs->oMySQLdatasource());
    oGestionRTF = std::make_unique<TgestionRTF>(oTexto, oDs.get(), oDs->oMySQLdatasource());

    QWidget* k = pagina(QStringLiteral("&6. Códigos"));
    // Six pages fit the page's width with narrower tabs than the main window's.
    oPaginas->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 112px; max-width: 112px; padding: 5px; }"));
    auto* oGrupoProv = Colocar(new QGroupBox(QStringLiteral("Códigos de este artículo por proveedor en Compras")), 6, 6, 794,
                               290, k);
    // Supplier codes are read with the supplier's name joined in and ordered by supplier, then by
    // the supplier's own code.
    oCodigop = detalle(oGrupoProv, QRect(8, 26, 776, 256), QStringLiteral("codigop"), QStringLiteral("codart"),
                       QStringLiteral("SELECT a.*, p.rsocialp FROM codigop a LEFT JOIN provee p ON (p.codigop = a.codigop) WHERE"),
                       QStringLiteral("a.codigop, a.sucod"),
                       {{QStringLiteral("Proveedor"), QStringLiteral("codigop"), 110},
                        {QStringLiteral("Nombre"), QStringLiteral("rsocialp"), 380},
                        {QStringLiteral("Código del proveedor"), QStringLiteral("sucod"), 220}},
                       {TPropColumna(QStringLiteral("codigop"), QVariant(), QStringLiteral("validProvee"), true, true, -1,
                                     -1, 2, QStringLiteral("BuscaProv")),
                        TPropColumna(QStringLiteral("rsocialp"), QVariant(), QString(), true, false),
                        TPropColumna(QStringLiteral("sucod"), QVariant(), QStringLiteral("validSucod"))},
                       {{QStringLiteral("rsocialp"), QStringLiteral("C"), 40, 0}}, QStringLiteral("codigop+sucod"),
                       QStringLiteral("lineasCodigosProveedor"));
    oCodigop->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveCodigop(d); };
    auto* oGrupoBarras = Colocar(new QGroupBox(QStringLiteral("Códigos de barra posibles en Ventas")), 6, 304, 794, 270, k);
    oCbarras = detalle(oGrupoBarras, QRect(8, 26, 776, 236), QStringLiteral("cbarras"), QStringLiteral("codart"), QString(),
                       QStringLiteral("linea"), {{QStringLiteral("Código de barras"), QStringLiteral("codart2"), 300}},
                       {TPropColumna(QStringLiteral("codart2"), QVariant(), QStringLiteral("validCbarras"))}, {},
                       QStringLiteral("codart2"), QStringLiteral("lineasCbarras"));
    oCbarras->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveCbarras(d); };

    // The three line sets go to the maintenance object before enlazar(); conectarArticulo() must
    // follow enlazar().
    oMant.conectar(oComposicion->oLineas.get(), oCodigop->oLineas.get(), oCbarras->oLineas.get());
    enlazar();
    conectarArticulo();
    // Any change to a composition line recomputes and redisplays the totals.
    oComposicion->oLineas->bPostModiLinea = [this](TZorvLineas&, const QString&, const TValor&) {
        mostrarTotalesComposicion();
        return true;
    };
    if (auto* cap = findChild<QCheckBox*>(QStringLiteral("ARTICU_captura")))
        connect(cap, &QCheckBox::toggled, this, [this] {
            oMant.refrescarComposicion();
            mostrarTotalesComposicion();
        });
    if (TEdit* e = edit(QStringLiteral("umedida")))
        alSalir(e, [this] {
            oMant.refrescarComposicion();
            mostrarTotalesComposicion();
            return true;
        });
    connect(oBtnDuplicar, &QPushButton::clicked, this, [this] {
        if (oP && oP->lTecnico)
            oMant.duplicarCongelados();
    });
    connect(oBtnSustitutos, &QPushButton::clicked, this, [this] { oMant.ClickBtnSustituto(); });
    connect(oBtnUltPrecios, &QPushButton::clicked, this, [this] { oMant.verUltimosPrecios(); });
    connect(oBtnCalcularStock, &QPushButton::clicked, this, &TFormArticuTienda::refreshStock);
    connect(oBtnStockAlmacenes, &QPushButton::clicked, this, [this] {
        if (oP)
            oP->showStockAlmacenes(oMant.codart());
    });
    // The photo and the text go with the article, in its save.
    auto bPreSaveArticulo = oDs->bPreSaveRelations;
    oDs->bPreSaveRelations = [this, bPreSaveArticulo](TMySQLdataset& d) {
        return (!bPreSaveArticulo || bPreSaveArticulo(d)) && oGestionFoto->SaveToSQL() && oGestionRTF->SaveToSQL();
    };
    // Moves are not reset here; mostrarRegistro() reloads the photo and text only when they are
    // not loaded.
    oDs->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio c) {
        if (c == TMySQLdataset::TCambio::Cancelado || c == TMySQLdataset::TCambio::Blanqueado ||
            c == TMySQLdataset::TCambio::Anadiendo) {
            oGestionFoto->reset();
            oGestionRTF->reset();
        }
        // A blank or new card: no photo or text of the article before it.
        if (c == TMySQLdataset::TCambio::Blanqueado || c == TMySQLdataset::TCambio::Anadiendo) {
            oGestionFoto->showBlank();
            oGestionRTF->showBlank();
        }
    });
    // The filter object is parented to the photo label, so it is destroyed with the label.
    oFoto->installEventFilter(new TDobleClic(oFoto, [this] { RetocaFotoGuardada(); }));
    connect(oBtnFoto, &QPushButton::clicked, this, &TFormArticuTienda::BuscaFotoDisco);
    connect(oBtnCamara, &QPushButton::clicked, this, &TFormArticuTienda::FotoCamara);
    connect(oBtnBorraFoto, &QPushButton::clicked, this, &TFormArticuTienda::BorraFoto);
    // A new photo or text is a change of the article: its save writes them.
    connect(oBtnTexto, &QPushButton::clicked, this, [this] {
        if (oGestionRTF->openEditorRTF())
            oDs->lModified = true;
    });
    connect(oVerFoto, &QCheckBox::toggled, this, [this](bool l) { l ? oGestionFoto->show() : oGestionFoto->showBlank(); });
    connect(oVerTexto, &QCheckBox::toggled, this, [this](bool l) { l ? oGestionRTF->show() : oGestionRTF->showBlank(); });
    // The stock extract is computed only when its tab is opened or the record changes while that
    // tab is showing.
    connect(oPaginas, &QTabWidget::currentChanged, this, [this](int n) {
        if (oPaginas->tabText(n).toUpper().contains(QStringLiteral("STOCK")))
            refreshStock();
    });
}

void TFormArticuTienda::mostrarRegistro()
{
    // The base refresh runs first, so costs and family are current before the shop parts are
    // refreshed.
    TFormArticuBase::mostrarRegistro();
    oMant.refrescarComposicion();
    mostrarTotalesComposicion();
    // The photo and text are fetched only when not yet loaded, each shown or blanked according to
    // its box.
    if (oGestionFoto && !oGestionFoto->lFotoLoaded)
        oVerFoto->isChecked() ? oGestionFoto->show() : oGestionFoto->showBlank();
    if (oGestionRTF && !oGestionRTF->lTextoLoaded)
        oVerTexto->isChecked() ? oGestionRTF->show() : oGestionRTF->showBlank();
    newCuadranteTallas();
    if (oPaginas && oPaginas->tabText(oPaginas->currentIndex()).toUpper().contains(QStringLiteral("STOCK")))
        refreshStock();
}

bool TFormArticuTienda::OnPostSave(TfrmPadreFicha2* p, QTabWidget*)
{
    // The maintenance object is told whether the saved card was a new article.
    oMant.OnPostSaveLineasEscanda(p && p->lAppend);
    return true;
}

void TFormArticuTienda::mostrarTotalesComposicion()
{
    // The totals are recomputed before they are shown, each with its own mask and its padding
    // trimmed.
    oMant.calcComposicion();
    const TTotalesComposicion& t = oMant.oTotales;
    oTotalImporte->setText(TRANSFORMNUM(t.nImporte, MASCARAMAESTROS(6)).trimmed());
    oTotalCantidad->setText(TRANSFORMNUM(t.nCantidad, MASCARAMAESTROS(4)).trimmed());
    oValorKg->setText(TRANSFORMNUM(t.nValor, MASCARAMAESTROS(5)).trimmed());
}

void TFormArticuTienda::refreshStock()
{
    WAITON(TXT_CALCULANDO_EXTRACTO, QStringLiteral("Espere..."));
    // A wait message covers the extract's computation. The browse then reads oExtracto in memory,
    // so the member must outlive the browse's source.
    oExtracto = oMant.extractoStock(oMant.codart());
    WAITOFF();
    oBrwStock->setFuente(std::make_shared<TFuenteMemoria>(&oExtracto));
    TDecimal nEnt, nSal;
    // Records are numbered from 1. Example: inputs of 10 and outputs of 12 give Saldo -2, shown in
    // red; a zero balance stays black.
    for (int f = 1; f <= oExtracto.RecCount(); ++f) {
        nEnt += oExtracto.fieldGetFromRecno(oExtracto.fieldPos(QStringLiteral("entradas")), f).toDecimal();
        nSal += oExtracto.fieldGetFromRecno(oExtracto.fieldPos(QStringLiteral("salidas")), f).toDecimal();
    }
    const QString m = MASCARAMAESTROS(1);
    const TDecimal nSaldo = nEnt - nSal;
    oTotalesStock->setText(QStringLiteral("Entradas: %1   Salidas: %2   Saldo: %3")
                               .arg(TRANSFORMNUM(nEnt, m).trimmed(), TRANSFORMNUM(nSal, m).trimmed(),
                                    TRANSFORMNUM(nSaldo, m).trimmed()));
    QPalette p = oTotalesStock->palette();
    p.setColor(QPalette::WindowText, nSaldo.sign() < 0 ? QColor(200, 0, 0) : QColor(0, 0, 0));
    oTotalesStock->setPalette(p);
}

void TFormArticuTienda::newCuadranteTallas()
{
    if (!oTallas)
        return;
    // The article as it is stored: a new one has no variants yet.
    oTallas->loadBrowse(oDs->lAppend ? QString() : oMant.codart());
}

void TFormArticuTienda::BuscaFoto(const QString& cFichero)
{
    // An empty name, as when the file dialog is cancelled, changes nothing. A loaded photo marks
    // the record modified, so the article's save writes it.
    if (!oDs->lEdit || cFichero.isEmpty())
        return;
    if (oGestionFoto->loadFotoDisk(cFichero, QFileInfo(cFichero).fileName()))
        oDs->lModified = true;
}

void TFormArticuTienda::BuscaFotoDisco()
{
    if (!oDs->lEdit)
        return;
    // Only possible while editing, as are the camera and delete actions.
    BuscaFoto(UI().elegirFichero(TIT_BUSCAR_IMAGEN, QString(), FILTRO_IMAGENES, false));
}

void TFormArticuTienda::FotoCamara()
{
    if (!oDs->lEdit)
        return;
    QVariantMap d;
    // A result of 1 means the capture was accepted; the captured file's name comes back under
    // "cFichero".
    if (UI().dialogo(TFormCapFoto::DIALOGO, d) == 1)
        BuscaFoto(d.value(QStringLiteral("cFichero")).toString());
}

void TFormArticuTienda::BorraFoto()
{
    // A number above 0 means a stored photo. After confirmation it is deleted at once, and the
    // article's numfoto is set to 0 in the open edit.
    const qint64 n = oGestionFoto->numero();
    if (!oDs->lEdit || n <= 0 || !MSGNOYES(MSG_BORRAR_FOTO, TIT_ELIJA_QUE_HACER))
        return;
    oGestionFoto->delFoto(n);
    oGestionFoto->reset();
    oDs->set(QStringLiteral("numfoto"), TValor(0));
    oGestionFoto->showBlank();
}

bool TFormArticuTienda::RetocaFotoGuardada()
{
    TPGconnection* oCon = oDs->oMySQLdatasource();
    const qint64 n = oGestionFoto->numero();
    // Retouching works only while browsing a saved article that has a stored photo and a
    // connection; every early exit returns false.
    if (oDs->lEdit || oDs->lAppend || !oCon || n <= 0)
        return false;
    QImage o;
    if (!o.loadFromData(LEEFOTOSQL(oCon, n)))
        return false;
    TFormRetocaFoto f(o, this);
    if (f.Activate() != IDOK || f.oResultado.isNull())
        return false;
    // The error count is taken before the write, so TerminarTrans can judge this transaction by
    // the errors it adds. The write succeeds only when GUARDAFOTOSQL returns the same photo
    // number, reusing that number and its file name with the result resized within 500×500.
    const qsizetype nErrores = oCon->aErrores().size();
    oCon->BeginTrans();
    const bool lOk = oCon->TerminarTrans(
        GUARDAFOTOSQL(oCon, n, RESIZEIMAGEN(f.oResultado, 500, 500), FICHEROFOTOSQL(oCon, n)) == n, nErrores);
    if (!lOk)
        oCon->ShowErrores();
    // The stored photo is shown again whether or not the write succeeded.
    oGestionFoto->show();
    return lOk;
}

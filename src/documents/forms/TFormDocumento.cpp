/*
 * Builds and runs a document's record page. CreateForm lays out the header group, the state line,
 * the tab folder and the side buttons, then makes the controller, opens the datasets, builds the
 * grids and the subclass's controls, and binds those controls to the header dataset by object
 * name. Controls are named prefix plus field, so edit, casilla and lista find them again by field.
 * Page actions reach the controller through TDatasetPaginaDoc, and TFormDoc callbacks such as
 * mostrarEstadoDoc let the controller update the page.
 */
#include "documents/forms/TFormDocumento.h"

#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"
#include "documents/TMantDoc.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TDatasetPaginaDoc.h"
#include "documents/forms/TZorvLineasQt.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControlesQt.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

namespace {

TPGconnection* conEmpresa()
{
    // Null while no global context exists, so the datasets opened in abrirDatasets have no
    // connection then.
    return oP ? oP->oMySQL.get() : nullptr;
}

// Design bounds of the panel's parts.
constexpr int ANCHO_FOLDER = 690;
// Side buttons start just right of the folder, which is 690 wide from x=4.
constexpr int X_BOTONES = 700;
constexpr int ANCHO_BOTON = 120;

} // namespace

TFormDocumento::TFormDocumento(TfrmPadreFicha2* oPagina, TDefFormDocumento oDef)
    : TFormPanel(oPagina), oDef_(std::move(oDef)), cPrefijo_(oDef_.cTabla.toUpper() + u'_')
{
}

// The page dataset holds a raw pointer to the controller, so it is released first, then the
// controller, then the grid adapters, all before the remaining members go.
TFormDocumento::~TFormDocumento()
{
    oPaginaDoc.reset();
    oMantDoc.reset();
    oLineasQt.reset();
    oVtosQt.reset();
}

// ------------------------------------------------------------------ building

void TFormDocumento::CreateForm()
{
    oCabecera = Colocar(new QGroupBox, 4, 2, 812, 104);
    // Red bold text, set only through mostrarEstadoDoc.
    oEstado = Colocar(new QLabel, 4, 108, 500, 20);
    oEstado->setStyleSheet(QStringLiteral("color:rgb(200,0,0);font-weight:bold"));
    oFolder = Colocar(new QTabWidget, 4, 130, ANCHO_FOLDER, 500);
    oPagLineas = new QWidget;
    oPagDatos = new QWidget;
    // The '&' gives Alt+1 and Alt+2 as tab mnemonics.
    oFolder->addTab(oPagLineas, QStringLiteral("&1. Líneas"));
    oFolder->addTab(oPagDatos, QStringLiteral("&2. Datos"));
    if (oDef_.lVencimientos) {
        oPagVtos = new QWidget;
        oFolder->addTab(oPagVtos, oDef_.cTituloVencimientos);
    }
    // The line counter strip goes under the grid.
    oBrwLineas = Colocar(new TBrowse, 2, 2, ANCHO_FOLDER - 12, 436, oPagLineas);

    // The controller first: the datasets opened after it join its table group.
    oBrwBases = new TBrowse(oPagDatos);
    // The bases browse is made here so that crearTotales, called from a subclass's crearDatos, can
    // place it on the data page.
    oVistaBases = std::make_unique<TVistaBasesBrowse>(oBrwBases);
    oMantDoc.reset(crearMant());
    abrirDatasets();
    // Grids need their datasets open, and crearCabecera needs oDsCab, because campo reads its
    // field types to pick a date edit.
    crearLineas();
    if (oDef_.lVencimientos)
        crearVencimientos();
    crearCabecera(oCabecera);
    crearDatos(oPagDatos);
    // Side buttons start level with the folder's top, which is at y=130.
    nYBoton_ = 130;
    crearBotones();
    // Runs only after every control and grid exists, so the controller can reach them.
    oMantDoc->create();

    // Binds the controls by name to the header dataset; it must follow crearCabecera and
    // crearDatos, or the controls would not exist yet.
    oEnlace = std::make_unique<TEnlaceControlesQt>(oDsCab.get(), this, pictures());
    if (oP && oP->oZorvConexion && !oDef_.cPantalla.isEmpty())
        oConfig = std::make_unique<TMySQLcontrolsConfig>(oEnlace->oControls.get(), oP->oZorvConexion.get(), oDef_.cPantalla);
    oPaginaDoc = std::make_unique<TDatasetPaginaDoc>(oMantDoc.get());
    setDataset(oPaginaDoc.get());
    // Edit mode on or off: the grids with it.
    oPadre->bOnEdit = [this](TfrmPadreFicha2*, bool l) {
        for (TZorvLineas* g : {oZorvLineas.get(), oZorvVtos.get()})
            if (g) {
                if (l)
                    g->enableEdit();
                else
                    g->disableEdit();
            }
        // Hands the new state back unchanged, so the page always goes on with it.
        return l;
    };
    enlazarEventos();
}

void TFormDocumento::abrirDatasets()
{
    // Opens a table on the company connection; the optional view expression limits which rows the
    // dataset holds.
    auto abrir = [](const QString& c, const QString& cVista = QString()) {
        auto d = std::make_unique<TMySQLdataset>(conEmpresa(), c);
        d->cViewExpLocal = cVista;
        d->Open();
        return d;
    };
    oDsArticu = abrir(QStringLiteral("articu"));
    oDsLdtofam = abrir(QStringLiteral("ldtofam"));
    oDsCliente = abrir(QStringLiteral("cliente"));
    oDsVende = abrir(QStringLiteral("vende"));
    // Sales reps are lookup data: this dataset neither saves nor deletes.
    oDsVende->lSave = oDsVende->lDelete = false;
    if (oDef_.lVencimientos) {
        // Only invoices open these two; otherwise oSQLvencimientos and oSQLhistcobpag below stay
        // null.
        oDsVtos = abrir(QStringLiteral("vencimientos"));
        oDsHist = abrir(QStringLiteral("histcobpag"));
    }
    oDsLineas = abrir(QStringLiteral("lineasdoc"));
    // The header opens last, limited to this document's rows by cVista and sorted by cOrden.
    oDsCab = abrir(oDef_.cTabla, oDef_.cVista);
    oDsCab->lMeter = true;
    oDsCab->OrdSetFocus(oDef_.cOrden);
    // Raw views for TFormDoc; the unique_ptr members keep ownership.
    oSQLfaccli = oDsCab.get();
    oSQLlineasdoc = oDsLineas.get();
    oSQLvencimientos = oDsVtos.get();
    oSQLhistcobpag = oDsHist.get();
    oSQLcliente = oDsCliente.get();
    oSQLarticu = oDsArticu.get();
    oSQLldtofam = oDsLdtofam.get();
    oSQLVende = oDsVende.get();
}

void TFormDocumento::crearLineas()
{
    oZorvLineas = std::make_unique<TZorvLineas>(oDsLineas.get(), EMPRESADOC());
    TZorvLineas* g = oZorvLineas.get();
    g->cNameLineas = QStringLiteral("lineasdoc");
    g->cNameLineasConfig = oDef_.cNombreLineas;
    g->lDisableSaltaLineaInADD = true;
    g->setNumLineaON();
    g->aPropColumns = oDef_.aPropLineas;
    for (const auto& [cTitulo, cCampo, nAncho] : oDef_.aColumnasLineas)
        oBrwLineas->AddColumn(cTitulo, cCampo, nAncho);
    oLineasQt = std::make_unique<TZorvLineasQt>(oBrwLineas, g);
    // New lines take the terminal's default warehouse, if the grid has an "alm" column and a
    // global context exists.
    if (TColLineas* c = g->getColByNameField(QStringLiteral("alm")); c && oP)
        c->uDefaultValue = TValor(oP->getDefaultAlmacenTerminal());
    oLineas = g;
}

void TFormDocumento::crearVencimientos()
{
    oZorvVtos = std::make_unique<TZorvLineas>(oDsVtos.get(), EMPRESADOC());
    TZorvLineas* v = oZorvVtos.get();
    v->cNameLineas = QStringLiteral("vencimientos");
    v->aPropColumns = {{"nvto", QStringLiteral("99")},
                       {"fvto"},
                       // Due amounts at the cent, in the documents' total mask.
                       {"ptsvto", MASC_TOTAL_DOC, "validPtsvto"},
                       {"ptscobra", MASC_TOTAL_DOC, QString(), true, false},
                       {"ptspend", MASC_TOTAL_DOC, QString(), true, false},
                       {"ccaja", QVariant(), "BuscaCajaBanco"},
                       {"tipocobr", QVariant(), "BuscaFpago"},
                       {"descobro"},
                       {"numdoc"},
                       {"nremesa", QVariant(), QString(), true, false},
                       {"sitvto", QVariant(), QString(), true, false}};
    oBrwVtos = Colocar(new TBrowse, 2, 2, ANCHO_FOLDER - 12, 250, oPagVtos);
    for (const auto& [cTitulo, cCampo, nAncho] :
         {std::tuple{"Vto", "nvto", 36}, std::tuple{"Fecha", "fvto", 90}, std::tuple{"Importe", "ptsvto", 90},
          std::tuple{"Cobrado", "ptscobra", 80}, std::tuple{"Pendiente", "ptspend", 80},
          std::tuple{"Caja/Banco", "ccaja", 90}, std::tuple{"T.Cobro", "tipocobr", 60},
          std::tuple{"Descripción", "descobro", 120}, std::tuple{"Nº Doc.", "numdoc", 70},
          std::tuple{"Remesa", "nremesa", 60}, std::tuple{"Sit.", "sitvto", 36}})
        oBrwVtos->AddColumn(QString::fromUtf8(cTitulo), QString::fromLatin1(cCampo), nAncho);
    oVtosQt = std::make_unique<TZorvLineasQt>(oBrwVtos, v);
    oLineasVto = v;
    // The history of payments: read only.
    oBrwHist = Colocar(new TBrowse, 2, 258, ANCHO_FOLDER - 12, 204, oPagVtos);
    for (const auto& [cTitulo, cCampo, nAncho] :
         {std::tuple{"Vto", "nvto", 36}, std::tuple{"Importe Vto", "ptsvto", 100}, std::tuple{"Fecha Cobro", "fechacob", 100},
          std::tuple{"Cobrado", "ptscobra", 100}, std::tuple{"Caja/Banco", "ccaja", 100},
          std::tuple{"Observaciones", "observa", 150}, std::tuple{"Documento", "document", 90}}) {
        // Only the two amount columns get the documents' total mask; the others show as stored.
        const bool lImporte = qstrcmp(cCampo, "ptsvto") == 0 || qstrcmp(cCampo, "ptscobra") == 0;
        oBrwHist->AddColumn(QString::fromUtf8(cTitulo), QString::fromLatin1(cCampo), nAncho,
                            lImporte ? EMPRESADOC().DevMasc(MASC_TOTAL_DOC) : QString());
    }
}

// Six read-only total boxes stacked 32 units apart (y=10, 42, …, 170), the last ending at 196
// inside the 206-high group.
void TFormDocumento::crearTotales(QWidget* oPag, int x, int y)
{
    auto* gTot = Colocar(new QGroupBox, x, y, 200, 206, oPag);
    int yy = 10;
    for (const auto& [cLabel, cCampo] : QList<QPair<QString, QString>>{{"BRUTO:", "impbruto"},
                                                                       {"Total Dtos:", "ttdtos"},
                                                                       {"NETO:", "netofcli"},
                                                                       {"Total Ret:", "ptsreten"},
                                                                       {"Importe IVA:", "tptsiva"},
                                                                       {"Importe RE:", "tptsre"}}) {
        campo(gTot, cLabel, cCampo, 4, yy, 84, 96)->setReadOnly(true);
        yy += 32;
    }
    // The bases browse sits right of the totals group, 100 units down and 106 high, so its bottom
    // lines up with the group's at y+206.
    COLOCAR(oPag, oBrwBases, x + 206, y + 100, 466, 106, oPadre->factor());
    oBrwBases->AddColumn(QStringLiteral("BASES"), QStringLiteral("base"), 110, QStringLiteral("999,999.99"));
    oBrwBases->AddColumn(QStringLiteral("%IVA"), QStringLiteral("iva"), 60, QStringLiteral("99.9"));
    oBrwBases->AddColumn(QStringLiteral("Importe iva"), QStringLiteral("impiva"), 110, QStringLiteral("@Z 999,999.99"));
    oBrwBases->AddColumn(QStringLiteral("%RE"), QStringLiteral("re"), 60, QStringLiteral("99.99"));
    oBrwBases->AddColumn(QStringLiteral("Importe Rec"), QStringLiteral("impre"), 110, QStringLiteral("@Z 9,999.99"));
}

// ------------------------------------------------------------------ helpers

QLabel* TFormDocumento::etiqueta(QWidget* g, const QString& cTexto, int x, int y, int nAncho)
{
    auto* l = Colocar(new QLabel(cTexto), x, y, nAncho, 26, g);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

TEdit* TFormDocumento::campo(QWidget* g, const QString& cLabel, const QString& cCampo, int x, int y, int nLabel,
                             int nAncho, int nLen)
{
    // A width of 0 or less puts no label, and the box starts at x itself.
    if (nLabel > 0)
        etiqueta(g, cLabel, x, y, nLabel);
    // A date column gets the date edit: day/month/year and its calendar.
    const int n = oDsCab ? oDsCab->nFieldByName(cCampo) : 0;
    // nFieldByName counts from 1, so 0 means the field is not in the header; only a field of type
    // "D" gets the date edit.
    TEdit* e = n > 0 && oDsCab->FieldType(n) == u"D" ? new TDateEdit : new TEdit;
    Colocar(e, x + (nLabel > 0 ? nLabel + 4 : 0), y, nAncho, 26, g);
    // With prefix "PRECLI_" and field "fecha" the name is "PRECLI_fecha", the name that edit() and
    // the control binding look for.
    e->setObjectName(cPrefijo_ + cCampo);
    // 0 leaves the length unlimited.
    if (nLen > 0)
        e->setMaxLength(nLen);
    return e;
}

TComboBox* TFormDocumento::combo(QWidget* g, const QString& cLabel, const QString& cCampo, const QStringList& aItems,
                                 int x, int y, int nLabel, int nAncho)
{
    if (nLabel > 0)
        etiqueta(g, cLabel, x, y, nLabel);
    auto* c = Colocar(new TComboBox, x + (nLabel > 0 ? nLabel + 4 : 0), y, nAncho, 26, g);
    c->SetItems(aItems);
    // The "_1" suffix is the name lista() searches for.
    c->setObjectName(cPrefijo_ + cCampo + QStringLiteral("_1"));
    return c;
}

QCheckBox* TFormDocumento::casillaDe(QWidget* g, const QString& cTexto, const QString& cCampo, int x, int y, int nAncho)
{
    auto* c = Colocar(new QCheckBox(cTexto), x, y, nAncho, 26, g);
    c->setObjectName(cPrefijo_ + cCampo);
    return c;
}

QPushButton* TFormDocumento::lupa(QWidget* g, int x, int y, std::function<void()> b)
{
    auto* btn = Colocar(new QPushButton(QStringLiteral("...")), x, y, 28, 26, g);
    // No focus, so clicking it does not trigger the field's leave checks.
    btn->setFocusPolicy(Qt::NoFocus);
    connect(btn, &QPushButton::clicked, this, [this, b] {
        // Clicks outside edit mode are ignored.
        if (lEditando())
            b();
    });
    return btn;
}

QPushButton* TFormDocumento::botonLateral(const QString& cTexto, std::function<void()> b)
{
    // Captions with three or more lines get 56 units; one or two lines get 48.
    const int nAlto = cTexto.count(u'\n') > 1 ? 56 : 48;
    auto* btn = Colocar(new QPushButton(cTexto), X_BOTONES, nYBoton_, ANCHO_BOTON, nAlto);
    btn->setFocusPolicy(Qt::NoFocus);
    btn->setFont(FUENTE(QStringLiteral("Segoe UI"), 8, false));
    connect(btn, &QPushButton::clicked, this, b);
    // Keyed by the caption's first line up to any '\r': "Albarán\r\nnuevo" is stored under
    // "Albarán", and boton() looks it up that way.
    aBotones.insert(cTexto.section(u'\n', 0, 0).section(QStringLiteral("\r"), 0, 0), btn);
    // Each button moves the next one down by its height plus a 4-unit gap.
    nYBoton_ += nAlto + 4;
    return btn;
}

void TFormDocumento::tecla(int nTecla, std::function<void()> b)
{
    auto* s = new QShortcut(QKeySequence(nTecla), this);
    // The key fires only while focus is in this panel or one of its children.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, b);
}

TEdit* TFormDocumento::edit(const QString& cCampo) const
{
    // Null when no control of that field was created with campo().
    return findChild<TEdit*>(cPrefijo_ + cCampo);
}

QCheckBox* TFormDocumento::casilla(const QString& cCampo) const
{
    return findChild<QCheckBox*>(cPrefijo_ + cCampo);
}

TComboBox* TFormDocumento::lista(const QString& cCampo) const
{
    return findChild<TComboBox*>(cPrefijo_ + cCampo + QStringLiteral("_1"));
}

bool TFormDocumento::lEditando() const
{
    return oDsCab && (oDsCab->lEdit || oDsCab->lAppend);
}

bool TFormDocumento::lAlta() const
{
    return oDsCab && oDsCab->lAppend;
}

QString TFormDocumento::codartActual() const
{
    // An empty grid gives an empty code rather than reading a row that doesn't exist.
    if (!oZorvLineas || oZorvLineas->getNumFilas() == 0)
        return QString();
    return oZorvLineas->get(QStringLiteral("codart")).toTexto().trimmed();
}

void TFormDocumento::mostrarPagos()
{
    if (!oBrwHist || !oDsHist)
        return;
    // Copies the history dataset's in-memory rows, all columns by name, into the read-only grid.
    const TMarrayDataSet& m = oDsHist->oMemDataReg;
    QStringList aCampos;
    for (const TMdataSetField& f : m.aFields())
        aCampos << f.cName;
    QList<QVariantList> aFilas;
    for (const TFila& f : m.aData()) {
        // nFieldByName counts from 1 and row values from 0. Rows with a zero amount paid are
        // skipped, the empty buffer's blank row among them.
        if (f.value(m.nFieldByName(QStringLiteral("ptscobra")) - 1).toDecimal().isZero())
            continue; // the blank row of an empty buffer
        QVariantList r;
        for (const TValor& v : f)
            r << v.toVariant();
        aFilas << r;
    }
    oBrwHist->setArray(aCampos, aFilas);
}

// ------------------------------------------------------------- page hooks

bool TFormDocumento::OnSkip(TfrmPadreFicha2*, QTabWidget*)
{
    // Moving between records is never refused here.
    return true;
}

bool TFormDocumento::OnMenuInicio(TfrmPadreFicha2*, QTabWidget*)
{
    // Back at the start menu no document is shown, so the state line and the pending amount are
    // cleared.
    mostrarEstadoDoc(QString(), QString());
    mostrarPendiente(QString());
    return true;
}

void TFormDocumento::consultar()
{
    oPadre->ConMutaConsulta();
}

void TFormDocumento::tituloPagina(const QString& cTitulo, const QString&)
{
    // The page's tab carries the document's name.
    if (oPadre)
        oPadre->setTitleMant(cTitulo);
}

void TFormDocumento::primeraPagina()
{
    if (oFolder)
        oFolder->setCurrentIndex(0);
}

void TFormDocumento::redibujoLineas(bool lActivo)
{
    // The controller turns repainting off while it rewrites many lines and back on afterwards, so
    // the grid redraws once.
    if (oBrwLineas)
        oBrwLineas->setUpdatesEnabled(lActivo);
}

void TFormDocumento::mostrarEstadoDoc(const QString& cTexto, const QString& cGlobo)
{
    if (!oEstado)
        return;
    // The tooltip gives the longer explanation behind the short state text.
    oEstado->setText(cTexto);
    oEstado->setToolTip(cGlobo);
}

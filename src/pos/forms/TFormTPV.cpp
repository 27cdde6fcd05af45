/*
 * Builds a point-of-sale ticket screen: a header with series, number, date, seller, customer and a
 * large total, a dark display strip for the current line, a tab widget holding the lines grid and
 * the document data, and a column of action buttons, some also bound to function keys. CreateForm
 * has to call its builders in order: the widgets first, then the TMantTPV controller, then the
 * datasets and the lines engine, and last the link that ties every CAB-named control to oDsFaccli.
 * After that, almost every action hands off to oMant. Field events and buttons read header values
 * through oMant->cab and act only while oDsFaccli is in edit or append mode.
 * INSTALARTPVESCRITORIOQT registers the dialogs and a menu option that builds this form.
 */
#include "pos/forms/TFormTPV.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TMantTPV.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TDatasetPaginaDoc.h"
#include "documents/forms/TZorvLineasQt.h"
#include "masterdata/TMantArticuTienda.h"
#include "pos/TMantCobroTPVauto.h"
#include "pos/forms/TFormCobros.h"
#include "pos/forms/TFormDialogosTPV.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControlesQt.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TMySQLcontrolsConfig.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <optional>

namespace {

// Every bound control is named with this prefix plus its field name, and edit() and casilla() look
// controls up by that same composed name, so the prefix has to agree wherever controls are named
// or found.
const QString CAB = QStringLiteral("FACCLI_");

TPGconnection* conEmpresa()
{
    // Gives null when there is no oP, so the TQuery and TMySQLdataset objects below can be handed
    // a null connection.
    return oP ? oP->oMySQL.get() : nullptr;
}

// The name of a customer that exists; nothing when there is no such customer.
std::optional<QString> nombreCliente(const QString& cCodigo)
{
    TQuery q(conEmpresa());
    // A failed query and a query with zero rows both end as nullopt, so a caller cannot tell a
    // database error from an unknown customer code.
    if (!q.Query(QStringLiteral("SELECT rsocialc FROM cliente WHERE codigoc = $1"), {TValor(cCodigo)}) || q.nRows() == 0)
        return std::nullopt;
    // The first column of the first row, with padding blanks trimmed off.
    return q.valor(0, 0).toTexto().trimmed();
}

QLabel* etiqueta(QWidget* w, const QString& c)
{
    auto* l = new QLabel(c, w);
    // Right alignment keeps the text flush against the box placed just to its right.
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// Only stores the page; CreateForm builds all the widgets and objects later.
TFormTPV::TFormTPV(TfrmPadreFicha2* oPagina) : TFormPanel(oPagina) {}

TFormTPV::~TFormTPV()
{
    // oPaginaDoc was built from oMant's raw pointer, so it is released before the controller; the
    // Qt lines adapter goes last of these three.
    oPaginaDoc.reset();
    oMant.reset();
    oLineasQt.reset();
}

// ------------------------------------------------------------------ building

void TFormTPV::CreateForm()
{
    crearCabecera();
    crearVisor();
    // Coordinates and sizes are in the same design units as every other Colocar call; the folder
    // sits under the header (y 2–66) and the display strip (y 70–126).
    oFolder = Colocar(new QTabWidget, 4, 130, 688, 500);
    auto* pLineas = new QWidget;
    auto* pDatos = new QWidget;
    oFolder->addTab(pLineas, QStringLiteral("&1. Líneas"));
    oFolder->addTab(pDatos, QStringLiteral("&2. Datos"));
    // The pending button goes in the tab bar's top-right corner and stays hidden until
    // mostrarPendiente gets non-empty text.
    oBtnPendiente = new QPushButton(oFolder);
    oBtnPendiente->setStyleSheet(QStringLiteral("color:rgb(200,0,0);font-weight:bold"));
    oFolder->setCornerWidget(oBtnPendiente, Qt::TopRightCorner);
    oBtnPendiente->hide();
    connect(oBtnPendiente, &QPushButton::clicked, this, &TFormTPV::cobrarPendiente);
    // Has to run before the controller is built, because it creates oBrwBases, which the bases
    // view wraps.
    crearDatos(pDatos);
    oBrwLineas = Colocar(new TBrowse, 2, 2, 678, 436, pLineas);
    // The photo overlays the top-right corner of the lines grid; mostrarFotoLeida shows it only
    // when the image loads.
    oFoto = Colocar(new QLabel, 576, 4, 100, 100, pLineas);
    oFoto->setScaledContents(true);
    oFoto->hide();
    crearBotones();

    // The controller first: the datasets opened after it join its table group.
    oVistaBases = std::make_unique<TVistaBasesBrowse>(oBrwBases);
    // The controller receives this form and the bases view, and is switched to tax-included mode
    // before any dataset is opened.
    oMant = std::make_unique<TMantTPV>(this, oVistaBases.get());
    oMant->setIvaInc(true);
    abrirDatasets();
    // Needs oDsLineas from abrirDatasets, oBrwLineas from above and oMant for the warehouse lookup
    // it binds.
    crearLineas(pLineas);
    // Runs after crearLineas, which sets the display's masks and creates it.
    oMant->createVisor(&oVisor);
    oMant->create();
    // Every change of a line shows in the display (after the engine's step).
    TZorvLineas::TGanchoPostModi bMotor = oZorvLineas->bPostModiLinea;
    oZorvLineas->bPostModiLinea = [this, bMotor](TZorvLineas& g, const QString& cCampo, const TValor& u) {
        const bool lOk = !bMotor || bMotor(g, cCampo, u);
        // The display is repainted even when the earlier hook rejected the change, but the hook's
        // verdict is still what gets returned.
        oVisor.showLinea(g, g.recno());
        return lOk;
    };

    // Display pictures keyed by bare field name (no prefix); a field not listed gets no picture
    // from this map.
    QHash<QString, QString> aPict{{QStringLiteral("numfac"), QStringLiteral("999,999")},
                                  {QStringLiteral("hora"), QStringLiteral("99:99")},
                                  {QStringLiteral("tfaccl"), QStringLiteral("999,999.99 €")}};
    for (const char* c : {"dtogral", "dtopp", "ivaporte", "retencio", "dias1", "dias2"})
        aPict.insert(QString::fromLatin1(c), QStringLiteral("99"));
    aPict.insert(QStringLiteral("nvenci"), QStringLiteral("9"));
    for (const char* c : {"tdtogral", "tdtopp", "portes", "acuenta", "impbruto", "ttdtos", "netofcli", "ptsreten",
                          "tptsiva", "tptsre"})
        aPict.insert(QString::fromLatin1(c), QStringLiteral("999,999.99"));
    // Has to come after every CAB-named control exists, since it links the controls under this
    // form to oDsFaccli.
    oEnlace = std::make_unique<TEnlaceControlesQt>(oDsFaccli.get(), this, aPict);
    // Control-state saving exists only with a session connection; OnPreNew restores it under the
    // same key.
    if (oP && oP->oZorvConexion)
        oMySQLcontrolsConfig = std::make_unique<TMySQLcontrolsConfig>(oEnlace->oControls.get(), oP->oZorvConexion.get(),
                                                                      QStringLiteral("pantTicketTPV"));
    oPaginaDoc = std::make_unique<TDatasetPaginaDoc>(oMant.get());
    // The page navigates and saves through the paging wrapper around the controller, not through
    // oDsFaccli directly.
    setDataset(oPaginaDoc.get());
    crearAtajos();

    // Field events.
    alSalir(edit(QStringLiteral("seriefac")), [this] {
        // Acts only on a new ticket, so the series of a saved ticket is never changed from here.
        QString c = oMant->cab(QStringLiteral("seriefac")).toTexto().trimmed();
        if (oDsFaccli->lAppend && oMant->checkExitSerie(c)) {
            // The series picked in place of an invalid one is the ticket's,
            // and its number comes from it.
            oMant->setCab(QStringLiteral("seriefac"), c.trimmed());
            // The number is taken from SigNumDoc after the series is stored, so it counts within
            // the series just set.
            oMant->setCab(QStringLiteral("numfac"), TValor(oMant->SigNumDoc()));
        }
    });
    alSalir(edit(QStringLiteral("numfac")), [this] {
        // The number is read as a decimal and cut to an integer before validation, and only while
        // appending.
        if (oDsFaccli->lAppend)
            oMant->validNumTicket(oMant->cab(QStringLiteral("numfac")).toDecimal().toLongLong());
    });
    // Unlike alSalir, this lambda returns validCliente's result, which validarAlSalir then acts
    // on.
    validarAlSalir(edit(QStringLiteral("codigoc")),
                   [this] { return oMant->validCliente(oMant->cab(QStringLiteral("codigoc")).toTexto()); });
    alSalir(edit(QStringLiteral("vende")), [this] { oMant->CheckVende(oMant->cab(QStringLiteral("vende")).toTexto()); });
    // Leaving either percentage recomputes the whole document.
    for (const char* c : {"dtogral", "dtopp"})
        alSalir(edit(QString::fromLatin1(c)), [this] { oMant->calcDocumento(); });
    // Both the carriage and its tax rate pass the current pair of values, so changing either
    // reapplies both.
    alSalir(edit(QStringLiteral("portes")), [this] {
        oMant->setPortes(oMant->cab(QStringLiteral("portes")).toDecimal(), oMant->cab(QStringLiteral("ivaporte")).toDecimal());
    });
    alSalir(edit(QStringLiteral("ivaporte")), [this] {
        oMant->setPortes(oMant->cab(QStringLiteral("portes")).toDecimal(), oMant->cab(QStringLiteral("ivaporte")).toDecimal());
    });
    alSalir(edit(QStringLiteral("retencio")), [this] { oMant->calcRetencion(); });
    // toggled also fires when code sets the box, so the lEditando guard limits recalculation to
    // changes made while editing.
    if (QCheckBox* c = casilla(QStringLiteral("rec")))
        connect(c, &QCheckBox::toggled, this, [this](bool l) {
            if (!lEditando())
                return;
            oMant->setConRE(l);
            oMant->calcDocumento();
        });
    if (QCheckBox* c = casilla(QStringLiteral("respecia")))
        connect(c, &QCheckBox::toggled, this, [this] {
            if (lEditando())
                oMant->calcRetencion();
        });
    // Edit mode on or off: the lines grid with it.
    oPadre->bOnEdit = [this](TfrmPadreFicha2*, bool l) {
        setEdit(l);
        return l;
    };
}

void TFormTPV::crearCabecera()
{
    auto* g = Colocar(new QGroupBox, 4, 2, 624, 64);
    // A label width of zero skips the label; the box starts 4 units past the label. For example,
    // Serie at x 2 with a 40-wide label puts its box at 46, 36 wide, ending at 82, and the search
    // button follows at 83.
    auto campo = [&](const QString& cLabel, const QString& cCampo, int x, int y, int nLabel, int nAncho) {
        if (nLabel > 0)
            Colocar(etiqueta(g, cLabel), x, y, nLabel, 26, g);
        auto* e = Colocar(new TEdit, x + nLabel + 4, y, nAncho, 26, g);
        e->setObjectName(CAB + cCampo);
        return e;
    };
    // A search button right of its box (design units).
    auto lupa = [&](int x, int y, std::function<void()> b) {
        // The button takes no focus, so typing stays in the box, and a click does nothing unless
        // the ticket is being edited or added.
        auto* btn = Colocar(new QPushButton(QStringLiteral("...")), x, y, 28, 26, g);
        btn->setFocusPolicy(Qt::NoFocus);
        connect(btn, &QPushButton::clicked, this, [this, b] {
            if (lEditando())
                b();
        });
        return btn;
    };
    TEdit* eSerie = campo(QStringLiteral("Serie"), QStringLiteral("seriefac"), 2, 4, 40, 36);
    // Read-only, so the series changes only through the search button below, and only on a new
    // ticket.
    eSerie->setReadOnly(true);
    lupa(83, 4, [this] {
        QString c = oMant->cab(QStringLiteral("seriefac")).toTexto().trimmed();
        if (oDsFaccli->lAppend && oMant->selectSerie(c)) {
            oMant->setCab(QStringLiteral("seriefac"), c);
            oMant->setCab(QStringLiteral("numfac"), TValor(oMant->SigNumDoc()));
        }
    });
    // The box starts at 114+64+4 = 182 and is 68 wide.
    campo(QStringLiteral("Nº Ticket"), QStringLiteral("numfac"), 114, 4, 64, 68)->setReadOnly(true);
    auto* lFecha = Colocar(etiqueta(g, QStringLiteral("Fecha/Hora")), 256, 4, 76, 26, g);
    // The label is only placed; the variable is never used.
    Q_UNUSED(lFecha);
    auto* eFecha = Colocar(new TDateEdit, 336, 4, 100, 26, g);
    eFecha->setObjectName(CAB + QStringLiteral("ffaccl"));
    auto* eHora = Colocar(new TEdit, 438, 4, 50, 26, g);
    eHora->setObjectName(CAB + QStringLiteral("hora"));
    // The box spans 558 to 590, so its search button sits at 591.
    campo(QStringLiteral("Vendedor"), QStringLiteral("vende"), 490, 4, 64, 32);
    lupa(591, 4, [this] { oMant->BuscaVen(); });
    // The box spans 54 to 124, with its search button at 125.
    campo(QStringLiteral("Cliente"), QStringLiteral("codigoc"), 2, 34, 48, 70);
    lupa(125, 34, [this] { oMant->buscaCli(); });
    campo(QStringLiteral("R.Social"), QStringLiteral("rsocialc"), 156, 34, 58, 194);
    campo(QStringLiteral("Total cantidades"), QStringLiteral("tcantcl"), 414, 34, 104, 100)->setReadOnly(true);
    // Placed on the form itself, below the total, outside the header group.
    auto* eCsv = Colocar(new TEdit, 634, 40, 184, 22);
    eCsv->setObjectName(CAB + QStringLiteral("csv"));
    eCsv->setReadOnly(true);

    // The total in large type, never typed (an edit so that it shows with its picture).
    oTotal = Colocar(new TEdit, 634, 4, 184, 34);
    oTotal->setObjectName(CAB + QStringLiteral("tfaccl"));
    oTotal->setReadOnly(true);
    oTotal->setFocusPolicy(Qt::NoFocus);
    oTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oTotal->setStyleSheet(QStringLiteral("background:black;color:rgb(0,255,0);font-weight:bold"));
    oTotal->setFont(FUENTE(QStringLiteral("Arial"), 18, true));
}

void TFormTPV::crearVisor()
{
    oBevel = Colocar(new QFrame, 4, 70, 814, 56);
    // The style sheet is on the frame, so every label inside it inherits white text.
    oBevel->setStyleSheet(QStringLiteral("QFrame{background:rgb(40,40,48);} QLabel{color:white;}"));
    oLblDesc = Colocar(new QLabel, 6, 4, 440, 48, oBevel);
    oLblDesc->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    auto* lUds = Colocar(new QLabel(QStringLiteral("Uds")), 452, 4, 70, 16, oBevel);
    lUds->setAlignment(Qt::AlignRight);
    oLblCant = Colocar(new QLabel, 452, 20, 70, 30, oBevel);
    auto* lPrecio = Colocar(new QLabel(QStringLiteral("Precio")), 528, 4, 120, 16, oBevel);
    lPrecio->setAlignment(Qt::AlignRight);
    oLblPrecio = Colocar(new QLabel, 528, 20, 120, 30, oBevel);
    auto* lTotal = Colocar(new QLabel(QStringLiteral("Total")), 654, 4, 150, 16, oBevel);
    lTotal->setAlignment(Qt::AlignRight);
    oLblTlinea = Colocar(new QLabel, 654, 20, 150, 30, oBevel);
    // The three value labels are right-aligned and share one font, so the numbers line up under
    // their captions.
    for (QLabel* l : {oLblCant, oLblPrecio, oLblTlinea}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(FUENTE(QStringLiteral("Arial"), 14, true));
    }
    // The display calls back through bPintar, and pintarVisor copies its four strings and its
    // visibility onto the strip.
    oVisor.bPintar = [this](const TVisorCashTPV& v) { pintarVisor(v); };
}

void TFormTPV::pintarVisor(const TVisorCashTPV& v)
{
    // Visibility follows the display's own flag, so the strip can be hidden without clearing its
    // texts.
    oBevel->setVisible(v.lVisible);
    oLblDesc->setText(v.cDesc);
    oLblCant->setText(v.cCant);
    oLblPrecio->setText(v.cPrecio);
    oLblTlinea->setText(v.cTlinea);
}

void TFormTPV::crearDatos(QWidget* oPag)
{
    // Here the label is always created, even at zero width; nLen 0 leaves the box's length
    // unlimited.
    auto campo = [&](QWidget* g, const QString& cLabel, const QString& cCampo, int x, int y, int nLabel, int nAncho,
                     int nLen = 0) {
        Colocar(etiqueta(g, cLabel), x, y, nLabel, 26, g);
        auto* e = Colocar(new TEdit, x + nLabel + 4, y, nAncho, 26, g);
        e->setObjectName(CAB + cCampo);
        if (nLen > 0)
            e->setMaxLength(nLen);
        return e;
    };
    auto lista = [&](QWidget* g, const QString& cLabel, const QString& cCampo, const QStringList& a, int x, int y) {
        Colocar(etiqueta(g, cLabel), x, y, 50, 26, g);
        auto* c = Colocar(new TComboBox, x + 54, y, 60, 26, g);
        c->SetItems(a);
        // Combo names carry an extra _1 suffix, so edit() and casilla() never find them.
        c->setObjectName(CAB + cCampo + QStringLiteral("_1"));
        return c;
    };
    auto casillaDe = [&](QWidget* g, const QString& cTexto, const QString& cCampo, int x, int y, int nAncho) {
        auto* c = Colocar(new QCheckBox(cTexto), x, y, nAncho, 26, g);
        c->setObjectName(CAB + cCampo);
        return c;
    };

    auto* gCab = Colocar(new QGroupBox(QStringLiteral("Cabecera Documento")), 4, 4, 200, 124, oPag);
    lista(gCab, QStringLiteral("FPago"), QStringLiteral("fpago"), {"1", "2", "3"}, 6, 22);
    lista(gCab, QStringLiteral("Tarifa"), QStringLiteral("tarifa"), {"1", "2", "3"}, 6, 54);
    lista(gCab, QStringLiteral("Dto"), QStringLiteral("dtoart"), {"0", "1", "2", "3"}, 6, 86);

    auto* gDoc = Colocar(new QGroupBox(QStringLiteral("Datos Documento")), 210, 4, 466, 224, oPag);
    campo(gDoc, QStringLiteral("%Dto Gral:"), QStringLiteral("dtogral"), 4, 22, 80, 36);
    // The computed amounts sit beside their percentages with zero-width labels, boxes at 124+0+4 =
    // 128.
    campo(gDoc, QString(), QStringLiteral("tdtogral"), 124, 22, 0, 90)->setReadOnly(true);
    campo(gDoc, QStringLiteral("%Dto PP:"), QStringLiteral("dtopp"), 4, 52, 80, 36);
    campo(gDoc, QString(), QStringLiteral("tdtopp"), 124, 52, 0, 90)->setReadOnly(true);
    campo(gDoc, QStringLiteral("Portes:"), QStringLiteral("portes"), 4, 82, 80, 90);
    campo(gDoc, QStringLiteral("IVA:"), QStringLiteral("ivaporte"), 180, 82, 36, 36);
    // Ref accepts at most 15 characters and Doc.Contable (below) at most 12.
    campo(gDoc, QStringLiteral("Ref:"), QStringLiteral("refer"), 4, 112, 80, 150, 15);
    casillaDe(gDoc, QStringLiteral("R. Especial"), QStringLiteral("respecia"), 4, 142, 110);
    campo(gDoc, QStringLiteral("%Retención:"), QStringLiteral("retencio"), 116, 142, 84, 36);
    casillaDe(gDoc, QStringLiteral("Recargo de Equivalencia"), QStringLiteral("rec"), 4, 172, 220);
    campo(gDoc, QStringLiteral("Nº Vto.:"), QStringLiteral("nvenci"), 234, 22, 126, 30);
    campo(gDoc, QStringLiteral("Dia Hasta el 1º Vto.:"), QStringLiteral("dias1"), 234, 52, 126, 30);
    campo(gDoc, QStringLiteral("Dia entre Plazo:"), QStringLiteral("dias2"), 234, 82, 126, 30);
    campo(gDoc, QStringLiteral("A Cuenta:"), QStringLiteral("acuenta"), 234, 112, 126, 90);
    campo(gDoc, QStringLiteral("Doc.Contable:"), QStringLiteral("document"), 234, 142, 126, 96, 12);
    campo(gDoc, QStringLiteral("Observa :"), QStringLiteral("observa"), 4, 196, 80, 360);

    // The totals stack 32 units apart from y 10: 10, 42, 74, 106, 138, 170.
    auto* gTot = Colocar(new QGroupBox, 4, 132, 200, 206, oPag);
    int y = 10;
    for (const auto& [cLabel, cCampo] : QList<QPair<QString, QString>>{{"BRUTO:", "impbruto"},
                                                                       {"Total Dtos:", "ttdtos"},
                                                                       {"NETO:", "netofcli"},
                                                                       {"Total Ret:", "ptsreten"},
                                                                       {"Importe IVA:", "tptsiva"},
                                                                       {"Importe RE:", "tptsre"}}) {
        campo(gTot, cLabel, cCampo, 4, y, 84, 96)->setReadOnly(true);
        y += 32;
    }
    // Wrapped by the bases view in CreateForm; its columns read base, iva, impiva, re and impre
    // from each row.
    oBrwBases = Colocar(new TBrowse, 210, 232, 466, 106, oPag);
    oBrwBases->AddColumn(QStringLiteral("BASES"), QStringLiteral("base"), 110, QStringLiteral("999,999.99"));
    oBrwBases->AddColumn(QStringLiteral("%IVA"), QStringLiteral("iva"), 60, QStringLiteral("99.9"));
    oBrwBases->AddColumn(QStringLiteral("Importe iva"), QStringLiteral("impiva"), 110, QStringLiteral("@Z 999,999.99"));
    oBrwBases->AddColumn(QStringLiteral("%RE"), QStringLiteral("re"), 60, QStringLiteral("99.99"));
    oBrwBases->AddColumn(QStringLiteral("Importe Rec"), QStringLiteral("impre"), 110, QStringLiteral("@Z 9,999.99"));

    auto* gCli = Colocar(new QGroupBox(QStringLiteral("Datos Cliente")), 4, 342, 672, 120, oPag);
    campo(gCli, QStringLiteral("CIF"), QStringLiteral("cifc"), 4, 22, 70, 140);
    campo(gCli, QStringLiteral("Dirección"), QStringLiteral("direccic"), 230, 22, 70, 340);
    campo(gCli, QStringLiteral("Población"), QStringLiteral("poblacic"), 4, 54, 70, 220);
    campo(gCli, QStringLiteral("CP"), QStringLiteral("cpostalc"), 310, 54, 30, 70);
    campo(gCli, QStringLiteral("Provincia"), QStringLiteral("provincc"), 430, 54, 70, 150);
}

void TFormTPV::abrirDatasets()
{
    // Each dataset is opened straight away with its local view expression, which is empty for
    // every table but faccli.
    auto abrir = [](const char* c, const QString& cView = QString()) {
        auto d = std::make_unique<TMySQLdataset>(conEmpresa(), QString::fromLatin1(c));
        d->cViewExpLocal = cView;
        d->Open();
        return d;
    };
    oDsArticu = abrir("articu");
    oDsLinesc = abrir("linesc");
    // Lines and sellers are opened with saving and deleting off; the other tables keep their
    // defaults.
    oDsLinesc->lSave = oDsLinesc->lDelete = false;
    oDsFotos = abrir("fotos");
    oDsLdtofam = abrir("ldtofam");
    oDsCliente = abrir("cliente");
    oDsVende = abrir("vende");
    oDsVende->lSave = oDsVende->lDelete = false;
    oDsVtos = abrir("vencimientos");
    oDsHist = abrir("histcobpag");
    oDsLineas = abrir("lineasdoc");
    // The counter's tickets only.
    oDsFaccli = abrir("faccli", TFormScanTPV::VISTA);
    oDsFaccli->lMeter = true;
    // Sorted by type, series and number; new rows get tipofcl "S" by default.
    oDsFaccli->OrdSetFocus(QStringLiteral("tipodoc,seriefac,numfac"));
    oDsFaccli->SetDefaultValue(QStringLiteral("tipofcl"), QStringLiteral("S"));
    // The raw pointers are aliases of the owned datasets and stay valid only while this form holds
    // them.
    oSQLfaccli = oDsFaccli.get();
    oSQLlineasdoc = oDsLineas.get();
    oSQLvencimientos = oDsVtos.get();
    oSQLhistcobpag = oDsHist.get();
    oSQLcliente = oDsCliente.get();
    oSQLarticu = oDsArticu.get();
    oSQLldtofam = oDsLdtofam.get();
    oSQLVende = oDsVende.get();
}

void TFormTPV::crearLineas(QWidget*)
{
    // The lines engine edits rows of lineasdoc through oDsLineas.
    oZorvLineas = std::make_unique<TZorvLineas>(oDsLineas.get(), EMPRESADOC());
    TZorvLineas* g = oZorvLineas.get();
    g->cNameLineas = QStringLiteral("lineasdoc");
    g->cNameLineasConfig = QStringLiteral("lineasTicketTPV");
    g->lDisableSaltaLineaInADD = true;
    g->setNumLineaON();
    // Entries start with the field name; codart carries the method and button names that setMetodo
    // and setMetodoBoton bind below by the same strings.
    g->aPropColumns = {
        {"codart", QString(25, u'X'), "validCodart", true, true, RGBCOLOR(199, 76, 20), -1, 2, QStringLiteral("BuscaArt")},
        {"alm", QVariant(), "BuscaAlmacen"},
        {"concepto", QVariant(), QString(), true, false},
        {"cantidad", 1},
        {"dto", QStringLiteral("@Z 99.9")},
        {"precio", 2, QString(), false, true},
        {"precioii", 2},
        {"iva", QStringLiteral("@Z 99.9")},
        {"tlineaii", 3, QString(), true, false, RGBCOLOR(0, 0, 128)},
        {"tlinea", 3, QString(), false, false},
        {"sacogranel", QVariant(), QString(), false, false},
        {"tipotara", QVariant(), QString(), false, false},
        {"pesotara", QVariant(), QString(), false, false},
        {"transaccion", QVariant(), QString(), false, false},
    };
    // Bound by name, so these strings must match the ones in aPropColumns or the column calls
    // nothing.
    g->setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodart(c, v); });
    g->setMetodoBoton(QStringLiteral("BuscaArt"), [this](TColLineas& c) { BuscaArt(c); });
    g->setMetodo(QStringLiteral("BuscaAlmacen"),
                 [this](TColLineas& c, TValor& v) { return oMant->BuscaAlmacen(&c, v); });
    // precio and tlinea are defined as columns but not shown; the grid shows precioii and tlineaii
    // instead.
    oBrwLineas->AddColumn(QStringLiteral("Código"), QStringLiteral("codart"), 110);
    oBrwLineas->AddColumn(QStringLiteral("Alm"), QStringLiteral("alm"), 40);
    oBrwLineas->AddColumn(QStringLiteral("Descripción"), QStringLiteral("concepto"), 230);
    oBrwLineas->AddColumn(QStringLiteral("Cantidad"), QStringLiteral("cantidad"), 70);
    oBrwLineas->AddColumn(QStringLiteral("%Dto"), QStringLiteral("dto"), 50);
    oBrwLineas->AddColumn(QStringLiteral("Precio"), QStringLiteral("precioii"), 70);
    oBrwLineas->AddColumn(QStringLiteral("%IVA"), QStringLiteral("iva"), 46);
    oBrwLineas->AddColumn(QStringLiteral("T. Línea"), QStringLiteral("tlineaii"), 80);
    QFont f = FUENTE(QStringLiteral("Segoe UI"), 10, true);
    oBrwLineas->horizontalHeader()->setFont(f);
    // The adapter is built after the columns exist, joining the grid to the engine.
    oLineasQt = std::make_unique<TZorvLineasQt>(oBrwLineas, g);
    // New lines get the terminal's default warehouse, but only when oP is present.
    if (TColLineas* c = g->getColByNameField(QStringLiteral("alm")); c && oP)
        c->uDefaultValue = TValor(oP->getDefaultAlmacenTerminal());
    // A typed article is one unit unless the cashier says otherwise.
    if (TColLineas* c = g->getColByNameField(QStringLiteral("cantidad")); c && c->uDefaultValue.esNulo())
        c->uDefaultValue = TValor(TDecimal(1));
    // A base-class alias of the engine, which oZorvLineas keeps owning.
    oLineas = g;

    // The line display with the company's masks.
    const TEmpresaDoc e = EMPRESADOC();
    // Each company mask replaces the display's own only when it is non-empty.
    if (!e.DevMasc(1).isEmpty())
        oVisor.setPictCant(e.DevMasc(1));
    if (!e.DevMasc(2).isEmpty())
        oVisor.setPictPrecio(e.DevMasc(2));
    if (!e.DevMasc(3).isEmpty())
        oVisor.setcPictTlinea(e.DevMasc(3));
    oVisor.create();
    oVisor.show();
}

void TFormTPV::crearBotones()
{
    // Each label's first line becomes its key in aBotones.
    const QList<QPair<QString, std::function<void()>>> aDef{
        {QStringLiteral("Cobrar"), [this] { cobrar(); }},
        {QStringLiteral("F11\nCajón"), [this] { abreCajon(); }},
        {QStringLiteral("F5\nCANTIDAD"), [this] { cambiaCantidad(); }},
        {QStringLiteral("F6\nÚltimos\nprecios"), [this] { ultimosPrecios(); }},
        {QStringLiteral("F7\nStock Almacenes"), [this] { stockAlmacenes(); }},
        {QStringLiteral("F12\nVer Ficha Artículo"), [this] { verFichaArticu(); }},
        {QStringLiteral("Agrupar"), [this] { agrupar(); }},
        {QStringLiteral("Factura"), [this] { imprimirFactura(); }},
        {QStringLiteral("Ticket"), [this] { imprimirTicket(); }},
    };
    int y = 130;
    for (const auto& [cTexto, bAccion] : aDef) {
        // Three-line labels get 56 units and the rest 48: "F6\nÚltimos\nprecios" has two newlines,
        // so 56, while "F5\nCANTIDAD" has one, so 48.
        const int nAlto = cTexto.count(u'\n') > 1 ? 56 : 48;
        auto* b = Colocar(new QPushButton(cTexto), 696, y, 122, nAlto);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(FUENTE(QStringLiteral("Segoe UI"), 8, false));
        connect(b, &QPushButton::clicked, this, bAccion);
        aBotones.insert(cTexto.section(u'\n', 0, 0), b);
        // Buttons stack with a 4-unit gap: Cobrar at 130, the next at 182.
        y += nAlto + 4;
    }
}

void TFormTPV::crearAtajos()
{
    // Only five of the buttons have keys; Cobrar, Agrupar, Factura and Ticket are mouse-only.
    const QList<QPair<int, std::function<void()>>> aTeclas{{Qt::Key_F5, [this] { cambiaCantidad(); }},
                                                           {Qt::Key_F6, [this] { ultimosPrecios(); }},
                                                           {Qt::Key_F7, [this] { stockAlmacenes(); }},
                                                           {Qt::Key_F11, [this] { abreCajon(); }},
                                                           {Qt::Key_F12, [this] { verFichaArticu(); }}};
    for (const auto& [nTecla, b] : aTeclas) {
        auto* s = new QShortcut(QKeySequence(nTecla), this);
        // The keys fire only while focus is inside this form.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, b);
    }
}

// ------------------------------------------------------------------ helpers

TEdit* TFormTPV::edit(const QString& cCampo) const
{
    // Gives null when no child has that name.
    return findChild<TEdit*>(CAB + cCampo);
}

QCheckBox* TFormTPV::casilla(const QString& cCampo) const
{
    return findChild<QCheckBox*>(CAB + cCampo);
}

bool TFormTPV::lEditando() const
{
    // False before the datasets are open, so early signals are ignored.
    return oDsFaccli && (oDsFaccli->lEdit || oDsFaccli->lAppend);
}

QString TFormTPV::codartActual() const
{
    // An empty string for no engine or no rows; otherwise the trimmed code of the current row.
    if (!oZorvLineas || oZorvLineas->getNumFilas() == 0)
        return QString();
    return oZorvLineas->get(QStringLiteral("codart")).toTexto().trimmed();
}

void TFormTPV::setEdit(bool lOn)
{
    if (!oZorvLineas)
        return;
    if (lOn)
        oZorvLineas->enableEdit();
    else
        oZorvLineas->disableEdit();
}

// ------------------------------------------------------------- page hooks

bool TFormTPV::OnPreNew(TfrmPadreFicha2*, QTabWidget*)
{
    // Restores the saved control state before each new ticket; it always returns true, so creation
    // goes ahead.
    if (oMySQLcontrolsConfig)
        oMySQLcontrolsConfig->restoreStateCtrls(QStringLiteral("pantTicketTPV"));
    return true;
}

bool TFormTPV::OnPreSave(TfrmPadreFicha2*, QTabWidget*)
{
    // The ticket is saved only if the final collection returns true.
    return oMant->cobroFinal();
}

bool TFormTPV::OnBuscar(TfrmPadreFicha2*, QTabWidget*)
{
    return oMant->OnBuscar();
}

void TFormTPV::consultar()
{
    oPadre->ConMutaConsulta();
}

void TFormTPV::tituloPagina(const QString&, const QString&)
{
    // Both arguments are ignored; the title is always the terminal's.
    if (oPadre)
        oPadre->setTitleMant(TIT_TERMINAL_PV);
}

void TFormTPV::primeraPagina()
{
    if (oFolder)
        oFolder->setCurrentIndex(0);
}

void TFormTPV::redibujoLineas(bool lActivo)
{
    // Turning updates off lets bulk line changes happen without repainting each one.
    if (oBrwLineas)
        oBrwLineas->setUpdatesEnabled(lActivo);
}

void TFormTPV::mostrarPendiente(const QString& c)
{
    oBtnPendiente->setText(c);
    // Empty text hides the button, so clearing the text also clears the alert.
    oBtnPendiente->setVisible(!c.isEmpty());
}

void TFormTPV::mostrarFoto(int nNumFoto)
{
    QByteArray foto;
    // No query for a number of zero or below; a failed or empty query leaves the bytes empty.
    if (nNumFoto > 0) {
        TQuery q(conEmpresa());
        if (q.Query(QStringLiteral("SELECT foto FROM fotos WHERE numfoto = $1"), {TValor(nNumFoto)}) && q.nRows() > 0)
            foto = q.valor(0, 0).toBytes();
    }
    mostrarFotoLeida(nNumFoto, foto);
}

void TFormTPV::mostrarFotoLeida(int nNumFoto, const QByteArray& foto)
{
    QPixmap p;
    // An unloadable image leaves the pixmap null, which hides the label.
    if (nNumFoto > 0)
        p.loadFromData(foto);
    oFoto->setPixmap(p);
    oFoto->setVisible(!p.isNull());
}

// ------------------------------------------------------------- the lines

bool TFormTPV::validCodart(TColLineas& oCol, TValor& uValor)
{
    // On rejection no photo is shown and the grid keeps the value refused.
    if (!oMant->validCodart(&oCol, uValor))
        return false;
    oMant->showFotoLinea();
    // An expanded compound article: the grid must not run its own step on the parent line.
    return !oMant->captura();
}

void TFormTPV::BuscaArt(TColLineas& oCol)
{
    // An empty result means no article was chosen, and then nothing else happens.
    const QString c = oMant->buscaArt(&oCol, oCol.Value());
    if (c.isEmpty())
        return;
    oMant->showFotoLinea();
    // The result is not used here, unlike in validCodart.
    oMant->captura();
}

// ------------------------------------------------------------- the keys

void TFormTPV::cambiaCantidad()
{
    oMant->CambiaCantidad();
}

void TFormTPV::abreCajon()
{
    oMant->AbreCajon();
}

void TFormTPV::ultimosPrecios()
{
    const QString c = codartActual();
    // With no current article no dialog opens, but focus still returns to the grid.
    if (!c.isEmpty()) {
        QVariantMap d{{QStringLiteral("codart"), c},
                      {QStringLiteral("codigoc"), oMant->cab(QStringLiteral("codigoc")).toTexto().trimmed()},
                      {QStringLiteral("ventas"), true},
                      {QStringLiteral("titulo"),
                       c + QStringLiteral(" - ") + oZorvLineas->get(QStringLiteral("concepto")).toTexto().trimmed()}};
        // The dialog gets the article, the trimmed customer, a flag for sales and a title of code
        // plus description.
        UI().dialogo(DLG_ULTPRECIOS, d);
    }
    oBrwLineas->setFocus();
}

void TFormTPV::stockAlmacenes()
{
    const QString c = codartActual();
    if (!c.isEmpty() && oP)
        oP->showStockAlmacenes(c);
    oBrwLineas->setFocus();
}

void TFormTPV::verFichaArticu()
{
    const QString c = codartActual();
    if (c.isEmpty() || !oP)
        return;
    // With no modules object the list is empty and the card opens.
    const QStringList aOff = oP->oModulos ? oP->oModulos->LoadOFF(oP->oModulos->cUsuarioLogin) : QStringList();
    for (const QString& o : aOff)
        if (o.contains(QStringLiteral("(1-1)")) || o.contains(QStringLiteral("(1)"))) {
            MSGALERT(MSG_OPCION_NO_PERMITIDA, TITULO_ATENCION);
            return;
        }
    // The card opens filtered by $1 bound to the current code.
    oP->consultaFicha(QStringLiteral("articu"), QStringLiteral("codart = $1"), QStringLiteral("FArticuMini"), {TValor(c)});
}

void TFormTPV::agrupar()
{
    oMant->agruparLineasIguales();
}

void TFormTPV::imprimirFactura()
{
    oMant->imprimirFra();
}

void TFormTPV::imprimirTicket()
{
    oMant->imprimirTicket();
}

// ----------------------------------------------------------------- collect

void TFormTPV::abrirCobroTPVauto(const QString& cCodigo, const QString& cNombre)
{
    // The ticket number goes as an integer. The title reads "Cliente: " plus the code, with " - "
    // and the name only when the name is non-empty.
    QVariantMap d{{QStringLiteral("codigoc"), cCodigo},
                  {QStringLiteral("seriefac"), oMant->cab(QStringLiteral("seriefac")).toTexto().trimmed()},
                  {QStringLiteral("numfac"), oMant->cab(QStringLiteral("numfac")).toDecimal().toLongLong()},
                  {QStringLiteral("titulo"),
                   QStringLiteral("Cliente: ") + cCodigo + (cNombre.isEmpty() ? QString() : QStringLiteral(" - ") + cNombre)},
                  // The option's letter: a look-only user collects nothing.
                  {QStringLiteral("permiso"), oPadre ? oPadre->cPermiso : QString()}};
    UI().dialogo(DLG_COBROTPVAUTO, d);
    // If the dialog left the ticket out of edit mode, the controller moves on with OnSkip.
    if (!lEditando())
        oMant->OnSkip();
}

void TFormTPV::cobrar()
{
    QString cCodigo = oMant->cab(QStringLiteral("codigoc")).toTexto().trimmed();
    // Looks up the typed code; a missing or failed lookup sends the cashier to the
    // pending-customer chooser.
    std::optional<QString> cNombreCli = nombreCliente(cCodigo);
    QString cNombre = cNombreCli.value_or(QString());
    if (!cNombreCli) {
        // A ticket without a known customer: one of those with tickets pending.
        if (!ELEGIRCLIENTEPENDIENTE(cCodigo, cNombre))
            return;
    }
    abrirCobroTPVauto(cCodigo, cNombre);
}

void TFormTPV::cobrarPendiente()
{
    const QString cCodigo = oMant->cab(QStringLiteral("codigoc")).toTexto().trimmed();
    // The pending button skips the chooser and uses the header customer, with an empty name if the
    // lookup finds none.
    abrirCobroTPVauto(cCodigo, nombreCliente(cCodigo).value_or(QString()));
}

// ------------------------------------------------------------------ menu

void INSTALARTPVESCRITORIOQT()
{
    // The dialogs are registered before the menu option that can open them.
    REGISTRARDIALOGOSTPV();
    TFmenus::registrar(QStringLiteral("FTicketsTPV"), [](TFmenus& m) {
        // The option builds a TFormTPV on the page it is given.
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormTPV>(p); });
    });
}

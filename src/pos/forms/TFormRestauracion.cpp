// The touch sale screens.
#include "pos/forms/TFormRestauracion.h"

#include "base/TDecimal.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "devices/TBascula.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TZorvLineasQt.h"
#include "pos/TMantInfTactil.h"
#include "pos/TMantMovCaja.h"
#include "pos/TMantRestauracion.h"
#include "pos/TPantallaTPV.h"
#include "pos/forms/TFormCobros.h"
#include "pos/forms/TFormRestCompaneros.h"
#include "pos/forms/TFormZCaja.h"
#include "shell/TFmenus.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TImagenesMenu.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TControl.h"
#include "ui/TIconos.h"
#include "ui/TZoomForm.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QFile>
#include <QPainter>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {

// Formats a 24-bit RGB value as a stylesheet colour, zero-padded to six lowercase hex digits; for
// example 0xFF becomes "#0000ff" and 0xEAEBE9 becomes "#eaebe9".
QString hex(quint32 c)
{
    return QStringLiteral("#%1").arg(c, 6, 16, QChar(u'0'));
}

const QString kGrisTecla = QStringLiteral("#EAEBE9");
const QString kRojo = QStringLiteral("#C74C14");

// Every key starts from this sheet: its own background and text colour, a blue face while pressed
// and grey text when disabled. Callers append further QPushButton rules (a font, a red border)
// after it, and those add to the first rule.
QString estiloTecla(const QString& cFondo, const QString& cTexto = QStringLiteral("black"))
{
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid #808080;border-radius:4px;}"
                          "QPushButton:pressed{background:#3c78d8;color:white;}"
                          "QPushButton:disabled{color:#a0a0a0;}")
        .arg(cFondo, cTexto);
}

// The quick-sale key's ball: green to start it, red while it runs.
QIcon bola(const QColor& c)
{
    // A transparent 24 x 24 pixmap, so only the ball shows on the key's face.
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(c);
    g.setPen(c.darker(140));
    // The circle is 19 pixels across and inset by 2.5 on each side, so the antialiased edge and
    // the darker outline stay inside the pixmap.
    g.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    return QIcon(p);
}

} // namespace

// Greedy word wrap by measured width. For example, "Imprimir Ticket" narrower than either word
// gives "Imprimir" and then "Ticket". A single word wider than nAncho keeps a line of its own and
// is never cut. Explicit line breaks are kept, an empty paragraph gives an empty line, carriage
// returns are dropped, and runs of spaces collapse to one.
QString PARTIRTEXTO(const QString& cTexto, const QFont& f, int nAncho)
{
    const QFontMetrics m(f);
    QStringList aLineas;
    for (const QString& cParrafo : QString(cTexto).remove(u'\r').split(u'\n')) {
        QString cLinea;
        for (const QString& p : cParrafo.split(u' ', Qt::SkipEmptyParts)) {
            const QString t = cLinea.isEmpty() ? p : cLinea + u' ' + p;
            // The check on an empty line keeps the first word of each line even when it alone is
            // too wide.
            if (!cLinea.isEmpty() && m.horizontalAdvance(t) > nAncho) {
                aLineas << cLinea;
                cLinea = p;
            } else {
                cLinea = t;
            }
        }
        aLineas << cLinea;
    }
    return aLineas.join(u'\n');
}

// Draws a caption through a child label named "rotulo" that fills the button, so the text can wrap
// and take its own font and colour. The label is made on the first call and reused afterwards. The
// button's own text is left as it is; callers that use the label clear it.
void ROTULAR(QPushButton* b, const QString& cTexto, const QFont& f, const QString& cColor)
{
    auto* l = b->findChild<QLabel*>(QStringLiteral("rotulo"));
    if (!l) {
        auto* oCaja = new QHBoxLayout(b);
        oCaja->setContentsMargins(3, 2, 3, 2);
        l = new QLabel(b);
        l->setObjectName(QStringLiteral("rotulo"));
        l->setAlignment(Qt::AlignCenter);
        // Clicks pass through the label to the button underneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        oCaja->addWidget(l);
    }
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("background:transparent;color:%1;").arg(cColor));
    // The wrap width is the button width less 8: the layout's 3-pixel side margins plus a little
    // slack.
    l->setText(PARTIRTEXTO(cTexto, f, b->width() - 8));
}

// The design size is 1024 x 759 for the l3 screen and 1015 x 759 for the other. The build order
// matters. crearDatos binds the grid and buttons made by crearPantalla. modoTrabajo and
// ajustarBascula need the controller from crearDatos. tragarTeclas runs last so that every child
// created so far gets the key filter.
TFormRestauracion::TFormRestauracion(bool l3_, QWidget* oPadre)
    : TForm(oPadre, TIT_RESTAURACION, l3_ ? 1024 : 1015, 759), l3(l3_)
{
    setObjectName(l3 ? QStringLiteral("TFormRestauracion3") : QStringLiteral("TFormRestauracion"));
    lEscalaIndependiente = true;
    setStyleSheet(QStringLiteral("TFormRestauracion{background:#D8D8D8;}"));
    // The static oActiva points at the open sale screen; done clears it again.
    oActiva = this;
    crearPantalla();
    crearDatos();
    modoTrabajo();
    ajustarBascula();
    tragarTeclas(this);
    // A moved button goes to the target's place in the family shown.
    // "Tickets" of "Otras Opciones" prints again through this sale.
    TFormTicketsAntesCierre::bImprimirTicket = [this](const QString& cSerie, qint64 nNumero) {
        // With no controller (the tables failed to open), reprinting does nothing.
        if (oMant)
            oMant->imprimeTicketCobrado(cSerie, nNumero);
    };
    TMantRestauracion::bMueveArticulo = [this](const QString& cDe, const QString& cA) {
        // The move works within the family currently selected. The article panel is reloaded only
        // when the move succeeds.
        TGestionBtnArt& a = oGestFam->oGestArt;
        if (a.oPosicion.mueveArticulo(cDe, cA, a.aArticulos, a.FamiliaSelect))
            a.loadAArticulo(a.FamiliaSelect);
        // The source article is unmarked whether or not the move worked, ending the order-mode
        // selection that a click on an article started.
        marcarArticulo(cDe, false);
    };
}

// The static hooks are cleared first so that nothing can call back into a destroyed screen. The
// grid adapter and then the controller are released explicitly, in that order, before the
// remaining members go.
TFormRestauracion::~TFormRestauracion()
{
    TMantRestauracion::bMueveArticulo = nullptr;
    TFormTicketsAntesCierre::bImprimirTicket = nullptr;
    oLineasQt_.reset();
    oMant.reset();
}

// ------------------------------------------------------------------- build

QPushButton* TFormRestauracion::tecla(const QString& cTexto, const QString& cImagen, int x, int y, int w, int h,
                                       QWidget* oPadre)
{
    // Keys take no focus, so keyboard focus stays on the screen that reads the typed and scanned
    // keys.
    auto* b = Colocar(new QPushButton(cTexto), x, y, w, h, oPadre);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(estiloTecla(kGrisTecla));
    // The program's own pictures when it has them; the keys read well without.
    if (!cImagen.isEmpty() && EXISTEIMAGENMENU(cImagen)) {
        b->setIcon(ICONOMENU(cImagen));
        b->setIconSize(QSize(28, 28));
    }
    return b;
}

// Each sale key goes through here: a click does nothing without a controller. After the action,
// despues refreshes the lines and the ticket panel, and closes the screen if "Salir" was chosen.
void TFormRestauracion::conectar(QPushButton* b, std::function<void()> f)
{
    connect(b, &QPushButton::clicked, this, [this, f] {
        if (!oMant)
            return;
        f();
        despues();
    });
}

void TFormRestauracion::crearPantalla()
{
    // The design width: 1024 or 1015, as passed to TForm.
    const int nAncho = nOrgWidth;
    // Ticket panel: the open number, customer, total, banner, note and customer keys.
    oPanelTicket = Colocar(new QWidget, 0, 0, 420, 112);
    oPanelTicket->setObjectName(QStringLiteral("oPanelTicket"));
    oPanelTicket->setStyleSheet(QStringLiteral("#oPanelTicket{background:#2B2B2B;}"));
    oPanelTicket->setAttribute(Qt::WA_StyledBackground);
    oLblTituloNumero = Colocar(new QLabel(QStringLiteral("Nº Mesa / Cuenta:")), 6, 4, 180, 22, oPanelTicket);
    oLblTituloNumero->setStyleSheet(QStringLiteral("color:white;font-weight:bold;"));
    // The number and the quick-sale label share one rectangle; ventaRapida shows only one of them
    // at a time.
    oLblNumero = Colocar(new QLabel, 6, 28, 130, 46, oPanelTicket);
    oLblNumero->setStyleSheet(QStringLiteral("background:black;color:#7CFC00;font:bold 22pt 'Arial';"));
    oLblNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLblRapida = Colocar(new QLabel(QStringLiteral("Barra")), 6, 28, 130, 46, oPanelTicket);
    oLblRapida->setStyleSheet(QStringLiteral("background:black;color:#FF4040;font:bold 20pt 'Arial';"));
    oLblRapida->setAlignment(Qt::AlignCenter);
    oLblRapida->hide();
    oLblCliente = Colocar(new QLabel, 142, 4, 272, 22, oPanelTicket);
    oLblCliente->setStyleSheet(QStringLiteral("color:#FFD700;"));
    oLblTotal = Colocar(new QLabel, 142, 28, 272, 46, oPanelTicket);
    oLblTotal->setStyleSheet(QStringLiteral("background:black;color:#7CFC00;font:bold 22pt 'Arial';"));
    oLblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until the controller calls seguridad to show it.
    oBtnSeguridad = tecla(MODO_VENDEDOR, QString(), 6, 80, 130, 28, oPanelTicket);
    oBtnSeguridad->setStyleSheet(estiloTecla(QStringLiteral("#FFD700")));
    oBtnSeguridad->hide();
    oBtnNota = tecla(l3 ? QStringLiteral("Anotar") : QStringLiteral("Nota"), QStringLiteral("nota_32"), 142, 80, 134, 28,
                     oPanelTicket);
    oBtnCliente = tecla(l3 ? QStringLiteral("Clientes") : QStringLiteral("Cliente"), QString(), 280, 80, 134, 28,
                        oPanelTicket);

    // Lines with their page arrows and the bin between them.
    oBrwLineas = Colocar(new TBrowse, 0, 114, 372, 330);
    oBrwLineas->setObjectName(QStringLiteral("oBrwLineas"));
    oBrwLineas->setFocusPolicy(Qt::NoFocus);
    // Its hidden columns stay hidden: the widths are the screen's own.
    oBrwLineas->lAjustarAlRecolocar = false;
    // The two arrows fill the top and the bottom 100 pixels of the lines' 330-pixel column (114 to
    // 444). The 70-pixel bin at 244 to 314 leaves 30 pixels on each side, within the 130-pixel
    // gap.
    oBtnLinAnt = Colocar(new QToolButton, 374, 114, 46, 100);
    oBtnPapelera = Colocar(new QToolButton, 374, 244, 46, 70);
    oBtnLinSig = Colocar(new QToolButton, 374, 344, 46, 100);
    oBtnLinAnt->setArrowType(Qt::UpArrow);
    oBtnLinSig->setArrowType(Qt::DownArrow);
    oBtnPapelera->setIcon(ICONO(QStringLiteral("eliminar_24x24")));
    oBtnPapelera->setIconSize(QSize(32, 32));
    oBtnPapelera->setObjectName(QStringLiteral("borrarlineas"));
    for (QToolButton* b : {oBtnLinAnt, oBtnLinSig, oBtnPapelera})
        b->setFocusPolicy(Qt::NoFocus);

    // Zoom of the current line and the keypad's display.
    oLblZoom = Colocar(new QLabel, 0, 448, 300, 30);
    oLblZoomCant = Colocar(new QLabel, 302, 448, 118, 30);
    for (QLabel* l : {oLblZoom, oLblZoomCant})
        l->setStyleSheet(QStringLiteral("background:#FFFFE0;border:1px solid #808080;font:bold 11pt 'Arial';"));
    oLblZoomCant->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLblVisor = Colocar(new QLabel, 0, 482, 420, 40);
    oLblVisor->setObjectName(QStringLiteral("oVisorCalc"));
    oLblVisor->setStyleSheet(QStringLiteral("background:black;color:#7CFC00;font:bold 20pt 'Courier New';"));
    oLblVisor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Keypad.
    const QList<QStringList> aFilas{{"7", "8", "9", "C"}, {"4", "5", "6", "+/-"}, {"1", "2", "3", "."}};
    const QHash<QString, QString> aCargo{{"C", "DEL"}, {"+/-", "SIGNO"}, {".", "DECIMAL"}};
    for (int f = 0; f < aFilas.size(); ++f)
        for (int c = 0; c < 4; ++c) {
            const QString t = aFilas[f][c];
            auto* b = tecla(t, QString(), c * 84, 526 + f * 58, 80, 54, nullptr);
            b->setStyleSheet(estiloTecla(QStringLiteral("#F5F5F5")) + QStringLiteral("QPushButton{font:bold 18pt 'Arial';}"));
            // value(t, t) falls back to the caption itself, so "7" is sent as "7" and "C" is sent
            // as "DEL".
            const QString cCargo = aCargo.value(t, t);
            aTeclado.insert(cCargo, b);
            conectar(b, [this, cCargo] { oMant->pulsaTecla(cCargo); });
        }
    // The zero takes two columns (0 to 164) of the fourth row at 700; Cobro fills the rest of that
    // row from 168 to 420.
    auto* b0 = tecla(QStringLiteral("0"), QString(), 0, 700, 164, 54, nullptr);
    b0->setStyleSheet(estiloTecla(QStringLiteral("#F5F5F5")) + QStringLiteral("QPushButton{font:bold 18pt 'Arial';}"));
    aTeclado.insert(QStringLiteral("0"), b0);
    conectar(b0, [this] { oMant->pulsaTecla(QStringLiteral("0")); });
    // The fourth column at x 336 holds Artículo, Cantidad and PVP, beside the keypad's rows.
    oBtnArticulo = tecla(QStringLiteral("Artículo"), QString(), 336, 526, 84, 54, nullptr);
    oBtnCantidad = tecla(TECLA_CANTIDAD, QString(), 336, 584, 84, 54, nullptr);
    oBtnPVP = tecla(QStringLiteral("PVP"), QString(), 336, 642, 84, 54, nullptr);
    oBtnCobro = tecla(l3 ? QStringLiteral("Cobrar") : TECLA_COBRO,
                      l3 ? QStringLiteral("Cobrar_fondo_gris_32") : QStringLiteral("Cobrar"), 168, 700, 252, 54, nullptr);
    oBtnCobro->setStyleSheet(estiloTecla(QStringLiteral("#3CB371"), QStringLiteral("white")) +
                             QStringLiteral("QPushButton{font:bold 16pt 'Arial';}"));

    // Families: two rows of five between their arrows, the path above.
    oLabelFam = Colocar(new QLabel, 424, 0, nAncho - 424, 22);
    oLabelFam->setObjectName(QStringLiteral("oLabelFam"));
    oLabelFam->setStyleSheet(QStringLiteral("font:bold 10pt 'Arial';"));
    oBtnFamAnt = tecla(QString(), QString(), 424, 24, 44, 100, nullptr);
    oBtnFamSig = tecla(QString(), QString(), nAncho - 46, 24, 44, 100, nullptr);
    oBtnFamAnt->setText(QStringLiteral("◄"));
    oBtnFamSig->setText(QStringLiteral("►"));
    oBtnFamAnt->setObjectName(QStringLiteral("oBtnFamAnt"));
    oBtnFamSig->setObjectName(QStringLiteral("oBtnFamSig"));
    // Five keys and four 2-pixel gaps fill the space between the arrows. At 1024 wide: (1024 - 46
    // - 470 - 8) / 5 = 100, so the fifth key ends at 470 + 4 * 102 + 100 = 978, where the right
    // arrow starts. At 1015 the width is 98.
    const int nFamAncho = (nAncho - 46 - 470 - 4 * 2) / 5;
    for (int i = 0; i < 10; ++i) {
        // Index i gives column i % 5 and row i / 5, so the two rows sit at y 24 and 76.
        auto* b = tecla(QString(), QString(), 470 + (i % 5) * (nFamAncho + 2), 24 + (i / 5) * 52, nFamAncho, 48, nullptr);
        b->setObjectName(QStringLiteral("oBtnFam%1").arg(i + 1));
        b->hide();
        aBtnFam << b;
        connect(b, &QPushButton::clicked, this, [this, b, i] {
            if (oGestFam)
                oGestFam->clickBtnFam(b->property("cargo").toString(), i + 1);
        });
    }
    connect(oBtnFamAnt, &QPushButton::clicked, this, [this] { oGestFam->goLeft(); });
    connect(oBtnFamSig, &QPushButton::clicked, this, [this] { oGestFam->goRight(); });

    // Articles: an even grid over the article panel (6 x 4, or 7 x 4 on the older screen).
    const int nCols = l3 ? 6 : 7;
    const int nPanelX = 424, nPanelY = 128, nPanelW = nAncho - 424, nPanelH = 480;
    const int nAltoCaption = 16;
    // At 1024 wide the panel is 600 pixels. With six columns, a tile is 600 / 6 + 1 = 101 wide and
    // 480 / 4 - 17 = 103 high.
    const int nTileW = nPanelW / nCols + 1;
    const int nTileH = nPanelH / 4 - (nAltoCaption + 1);
    for (int i = 0; i < nBtnArt(); ++i) {
        // Tiles step by nTileW - 1, so neighbours share their 1-pixel border. Rows step by the
        // tile plus its 17-pixel caption, that is 120.
        const int x = nPanelX + (i % nCols) * (nTileW - 1);
        const int y = nPanelY + (i / nCols) * (nTileH + nAltoCaption + 1);
        // The last column is clipped to the screen edge. At 1024 wide, column 6 starts at 424 + 5
        // * 100 = 924 and is 100 wide.
        const int w = qMin(nTileW, nAncho - x);
        // Each slot has a text key, a photo key and a caption strip at the same place.
        // botonArticulo shows either the text key or the photo key, and the caption below it when
        // there is one.
        auto* t = tecla(QString(), QString(), x, y, w, nTileH, nullptr);
        t->setObjectName(QStringLiteral("oLabelArt%1").arg(i + 1));
        auto* im = Colocar(new QToolButton, x, y, w, nTileH);
        im->setObjectName(QStringLiteral("oImageArt%1").arg(i + 1));
        im->setFocusPolicy(Qt::NoFocus);
        // The caption strip starts one pixel above the tile's bottom, overlapping its border.
        auto* l = Colocar(new QLabel, x, y + nTileH - 1, w, nAltoCaption + 1);
        l->setObjectName(QStringLiteral("oLabelTxt%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background:%1;color:white;border:1px solid #404040;").arg(kRojo));
        t->hide();
        im->hide();
        l->hide();
        aLabelArt << t;
        aImageArt << im;
        aLabelTxt << l;
        auto pulsar = [this](QWidget* w) {
            if (!oMant)
                return;
            const QString c = w->property("cargo").toString();
            // While buttons are being reordered and no article is chosen yet, a click chooses this
            // one and marks it red. despues is skipped; the next click is sent through
            // bMueveArticulo to the place the article moves to.
            if (oMant->lPantOrdenBtns && oMant->codigoSelecOrden.isEmpty()) {
                oMant->ClickBtnImage(c);
                marcarArticulo(c, true);
                return;
            }
            oMant->ClickBtnImage(c);
            despues();
        };
        connect(t, &QPushButton::clicked, this, [t, pulsar] { pulsar(t); });
        connect(im, &QToolButton::clicked, this, [im, pulsar] { pulsar(im); });
    }

    // Foot panel: article arrows and the sale keys.
    oPanelPieFoto = Colocar(new QWidget, 424, 610, nAncho - 424, 149);
    oPanelPieFoto->setObjectName(QStringLiteral("oPanelPieFoto"));
    const int nPieW = nAncho - 424;
    oBtnArtAnt = tecla(QStringLiteral("◄"), QString(), 0, 4, 70, 64, oPanelPieFoto);
    oBtnArtSig = tecla(QStringLiteral("►"), QString(), nPieW - 72, 4, 70, 64, oPanelPieFoto);
    oBtnArtAnt->setObjectName(QStringLiteral("oBtnArtAnt"));
    oBtnArtSig->setObjectName(QStringLiteral("oBtnArtSig"));
    connect(oBtnArtAnt, &QPushButton::clicked, this, [this] { oGestFam->oGestArt.goLeft(); });
    connect(oBtnArtSig, &QPushButton::clicked, this, [this] { oGestFam->oGestArt.goRight(); });
    // Four keys sit between the 70-pixel arrows with 4-pixel gaps. At 600 wide: (600 - 148 - 12) /
    // 4 = 110, so the keys sit at 74, 188, 302 and 416 and end at 526, before the right arrow at
    // 528.
    const int nKeyW = (nPieW - 148 - 3 * 4) / 4;
    oBtnMesas = tecla(TECLA_MESAS, l3 ? QStringLiteral("Cuentas_fondo_gris_32") : QStringLiteral("nota_32"), 74, 4, nKeyW,
                      64, oPanelPieFoto);
    oBtnBarra = tecla(QStringLiteral("Inicio Barra"), QStringLiteral("24BolaVerde"), 74 + (nKeyW + 4), 4, nKeyW, 64,
                      oPanelPieFoto);
    oBtnCajon = tecla(QStringLiteral("Abrir Cajón"),
                      l3 ? QStringLiteral("abrecajon_fondo_gris_32") : QStringLiteral("Cantidad_32"), 74 + 2 * (nKeyW + 4),
                      4, nKeyW, 64, oPanelPieFoto);
    oBtnImprimir = tecla(TECLA_IMPRIMIR, l3 ? QStringLiteral("print_fondo_gris_32") : QStringLiteral("ImprimirTicket"),
                         74 + 3 * (nKeyW + 4), 4, nKeyW, 64, oPanelPieFoto);
    oBtnComanda = tecla(QStringLiteral("Cerrar / Enviar  Comanda"), QString(), 0, 74, 220, 60, oPanelPieFoto);
    oBtnOtros = tecla(TECLA_OTROS, l3 ? QStringLiteral("Otros_flecha_fondo_gris_32bmp") : QStringLiteral("mas"), 224, 74,
                      120, 60, oPanelPieFoto);
    // On the l3 screen the date is kept narrow to leave room for the logo at 474.
    oLblFecha = Colocar(new QLabel, 350, 74, l3 ? 120 : nPieW - 352, 26, oPanelPieFoto);
    oLblFecha->setStyleSheet(QStringLiteral("font:bold 12pt 'Arial';"));
    if (l3) {
        // The product's logo: the scale terminal's about box.
        oBtnLogo = Colocar(new QToolButton, 474, 74, nPieW - 476, 28, oPanelPieFoto);
        oBtnLogo->setObjectName(QStringLiteral("oBtnLogo"));
        oBtnLogo->setFocusPolicy(Qt::NoFocus);
        oBtnLogo->setAutoRaise(true);
        oBtnLogo->setCursor(Qt::PointingHandCursor);
        oBtnLogo->setIcon(QIcon(IMAGENMENU(QStringLiteral("TACTIL_Logo_Zorv_grisoscuro_Pie"), QSize(110, 24))));
        oBtnLogo->setIconSize(QSize(110, 24));
        connect(oBtnLogo, &QToolButton::clicked, this, [this] {
            if (oMant)
                oMant->clickAcercaDe();
        });
    }
    // Stays hidden unless ajustarBascula fills it in for a scale terminal.
    oLblVersion = Colocar(new QLabel, 350, 104, nPieW - 352, 26, oPanelPieFoto);
    oLblVersion->hide();

    for (QPushButton* b : {oBtnMesas, oBtnBarra, oBtnCajon, oBtnImprimir, oBtnComanda, oBtnOtros})
        b->setStyleSheet(estiloTecla(kGrisTecla) + QStringLiteral("QPushButton{font:bold 9pt 'Arial';}"));
    // A green ball: quick sale is not running.
    oBtnBarra->setIcon(bola(QColor(40, 170, 60)));
    // With their pictures the captions may not fit on one line.
    ajustarTeclas();
    // The controller enables and relabels keys by these names through activarTecla and textoTecla.
    // Keys left out of this map (Cajón, Cliente, PVP, the keypad) cannot be reached that way.
    aTeclas = {{TECLA_MESAS, oBtnMesas},     {TECLA_IMPRIMIR, oBtnImprimir}, {TECLA_COBRO, oBtnCobro},
               {TECLA_OTROS, oBtnOtros},     {TECLA_NOTA, oBtnNota},         {TECLA_BARRA, oBtnBarra},
               {TECLA_CANTIDAD, oBtnCantidad}, {TECLA_COMANDA, oBtnComanda}};
    // Keys on the controller (the seller check runs there with the key's cargo).
    conectar(oBtnArticulo, [this] { oMant->ClickBtnCodigo(); });
    conectar(oBtnCantidad, [this] { oMant->ClickBtnCantidad(); });
    conectar(oBtnPVP, [this] { oMant->ClickBtnPrecio(); });
    conectar(oBtnCobro, [this] { oMant->ClickBtnCobros(); });
    conectar(oBtnComanda, [this] { oMant->cerrarMesas(); });
    conectar(oBtnMesas, [this] { oMant->ClickBtnMesas(); });
    conectar(oBtnBarra, [this] { oMant->ClickBtnBarra(); });
    conectar(oBtnCajon, [this] { oMant->AbreCajon(); });
    conectar(oBtnImprimir, [this] {
        // On the l3 screen at a scale terminal with a scale, this key advances the paper instead
        // of printing; ajustarBascula relabels it to match.
        if (l3 && oMant->isDibal() && oMant->bascula())
            oMant->bascula()->f_avanzapapel();
        else
            oMant->imprimeTicketSinCobrar();
    });
    conectar(oBtnOtros, [this] {
        // While the maintenance panel is open, "Otras Opciones" does nothing.
        if (!lPanelMantenimiento)
            clickOtros();
    });
    conectar(oBtnNota, [this] { clickNota(); });
    conectar(oBtnCliente, [this] { oMant->asignaClienteAcuenta(); });
    conectar(oBtnSeguridad, [this] { oMant->conmutaSeguridad(); });
    // Connected directly rather than through conectar; clickPapelera itself returns when there is
    // no controller.
    connect(oBtnPapelera, &QToolButton::clicked, this, [this] {
        clickPapelera();
        despues();
    });
    connect(oBtnLinAnt, &QToolButton::clicked, this, [this] {
        // Pages up by ten rows and never goes below row 1. For example, from row 7 it goes to
        // max(1, -3) = 1. An empty grid is left alone.
        const int n = qMax(1, oBrwLineas->nAt() - 10);
        if (oBrwLineas->nLen() > 0)
            oBrwLineas->GoTo(n);
    });
    connect(oBtnLinSig, &QToolButton::clicked, this, [this] {
        // Pages down by ten rows, clamped to the last row. For example, with 15 rows it goes from
        // row 12 to row 15. An empty grid gives 0 and nothing happens.
        const int n = qMin(oBrwLineas->nLen(), oBrwLineas->nAt() + 10);
        if (n > 0)
            oBrwLineas->GoTo(n);
    });
}

void TFormRestauracion::crearDatos()
{
    // Without the shared connection nothing is created: oMant stays null, so the keys' handlers
    // return at once.
    if (!oP || !oP->oMySQL)
        return;
    TPGconnection* c = oP->oMySQL.get();
    // The controller first: the datasets opened after it join its table group.
    oMant = std::make_unique<TMantRestauracion>(this, this);
    // The && chain stops at the first table that fails to open. lOk is then false and
    // ABRIRTPVTACTIL does not show the screen.
    auto abrir = [&](std::unique_ptr<TMySQLdataset>& d, const char* cTabla) {
        d = std::make_unique<TMySQLdataset>(c, QString::fromLatin1(cTabla));
        return d->Open();
    };
    lOk = abrir(oSQLfaccli_, "faccli") && abrir(oSQLlineasdoc_, "lineasdoc") &&
          abrir(oSQLvencimientos_, "vencimientos") && abrir(oSQLhistcobpag_, "histcobpag") &&
          abrir(oSQLcliente_, "cliente") && abrir(oSQLarticu_, "articu") && abrir(oSQLldtofam_, "ldtofam") &&
          abrir(oSQLVende_, "vende");
    if (!lOk)
        return;
    // Tickets are searched in the order document type, series, number.
    oSQLfaccli_->OrdSetFocus(QStringLiteral("tipodoc,seriefac,numfac"));
    // The menu's screen makes its tickets of the ordinary regime.
    if (l3)
        oSQLfaccli_->SetDefaultValue(QStringLiteral("tipofcl"), TValor(QStringLiteral("S")));
    oSQLvencimientos_->lSinControles = true;
    oSQLhistcobpag_->lSinControles = true;
    // The unique_ptr members own the datasets; these plain pointers are non-owning views of the
    // same objects.
    oSQLfaccli = oSQLfaccli_.get();
    oSQLlineasdoc = oSQLlineasdoc_.get();
    oSQLvencimientos = oSQLvencimientos_.get();
    oSQLhistcobpag = oSQLhistcobpag_.get();
    oSQLcliente = oSQLcliente_.get();
    oSQLarticu = oSQLarticu_.get();
    oSQLldtofam = oSQLldtofam_.get();
    oSQLVende = oSQLVende_.get();

    // The lines, read-only here.
    oLineas_ = std::make_unique<TZorvLineas>(oSQLlineasdoc_.get(), EMPRESADOC());
    oLineas_->cNameLineas = QStringLiteral("lineasdoc");
    // "E": whether the line's comanda went to the kitchen or is still to go.
    TColumnaBrowse& cE = oBrwLineas->AddColumn(QStringLiteral("E"), QStringLiteral("comandacerrada"), 22);
    cE.nAlign = Qt::AlignCenter;
    // Only the icon is shown in this column. The grid's rows count from 0 and the lines from 1,
    // hence nFila + 1.
    cE.bRol = [this](int nFila, int nRol) -> QVariant {
        if (nRol == Qt::DisplayRole)
            return QString();
        if (nRol != Qt::DecorationRole || !oLineas_)
            return {};
        const bool lCerrada = oLineas_->getValueColByFila(QStringLiteral("comandacerrada"), nFila + 1).toLogico();
        return QVariant::fromValue(QIcon(IMAGENMENU(TMantRestauracion::imagenComanda(lCerrada))));
    };
    oBrwLineas->AddColumn(QStringLiteral("Descripción"), QStringLiteral("concepto"), 136);
    TColumnaBrowse& cCant =
        oBrwLineas->AddColumn(l3 ? QStringLiteral("Cantidad") : QStringLiteral("Unid"), QStringLiteral("cantidad"), 72);
    // At a scale terminal the controller draws the quantity cells.
    cCant.bRol = [this](int nFila, int nRol) -> QVariant {
        // Only text and colours are supplied; any other role falls back to the grid's default.
        if (!oMant || (nRol != Qt::DisplayRole && nRol != Qt::ForegroundRole && nRol != Qt::BackgroundRole))
            return {};
        const TCeldaCantidad c = oMant->setColorCantidad(nFila + 1);
        if (nRol == Qt::DisplayRole)
            return c.cTexto.isEmpty() ? QVariant() : QVariant(c.cTexto);
        // A negative colour means none. A 24-bit RGB value gets full alpha added; for example,
        // 0x000080 becomes the opaque 0xFF000080.
        const int n = nRol == Qt::ForegroundRole ? c.nColorTexto : c.nColorFondo;
        return n < 0 ? QVariant() : QVariant::fromValue(QBrush(QColor(QRgb(unsigned(n) | 0xff000000u))));
    };
    oBrwLineas->AddColumn(QStringLiteral("Precio"), QStringLiteral("precioii"), 60);
    oBrwLineas->AddColumn(QStringLiteral("T. Línea"), QStringLiteral("tlineaii"), 70);
    // Kept by the grid but not shown.
    for (const char* c : {"codart", "dto", "iva", "precio", "tlinea", "sacogranel"})
        oBrwLineas->AddColumn(QString::fromLatin1(c), QString::fromLatin1(c), 0).lVisible = false;
    // The company's masks of sales quantity, price and line total.
    const TEmpresaDoc e = EMPRESADOC();
    const QStringList aCampos{QStringLiteral("cantidad"), QStringLiteral("precioii"), QStringLiteral("tlineaii")};
    const QStringList aDefecto{QStringLiteral("99,999.999"), QStringLiteral("999,999.99"), QStringLiteral("999,999.99")};
    for (int i = 0; i < 3; ++i) {
        // Masks 1, 2 and 3 are those of quantity, price and line total, in the order of aCampos.
        // An empty mask takes the matching default.
        const QString cMascara = e.DevMasc(i + 1);
        oBrwLineas->aCols()[oBrwLineas->nColumnaPorCargo(aCampos[i])].cPicture =
            cMascara.isEmpty() ? aDefecto[i] : cMascara;
    }
    // The adapter binds the grid to the lines. The lines are made read-only after it, so sales
    // change them only through the controller.
    oLineasQt_ = std::make_unique<TZorvLineasQt>(oBrwLineas, oLineas_.get());
    oLineas = oLineas_.get();
    oLineas_->disableEdit();
    // The line total in navy, on the menu's screen in the house red.
    if (TColLineas* c = oLineas_->getColByNameField(QStringLiteral("tlineaii")))
        c->nColortxt = l3 ? RGBCOLOR(199, 76, 20) : RGBCOLOR(0, 0, 128);

    // Set before create, so the controller starts with VAT-inclusive prices.
    oMant->setIvaInc(true); // prices with VAT
    oMant->create();
    // Family and article buttons.
    oGestFam = std::make_unique<TGestionBtnFam>(c, this);
    if (l3) {
        oGestFam->nColor = oGestFam->nCGrad = 0xEAEBE9;
        oGestFam->nColorSelec = oGestFam->nCSelecGrad = 0xC74C14;
        oGestFam->nCTextSelec = 0xFFFFFF;
        oGestFam->nCText = 0x000000;
    } else {
        // Off the l3 screen the family colours follow the system highlight. The gradient's end is
        // the same colour lightened by 60%.
        const QColor a = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // The alpha byte is stripped to give the 24-bit value that hex() expects.
        oGestFam->nColor = a.rgb() & 0xFFFFFF;
        oGestFam->nCGrad = a.lighter(160).rgb() & 0xFFFFFF;
    }
    // The article manager is told the number of slots before create fills them.
    oGestFam->oGestArt.setNumeroBotones(nBtnArt());
    if (l3)
        oGestFam->oGestArt.nColorUnico = 0xEAEBE9;
    oGestFam->oGestArt.lisPDA = oMant->lisPDA;
    oGestFam->oGestArt.nSizeLabelArt = oMant->nSizeLabelArt;
    oGestFam->create();
    actualizarTicket();
}

void TFormRestauracion::modoTrabajo()
{
    if (!oMant || oMant->isModoBar())
        return;
    // These captions replace the ones fitted in crearPantalla. Because they no longer equal
    // "textoAjustado", the next ajustarTeclas fits these new captions.
    oBtnComanda->setText(QStringLiteral("Cerrar Ticket"));
    oBtnMesas->setText(QStringLiteral("Cuentas"));
    // The l3 key gets a single line and leaves the wrapping to ajustarTexto; the other key breaks
    // its caption explicitly.
    oBtnBarra->setText(l3 ? QStringLiteral("Venta Rápida") : QStringLiteral("Venta\nRápida"));
    oLblRapida->setText(QStringLiteral("Venta"));
    oLblTituloNumero->setText(QStringLiteral("Nº Cuenta abierta:"));
}

void TFormRestauracion::ajustarBascula()
{
    // Only a scale terminal that is not a PDA needs room for the scale's display.
    if (!oMant || !oMant->isDibal() || oMant->lisPDA)
        return;
    // Room for the scale's display strip above the ticket panel.
    const int nAlto = ALTOVISORBASCULA();
    for (QWidget* w : std::initializer_list<QWidget*>{oPanelTicket}) {
        const auto c = TControl::de(w);
        if (c)
            Colocar(w, c->rect().x(), c->rect().y() + nAlto, c->rect().width(), c->rect().height());
    }
    // The lines and their arrow column shrink by it: the arrows at both ends
    // of the lines, the bin centred between them, nothing over anything.
    const auto b = TControl::de(oBrwLineas), a = TControl::de(oBtnLinAnt), s = TControl::de(oBtnLinSig),
               p = TControl::de(oBtnPapelera);
    if (b && a && s && p) {
        const QRect rB = b->rect(), rA = a->rect(), rS = s->rect(), rP = p->rect();
        // With a hypothetical 40-pixel strip: the column starts at 154 and is max(80, 290) = 290
        // high. The arrows scale to max(20, 100 * 290 / 330) = 87. The bin keeps min(70, 290 - 174
        // - 8) = 70 and sits at 154 + 110 = 264.
        const int nArriba = rB.y() + nAlto, nAltoCol = qMax(80, rB.height() - nAlto);
        const int nFlecha = qMax(20, rA.height() * nAltoCol / qMax(1, rB.height()));
        const int nBin = qMax(16, qMin(rP.height(), nAltoCol - 2 * nFlecha - 8));
        Colocar(oBrwLineas, rB.x(), nArriba, rB.width(), nAltoCol);
        Colocar(oBtnLinAnt, rA.x(), nArriba, rA.width(), nFlecha);
        Colocar(oBtnLinSig, rS.x(), nArriba + nAltoCol - nFlecha, rS.width(), nFlecha);
        Colocar(oBtnPapelera, rP.x(), nArriba + (nAltoCol - nBin) / 2, rP.width(), nBin);
    }
    // The version line names the scale model, chosen by isKubrix, and is shown only here.
    oLblVersion->setText(oMant->isKubrix() ? QStringLiteral("Versión 1.2 Rel 02200716 - Kubrix Grammeta")
                                           : QStringLiteral("Versión 1.2 Rel 02200716 - Dibal CS1100"));
    oLblVersion->show();
    // On this screen the print key of a scale terminal advances the scale's paper.
    if (l3 && oBtnImprimir)
        oBtnImprimir->setText(QStringLiteral("Avance Papel"));
}

void TFormRestauracion::tragarTeclas(QWidget* w)
{
    // Typed keys reach only the screen, which hands them to the keypad.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // On the l3 screen labels get no filter; every other child's keys are caught by
        // eventFilter.
        if (l3 && qobject_cast<QLabel*>(c))
            continue;
        c->installEventFilter(this);
    }
}

// -------------------------------------------------------------- the view

void TFormRestauracion::visor(const QString& cTexto)
{
    oLblVisor->setText(cTexto);
}

void TFormRestauracion::zoom(const QString& cDescripcion, const QString& cCantidad)
{
    oLblZoom->setText(cDescripcion);
    oLblZoomCant->setText(cCantidad);
}

void TFormRestauracion::fecha(const QString& cTexto)
{
    oLblFecha->setText(cTexto);
}

void TFormRestauracion::activarTecla(const QString& cTecla, bool lActiva)
{
    // An unknown key name is ignored.
    QPushButton* b = aTeclas.value(cTecla);
    if (!b)
        return;
    if (b == oBtnOtros) {
        // The controller's wish for "Otras Opciones" is remembered, so that closing the
        // maintenance panel can restore it. While the panel is open the key stays disabled.
        lOtrosActiva_ = lActiva;
        lActiva = lActiva && !lPanelMantenimiento;
    }
    b->setEnabled(lActiva);
}

void TFormRestauracion::panelMantenimiento(bool lAbierto)
{
    lPanelMantenimiento = lAbierto;
    if (oBtnOtros)
        oBtnOtros->setEnabled(!lAbierto && lOtrosActiva_);
}

void TFormRestauracion::textoTecla(const QString& cTecla, const QString& cTexto)
{
    ajustarTexto(aTeclas.value(cTecla), cTexto);
}

void TFormRestauracion::ajustarTeclas()
{
    // A caption set since the last fitting (a work mode's own) is the one to fit.
    for (QPushButton* b : {oBtnMesas, oBtnBarra, oBtnCajon, oBtnImprimir, oBtnComanda, oBtnOtros})
        if (b)
            ajustarTexto(b, b->property("textoTecla").isValid() && b->text() == b->property("textoAjustado").toString()
                                ? b->property("textoTecla").toString()
                                : b->text());
}

void TFormRestauracion::ajustarTexto(QPushButton* b, const QString& cTexto)
{
    if (!b)
        return;
    // The caption as given: the key is fitted again when the screen changes size.
    b->setProperty("textoTecla", cTexto);
    // Polishing first applies the stylesheet's font, so the measurements below use the font the
    // key will draw with.
    b->ensurePolished();
    // A caption wider than its key ("Cantidad / Peso") goes on lines of its own inside it.
    auto* l = b->findChild<QLabel*>(QStringLiteral("rotulo"));
    // The room the text cannot use: the style's button margin on both sides, plus the icon and a
    // 4-pixel gap when there is an icon. For example, a 28-pixel icon adds 32.
    const int nMargen = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                        (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    int nAnchoTexto = 0;
    for (const QString& c : cTexto.split(u'\n'))
        nAnchoTexto = qMax(nAnchoTexto, b->fontMetrics().horizontalAdvance(c));
    // The caption is measured by its widest line, so captions with explicit breaks are judged line
    // by line.
    if (nAnchoTexto + nMargen <= b->width()) {
        // Any earlier label caption is cleared, so the two captions never show together.
        if (l)
            l->clear();
        b->setText(cTexto);
        b->setProperty("textoAjustado", b->text());
        return;
    }
    // Beside its picture the caption breaks into lines of the key's own text
    // ("Imprimir" over "Ticket"), the picture staying at its left.
    if (!b->icon().isNull()) {
        if (l)
            l->clear();
        b->setText(PARTIRTEXTO(cTexto, b->font(), b->width() - nMargen));
        b->setProperty("textoAjustado", b->text());
        return;
    }
    // Without an icon the caption moves to the "rotulo" label and the button's own text is
    // emptied. The accessible name keeps the caption available to assistive tools.
    b->setText(QString());
    b->setAccessibleName(cTexto);
    ROTULAR(b, cTexto, b->font(), QStringLiteral("black"));
    b->setProperty("textoAjustado", b->text());
}

void TFormRestauracion::ventaRapida(bool lActiva, const QString& cEtiqueta)
{
    // An empty label keeps the previous wording.
    if (!cEtiqueta.isEmpty())
        oLblRapida->setText(cEtiqueta);
    oLblRapida->setVisible(lActiva);
    oLblNumero->setVisible(!lActiva);
    // Red while quick sale runs, green otherwise.
    oBtnBarra->setIcon(bola(lActiva ? QColor(220, 40, 40) : QColor(40, 170, 60)));
}

void TFormRestauracion::mesa(qint64 nNumero)
{
    // Zero or a negative number clears the display.
    oLblNumero->setText(nNumero > 0 ? QString::number(nNumero) : QString());
}

void TFormRestauracion::seguridad(bool lVisible, bool lAdministrador, const QString& cTexto)
{
    oBtnSeguridad->setVisible(lVisible);
    oBtnSeguridad->setText(cTexto);
    oBtnSeguridad->setStyleSheet(estiloTecla(lAdministrador ? QStringLiteral("#3CB371") : QStringLiteral("#FFD700")));
}

void TFormRestauracion::lineas()
{
    oBrwLineas->Refresh();
    // The grid follows the lines' current record, at least row 1.
    if (oLineas_ && oLineas_->getNumFilas() > 0)
        oBrwLineas->GoTo(qMax(1, oLineas_->recno()));
    actualizarTicket();
}

void TFormRestauracion::focoLineas()
{
    setFocus();
}

void TFormRestauracion::actualizarTicket()
{
    if (!oMant)
        return;
    const qint64 n = oMant->numeroAbierto();
    // The number is written unless the quick-sale label is shown in its place. Only 1 to 999 are
    // displayed; 0 or anything above 999 leaves the display blank.
    if (oLblNumero->isVisible() || !oLblRapida->isVisible())
        oLblNumero->setText(n > 0 && n <= 999 ? QString::number(n) : QString());
    const bool lAbierto = n > 0;
    oLblCliente->setText(lAbierto ? oMant->cab(QStringLiteral("rsocialc")).toTexto().trimmed() : QString());
    // With no open ticket (number 0), the customer and the total are cleared.
    oLblTotal->setText(lAbierto ? TRANSFORMNUM(oMant->cab(QStringLiteral("tfaccl")).toDecimal(),
                                               QStringLiteral("999,999.99")).trimmed() +
                                      QStringLiteral(" €")
                                : QString());
    // The comanda key is enabled only while the comanda has something pending.
    oBtnComanda->setEnabled(oMant->oComanda && oMant->oComanda->pendiente());
}

void TFormRestauracion::despues()
{
    // Runs after every key action, so the grid and ticket panel always show the controller's
    // latest state.
    if (oLineas_)
        oBrwLineas->Refresh();
    actualizarTicket();
    // lSalir is set by "Salir". lCerrando_ keeps a despues that runs while done is saving from
    // starting a second close.
    if (lSalir && !lCerrando_)
        done(IDOK);
}

// ------------------------------------------------------------ the buttons

void TFormRestauracion::botonFamilia(int i, bool lVisible, const QString& cCargo, const QString& cTexto)
{
    // Positions are 1-based; an out-of-range index is ignored.
    if (i < 1 || i > aBtnFam.size())
        return;
    QPushButton* b = aBtnFam[i - 1];
    // The click handler reads the "cargo" property back when it sends the family.
    b->setProperty("cargo", cCargo);
    b->setProperty("texto", cTexto);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    ROTULAR(b, cTexto, f, QStringLiteral("black"));
    b->setVisible(lVisible);
}

void TFormRestauracion::colorFamilia(int i, bool lPulsado)
{
    if (i < 1 || i > aBtnFam.size() || !oGestFam)
        return;
    const TGestionBtnFam& g = *oGestFam;
    // The caption is drawn by the "rotulo" label, so its colour is set there as well as on the
    // button.
    if (auto* l = aBtnFam[i - 1]->findChild<QLabel*>(QStringLiteral("rotulo")))
        l->setStyleSheet(QStringLiteral("background:transparent;color:%1;").arg(hex(lPulsado ? g.nCTextSelec : g.nCText)));
    // A vertical gradient from the first colour to the second; the pressed set is used for the
    // selected family.
    aBtnFam[i - 1]->setStyleSheet(
        QStringLiteral("QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2);color:%3;"
                       "border:1px solid #808080;border-radius:4px;font:bold 9pt 'Arial';}")
            .arg(hex(lPulsado ? g.nColorSelec : g.nColor), hex(lPulsado ? g.nCSelecGrad : g.nCGrad),
                 hex(lPulsado ? g.nCTextSelec : g.nCText)));
}

void TFormRestauracion::flechasFamilia(bool lAnterior, bool lSiguiente)
{
    // An arrow with nowhere to go is not shown.
    oBtnFamAnt->setEnabled(lAnterior);
    oBtnFamSig->setEnabled(lSiguiente);
    oBtnFamAnt->setVisible(lAnterior);
    oBtnFamSig->setVisible(lSiguiente);
}

void TFormRestauracion::rutaFamilia(const QString& cTexto)
{
    oLabelFam->setText(cTexto);
}

void TFormRestauracion::botonArticulo(int i, const TSlotArt& s)
{
    if (i < 1 || i > aLabelArt.size())
        return;
    QPushButton* t = aLabelArt[i - 1];
    QToolButton* im = aImageArt[i - 1];
    QLabel* l = aLabelTxt[i - 1];
    // All three widgets are hidden first, so a slot reused after paging never shows what it held
    // before.
    t->hide();
    im->hide();
    l->hide();
    if (!s.lVisible)
        return;
    if (s.lFoto) {
        QPixmap p;
        p.loadFromData(s.foto);
        im->setIcon(QIcon(p));
        // The photo fills the key less a 2-pixel border on each side.
        im->setIconSize(im->size() - QSize(4, 4));
        im->setProperty("cargo", s.cCargo);
        im->setToolTip(s.cTexto);
        im->show();
    } else {
        t->setProperty("cargo", s.cCargo);
        t->setStyleSheet(estiloTecla(hex(s.nColor)) + QStringLiteral("QPushButton{font:%1pt 'Arial';}").arg(s.nSizeTexto));
        ROTULAR(t, s.cTexto, QFont(QStringLiteral("Arial"), s.nSizeTexto), QStringLiteral("black"));
        t->show();
    }
    if (!s.cCaption.isEmpty()) {
        l->setText(s.cCaption);
        QFont f = l->font();
        f.setPointSize(s.nSizeCaption);
        l->setFont(f);
        l->show();
        l->raise();
    }
    // The article chosen for a move stays marked when paging brings it back into view.
    if (s.cCargo == cMarcado_)
        marcarArticulo(s.cCargo, true);
}

void TFormRestauracion::flechasArticulo(bool lAnterior, bool lSiguiente)
{
    oBtnArtAnt->setEnabled(lAnterior);
    oBtnArtSig->setEnabled(lSiguiente);
    oBtnArtAnt->setVisible(lAnterior);
    oBtnArtSig->setVisible(lSiguiente);
}

void TFormRestauracion::focoPantalla()
{
    setFocus();
}

void TFormRestauracion::marcarArticulo(const QString& cCodart, bool lMarcado)
{
    // At most one article is marked; unmarking clears the choice.
    cMarcado_ = lMarcado ? cCodart : QString();
    for (int i = 0; i < aLabelArt.size(); ++i) {
        const bool l = lMarcado && aLabelArt[i]->property("cargo").toString() == cCodart;
        const bool m = lMarcado && aImageArt[i]->property("cargo").toString() == cCodart;
        // A photo key's whole sheet is replaced. A text key's red border is removed before it is
        // appended again, so repeated calls never stack borders on its own colours.
        aImageArt[i]->setStyleSheet(m ? QStringLiteral("QToolButton{border:4px solid red;}") : QString());
        if (aLabelArt[i]->isVisible()) {
            QString c = aLabelArt[i]->styleSheet();
            c.remove(QStringLiteral("QPushButton{border:4px solid red;}"));
            aLabelArt[i]->setStyleSheet(l ? c + QStringLiteral("QPushButton{border:4px solid red;}") : c);
        }
    }
}

// ---------------------------------------------------------------- the keys

void TFormRestauracion::clickNota()
{
    // Nothing happens with no lines, or when the current line's comanda is already closed.
    if (!oLineas_ || oLineas_->getNumFilas() == 0 || oLineas_->get(QStringLiteral("comandacerrada")).toLogico())
        return;
    if (!oMant->oComanda || !oMant->oComanda->pendiente()) {
        MSGINFO(MSG_SIN_PRODUCTOS_COMANDA, TITULO_ATENCION);
        return;
    }
    // The note goes to the comanda for the current line's article code.
    oMant->comanda(oLineas_->get(QStringLiteral("codart")).toTexto().trimmed());
}

void TFormRestauracion::clickPapelera()
{
    if (!oMant)
        return;
    // Both paths pass the bin's object name. The l3 screen uses clickDelLinea; the other screen
    // uses delLinea.
    if (l3)
        oMant->clickDelLinea(QStringLiteral("borrarlineas"));
    else
        oMant->delLinea(QStringLiteral("borrarlineas"));
}

void TFormRestauracion::clickOtros()
{
    // The seller must first pass the check for the options key itself. In the panel, an option
    // without a cargo needs no further check.
    if (!oMant->check(QStringLiteral("botonotros")))
        return;
    const QString c = ELEGIROTROS(oMant->isDibal(), oP && oP->lTecnico, this,
                                  [this](const QString& cCargo) { return cCargo.isEmpty() || oMant->check(cCargo); });
    if (!c.isEmpty())
        opcionOtros(c);
}

void TFormRestauracion::opcionOtros(const QString& cOpcion)
{
    // A scale's window is hidden while a dialog is open and shown again afterwards.
    TBascula* b = oMant ? oMant->bascula() : nullptr;
    auto abrir = [&](const QString& cDialogo, QVariantMap d) {
        if (b)
            b->f_hideWindow();
        UI().dialogo(cDialogo, d);
        if (b)
            b->f_showWindow();
    };
    // The named dialogs receive the controller as TMantTPV* in "mant".
    const QVariant vMant = QVariant::fromValue(static_cast<TMantTPV*>(oMant.get()));
    // Looking only: what changes money, prices or buttons is refused.
    const bool lSoloConsulta = cPermiso.trimmed().toUpper() == u"C";
    // With permission "C" only Salir, Ventas, Gráficas, Ver Cierre and Tickets are allowed; any
    // other option shows a message and stops here.
    if (lSoloConsulta && cOpcion != OTR_SALIR && cOpcion != OTR_VENTAS && cOpcion != OTR_GRAFICAS &&
        cOpcion != OTR_VERX && cOpcion != OTR_TICKETS) {
        MSGSTOP(MSG_SOLO_CONSULTA_TPV, TFmenus::TITULO_SIN_ACCESO);
        despues();
        return;
    }
    const QVariant vPermiso(cPermiso);
    // "Salir" only sets the flag; the despues at the end then closes through done.
    if (cOpcion == OTR_SALIR)
        lSalir = true;
    else if (cOpcion == OTR_BOTONES || cOpcion == OTR_PEDIDOS)
        oMant->CambiaORDENtactil();
    else if (cOpcion == OTR_VENTAS)
        abrir(DLG_INFTACTIL, {{QStringLiteral("mant"), vMant}});
    else if (cOpcion == OTR_GRAFICAS)
        abrir(DLG_CHART_TPV, {});
    else if (cOpcion == OTR_ETIQUETA)
        oMant->EtiquetaPesadatactil();
    else if (cOpcion == OTR_PRECIOS)
        oMant->CambiaPVPtactil();
    else if (cOpcion == OTR_MOVCAJA)
        abrir(DLG_MOVCAJA, {{QStringLiteral("mant"), vMant}, {QStringLiteral("permiso"), vPermiso}});
    else if (cOpcion == OTR_VERX)
        abrir(DLG_ZCAJA, {{QStringLiteral("tipo"), QStringLiteral("X")}, {QStringLiteral("mant"), vMant}});
    else if (cOpcion == OTR_Z)
        abrir(DLG_ZCAJA, {{QStringLiteral("tipo"), QStringLiteral("Z")}, {QStringLiteral("mant"), vMant},
                          {QStringLiteral("permiso"), vPermiso}});
    else if (cOpcion == OTR_TICKETS)
        abrir(DLG_TICKETS_CIERRE, {});
    else if (cOpcion == OTR_ENVIAR)
        ENVIARRECIBIRTPV(this);
    // An unknown caption reaches only this refresh.
    despues();
}

// ------------------------------------------------------------------ events

bool TFormRestauracion::eventFilter(QObject* o, QEvent* e)
{
    // Returning true keeps every key from the filtered children. Presses are swallowed, and
    // releases go straight to the screen's own keyReleaseEvent.
    if (e->type() == QEvent::KeyPress)
        return true;
    if (e->type() == QEvent::KeyRelease) {
        keyReleaseEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return TForm::eventFilter(o, e);
}

void TFormRestauracion::keyPressEvent(QKeyEvent* e)
{
    // Keys act when released (a scanner's Enter included); Esc does not close the sale.
    e->accept();
}

void TFormRestauracion::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat is ignored, so a held key counts once.
    if (!oMant || e->isAutoRepeat())
        return;
    // Enter is sent as an empty character with the end flag set, which is how a scanner ends a
    // code. Otherwise the first character of the text is sent. Keys with no text, such as arrows
    // or function keys, are dropped without a refresh.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        oMant->leeTecla(QChar(), true);
    else if (!e->text().isEmpty())
        oMant->leeTecla(e->text().at(0));
    else
        return;
    despues();
}

void TFormRestauracion::resizeEvent(QResizeEvent* e)
{
    // The base class rescales the widgets first; the captions are then fitted to the keys' new
    // widths.
    TForm::resizeEvent(e);
    // The sale keys' captions fitted to their new width.
    ajustarTeclas();
    // The grid spreads its width over every column: the hidden ones stay hidden.
    if (oBrwLineas)
        for (int i = 0; i < oBrwLineas->aCols().size(); ++i)
            oBrwLineas->setColumnHidden(i, !oBrwLineas->aCols()[i].lVisible);
}

void TFormRestauracion::closeEvent(QCloseEvent* e)
{
    TForm::closeEvent(e);
}

// lCerrando_ is set before the save so that a despues run during it cannot call done again. If the
// save fails, both flags are reset and the screen stays open. A call arriving while lCerrando_ is
// already set skips the save.
void TFormRestauracion::done(int r)
{
    // Leaving keeps the open table or account saved and frees it. One that
    // could not be saved (its save said why) keeps the screen open with its
    // lines: they are not lost with the screen.
    if (oMant && !lCerrando_) {
        lCerrando_ = true;
        if (!oMant->cerrarMesas()) {
            lCerrando_ = false;
            lSalir = false;
            return;
        }
    }
    // The scale's driver closes with the screen; a failure there does not keep it open.
    if (oMant)
        if (TBascula* b = oMant->bascula())
            b->f_cerrar();
    // Only this screen's own entry is cleared.
    if (oActiva == this)
        oActiva = nullptr;
    TForm::done(r);
}

// ---------------------------------------------------------------- opening

void ABRIRTPVTACTIL(const QString& cPermiso, bool l3, QWidget* oPadre)
{
    // The screen lives on the stack for as long as this call runs. If the tables did not open, it
    // is never shown.
    TFormRestauracion f(l3, oPadre);
    if (!f.lOk)
        return;
    // The permission is set after construction; opcionOtros and the block below read it.
    f.cPermiso = cPermiso;
    // Looking only: nothing can be rung up or charged.
    if (cPermiso.trimmed().toUpper() == u"C")
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b != f.oBtnOtros && !f.aBtnFam.contains(b) && b != f.oBtnFamAnt && b != f.oBtnFamSig &&
                b != f.oBtnArtAnt && b != f.oBtnArtSig)
                b->setEnabled(false);
    // A kiosk window over the whole screen; in technician mode a normal one.
    if (l3 && !(oP && oP->lTecnico)) {
        // Frameless and sized to the primary screen before being made full screen.
        f.setWindowFlag(Qt::FramelessWindowHint);
        if (QScreen* s = QGuiApplication::primaryScreen())
            f.setGeometry(s->geometry());
        f.setWindowState(Qt::WindowFullScreen);
    } else {
        MOSTRARMAXIMIZADA(&f);
    }
    f.Activate();
}

void REGISTRARTPVTACTIL()
{
    // The menu action opens the l3 screen with the action's permission, over the menu's window or,
    // without one, the active window.
    TFmenus::registrar(QStringLiteral("Ftpvtactilrest"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        ABRIRTPVTACTIL(m.cPermiso(), true, w ? w : QApplication::activeWindow());
    });
    // The companion dialogs are registered together with the screen, since its options open them
    // by name.
    REGISTRARCOMPANEROSTPV();
}

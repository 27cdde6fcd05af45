/*
 * Touch screen for serving manufacturing orders, with an optional scale. It has three views: the
 * order list, the lines of one order with their raw materials below them, and the raw materials on
 * the full screen. lPantallaShowPedidos and oMant->lMPfull choose the view, colocar lays it out,
 * and refrescar fills it from oMant. Each key calls a TMantScanPedidosZadivid method through
 * accion, which goes back to the list unless oMant is still serving or packing several orders, and
 * then redraws. While refrescar fills the grids, lRefrescando stops the line and raw material
 * selection handlers from writing their rows back into oMant.
 */
#include "production/forms/TFormScanPedidosZadivid.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "devices/THardware.h"
#include "pos/TZadividPesar.h"
#include "pos/forms/TFormPesadas.h"
#include "production/TDialogosFabrica.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Each key gets a pair of colours, the plain one first and the second as TECLATACTIL's other
// colour argument.
const QColor VERDE(0, 128, 0), VERDE_SOBRE(0, 160, 0);
const QColor AZUL(0, 70, 140), AZUL_SOBRE(0, 95, 180);
const QColor ROJO(185, 0, 0), ROJO_SOBRE(225, 0, 0);
const QColor GRIS(90, 90, 90), GRIS_SOBRE(120, 120, 120);
const QColor NARANJA(199, 76, 20), NARANJA_SOBRE(225, 100, 40);

// Quantities use the production mask, trimmed so they do not carry the mask's padding into the
// cell.
QString cant(const TDecimal& n)
{
    return TRANSFORMNUM(n, MASCARACANTIDADFAB()).trimmed();
}

QTableWidgetItem* celda(const QString& c, bool lDerecha = false)
{
    auto* it = new QTableWidgetItem(c);
    if (lDerecha)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// The title bar of the raw materials: a press switches them to full screen and back.
class TTituloMP : public QLabel {
public:
    // Empty until the constructor sets it, in which case a press does nothing extra.
    std::function<void()> bPulsar;
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (bPulsar)
            bPulsar();
        QLabel::mousePressEvent(e);
    }
};

} // namespace

TFormScanPedidosZadivid::TFormScanPedidosZadivid(
    TPGconnection* oCon, const QString& cTerminal, bool lAbrirBascula, QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Fabricar"), 1024, 768)
    , oMant(std::make_unique<TMantScanPedidosZadivid>(oCon, cTerminal))
{
    // The scale is opened only on request. lConBascula is set only when the device is active and
    // gives a scale; without the request oZadivid stays null, and the screen sizing below falls
    // back to a plain maximised window.
    if (lAbrirBascula) {
        oZadivid = std::make_unique<TZadividPesar>(true);
        oMant->oBascula = oZadivid->bascula();
        oMant->lConBascula = oZadivid->isZadividActivada() && oZadivid->bascula();
    }
    oTitulo = Colocar(new QLabel, 8, 6, 1008, 36);
    oTitulo->setFont(FUENTE(QStringLiteral("Arial"), 15, true));
    oTitulo->setStyleSheet(QStringLiteral("background:#00468c;color:white;padding-left:6px"));
    oBrwPedidos = rejilla({QStringLiteral("E"), QStringLiteral("En curso"), QStringLiteral("Fecha"), QStringLiteral("Doc"),
        QStringLiteral("Serie"), QStringLiteral("Número"), QStringLiteral("T. Cantidad"), QStringLiteral("Importe Total"),
        QStringLiteral("Código"), QStringLiteral("Ordenante")});
    // Orders can be sorted by header; mostrarPedidos turns sorting off while it fills the grid.
    oBrwPedidos->setSortingEnabled(true);
    oBrwLineas = rejilla({QStringLiteral("SerPre"), QStringLiteral("N.Pre."), QStringLiteral("Linea"),
        QStringLiteral("Artículo"), QStringLiteral("Alm"), QStringLiteral("Concepto"), QStringLiteral("Uds."),
        QStringLiteral("Cantidad"), QStringLiteral("P"), QStringLiteral("Servido"), QStringLiteral("Precio"),
        QStringLiteral("Lote"), QStringLiteral("F.Caduca"), QStringLiteral("Tipodoc"), QStringLiteral("TipoTara"),
        QStringLiteral("Tara"), QStringLiteral("Transacción"), QStringLiteral("Sublinea"), QStringLiteral("NLotep"),
        QStringLiteral("LineaPre")});
    // Hides SerPre, N.Pre., Tipodoc, TipoTara, Tara, Transacción, NLotep and LineaPre; they are
    // still filled for each line.
    for (int c : {0, 1, 13, 14, 15, 16, 18, 19})
        oBrwLineas->setColumnHidden(c, true);
    auto* t = new TTituloMP;
    t->bPulsar = [this] { toggleMPfull(); };
    // Cast to QLabel only to match oTituloMP's type; the object is still a TTituloMP, so a press
    // on the title toggles full screen.
    oTituloMP = Colocar(static_cast<QLabel*>(t), 8, 470, 820, 28);
    oTituloMP->setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    oTituloMP->setStyleSheet(QStringLiteral("background:#5a5a5a;color:white;padding-left:6px"));
    oBrwMP = rejilla({QStringLiteral("Artículo"), QStringLiteral("Concepto"), QStringLiteral("Cantidad"),
        QStringLiteral("TKg/Ud"), QStringLiteral("Servido"), QStringLiteral("Lote"), QStringLiteral("F.Caduca"),
        QStringLiteral("Linea"), QStringLiteral("Sublinea"), QStringLiteral("Pos."), QStringLiteral("Nº")});

    auto tecla = [this](const QString& c, const QColor& f, const QColor& s) {
        QPushButton* b = TECLATACTIL(c, f, s, 12);
        // Parented to the form so the keys are children that Colocar can place and that are
        // deleted with it.
        b->setParent(this);
        return b;
    };
    oBtnServirPedido = tecla(QStringLiteral("Servir Pedido"), VERDE, VERDE_SOBRE);
    oBtnFinPedido = tecla(QStringLiteral("FIN Pedido"), AZUL, AZUL_SOBRE);
    oBtnDeshacerPedido = tecla(QStringLiteral("Deshacer "), GRIS, GRIS_SOBRE);
    oBtnRefrescar = tecla(QStringLiteral("Refrescar"), GRIS, GRIS_SOBRE);
    oBtnEnvasarMulti = tecla(QStringLiteral("ENVASAR"), NARANJA, NARANJA_SOBRE);
    oBtnStockNecesario = tecla(QStringLiteral("Ver Stock Necesario"), GRIS, GRIS_SOBRE);
    oBtnNotas = tecla(QStringLiteral("Tiene Notas"), GRIS, GRIS_SOBRE);
    oBtnLiberar = tecla(QStringLiteral("Liberar Pedido"), GRIS, GRIS_SOBRE);
    oBtnSalir = tecla(QStringLiteral("SALIR"), ROJO, ROJO_SOBRE);
    oBtnServirStock = tecla(QStringLiteral("Servir de Stock"), VERDE, VERDE_SOBRE);
    oBtnPreparar = tecla(QStringLiteral("Preparar Ahora"), AZUL, AZUL_SOBRE);
    oBtnNuevaLinea = tecla(QStringLiteral("Nueva Línea"), GRIS, GRIS_SOBRE);
    oBtnDeshacerLinea = tecla(QStringLiteral("Deshacer"), GRIS, GRIS_SOBRE);
    oBtnUnidades = tecla(QStringLiteral("Unidades"), GRIS, GRIS_SOBRE);
    oBtnEnvasar = tecla(QStringLiteral("ENVASAR"), NARANJA, NARANJA_SOBRE);
    oBtnEtiqueta = tecla(QStringLiteral("ETIQUETA"), NARANJA, NARANJA_SOBRE);
    oBtnVolver = tecla(QStringLiteral("Volver"), ROJO, ROJO_SOBRE);
    oBtnLoteMP = tecla(QStringLiteral("LOTE M.Prima"), VERDE, VERDE_SOBRE);
    oBtnNuevaLineaMP = tecla(QStringLiteral("Nueva Línea"), GRIS, GRIS_SOBRE);
    oBtnSustituto = tecla(QStringLiteral("Sustituto"), GRIS, GRIS_SOBRE);
    oBtnDeshacerMP = tecla(QStringLiteral("Deshacer"), GRIS, GRIS_SOBRE);
    oBtnVolverMP = tecla(QStringLiteral("Volver"), ROJO, ROJO_SOBRE);
    oLblPagina = new QLabel(QStringLiteral("Página"), this);
    oLblPagina->setFont(FUENTE(QStringLiteral("Arial"), 10, true));
    oLblPagina->setAlignment(Qt::AlignCenter);
    oBtnArriba = tecla(QStringLiteral("ARRIBA"), GRIS, GRIS_SOBRE);
    oBtnAbajo = tecla(QStringLiteral("ABAJO"), GRIS, GRIS_SOBRE);

    // The handlers capture this raw pointer, which stays valid while oMant lives; the destructor
    // resets it.
    TMantScanPedidosZadivid* m = oMant.get();
    connect(oBtnServirPedido, &QPushButton::clicked, this, [this, m] {
        accion([m] { return m->clickBtnServirPedido(); });
        // accion leaves the view unchanged while serving, and the list was showing, so this switch
        // to the lines has to be made here.
        if (m->lSirviendo)
            lPantallaShowPedidos = false;
        refrescar();
    });
    connect(oBtnFinPedido, &QPushButton::clicked, this, [this, m] { accion([m] { return m->clickBtnFinPedido(); }); });
    connect(oBtnDeshacerPedido, &QPushButton::clicked, this, [this, m] { accion([m] { return m->deshacerPedido(); }); });
    connect(oBtnRefrescar, &QPushButton::clicked, this, [this, m] { accion([m] { return m->loadPedidosFabricar(); }); });
    connect(oBtnEnvasarMulti, &QPushButton::clicked, this, [this, m] {
        accion([m] { return m->clickBtnEnvasarMulti(); });
        if (m->lEnvasandoMulti)
            lPantallaShowPedidos = false;
        refrescar();
    });
    // Opens the needs action through the program when it has one; otherwise the user gets the "not
    // available" message.
    connect(oBtnStockNecesario, &QPushButton::clicked, this, [] {
        if (oP && oP->bEjecutarAccion)
            oP->bEjecutarAccion(QStringLiteral("FnecesidadFabrica"));
        else
            MSGALERT(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
    });
    connect(oBtnNotas, &QPushButton::clicked, this, [m] { m->verNotas(); });
    connect(oBtnLiberar, &QPushButton::clicked, this, [this, m] { accion([m] { return m->liberarPedidoAdmin(); }); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    connect(oBtnServirStock, &QPushButton::clicked, this, [this, m] { accion([m] { return m->servirPesarLinea(); }); });
    connect(oBtnPreparar, &QPushButton::clicked, this, [this, m] { accion([m] { return m->servirPrepararLinea(); }); });
    connect(oBtnNuevaLinea, &QPushButton::clicked, this,
        [this, m] { accion([m] { return m->NewLineaPendienteServir(); }); });
    connect(oBtnDeshacerLinea, &QPushButton::clicked, this,
        [this, m] { accion([m] { return m->deshacerLineaPesada(); }); });
    connect(oBtnUnidades, &QPushButton::clicked, this, [this, m] { accion([m] { return m->setUnidades(); }); });
    connect(oBtnEnvasar, &QPushButton::clicked, this, [this, m] { accion([m] { return m->clickBtnEnvasar(); }); });
    connect(oBtnEtiqueta, &QPushButton::clicked, this, [this, m] { accion([m] { return m->clickBtnImprimirEtiq(); }); });
    connect(oBtnVolver, &QPushButton::clicked, this, [this, m] {
        accion([m] { return m->clickBtnFinServirPedido(); });
        // Volver returns to the list even when oMant is still serving.
        lPantallaShowPedidos = true;
        refrescar();
    });
    connect(oBtnLoteMP, &QPushButton::clicked, this, [this, m] { accion([m] { return m->elegirLoteMP(); }); });
    connect(oBtnNuevaLineaMP, &QPushButton::clicked, this,
        [this, m] { accion([m] { return m->NewLineaPendienteServirMP(); }); });
    connect(oBtnSustituto, &QPushButton::clicked, this, [this, m] { accion([m] { return m->sustituirMP(); }); });
    connect(oBtnDeshacerMP, &QPushButton::clicked, this, [this, m] { accion([m] { return m->deshacerServidoMP(); }); });
    connect(oBtnVolverMP, &QPushButton::clicked, this, [this, m] { accion([m] { return m->FinLoteMP(); }); });
    auto pagina = [this](bool lAbajo) {
        // Pages the grid that is showing: the orders, the raw materials on full screen, or
        // otherwise the lines.
        QTableWidget* g = lPantallaShowPedidos ? oBrwPedidos : (oMant->lMPfull ? oBrwMP : oBrwLineas);
        g->verticalScrollBar()->triggerAction(
            lAbajo ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    };
    connect(oBtnArriba, &QPushButton::clicked, this, [pagina] { pagina(false); });
    connect(oBtnAbajo, &QPushButton::clicked, this, [pagina] { pagina(true); });
    connect(oBrwPedidos, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (r < 0 || !oBrwPedidos->item(r, 0))
            return;
        // Column 0 holds the index into aPedidos, set by mostrarPedidos, so the right order is
        // picked even after the grid has been sorted.
        oMant->nPedido = oBrwPedidos->item(r, 0)->data(Qt::UserRole).toInt();
        refrescarBotones();
    });
    connect(oBrwLineas, &QTableWidget::currentCellChanged, this, [this](int r) {
        // Rows set during refresh, and the line already selected, are ignored, so filling the grid
        // does not call selectLinea again.
        if (lRefrescando || r < 0 || r == oMant->nLinea)
            return;
        oMant->selectLinea(r);
        mostrarMP();
        refrescarBotones();
    });
    connect(oBrwMP, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (!lRefrescando && r >= 0)
            oMant->nMP = r;
    });
    // Lays out the list view before the first show.
    colocar();
}

// oMant is reset explicitly so it is destroyed before oZadivid whatever order the members are
// declared in.
TFormScanPedidosZadivid::~TFormScanPedidosZadivid()
{
    // The order goes back before the scale closes.
    oMant.reset();
}

QTableWidget* TFormScanPedidosZadivid::rejilla(const QStringList& aCabeceras)
{
    // All three grids share these settings: read only, one whole row selected, no row header, rows
    // 30 high.
    auto* g = new QTableWidget(0, int(aCabeceras.size()), this);
    g->setHorizontalHeaderLabels(aCabeceras);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setFont(FUENTE(QStringLiteral("Arial"), 11));
    g->verticalHeader()->setDefaultSectionSize(30);
    return g;
}

// The three views share one layout: the list uses the whole left column. The lines view puts the
// lines above, the raw material title at 470 and 200 rows' height of raw materials at 500. Full
// screen moves the title to 48 and gives the raw materials 682.
void TFormScanPedidosZadivid::colocar()
{
    // With the scale's strip on top the screen takes what is left below it.
    const bool lLista = lPantallaShowPedidos;
    // Full screen applies only away from the list, so a lMPfull left set is ignored while the list
    // shows.
    const bool lFull = oMant->lMPfull && !lLista;
    Colocar(oBrwPedidos, 8, 48, 820, 712);
    Colocar(oBrwLineas, 8, 48, 820, 414);
    Colocar(oTituloMP, 8, lFull ? 48 : 470, 820, 28);
    Colocar(oBrwMP, 8, lFull ? 78 : 500, 820, lFull ? 682 : 200);
    oBrwPedidos->setVisible(lLista);
    oBrwLineas->setVisible(!lLista && !lFull);
    oTituloMP->setVisible(!lLista);
    oBrwMP->setVisible(!lLista);

    const QList<QPushButton*> aLista = {oBtnServirPedido, oBtnFinPedido, oBtnDeshacerPedido, oBtnRefrescar,
        oBtnEnvasarMulti, oBtnStockNecesario, oBtnNotas, oBtnLiberar};
    const QList<QPushButton*> aServir = {oBtnServirStock, oBtnPreparar, oBtnNuevaLinea, oBtnDeshacerLinea,
        oBtnUnidades, oBtnEnvasar, oBtnEtiqueta};
    const QList<QPushButton*> aMP = {oBtnLoteMP, oBtnNuevaLineaMP, oBtnSustituto, oBtnDeshacerMP, oBtnVolverMP};
    // Every view key is hidden first; then only the set for the current view is shown.
    for (QList<QPushButton*> a : {aLista, aServir, aMP})
        for (QPushButton* b : a)
            b->hide();
    const QList<QPushButton*> aVisibles = lLista ? aLista : (lFull ? aMP : aServir);
    // Keys are stacked 66 apart from y 48. Seven serving keys end at 444 + 60, which puts Volver
    // at 510, above the page label at 606.
    int y = 48;
    for (QPushButton* b : aVisibles) {
        Colocar(b, 836, y, 180, 60);
        b->show();
        y += 66;
    }
    if (!lLista && !lFull) {
        Colocar(oBtnVolver, 836, y, 180, 60);
        oBtnVolver->show();
        // Under the raw materials, when they share the screen with the lines,
        // only their keys whose names the lines' keys do not carry already;
        // all of them full screen (their title bar).
        int x = 8;
        // Two keys side by side under the raw materials, at x 8 and 176.
        for (QPushButton* b : {oBtnLoteMP, oBtnSustituto}) {
            Colocar(b, x, 706, 162, 54);
            b->show();
            x += 168;
        }
    } else {
        oBtnVolver->hide();
    }
    Colocar(oLblPagina, 836, 606, 180, 16);
    Colocar(oBtnArriba, 836, 624, 88, 62);
    Colocar(oBtnAbajo, 928, 624, 88, 62);
    Colocar(oBtnSalir, 836, 694, 180, 66);
    // SALIR is shown only on the list; the other views leave through Volver.
    oBtnSalir->setVisible(lLista);
}

QRect TFormScanPedidosZadivid::areaBajoVisor() const
{
    // Falls back to the primary screen, and then to 1024x768 when there is none.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    if (oZadivid && oZadivid->getHeightVisor() > 0)
        r.setTop(r.top() + oZadivid->getHeightVisor());
    return r;
}

void TFormScanPedidosZadivid::mostrarEnPantalla()
{
    // Without the scale's strip, or with its height 0 or less, the window is simply maximised.
    if (!oZadivid || oZadivid->getHeightVisor() <= 0) {
        MOSTRARMAXIMIZADA(this);
        return;
    }
    // The scale's strip stays on top across the screen: the screen takes the
    // rest below it, its frame included, and is not maximised under it.
    const QRect r = areaBajoVisor();
    show();
    const QRect g = geometry(), m = frameGeometry();
    // setGeometry places the client area, so r is shrunk by the frame margins measured after
    // show(). With an 8-pixel border and a 30-pixel title bar on r's top of 100, the client top
    // becomes 130 and the frame starts at 100.
    setGeometry(r.adjusted(g.left() - m.left(), g.top() - m.top(), g.right() - m.right(), g.bottom() - m.bottom()));
}

void TFormScanPedidosZadivid::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // Runs only on the first show, so cPermiso, set after construction by ABRIRFABRICAR, is
    // already in place when oMant is set up.
    if (!lIniciado) {
        lIniciado = true;
        onInitServir();
    }
}

void TFormScanPedidosZadivid::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
}

void TFormScanPedidosZadivid::onInitServir()
{
    // Consultation mode only when the letter is exactly 'C' once trimmed and uppercased.
    oMant->lConsulta = cPermiso.trimmed().toUpper() == u"C";
    oMant->onInitServir();
    refrescar();
}

void TFormScanPedidosZadivid::accion(const std::function<bool()>& f)
{
    // The method's bool result is not used; the view and redraw depend only on oMant's flags
    // afterwards.
    f();
    if (!oMant->lSirviendo && !oMant->lEnvasandoMulti)
        lPantallaShowPedidos = true;
    refrescar();
}

void TFormScanPedidosZadivid::toggleMPfull()
{
    // The raw material toggle has no effect on the list view.
    if (lPantallaShowPedidos)
        return;
    oMant->lMPfull = !oMant->lMPfull;
    refrescar();
}

void TFormScanPedidosZadivid::refrescar()
{
    // Raised while the grids are filled so their selection handlers do not write nLinea or nMP
    // from rows set during the fill.
    lRefrescando = true;
    colocar();
    if (lPantallaShowPedidos) {
        oTitulo->setText(QStringLiteral("Pedidos y Órdenes de fabricación pendientes"));
        mostrarPedidos();
    } else {
        oTitulo->setText(oMant->cTitulo);
        mostrarLineas();
        mostrarMP();
    }
    lRefrescando = false;
    refrescarBotones();
}

void TFormScanPedidosZadivid::refrescarBotones()
{
    // C: looking only; M: no new delivery note; N: nothing served is thrown away.
    const QString cLetra = cPermiso.trimmed().toUpper();
    const bool lConsulta = cLetra == u"C";
    // With no selected order p is null, and every order key below is turned off.
    const TPedidoFab* p = oMant->pedido();
    oBtnServirPedido->setEnabled(!lConsulta && p);
    oBtnFinPedido->setEnabled(!lConsulta && cLetra != u"M" && p);
    oBtnDeshacerPedido->setEnabled(!lConsulta && cLetra != u"N" && p);
    oBtnEnvasarMulti->setEnabled(!lConsulta && p);
    // Releasing also needs the order to be held by a terminal, a non-empty nseriepc, the "En
    // curso" column.
    oBtnLiberar->setEnabled(!lConsulta && cLetra != u"N" && p && !p->nseriepc.isEmpty());
    oBtnNotas->setEnabled(p && !p->observa.trimmed().isEmpty());
    // Packing only: the serving keys stay off until the list is shown again.
    const bool lServir = !lConsulta && oMant->lSirviendo && !oMant->lEnvasandoMulti;
    for (QPushButton* b : {oBtnServirStock, oBtnNuevaLinea, oBtnUnidades, oBtnLoteMP, oBtnNuevaLineaMP,
             oBtnSustituto})
        b->setEnabled(lServir);
    for (QPushButton* b : {oBtnDeshacerLinea, oBtnDeshacerMP})
        b->setEnabled(lServir && cLetra != u"N");
    // Preparing and ending the raw material lot also need at least one raw material row.
    oBtnPreparar->setEnabled(lServir && !oMant->aMP.isEmpty());
    oBtnVolverMP->setEnabled(lServir && !oMant->aMP.isEmpty());
    oBtnEnvasar->setEnabled(!lConsulta);
    oBtnEtiqueta->setEnabled(!lConsulta);
}

void TFormScanPedidosZadivid::mostrarPedidos()
{
    // Sorting is off while filling so rows do not move between setItem calls; it is turned back on
    // at the end and may reorder them.
    oBrwPedidos->setSortingEnabled(false);
    oBrwPedidos->setRowCount(int(oMant->aPedidos.size()));
    for (int i = 0; i < oMant->aPedidos.size(); ++i) {
        const TPedidoFab& p = oMant->aPedidos[i];
        const QStringList a = {p.estadofab == u"B" ? QStringLiteral("●") : QString(), p.nseriepc, DTOC(p.ffaccl),
            p.tipodoc, p.seriepre, QString::number(p.numpre), cant(p.tcantcl),
            TRANSFORMNUM(p.tfaccl, QStringLiteral("999,999.99")).trimmed(), p.codigoc, p.ordenante};
        for (int c = 0; c < a.size(); ++c)
            oBrwPedidos->setItem(i, c, celda(a[c], c == 5 || c == 6 || c == 7));
        // Each row keeps its aPedidos index, so sorting cannot separate a row from its order.
        oBrwPedidos->item(i, 0)->setData(Qt::UserRole, i);
        oBrwPedidos->item(i, 0)->setForeground(QColor(199, 76, 20));
    }
    const QList<int> aAnchos = {30, 150, 90, 40, 50, 70, 90, 100, 70, 140};
    for (int c = 0; c < aAnchos.size(); ++c)
        oBrwPedidos->setColumnWidth(c, aAnchos[c]);
    oBrwPedidos->setSortingEnabled(true);
    // After sorting, the row for nPedido is found by that stored index, not by position.
    for (int r = 0; r < oBrwPedidos->rowCount(); ++r)
        if (oBrwPedidos->item(r, 0)->data(Qt::UserRole).toInt() == oMant->nPedido)
            oBrwPedidos->setCurrentCell(r, 2);
}

void TFormScanPedidosZadivid::mostrarLineas()
{
    oBrwLineas->setRowCount(int(oMant->aLineas.size()));
    for (int i = 0; i < oMant->aLineas.size(); ++i) {
        const TFilaFab& l = oMant->aLineas[i];
        // Column 16 ("Transacción") is left empty, and numfac goes under "Sublinea".
        const QStringList a = {oMant->oActual.seriepre, QString::number(oMant->oActual.numpre),
            QString::number(l.linea), l.codart, l.alm, l.concepto,
            TRANSFORMNUM(l.unidades, QStringLiteral("@Z 9999")).trimmed(), cant(l.cantidad),
            UNIDADMEDIDAFAB(l.sacogranel), cant(l.servido), TRANSFORMNUM(l.precio, QStringLiteral("999,999.99")).trimmed(),
            l.numlotei, DTOC(l.fcaduca), oMant->oActual.tipodoc, l.tipotara, cant(l.pesotara), QString(),
            QString::number(l.numfac), l.numlotep, QString::number(l.lineapre)};
        for (int c = 0; c < a.size(); ++c)
            oBrwLineas->setItem(i, c, celda(a[c], c == 6 || c == 7 || c == 9 || c == 10));
        auto* it = oBrwLineas->item(i, 11);
        // The Lote cell of the current line is shown in white on the orange highlight; other lines
        // get orange text.
        it->setForeground(i == oMant->nLinea ? QColor(Qt::white) : QColor(199, 76, 20));
        if (i == oMant->nLinea)
            it->setBackground(QColor(199, 76, 20));
    }
    // Widths of 0 are skipped for the two hidden columns, and only the first 13 columns get a
    // width.
    const QList<int> aAnchos = {0, 0, 45, 90, 35, 230, 50, 85, 30, 85, 70, 100, 85};
    for (int c = 0; c < aAnchos.size(); ++c)
        if (aAnchos[c] > 0)
            oBrwLineas->setColumnWidth(c, aAnchos[c]);
    // The current line is selected after the fill; lRefrescando keeps that from calling
    // selectLinea.
    if (oMant->nLinea >= 0)
        oBrwLineas->setCurrentCell(oMant->nLinea, 3);
}

void TFormScanPedidosZadivid::mostrarMP()
{
    oTituloMP->setText(oMant->cTituloMP);
    oBrwMP->setRowCount(int(oMant->aMP.size()));
    for (int i = 0; i < oMant->aMP.size(); ++i) {
        const TFilaFab& r = oMant->aMP[i];
        const QStringList a = {r.codart, r.concepto, cant(r.cantidad), cant(r.tkilos), cant(r.servido), r.numlotei,
            DTOC(r.fcaduca), QString::number(r.linea), QString::number(r.numfac), QString::number(r.lineapre),
            QString::number(r.numalb)};
        for (int c = 0; c < a.size(); ++c)
            oBrwMP->setItem(i, c, celda(a[c], c >= 2 && c <= 4));
    }
    const QList<int> aAnchos = {90, 230, 85, 75, 85, 110, 85, 45, 60, 40, 30};
    for (int c = 0; c < aAnchos.size(); ++c)
        oBrwMP->setColumnWidth(c, aAnchos[c]);
    if (oMant->nMP >= 0)
        oBrwMP->setCurrentCell(oMant->nMP, 0);
}

int ABRIRFABRICAR(const QString& cPermiso, QWidget* oPadre)
{
    // Without the program or its connection the screen does not open and the caller gets IDCANCEL.
    if (!oP || !oP->oMySQL)
        return IDCANCEL;
    // The terminal id is empty when no hardware is set up.
    const QString cTerminal = oP->oHardware ? oP->oHardware->idUniqueTerminal : QString();
    TFormScanPedidosZadivid f(oP->oMySQL.get(), cTerminal, true, oPadre);
    // Set before the first show, because onInitServir reads it on that show.
    f.cPermiso = cPermiso;
    // Modal before it is first shown: shown first, it would stay an
    // ordinary window while it runs, and the menu behind it would answer.
    f.setWindowModality(Qt::ApplicationModal);
    f.mostrarEnPantalla();
    // Returns the result the screen ends with, IDCANCEL from SALIR.
    return f.Activate();
}

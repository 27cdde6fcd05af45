/*
 * Builds and drives the business analysis window: a date range and two series fields at the top,
 * two tables of invoices per series, labels for totals, profit and monthly means, and a tab widget
 * with three charts. The constructor places every widget at fixed coordinates with Colocar and
 * creates each chart through grafica, which also applies the shared settings of ajustarGrafica.
 * BtnBmp4Click runs the whole calculation through oAnalisis, keeps it in oResultado and pushes it
 * into the tables, labels and charts. The calcGraf methods recompute a single chart from the
 * current fields.
 */
#include "reports/forms/TFormAnalisisEmp.h"

#include "base/TInterfaz.h"
#include "reports/forms/TXgrafica.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QFrame>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Section header: bold white text on a fixed blue-grey band, used for the numbered titles "1." and
// "2."; the caller places it with Colocar.
QLabel* cabecera(const QString& c)
{
    auto* l = new QLabel(c);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgb(79,121,151); color: white; font-weight: bold; padding-left: 4px; }"));
    return l;
}

// The analysis charts: bars with depth 10, five value steps, gap 2, margins
// 10 above and 50 below, labels in two rows, the mean bar.
void ajustarGrafica(TModeloGrafica& m)
{
    m.nAngBar3D = 10;
    m.nTramosY = 5;
    m.nSpaceEntreBar = 2;
    m.nTopY = 10;
    m.nBotY = 50;
    m.nTypePos = 2;
    m.nColorLin2D = {128, 0, 0};
    m.oFntX = {QStringLiteral("Swis721BT"), 9, true};
    m.oFntY = {QStringLiteral("Swis721BT"), 9, false};
    m.oFntValorY = {QStringLiteral("Swis721BT"), 12, false};
    m.oFntTitle = {QStringLiteral("Swis721BT"), 10, true};
    m.setMedia(true);
}

} // namespace

TFormAnalisisEmp::TFormAnalisisEmp(TPGconnection* oConexion, QWidget* oPadre)
    : TForm(oPadre, TAnalisisEmp::TITULO, 1000, 720), oAnalisis(oConexion)
{
    // The default period is the whole current calendar year, 1 January to 31 December.
    const int nAnio = QDate::currentDate().year();
    Colocar(new QLabel(QStringLiteral("Fechas")), 10, 12, 55, 24);
    oDesde = Colocar(new TDateEdit(), 65, 10, 120, 26);
    oDesde->setFecha(QDate(nAnio, 1, 1));
    oHasta = Colocar(new TDateEdit(), 195, 10, 120, 26);
    oHasta->setFecha(QDate(nAnio, 12, 31));
    Colocar(new QLabel(QStringLiteral("Series de Facturas")), 335, 12, 130, 24);
    oSerie1 = Colocar(new TEdit(), 470, 10, 44, 26);
    oSerie1->setPicture(QStringLiteral("XX"));
    oSerie2 = Colocar(new TEdit(), 520, 10, 44, 26);
    oSerie2->setPicture(QStringLiteral("XX"));
    oSerie2->setText(QStringLiteral("zz"));
    auto* bChequear = Colocar(new QPushButton(QStringLiteral("Chequear")), 790, 8, 100, 30);
    connect(bChequear, &QPushButton::clicked, this, &TFormAnalisisEmp::BtnBmp4Click);
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 895, 8, 95, 30);
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);

    Colocar(cabecera(QStringLiteral("1. Facturas por Series")), 10, 46, 980, 22);
    oLblVentas = Colocar(new QLabel(QStringLiteral("VENTAS")), 10, 72, 485, 22);
    oLblCompras = Colocar(new QLabel(QStringLiteral("COMPRAS")), 505, 72, 485, 22);
    oListaVentas = Colocar(new QTableWidget(0, 3), 10, 96, 485, 130);
    oListaCompras = Colocar(new QTableWidget(0, 3), 505, 96, 485, 130);
    // Both tables get the same three read-only columns, stretched to the table's width and
    // selected by whole rows; llenar later fills exactly these three columns.
    for (QTableWidget* t : {oListaVentas, oListaCompras}) {
        t->setHorizontalHeaderLabels({QStringLiteral("Serie"), QStringLiteral("Nº de facturas"), QStringLiteral("Total importes ")});
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The profit and percentage labels start empty; only BtnBmp4Click gives them text.
    oLblBeneficio = Colocar(new QLabel(), 10, 230, 485, 22);
    oLblPorcentaje = Colocar(new QLabel(), 505, 230, 200, 22);
    // This label keeps the header style from cabecera, and after a run its text is replaced by
    // textoMedias of the month count.
    oLblMedias = Colocar(cabecera(QStringLiteral("2. Medias por Mes")), 10, 258, 980, 22);
    oLblMediaVentas = Colocar(new QLabel(QStringLiteral("VENTAS")), 10, 284, 240, 22);
    oLblMediaCompras = Colocar(new QLabel(QStringLiteral("COMPRAS")), 255, 284, 240, 22);
    oLblMediaDif = Colocar(new QLabel(QStringLiteral("Dif:")), 505, 284, 240, 22);
    oLblPorcMedias = Colocar(new QLabel(), 750, 284, 200, 22);
    for (QLabel* l : {oLblVentas, oLblCompras, oLblBeneficio, oLblPorcentaje, oLblMediaVentas, oLblMediaCompras,
                      oLblMediaDif, oLblPorcMedias})
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));

    // The charts can only be created once oPestanas exists, because grafica adds a tab to it; the
    // order of these calls gives the tab order sales, purchases, profit.
    oPestanas = Colocar(new QTabWidget(), 10, 312, 980, 398);
    oGrafVentas = grafica(QStringLiteral("3. Ventas por Meses"));
    oGrafCompras = grafica(QStringLiteral("4. Compras/gastos por Meses"));
    oGrafBen = grafica(QStringLiteral("5. Beneficios por Meses"));
}

// Builds one tab: a boxed white frame that holds an empty widget, which becomes the chart's
// parent, and below it a fixed 36-pixel panel handed to the chart for its buttons. The frame gets
// stretch 1, so it takes all the height the panel leaves.
TXgrafica* TFormAnalisisEmp::grafica(const QString& cTitulo)
{
    auto* oPagina = new QWidget();
    oPestanas->addTab(oPagina, cTitulo);
    auto* oCapas = new QVBoxLayout(oPagina);
    oCapas->setContentsMargins(4, 4, 4, 4);
    // A white background with a border round the chart.
    auto* oMarco = new QFrame();
    oMarco->setFrameShape(QFrame::Box);
    oMarco->setStyleSheet(QStringLiteral("QFrame { background: white; color: gray; }"));
    auto* oDentro = new QVBoxLayout(oMarco);
    oDentro->setContentsMargins(1, 1, 1, 1);
    auto* oHueco = new QWidget();
    oDentro->addWidget(oHueco);
    oCapas->addWidget(oMarco, 1);
    auto* g = new TXgrafica(oHueco);
    // The Base colour is set to white so the chart paints on the same white as the frame around
    // it.
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Qt::white);
    g->setPalette(p);
    ajustarGrafica(g->modelo());
    g->setTitulo(cTitulo);
    auto* oPanel = new QWidget();
    oPanel->setFixedHeight(36);
    oCapas->addWidget(oPanel);
    g->setPanelBotones(oPanel);
    return g;
}

QDate TFormAnalisisEmp::desde() const
{
    return oDesde->fecha();
}

QDate TFormAnalisisEmp::hasta() const
{
    return oHasta->fecha();
}

// Each row shows the series, the invoice count converted to TDecimal and formatted with
// MASCARA_FACTURAS, and the total formatted with MASCARA_TOTAL, both right-aligned. An empty list
// leaves an empty table.
void TFormAnalisisEmp::llenar(QTableWidget* t, const QList<TFilaSerieAnalisis>& a)
{
    // Going to zero rows first drops every item of a previous run before the new row count is set.
    t->setRowCount(0);
    t->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        auto* c0 = new QTableWidgetItem(a.at(i).cSerie);
        auto* c1 = new QTableWidgetItem(TRANSFORMNUM(TDecimal(a.at(i).nFacturas), TAnalisisEmp::MASCARA_FACTURAS));
        auto* c2 = new QTableWidgetItem(TRANSFORMNUM(a.at(i).nTotal, TAnalisisEmp::MASCARA_TOTAL));
        c1->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c2->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 0, c0);
        t->setItem(i, 1, c1);
        t->setItem(i, 2, c2);
    }
}

void TFormAnalisisEmp::pintar(TXgrafica* g, const TSerieMeses& s)
{
    g->setDatos(s.aEtiquetas, s.aValores);
}

void TFormAnalisisEmp::BtnBmp4Click()
{
    // The wait indicator covers only the calculation; all the widget updates below run after it is
    // closed.
    WAITON(TAnalisisEmp::MSG_ESPERA);
    // The result is kept in oResultado so it outlives the click; only the first series field's
    // text is passed to the analysis.
    oResultado = oAnalisis.calcular(desde(), hasta(), oSerie1->text());
    WAITOFF();
    const TResultadoAnalisis& r = oResultado;
    llenar(oListaVentas, r.aVentas);
    llenar(oListaCompras, r.aCompras);
    // With no rows the label shows the plain word; otherwise textoTotal adds the total. The mean
    // labels below are set in every case, even with no data.
    oLblVentas->setText(r.aVentas.isEmpty() ? QStringLiteral("VENTAS") : TAnalisisEmp::textoTotal(QStringLiteral("VENTAS"), r.nVentas));
    oLblCompras->setText(r.aCompras.isEmpty() ? QStringLiteral("COMPRAS")
                                              : TAnalisisEmp::textoTotal(QStringLiteral("COMPRAS"), r.nCompras));
    oLblBeneficio->setText(TAnalisisEmp::textoBeneficio(r.nBeneficio));
    oLblPorcentaje->setText(TAnalisisEmp::textoPorcentaje(r.nPorcentaje));
    oLblMedias->setText(TAnalisisEmp::textoMedias(r.nMeses));
    oLblMediaVentas->setText(TAnalisisEmp::textoTotal(QStringLiteral("VENTAS"), r.nMediaVentas));
    oLblMediaCompras->setText(TAnalisisEmp::textoTotal(QStringLiteral("COMPRAS"), r.nMediaCompras));
    oLblMediaDif->setText(TAnalisisEmp::textoTotal(QStringLiteral("Dif:"), r.nMediaDif));
    oLblPorcMedias->setText(TAnalisisEmp::textoPorcentaje(r.nPorcMedias));
    pintar(oGrafVentas, r.oGrafVentas);
    pintar(oGrafCompras, r.oGrafCompras);
    pintar(oGrafBen, r.oGrafBen);
}

// Each calcGraf method redraws one chart from the current dates and first series, leaving the
// tables, labels and oResultado as they are.
void TFormAnalisisEmp::calcGrafVentas()
{
    pintar(oGrafVentas, oAnalisis.calcGrafVentas(desde(), hasta(), oSerie1->text()));
}

void TFormAnalisisEmp::calcGrafCompras()
{
    pintar(oGrafCompras, oAnalisis.calcGrafCompras(desde(), hasta(), oSerie1->text()));
}

void TFormAnalisisEmp::calcGrafBen()
{
    pintar(oGrafBen, oAnalisis.calcGrafBen(desde(), hasta(), oSerie1->text()));
}

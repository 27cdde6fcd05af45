/*
 * Builds the "Pedidos" page: a side bar of buttons that call the owned controller oMant_, a grid
 * of the shop's orders and a grid of the selected order's lines. loadCabPedidos fills the order
 * grid, resets the controller's current order to "0", picks a row and then runs alCambiarPedido,
 * which gives the controller the number in that row and has loadLinPedidos fill the line grid from
 * it. Every button that changes data reloads through loadCabPedidos, so the controller's current
 * order and the two grids stay in step. The permission letter in cPermiso_ decides which buttons
 * are enabled, and the destructor calls end() on the controller.
 */
#include "exchange/forms/TFormMantPedido.h"

#include "base/TInterfaz.h"
#include "shell/TPublic.h"
#include "ui/TFuentes.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace {

// Both grids are read-only, with one column per title and whole-row single selection, so
// currentRow() names the order or line that the buttons act on.
QTableWidget* rejillaPedidos(const QStringList& aTitulos, QWidget* oPadre)
{
    auto* t = new QTableWidget(0, int(aTitulos.size()), oPadre);
    t->setHorizontalHeaderLabels(aTitulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Numbers are shown with two decimals and aligned right, dates as dd/MM/yyyy, and any other value
// as trimmed text.
QTableWidgetItem* celdaPedido(const TValor& v, bool lNumero = false)
{
    QString c;
    if (lNumero)
        c = v.toDecimal().round(2).toString(2);
    else if (v.tipo() == TValor::Tipo::Fecha)
        c = v.toFecha().toString(QStringLiteral("dd/MM/yyyy"));
    else
        c = v.toTexto().trimmed();
    auto* i = new QTableWidgetItem(c);
    if (lNumero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

// The permission is trimmed and uppercased, so " c" compares equal to "C" in the checks below.
TFormMantPedido::TFormMantPedido(QTabWidget* oFolder, std::unique_ptr<TmantPedido> oMant, const QString& cPermiso)
    : TFormFolder(oFolder, TITULO), oMant_(std::move(oMant)), cPermiso_(cPermiso.trimmed().toUpper())
{
}

TFormMantPedido::~TFormMantPedido()
{
    // end() is only called while the page still owns a controller.
    if (oMant_)
        oMant_->end();
}

// Only "C" and "N" deny changes; any other value, including an empty permission, allows them.
bool TFormMantPedido::puedeModificar() const { return cPermiso_ != u"C" && cPermiso_ != u"N"; }

void TFormMantPedido::CreateForm()
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    auto boton = [this](const QString& c, int nFila) {
        // The buttons stack in 40-pixel steps from y=40, so row 10 ("Salir") sits at y=440 and is
        // 34 pixels high.
        return Colocar(new QPushButton(c), 4, 40 + nFila * 40, 210, 34);
    };
    auto* oTitulo = Colocar(new QLabel(CABECERA), 4, 2, 600, 32);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    oBtnMostrar = boton(QStringLiteral(" Mostrar Pedidos Web"), 0);
    oBtnGrabar = boton(QStringLiteral(" Grabar Pedidos en VANTORA"), 1);
    oBtnEliminarPedido = boton(QStringLiteral(" Eliminar Pedido en la Web"), 2);
    oBtnEliminarGrabados = boton(QStringLiteral(" Eliminar los grabados"), 3);
    oBtnEliminarLinea = boton(QStringLiteral(" Eliminar Línea"), 4);
    oBtnImprimir = boton(QStringLiteral(" Imprimir pedido"), 5);
    oBtnConfiguracion = boton(QStringLiteral(" Configuración Tienda"), 6);
    oBtnActualizar = boton(QStringLiteral(" Actualizar Tienda en Internet"), 7);
    oBtnEntrar = boton(QStringLiteral(" Entrar en ZorvWebShop"), 8);
    oBtnLimpiar = boton(QStringLiteral(" Limpiar Bases de Datos"), 9);
    oBtnSalir = boton(QStringLiteral(" Terminar y Salir  (Esc)"), 10);
    for (QPushButton* b : {oBtnMostrar, oBtnGrabar, oBtnEliminarPedido, oBtnEliminarGrabados, oBtnEliminarLinea,
                           oBtnImprimir, oBtnConfiguracion, oBtnActualizar, oBtnEntrar, oBtnLimpiar, oBtnSalir})
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));

    oBrwCab = Colocar(rejillaPedidos({QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Código"),
                               QStringLiteral("Razon Social"), QStringLiteral("Total Líneas II"),
                               QStringLiteral("Portes IVAInc"), QStringLiteral("Total Pedido"), QStringLiteral("E")},
                              this),
                      222, 40, 790, 300);
    oBrwCab->horizontalHeaderItem(4)->setToolTip(QStringLiteral("Total en líneas del pedido con el IVA incluído"));
    oBrwCab->horizontalHeaderItem(5)->setToolTip(
        QStringLiteral("Total importe de portes de envío con el IVA incluído"));
    oBrwCab->horizontalHeaderItem(7)->setToolTip(
        QStringLiteral("Indica si el pedido ha sido enviado a su programa de facturación"));
    // Column 7 gets no width because it is the last section and stretches to fill the grid.
    for (auto [c, w] : {std::pair{0, 90}, {1, 90}, {2, 80}, {3, 220}, {4, 100}, {5, 90}, {6, 90}})
        oBrwCab->setColumnWidth(c, w);
    oBannerLin = Colocar(new QLabel, 222, 344, 790, 26);
    oBannerLin->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oBrwLin = Colocar(rejillaPedidos({QStringLiteral("id"), QStringLiteral("Código"), QStringLiteral("Descrición"),
                               QStringLiteral("Cantidad"), QStringLiteral("%Dto"), QStringLiteral("Precio"),
                               QStringLiteral("%Iva"), QStringLiteral("Total Línea")},
                              this),
                      222, 372, 790, 258);
    // The hidden id column holds each line's id, which the "Eliminar Línea" button reads.
    oBrwLin->setColumnHidden(0, true);
    for (auto [c, w] : {std::pair{1, 110}, {2, 280}, {3, 80}, {4, 60}, {5, 90}, {6, 60}})
        oBrwLin->setColumnWidth(c, w);

    const bool lModifica = puedeModificar();
    // Recording has its own rule: "C" and "M" disable it, so "N" can still record orders even
    // though it may not change anything else.
    oBtnGrabar->setEnabled(cPermiso_ != u"C" && cPermiso_ != u"M");
    for (QPushButton* b : {oBtnEliminarPedido, oBtnEliminarGrabados, oBtnEliminarLinea, oBtnConfiguracion,
                           oBtnActualizar, oBtnLimpiar})
        b->setEnabled(lModifica);

    connect(oBtnMostrar, &QPushButton::clicked, this, [this] { loadCabPedidos(); });
    connect(oBtnGrabar, &QPushButton::clicked, this, [this] {
        // The list is reloaded whatever the transfer does, so the "E" column shows its new state.
        oMant_->traspasaPedidos();
        loadCabPedidos();
    });
    connect(oBtnEliminarPedido, &QPushButton::clicked, this, [this] {
        // The list is reloaded only when the controller reports that something was deleted.
        if (oMant_->delPedido())
            loadCabPedidos();
    });
    connect(oBtnEliminarGrabados, &QPushButton::clicked, this, [this] {
        if (oMant_->delPedidosEnviados())
            loadCabPedidos();
    });
    connect(oBtnEliminarLinea, &QPushButton::clicked, this, [this] {
        // The line id comes from the hidden column 0; nothing happens when no line is selected or
        // the row has no item.
        const int r = oBrwLin->currentRow();
        if (r < 0 || !oBrwLin->item(r, 0))
            return;
        // The same order stays selected, on the line that took the deleted one's place.
        if (oMant_->delLinea(oBrwLin->item(r, 0)->text().toLongLong()))
            loadCabPedidos(oMant_->getNumPedido(), r);
    });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oMant_->printPedido(); });
    connect(oBtnConfiguracion, &QPushButton::clicked, this, [this] { configuracion(); });
    connect(oBtnActualizar, &QPushButton::clicked, this, [this] {
        // bSincronizar is a static hook filled at start-up; while it is empty the button does
        // nothing.
        if (bSincronizar)
            bSincronizar(*this);
    });
    connect(oBtnEntrar, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(oMant_->urlLogin())); });
    connect(oBtnLimpiar, &QPushButton::clicked, this, [this] { oMant_->limpiarTienda(); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { salir(); });
    // A change of order row reloads the lines, but loadCabPedidos blocks these signals while it
    // fills the grid and calls alCambiarPedido itself.
    connect(oBrwCab, &QTableWidget::currentCellChanged, this, [this] { alCambiarPedido(); });
}

// The page's first fill happens when it initialises, not when it is built.
void TFormMantPedido::OnInitialize() { loadCabPedidos(); }

void TFormMantPedido::keyPressEvent(QKeyEvent* e)
{
    // Esc closes the page the same way as the "Salir" button.
    if (e->key() == Qt::Key_Escape) {
        salir();
        return;
    }
    TFormFolder::keyPressEvent(e);
}

void TFormMantPedido::loadCabPedidos(const QString& cPedido, int nLinea)
{
    const TFilasWeb f = oMant_->loadCabPedidos();
    // The blocker lasts to the end of the method, so neither setItem nor the setCurrentCell below
    // fires currentCellChanged. That is why alCambiarPedido is called explicitly further down.
    const QSignalBlocker b(oBrwCab);
    oBrwCab->setRowCount(int(f.aFilas.size()));
    for (int i = 0; i < f.aFilas.size(); ++i) {
        oBrwCab->setItem(i, 0, celdaPedido(f.valor(i, QStringLiteral("numped"))));
        oBrwCab->setItem(i, 1, celdaPedido(f.valor(i, QStringLiteral("fpedido"))));
        oBrwCab->setItem(i, 2, celdaPedido(f.valor(i, QStringLiteral("codigoc"))));
        oBrwCab->setItem(i, 3, celdaPedido(f.valor(i, QStringLiteral("rsocialc"))));
        oBrwCab->setItem(i, 4, celdaPedido(f.valor(i, QStringLiteral("tlineas")), true));
        oBrwCab->setItem(i, 5, celdaPedido(f.valor(i, QStringLiteral("portesii")), true));
        oBrwCab->setItem(i, 6, celdaPedido(f.valor(i, QStringLiteral("totalped")), true));
        const bool lEnviado = f.valor(i, QStringLiteral("enviado")).toLogico();
        // The "E" column shows a green dot for a sent order and a red one otherwise, and keeps the
        // flag itself in UserRole.
        auto* e = new QTableWidgetItem(QStringLiteral("●"));
        e->setForeground(lEnviado ? QColor(0, 160, 0) : QColor(200, 0, 0));
        e->setTextAlignment(Qt::AlignCenter);
        e->setData(Qt::UserRole, lEnviado);
        oBrwCab->setItem(i, 7, e);
    }
    // The controller is set to no order before any row is picked, so an empty list leaves it with
    // "0".
    oMant_->setNumPedido(QStringLiteral("0"));
    int nFila = 0;
    // Order texts are compared trimmed, so " 125" finds the row "125"; an empty cPedido, or one
    // that is no longer listed, falls back to row 0.
    for (int i = 0; !cPedido.trimmed().isEmpty() && i < oBrwCab->rowCount(); ++i)
        if (oBrwCab->item(i, 0) && oBrwCab->item(i, 0)->text().trimmed() == cPedido.trimmed()) {
            nFila = i;
            break;
        }
    // With no rows no cell is set, currentRow stays -1, and alCambiarPedido clears the lines.
    if (!f.aFilas.isEmpty())
        oBrwCab->setCurrentCell(nFila, 0);
    alCambiarPedido();
    if (nLinea > 0 && oBrwLin->rowCount() > 0)
        oBrwLin->setCurrentCell(qMin(nLinea, oBrwLin->rowCount() - 1), 1);
}

void TFormMantPedido::alCambiarPedido()
{
    const int r = oBrwCab->currentRow();
    // The controller receives the row's number text as shown, or "0" when there is no row.
    oMant_->setNumPedido(r >= 0 && oBrwCab->item(r, 0) ? oBrwCab->item(r, 0)->text() : QStringLiteral("0"));
    loadLinPedidos();
}

void TFormMantPedido::loadLinPedidos()
{
    const int r = oBrwCab->currentRow();
    // With no row, or when the controller reports no order, the lines and the banner are emptied.
    if (r < 0 || !oMant_->hayPedido()) {
        oBrwLin->setRowCount(0);
        oBannerLin->clear();
        return;
    }
    const QString cNum = oMant_->getNumPedido();
    // The banner takes the customer's code and name from columns 2 and 3 of the selected order
    // row.
    oBannerLin->setText(QStringLiteral("Líneas del Pedido Nº ") + cNum + QStringLiteral(" Cliente: ")
                        + oBrwCab->item(r, 2)->text() + QStringLiteral(" - ") + oBrwCab->item(r, 3)->text());
    const TFilasWeb f = oMant_->loadLinPedidos(cNum);
    oBrwLin->setRowCount(int(f.aFilas.size()));
    for (int i = 0; i < f.aFilas.size(); ++i) {
        oBrwLin->setItem(i, 0, celdaPedido(f.valor(i, QStringLiteral("id"))));
        oBrwLin->setItem(i, 1, celdaPedido(f.valor(i, QStringLiteral("codart"))));
        oBrwLin->setItem(i, 2, celdaPedido(f.valor(i, QStringLiteral("descart"))));
        oBrwLin->setItem(i, 3, celdaPedido(f.valor(i, QStringLiteral("cantidad")), true));
        oBrwLin->setItem(i, 4, celdaPedido(f.valor(i, QStringLiteral("dto")), true));
        oBrwLin->setItem(i, 5, celdaPedido(f.valor(i, QStringLiteral("precio")), true));
        oBrwLin->setItem(i, 6, celdaPedido(f.valor(i, QStringLiteral("iva")), true));
        oBrwLin->setItem(i, 7, celdaPedido(f.valor(i, QStringLiteral("tlinea")), true));
    }
}

void TFormMantPedido::configuracion()
{
    // Both the bConfiguracion hook and oP must be set, otherwise the button does nothing.
    if (!bConfiguracion || !oP)
        return;
    const QString cAntes = oP->cPathEmpDom.trimmed();
    if (!bConfiguracion(*this))
        return;
    // If cPathEmpDom changed while the window was saving its settings (case and surrounding spaces
    // ignored), the page warns and closes itself.
    if (cAntes.compare(oP->cPathEmpDom.trimmed(), Qt::CaseInsensitive) != 0) {
        MSGALERT(MSG_CAMBIO_EMPRESA, TITULO_ATENCION);
        salir();
    }
}

void TFormMantPedido::salir()
{
    // The folder is kept in a local before Close(), and it is hidden once its last page is gone.
    QTabWidget* f = oFolder;
    Close();
    if (f && f->count() == 0)
        f->hide();
}

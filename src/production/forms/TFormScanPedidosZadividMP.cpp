/*
 * Shows the stock needed to serve and manufacture in three read-only grids: ordered products, raw
 * materials, and both together. The constructor lays out the grids and keys, asks oMant to
 * calcular its lists, then draws them through refrescar. Each grid is redrawn from oMant's
 * aPedidos, aMprimas and aTotal lists. The toggle key calls oMant->alternar and redraws, so the
 * form keeps no list data of its own. ABRIRNECESIDADFABRICA builds both objects on the stack, so
 * they last only for the Activate call.
 */
#include "production/forms/TFormScanPedidosZadividMP.h"

#include "shell/TPublic.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

QTableWidget* gridNecesidad()
{
    // Five read-only columns selected by whole rows. The widths add up to 740 on a 980-wide grid,
    // and stretching the last section gives the spare width to "Falta".
    auto* g = new QTableWidget(0, 5);
    g->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Producto"), QStringLiteral("Stock"),
                                  QStringLiteral("Necesita"), QStringLiteral("Falta")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    const int aAnchos[] = {110, 300, 110, 110, 110};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, aAnchos[c]);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void llenarNecesidad(QTableWidget* g, const QList<TFilaNecesidad>& a, const QString& cMascara)
{
    // Setting the row count to the list size drops rows left over from a longer earlier fill, so
    // an empty list leaves an empty grid.
    g->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        const TFilaNecesidad& f = a[i];
        const QStringList t{f.codart, f.descart, TRANSFORMNUM(f.stock, cMascara),
                            TRANSFORMNUM(f.stocknecesita, cMascara), TRANSFORMNUM(f.cantidadfalta, cMascara)};
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Columns 2 to 4 hold the quantities formatted with cMascara, so they are
            // right-aligned.
            if (c >= 2)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only a missing quantity above zero is marked. For example, falta 3 is drawn white on
            // red, while 0 or a negative value stays plain.
            if (c == 4 && f.cantidadfalta > TDecimal(0)) {
                it->setBackground(QColor(255, 0, 0));
                it->setForeground(QColor(255, 255, 255));
            }
            g->setItem(i, c, it);
        }
    }
}

} // namespace

TFormScanPedidosZadividMP::TFormScanPedidosZadividMP(TMantScanPedidosZadividMP* oMant_, QWidget* oPadre)
    : TForm(oPadre, TMantScanPedidosZadividMP::TITULO, 1000, 700), oMant(oMant_)
{
    auto titulo = [this](const QString& c, int y) {
        auto* l = Colocar(new QLabel(c), 10, y, 980, 24);
        l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11, true));
    };
    titulo(TMantScanPedidosZadividMP::TITULO_PEDIDOS, 6);
    oBrwPedidos = Colocar(gridNecesidad(), 10, 32, 980, 170);
    titulo(TMantScanPedidosZadividMP::TITULO_MPRIMAS, 210);
    oBrwMprimas = Colocar(gridNecesidad(), 10, 236, 980, 170);
    titulo(TMantScanPedidosZadividMP::TITULO_TOTAL, 414);
    oBrwTotal = Colocar(gridNecesidad(), 10, 440, 980, 200);
    oBtnSoloSinStock = Colocar(new QPushButton, 10, 652, 200, 38);
    // The list is redrawn right after the switch so that both the rows and the key text follow the
    // new lSoloSinStock.
    connect(oBtnSoloSinStock, &QPushButton::clicked, this, [this] {
        oMant->alternar();
        refrescar();
    });
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 870, 652, 120, 38);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    // The lists must be computed before the first refrescar, which only reads them.
    oMant->calcular();
    refrescar();
}

void TFormScanPedidosZadividMP::refrescar()
{
    // The quantity mask comes from the picture "tcantcl" when oP exists; with no oP or an empty
    // picture, the fixed mask is used.
    QString cMascara = oP ? oP->getPicture(QStringLiteral("tcantcl")) : QString();
    if (cMascara.isEmpty())
        cMascara = QStringLiteral("999,999.999");
    llenarNecesidad(oBrwPedidos, oMant->aPedidos, cMascara);
    llenarNecesidad(oBrwMprimas, oMant->aMprimas, cMascara);
    llenarNecesidad(oBrwTotal, oMant->aTotal, cMascara);
    // The key offers the other view.
    oBtnSoloSinStock->setText(oMant->lSoloSinStock ? TMantScanPedidosZadividMP::BOTON_TODOS
                                                   : TMantScanPedidosZadividMP::BOTON_SOLO);
}

void ABRIRNECESIDADFABRICA(QWidget* oPadre)
{
    // Without oP the maintenance object is given a null connection.
    TMantScanPedidosZadividMP m(oP ? oP->oMySQL.get() : nullptr);
    TFormScanPedidosZadividMP f(&m, oPadre);
    f.Activate();
}

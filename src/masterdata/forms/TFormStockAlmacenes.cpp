/*
 * Shows one article's stock per warehouse. The constructor gets the rows and the description from
 * TAlmacenes, fills the main grid, and sums entries and exits into a one-row totals grid below
 * that uses the same columns. mostrar opens the dialog only when there are rows.
 * SHOWSTOCKALMACENESQT is the entry point and loads the warehouses on demand.
 */
#include "masterdata/forms/TFormStockAlmacenes.h"

#include "base/TInterfaz.h"
#include "masterdata/TAlmacenes.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// These are the field names given to setArray for both grids, in the same order as the columns
// added by columnas.
const QStringList kCampos{QStringLiteral("alm"),          QStringLiteral("nombre"),       QStringLiteral("tentradas"),
                          QStringLiteral("tsalidas"),     QStringLiteral("stock"),        QStringLiteral("tentradasuds"),
                          QStringLiteral("tsalidasuds"), QStringLiteral("stockuds")};

void columnas(TBrowse* b)
{
    const QString cCant = MASCARAMAESTROS(1);
    const QString cUds = QStringLiteral("@Z 9,999,999.9");
    b->AddColumn(QStringLiteral("ALM"), QStringLiteral("alm"), 50);
    b->AddColumn(QStringLiteral("Nombre"), QStringLiteral("nombre"), 200);
    b->AddColumn(QStringLiteral("Entradas"), QStringLiteral("tentradas"), 100, cCant);
    b->AddColumn(QStringLiteral("Salidas"), QStringLiteral("tsalidas"), 100, cCant);
    b->AddColumn(QStringLiteral("Stock"), QStringLiteral("stock"), 100, cCant);
    b->AddColumn(QStringLiteral("Ent. Uds."), QStringLiteral("tentradasuds"), 90, cUds);
    b->AddColumn(QStringLiteral("Sal. Uds."), QStringLiteral("tsalidasuds"), 90, cUds);
    b->AddColumn(QStringLiteral("Stock Uds."), QStringLiteral("stockuds"), 90, cUds);
}

QVariantList variantes(const TFila& f)
{
    QVariantList r;
    for (const TValor& v : f)
        r << v.toVariant();
    return r;
}

} // namespace

TFormStockAlmacenes::TFormStockAlmacenes(TAlmacenes* oAlmacenes, const QString& cCodart, QWidget* oParent)
    : TForm(oParent, TITULO_STOCK_ALMACENES, 860, 460)
{
    QString cDescart;
    // Without a TAlmacenes the rows stay empty and cDescart stays blank. The title is then just
    // the code and " - ", and mostrar refuses to open.
    if (oAlmacenes)
        aFilas = oAlmacenes->stockArticulo(cCodart, &cDescart);
    oTitulo = Colocar(new QLabel(cCodart.trimmed() + QStringLiteral(" - ") + cDescart), 10, 8, 840, 26);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11, true));
    oBrw = Colocar(new TBrowse, 10, 40, 840, 320);
    columnas(oBrw);
    oBrwTotales = Colocar(new TBrowse, 10, 362, 840, 34);
    columnas(oBrwTotales);
    oBrwTotales->horizontalHeader()->hide();
    oBrwTotales->setFocusPolicy(Qt::NoFocus);
    TDecimal nEnt, nSal, nEntU, nSalU;
    QList<QVariantList> aRows;
    for (const TFila& f : aFilas) {
        // Positions 2, 3, 5 and 6 are summed. Stocks are derived rather than summed, e.g. entries
        // of 120 and exits of 45 across all warehouses give a total stock of 75.
        nEnt += f.value(2).toDecimal();
        nSal += f.value(3).toDecimal();
        nEntU += f.value(5).toDecimal();
        nSalU += f.value(6).toDecimal();
        aRows << variantes(f);
    }
    // aTotales holds six values and has no warehouse or name. The totals row adds an empty code
    // and "Totales" in front to fill all eight columns.
    aTotales = {TValor(nEnt), TValor(nSal), TValor(nEnt - nSal), TValor(nEntU), TValor(nSalU), TValor(nEntU - nSalU)};
    oBrw->setArray(kCampos, aRows);
    oBrwTotales->setArray(kCampos, {QVariantList{QString(), QStringLiteral("Totales")} + variantes(aTotales)});
    auto* oSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 750, 414, 100, 34);
    connect(oSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
}

int TFormStockAlmacenes::mostrar()
{
    // An article with no rows gets an alert instead of an empty dialog. IDCANCEL tells the caller
    // nothing was shown.
    if (!hayMovimientos()) {
        MSGALERT(MSG_SIN_MOVIMIENTOS, TITULO_ATENCION);
        return IDCANCEL;
    }
    return Activate();
}

void SHOWSTOCKALMACENESQT(const QString& cCodart)
{
    if (!oP)
        return;
    // The warehouses are loaded on first use and stay on the public object for later calls.
    if (!oP->oAlmacenes)
        oP->loadAlmacenes();
    TFormStockAlmacenes f(oP->oAlmacenes.get(), cCodart, QApplication::activeWindow());
    f.mostrar();
}

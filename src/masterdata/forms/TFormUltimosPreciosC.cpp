/*
 * Builds the last-prices dialog for one article. ULTIMOSPRECIOS returns recent purchase or sale
 * lines, filtered by the supplier or customer code according to lCompras. They are shown in a
 * read-only table and as a line chart of the unit price. Numbers use the company masks, whose
 * indices differ between purchases and sales.
 */
#include "masterdata/forms/TFormUltimosPreciosC.h"

#include "base/TFechas.h"
#include "masterdata/TMaestros.h"
#include "reports/forms/TXgrafica.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFormUltimosPreciosC::TFormUltimosPreciosC(TPGconnection* oCon, const QString& codart_, const QString& codigoc_,
                                           const QString& codigop_, bool lCompras_, QWidget* oPadre)
    : TForm(oPadre, TIT_ULTIMOS_PRECIOS, 980, 640), codart(codart_.trimmed()), codigoc(codigoc_.trimmed()),
      codigop(codigop_.trimmed()), lCompras(lCompras_)
{
    cTitle = lCompras ? TIT_ULT_COMPRA : TIT_ULT_VENTA;
    oTitulo = Colocar(new QLabel(cTitle + QStringLiteral("  [ ") + codart + QStringLiteral(" ]")), 10, 6, 960, 26);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));
    // With an empty article code no query runs, so the table and the chart stay empty.
    if (!codart.isEmpty())
        aFilas = ULTIMOSPRECIOS(oCon, codart, lCompras ? codigop : codigoc, lCompras);
    const QStringList aCab{QStringLiteral("Fecha"),       QStringLiteral("Nº Albarán"), QStringLiteral("Nº Factura"),
                           QStringLiteral("Cantidad"),    QStringLiteral("% Dto"),      QStringLiteral("Precio"),
                           QStringLiteral("%IVA"),        QStringLiteral("Total Línea"), QStringLiteral("P. Unidad"),
                           QStringLiteral("P.Unidad II"), lCompras ? QStringLiteral("Proveedor") : QStringLiteral("Cliente")};
    oBrw = Colocar(new QTableWidget(int(aFilas.size()), int(aCab.size())), 10, 36, 960, 300);
    oBrw->setHorizontalHeaderLabels(aCab);
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->verticalHeader()->hide();
    // Purchases use mask indices 4, 5 and 6 for quantity, price and total; sales use 1, 2 and 3.
    // Both unit prices reuse the price mask.
    const int nCant = lCompras ? 4 : 1, nPrecio = lCompras ? 5 : 2, nTotal = lCompras ? 6 : 3;
    const QString cPorc = QStringLiteral("999.9");
    for (int i = 0; i < aFilas.size(); ++i) {
        const TUltimoPrecio& u = aFilas[i];
        const QStringList aTextos{DTOC(u.fecha),
                                  u.cAlbaran,
                                  u.cFactura,
                                  TRANSFORMNUM(u.cantidad, MASCARAMAESTROS(nCant)),
                                  TRANSFORMNUM(u.dto, cPorc),
                                  TRANSFORMNUM(u.precio, MASCARAMAESTROS(nPrecio)),
                                  TRANSFORMNUM(u.iva, cPorc),
                                  TRANSFORMNUM(u.tlinea, MASCARAMAESTROS(nTotal)),
                                  TRANSFORMNUM(u.nPUnidad, MASCARAMAESTROS(nPrecio)),
                                  TRANSFORMNUM(u.nPUnidad2, MASCARAMAESTROS(nPrecio)),
                                  u.cTercero};
        for (int c = 0; c < aTextos.size(); ++c) {
            auto* it = new QTableWidgetItem(aTextos[c]);
            // Columns 3 to 9, quantity through P.Unidad II, are right-aligned; the date, delivery
            // note, invoice and third-party columns are not.
            if (c >= 3 && c <= 9)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            oBrw->setItem(i, c, it);
        }
    }
    // Widths are fitted after every item is set. The last column, the customer or supplier, then
    // takes the spare width.
    oBrw->resizeColumnsToContents();
    oBrw->horizontalHeader()->setStretchLastSection(true);
    // The chart runs from the oldest of the rows to the newest.
    oGrafica = Colocar(new TXgrafica, 10, 342, 960, 250);
    QStringList aMeses;
    QList<TDecimal> aValores;
    // The rows are walked from last to first. Each label is the upper-cased first letter of the
    // month name, so months sharing an initial get the same label.
    for (qsizetype i = aFilas.size() - 1; i >= 0; --i) {
        aMeses << NOMBREMES(aFilas[i].fecha.month()).left(1).toUpper();
        aValores << aFilas[i].nPUnidad;
    }
    TModeloGrafica& m = oGrafica->modelo();
    m.nTypeGraf = TModeloGrafica::LINEAS;
    m.lVista3D = false;
    m.cTitulo = TIT_PROGRESO_PRECIO;
    m.nColorLin2D = TRGB{128, 0, 0};
    m.nTramosY = 5;
    m.nSpaceEntreBar = 30;
    m.nBotY = 15;
    // Only nPUnidad is charted, with one label and one value per row, so both lists have equal
    // length.
    oGrafica->setDatos(aMeses, aValores);
    oGrafica->Refresh();
    auto* b = Colocar(new QPushButton(QStringLiteral("&Visto y salir")), 840, 600, 130, 32);
    // The button ends the dialog with IDOK.
    connect(b, &QPushButton::clicked, this, [this] { End(IDOK); });
}

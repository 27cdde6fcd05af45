/*
 * Shows the supplier's pending delivery notes in a table where several rows can be chosen, with
 * running net and total. Call cargar after construction: it fills aFilas and the table row for
 * row, and seleccion and refrescarSeleccion map a table row back to aFilas by that same index.
 * "&Facturar" passes the chosen series and numbers to oGen->facturar and closes the dialog with
 * IDOK when that succeeds.
 */
#include "purchasing/forms/TFormSelecAlbPro.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "documents/TEmpresaDoc.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Amounts with the company's picture of document amounts.
QString importe(const TDecimal& n)
{
    // Uses picture 7 of the company's masks; trimming drops the picture's padding before the text
    // is placed in cells and labels.
    return TRANSFORMNUM(n, EMPRESADOC().DevMasc(7)).trimmed();
}
} // namespace

TFormSelecAlbPro::TFormSelecAlbPro(TGenFacpro* oGen_, QWidget* oParent)
    : TForm(oParent, TIT_GENFACPRO, 900, 560), oGen(oGen_), codigo_proveedor(oGen_->codigo_proveedor)
{
    setObjectName(QStringLiteral("TFormSelecAlbPro"));
    auto* oCab = Colocar(new QLabel(CAB_GENFACPRO), 10, 6, 880, 28);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);
    oBrwSelect = Colocar(new QTableWidget, 10, 40, 880, 400);
    oBrwSelect->setColumnCount(8);
    oBrwSelect->setHorizontalHeaderLabels({QStringLiteral("Serie"), QStringLiteral("Nº de Albarán"),
                                           QStringLiteral("Nº Alb. Prov."), QStringLiteral("Fecha Albarán"),
                                           QStringLiteral("Neto Albarán"), QStringLiteral("T. IVA"),
                                           QStringLiteral("T. REQ"), QStringLiteral("Total Albarán II")});
    oBrwSelect->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With MultiSelection a click toggles a row without needing a modifier key.
    oBrwSelect->setSelectionMode(QAbstractItemView::MultiSelection);
    oBrwSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrwSelect->horizontalHeader()->setStretchLastSection(true);
    // The totals are recomputed on every change, whether it comes from a click or from the
    // buttons.
    connect(oBrwSelect, &QTableWidget::itemSelectionChanged, this, [this] { refrescarSeleccion(); });
    oSelec = Colocar(new QLabel, 10, 446, 400, 24);
    oPie = Colocar(new QLabel, 420, 446, 470, 24);
    auto* oTodos = Colocar(new QPushButton(QStringLiteral("&Seleccionar Todos")), 10, 500, 160, 32);
    auto* oNinguno = Colocar(new QPushButton(QStringLiteral("&Seleccionar Ninguno")), 180, 500, 170, 32);
    oBtnFacturar = Colocar(new QPushButton(QStringLiteral("&Facturar")), 680, 500, 100, 32);
    BotonCancelar(790, 500, 100, 32);
    connect(oTodos, &QPushButton::clicked, this, [this] { seleccionar(true); });
    connect(oNinguno, &QPushButton::clicked, this, [this] { seleccionar(false); });
    connect(oBtnFacturar, &QPushButton::clicked, this, [this] { facturar(); });
}

bool TFormSelecAlbPro::cargar()
{
    aFilas = oGen->albaranesPendientes();
    // Table row r shows aFilas[r]; the other methods rely on this index match.
    oBrwSelect->setRowCount(int(aFilas.size()));
    for (int r = 0; r < aFilas.size(); ++r) {
        const TAlbaranCompra& a = aFilas[r];
        const QStringList c{a.seriealb, QString::number(a.numalb), a.nfacpr, DTOC(a.ffacpr), importe(a.netofpro),
                            importe(a.tptsiva), importe(a.tptsre), importe(a.tfacpro)};
        for (int k = 0; k < c.size(); ++k) {
            auto* i = new QTableWidgetItem(c[k]);
            // Columns 4 to 7 are the four amounts and are right-aligned.
            if (k >= 4)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            oBrwSelect->setItem(r, k, i);
        }
    }
    // Sets the labels to zero totals before any selection is made.
    refrescarSeleccion();
    // False when the supplier has no pending note.
    return !aFilas.isEmpty();
}

void TFormSelecAlbPro::seleccionar(bool lTodos)
{
    if (lTodos)
        oBrwSelect->selectAll();
    else
        oBrwSelect->clearSelection();
    refrescarSeleccion();
}

QList<QPair<QString, qint64>> TFormSelecAlbPro::seleccion() const
{
    QList<int> aFil;
    for (const QModelIndex& i : oBrwSelect->selectionModel()->selectedRows())
        aFil << i.row();
    // selectedRows follows the order of selection, so sorting hands the notes over in table order:
    // rows chosen 3 then 0 give [0, 3].
    std::sort(aFil.begin(), aFil.end());
    QList<QPair<QString, qint64>> a;
    for (int r : aFil)
        if (r >= 0 && r < aFilas.size())
            a << qMakePair(aFilas[r].seriealb, aFilas[r].numalb);
    return a;
}

void TFormSelecAlbPro::refrescarSeleccion()
{
    TDecimal nTotal, nNeto;
    int n = 0;
    // Sums total and net over the selected rows. The count and total are padded on the left to 25
    // characters.
    for (const QModelIndex& i : oBrwSelect->selectionModel()->selectedRows())
        if (i.row() >= 0 && i.row() < aFilas.size()) {
            nTotal += aFilas[i.row()].tfacpro;
            nNeto += aFilas[i.row()].netofpro;
            ++n;
        }
    oSelec->setText(QStringLiteral(" Seleccionado:") +
                    PADL(importe(nTotal) + QStringLiteral("  (") + QString::number(n) + QStringLiteral(") "), 25));
    oPie->setText(QStringLiteral("Neto: ") + importe(nNeto) + QStringLiteral("   Total: ") + importe(nTotal));
}

void TFormSelecAlbPro::facturar()
{
    // The button stays off while oGen->facturar runs. lEjecutado records that it ran whatever the
    // result, and on success the dialog ends with IDOK.
    oBtnFacturar->setEnabled(false);
    lEjecutado = true;
    lOk = oGen->facturar(seleccion());
    if (lOk) {
        End(IDOK);
        return;
    }
    // Nothing was made: the user may choose again.
    oBtnFacturar->setEnabled(true);
}

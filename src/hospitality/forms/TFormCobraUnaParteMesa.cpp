/*
 * Lets the waiter split a table's account. The left grid shows the lines of oMant.oMemTicketOrigen
 * and the right those of oMant.oMemTicketDestino, and the middle keys ask oMant to move one unit
 * or a whole line either way. Every move that succeeds is followed by refrescar, which rebuilds
 * both grids from the datasets together with the totals and the state of "Partir". Grid rows are
 * 0-based and dataset records 1-based, so each call adds one to the current row. "Partir" hands
 * the controller to oMant.aceptaSave and closes only when a new account number comes back.
 */
#include "hospitality/forms/TFormCobraUnaParteMesa.h"

#include "base/TDecimal.h"
#include "documents/TEmpresaDoc.h"
#include "pos/TMantRestauracion.h"
#include "shell/TPublic.h"
#include "ui/TFuentes.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

QTableWidget* tabla()
{
    // Four read-only columns with single whole-row selection; only the description stretches.
    auto* t = new QTableWidget(0, 4);
    t->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                                  QStringLiteral("T.Línea")});
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(36);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        t->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    t->setFont(FUENTE(QStringLiteral("Arial"), 11));
    return t;
}

QString importe(const TDecimal& n)
{
    // The mask pads the number, so it is trimmed before the euro sign is added.
    return TRANSFORMNUM(n, QStringLiteral("999,999.99")).trimmed() + QStringLiteral(" €");
}

} // namespace

TFormCobraUnaParteMesa::TFormCobraUnaParteMesa(TMantRestauracion* oMantTPV_, qint64 nMesa, QWidget* oPadre)
    : TForm(oPadre, TIT_DIVIDIR, 1000, 700), oMantTPV(oMantTPV_), oMant(oP ? oP->oMySQL.get() : nullptr, nMesa)
{
    oTitulo = Colocar(new QLabel(QStringLiteral("Partir CUENTA ") + QString::number(nMesa)), 10, 6, 980, 40);
    oTitulo->setAlignment(Qt::AlignCenter);
    oTitulo->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    oTitulo->setStyleSheet(QStringLiteral("color:white;background:#1F4E79;"));
    oOrigen = Colocar(tabla(), 10, 54, 420, 520);
    oDestino = Colocar(tabla(), 570, 54, 420, 520);
    oTotalOrigen = Colocar(new QLabel, 10, 580, 420, 36);
    oTotalDestino = Colocar(new QLabel, 570, 580, 420, 36);
    for (QLabel* l : {oTotalOrigen, oTotalDestino}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(FUENTE(QStringLiteral("Arial"), 14, true));
    }
    oBtnMasUno = Colocar(new QPushButton(QStringLiteral("  +1")), 440, 54, 120, 64);
    oBtnLineaDerecha = Colocar(new QPushButton(QStringLiteral("Línea")), 440, 126, 120, 64);
    oBtnMenosUno = Colocar(new QPushButton(QStringLiteral("-1")), 440, 230, 120, 64);
    oBtnLineaIzquierda = Colocar(new QPushButton(QStringLiteral("Línea")), 440, 302, 120, 64);
    auto* bArrIzq = Colocar(new QPushButton(QStringLiteral("▲")), 10, 624, 80, 64);
    auto* bAbaIzq = Colocar(new QPushButton(QStringLiteral("▼")), 96, 624, 80, 64);
    auto* bArrDer = Colocar(new QPushButton(QStringLiteral("▲")), 824, 624, 80, 64);
    auto* bAbaDer = Colocar(new QPushButton(QStringLiteral("▼")), 910, 624, 80, 64);
    oBtnPartir = Colocar(new QPushButton(QStringLiteral("Partir")), 360, 624, 140, 64);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar")), 510, 624, 140, 64);
    for (QPushButton* b : {oBtnMasUno, oBtnLineaDerecha, oBtnMenosUno, oBtnLineaIzquierda, oBtnPartir, oBtnCancelar})
        b->setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    // Pages by the visible rows: viewport height over the 36-pixel row height. A 504-pixel
    // viewport gives 14 rows, so from row 3 "▼" selects row 17, bounded to the last row; with no
    // current row it counts from row 0.
    auto pagina = [](QTableWidget* t, int nSigno) {
        if (t->rowCount() == 0)
            return;
        const int nPag = qMax(1, t->viewport()->height() / qMax(1, t->verticalHeader()->defaultSectionSize()));
        t->selectRow(qBound(0, qMax(0, t->currentRow()) + nSigno * nPag, t->rowCount() - 1));
    };
    connect(bArrIzq, &QPushButton::clicked, this, [=, this] { pagina(oOrigen, -1); });
    connect(bAbaIzq, &QPushButton::clicked, this, [=, this] { pagina(oOrigen, 1); });
    connect(bArrDer, &QPushButton::clicked, this, [=, this] { pagina(oDestino, -1); });
    connect(bAbaDer, &QPushButton::clicked, this, [=, this] { pagina(oDestino, 1); });
    connect(oBtnMasUno, &QPushButton::clicked, this, &TFormCobraUnaParteMesa::addOne);
    connect(oBtnLineaDerecha, &QPushButton::clicked, this, &TFormCobraUnaParteMesa::addLinea);
    connect(oBtnMenosUno, &QPushButton::clicked, this, &TFormCobraUnaParteMesa::delOne);
    connect(oBtnLineaIzquierda, &QPushButton::clicked, this, &TFormCobraUnaParteMesa::delLinea);
    connect(oBtnPartir, &QPushButton::clicked, this, &TFormCobraUnaParteMesa::aceptaSave);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    // Loading comes after every widget exists, because refrescar fills them; refrescar(0, 0) then
    // selects the first row on both sides.
    lCargada = oMant.cargar();
    refrescar(0, 0);
}

void TFormCobraUnaParteMesa::llenar(QTableWidget* t, const TMarrayDataSet& m, int nFila)
{
    const TEmpresaDoc e = EMPRESADOC();
    // A line whose units all went to the other side shows its zeros (the
    // masks leave a zero blank, which reads as missing) and is greyed.
    const auto sinBlanco = [](QString cMascara) { return cMascara.remove(QStringLiteral("@Z ")); };
    t->setRowCount(m.RecCount());
    for (int i = 1; i <= m.RecCount(); ++i) {
        // Reads a field of record i by column name; record i is shown in grid row i - 1.
        const auto v = [&](const char* c) { return m.fieldGetFromRecno(m.fieldPos(QString::fromLatin1(c)), i); };
        // A line counts as empty when its quantity is zero, and then all its cells are grey.
        const bool lVacia = v("cantidad").toDecimal().isZero();
        // Quantity and line total use their masks without the zero-blanking code; the price keeps
        // mask 2 as it is.
        const QStringList aTextos{v("concepto").toTexto().trimmed(),
                                  TRANSFORMNUM(v("cantidad").toDecimal(), sinBlanco(e.DevMasc(1))).trimmed(),
                                  TRANSFORMNUM(v("precioii").toDecimal(), e.DevMasc(2)).trimmed(),
                                  TRANSFORMNUM(v("tlineaii").toDecimal(), sinBlanco(e.DevMasc(3))).trimmed()};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(aTextos.at(c));
            if (c > 0)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (lVacia)
                it->setForeground(QColor(150, 150, 150));
            t->setItem(i - 1, c, it);
        }
    }
    if (t->rowCount() > 0)
        t->selectRow(qBound(0, nFila, t->rowCount() - 1));
}

void TFormCobraUnaParteMesa::refrescar(int nFilaOrigen, int nFilaDestino)
{
    // A negative row keeps the grid's current row across the rebuild.
    llenar(oOrigen, oMant.oMemTicketOrigen, nFilaOrigen < 0 ? oOrigen->currentRow() : nFilaOrigen);
    llenar(oDestino, oMant.oMemTicketDestino, nFilaDestino < 0 ? oDestino->currentRow() : nFilaDestino);
    oTotalOrigen->setText(importe(oMant.totalOrigen()));
    oTotalDestino->setText(importe(oMant.totalDestino()));
    // "Partir" is enabled only while the new account has at least one line.
    oBtnPartir->setEnabled(oMant.oMemTicketDestino.RecCount() > 0);
}

void TFormCobraUnaParteMesa::addOne()
{
    // currentRow() is -1 with no selection, which passes record 0 to oMant. After a move the last
    // right-hand row is selected.
    if (oMant.addOne(oOrigen->currentRow() + 1))
        refrescar(-1, oMant.oMemTicketDestino.RecCount() - 1);
}

void TFormCobraUnaParteMesa::addLinea()
{
    if (oMant.addLinea(oOrigen->currentRow() + 1))
        refrescar(-1, oMant.oMemTicketDestino.RecCount() - 1);
}

void TFormCobraUnaParteMesa::delOne()
{
    // Returning units or lines keeps both selections where they were, since refrescar defaults to
    // -1.
    if (oMant.delOne(oDestino->currentRow() + 1))
        refrescar();
}

void TFormCobraUnaParteMesa::delLinea()
{
    if (oMant.delLinea(oDestino->currentRow() + 1))
        refrescar();
}

void TFormCobraUnaParteMesa::aceptaSave()
{
    // aceptaSave gives the new account number, or 0 or less when nothing was saved, in which case
    // the form stays open.
    nNueva = oMant.aceptaSave(oMantTPV);
    if (nNueva > 0)
        End(IDOK);
}

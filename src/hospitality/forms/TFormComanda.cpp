/*
 * Three modal forms of the comanda, each with a desktop layout and a 480 x 640 PDA one.
 * TFormComanda edits the preparation notes of a comanda's lines: its grid, quantity list and
 * instruction list all read from and write to oMant, and each change is followed by a redraw from
 * oMant with the widgets' signals blocked, so the redraw does not feed back into oMant.
 * TFormComandaBorra shows the cancellation of an article with "-" and "+" keys and can only be
 * closed when oMant allows it. TFormPreguntaImp asks where to print and returns the answer in
 * opcion.
 */
#include "hospitality/forms/TFormComanda.h"

#include "base/TDecimal.h"
#include "hospitality/TComanda.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// PDA variants are laid out for a 480 x 640 hand-held screen.
constexpr int kPdaAncho = 480, kPdaAlto = 640;

QTableWidget* rejilla(const QStringList& aCabeceras, int nFuente)
{
    // Read-only grid with single whole-row selection; rows are 48 pixels tall for fonts above 12
    // and 32 otherwise, and the last column takes the remaining width.
    auto* t = new QTableWidget(0, int(aCabeceras.size()));
    t->setHorizontalHeaderLabels(aCabeceras);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(nFuente > 12 ? 48 : 32);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setFont(FUENTE(QStringLiteral("Arial"), nFuente));
    return t;
}

QString cantidad(const TValor& v)
{
    // Quantities and numbers are shown as the decimal's SQL text.
    return v.toDecimal().toSQL();
}

void paginar(QAbstractItemView* v, int nSigno)
{
    const QModelIndex i = v->currentIndex();
    const int nFilas = v->model()->rowCount();
    if (nFilas == 0)
        return;
    // One page is the viewport height over the height of the first row, e.g. 300 pixels over
    // 32-pixel rows is 9 rows; the move is bounded to the list and counts from row 0 when nothing
    // is current.
    const int nPag = qMax(1, v->viewport()->height() / qMax(1, v->sizeHintForRow(0)));
    v->setCurrentIndex(v->model()->index(qBound(0, (i.isValid() ? i.row() : 0) + nSigno * nPag, nFilas - 1), 0));
}

} // namespace

// ------------------------------------------------------------------- notes

TFormComanda::TFormComanda(TComanda& oComanda, const QString& cCodart, bool lPDA_, QWidget* oPadre)
    : TForm(oPadre, TIT_ANOTACIONES, lPDA_ ? kPdaAncho : 1000, lPDA_ ? kPdaAlto : 700), oMant(oComanda, cCodart),
      lPDA(lPDA_)
{
    // The PDA uses fonts one point smaller.
    const int nFuente = lPDA ? 11 : 12;
    oDescripcion = lPDA ? Colocar(new QLabel, 6, 4, 468, 34) : Colocar(new QLabel, 10, 6, 980, 40);
    oDescripcion->setFont(FUENTE(QStringLiteral("Arial"), lPDA ? 12 : 16, true));
    oDescripcion->setStyleSheet(QStringLiteral("color:white;background:#1F4E79;"));
    oDescripcion->setAlignment(Qt::AlignCenter);
    oFilas = rejilla({QStringLiteral("Unid"), QStringLiteral("Producto"), QStringLiteral("Notas"), QStringLiteral("Codart"),
                      QStringLiteral("Mesa"), QStringLiteral("Comanda")},
                     nFuente);
    oCantidades = new QListWidget;
    oPropiedades = new QListWidget;
    for (QListWidget* l : {oCantidades, oPropiedades})
        l->setFont(FUENTE(QStringLiteral("Arial"), nFuente + 2, true));
    QLabel *lCant, *lProp;
    if (lPDA) {
        Colocar(oFilas, 6, 42, 468, 190);
        lCant = Colocar(new QLabel(QStringLiteral("Cantidad")), 6, 236, 100, 24);
        lProp = Colocar(new QLabel(QStringLiteral("Propiedades del producto")), 112, 236, 362, 24);
        Colocar(oCantidades, 6, 262, 100, 300);
        Colocar(oPropiedades, 112, 262, 362, 300);
        oBtnAnotar = Colocar(new QPushButton(QStringLiteral("Anotar")), 6, 570, 230, 62);
        oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 244, 570, 230, 62);
    } else {
        Colocar(oFilas, 10, 52, 980, 250);
        lCant = Colocar(new QLabel(QStringLiteral("Cantidad")), 10, 310, 150, 26);
        lProp = Colocar(new QLabel(QStringLiteral("Propiedades del producto")), 170, 310, 640, 26);
        Colocar(oCantidades, 10, 340, 150, 350);
        Colocar(oPropiedades, 170, 340, 640, 350);
        oBtnAnotar = Colocar(new QPushButton(QStringLiteral("Anotar")), 820, 340, 170, 80);
        oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 820, 610, 170, 80);
    }
    for (QLabel* l : {lCant, lProp})
        l->setFont(FUENTE(QStringLiteral("Arial"), nFuente, true));
    for (QPushButton* b : {oBtnAnotar, oBtnSalir})
        b->setFont(FUENTE(QStringLiteral("Arial"), 14, true));
    // Only the first three columns get widths; the last one stretches and the others keep their
    // defaults.
    oFilas->setColumnWidth(0, 60);
    oFilas->setColumnWidth(1, lPDA ? 150 : 300);
    oFilas->setColumnWidth(2, lPDA ? 200 : 380);
    connect(oFilas, &QTableWidget::currentCellChanged, this, [this](int r) {
        // The first argument of currentCellChanged is the new row; oMant lines are 1-based, and
        // choosing the line oMant already holds does nothing.
        if (r >= 0 && r + 1 != oMant.nFila) {
            oMant.seleccionar(r + 1);
            refrescar();
        }
    });
    connect(oPropiedades, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The clicked position is the index into oMant.aInstrucciones, since pintarPropiedades
        // adds one item per instruction in order.
        oMant.marcar(oPropiedades->row(it));
        pintarPropiedades();
    });
    connect(oCantidades, &QListWidget::currentRowChanged, this,
            [this](int r) { oMant.nCantidad = r >= 0 ? oMant.aCantidades.value(r) : 0; });
    connect(oBtnAnotar, &QPushButton::clicked, this, &TFormComanda::anotar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    // iniciar runs after every widget and connection exists; its result tells the caller whether
    // to show the form.
    lValido = oMant.iniciar();
    refrescar();
}

void TFormComanda::pintarPropiedades()
{
    // Signals stay blocked while the list is rebuilt, so clear and addItem do not reach the
    // handlers.
    oPropiedades->blockSignals(true);
    oPropiedades->clear();
    for (int i = 0; i < oMant.aInstrucciones.size(); ++i) {
        // value() reads an instruction with no entry in aMarcadas as unticked.
        const bool l = oMant.aMarcadas.value(i);
        auto* it = new QListWidgetItem((l ? QStringLiteral("✔ ") : QStringLiteral("   ")) + oMant.aInstrucciones.at(i));
        // Ticked: white on dark red.
        if (l) {
            it->setBackground(QColor(128, 0, 0));
            it->setForeground(Qt::white);
        }
        oPropiedades->addItem(it);
    }
    oPropiedades->blockSignals(false);
}

void TFormComanda::refrescar()
{
    const TMarrayDataSet m = oMant.filas();
    oFilas->blockSignals(true);
    oFilas->setRowCount(m.RecCount());
    for (int i = 1; i <= m.RecCount(); ++i) {
        const auto v = [&](const char* c) { return m.fieldGetFromRecno(m.fieldPos(QString::fromLatin1(c)), i); };
        const QStringList a{cantidad(v("cantidad")), v("concepto").toTexto().trimmed(), v("notas").toTexto().trimmed(),
                            v("codart").toTexto().trimmed(), cantidad(v("numfac")), cantidad(v("ncomanda"))};
        for (int c = 0; c < a.size(); ++c)
            oFilas->setItem(i - 1, c, new QTableWidgetItem(a.at(c)));
    }
    // nFila is 1-based; with 0 no row is selected.
    if (oMant.nFila > 0)
        oFilas->selectRow(oMant.nFila - 1);
    oFilas->blockSignals(false);
    oDescripcion->setText(oMant.cConcepto);
    oCantidades->blockSignals(true);
    oCantidades->clear();
    for (int n : oMant.aCantidades)
        oCantidades->addItem(QString::number(n));
    if (!oMant.aCantidades.isEmpty())
        oCantidades->setCurrentRow(qMax(0, int(oMant.aCantidades.indexOf(oMant.nCantidad))));
    oCantidades->blockSignals(false);
    pintarPropiedades();
}

void TFormComanda::anotar()
{
    // Only a successful save redraws, so after a failure the screen keeps what the waiter had
    // chosen.
    if (oMant.saveNotas())
        refrescar();
}

void TFormComanda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        const int s = e->key() == Qt::Key_PageUp ? -1 : 1;
        // Page Up and Page Down move all three lists by a page together; other keys go to TForm.
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(oFilas), static_cast<QAbstractItemView*>(oCantidades),
                                     static_cast<QAbstractItemView*>(oPropiedades)})
            paginar(v, s);
        return;
    }
    TForm::keyPressEvent(e);
}

// ------------------------------------------------------------ cancellation

TFormComandaBorra::TFormComandaBorra(TMantComandaBorra& oMant_, bool lPDA, QWidget* oPadre)
    : TForm(oPadre, TIT_ANULACION, lPDA ? kPdaAncho : 700, lPDA ? kPdaAlto : 560), oMant(oMant_)
{
    // Without the close button the form ends through "Aceptar y salir" or reject, and both are
    // gated by puedeAceptar.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    const int w = lPDA ? kPdaAncho : 700;
    oTitulo = Colocar(new QLabel, 10, 6, w - 20, 40);
    oTitulo->setFont(FUENTE(QStringLiteral("Courier New"), lPDA ? 12 : 16, true));
    oTitulo->setAlignment(Qt::AlignCenter);
    auto* c = Colocar(new QLabel(oMant.cConcepto), 10, 50, w - 20, 28);
    c->setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    oFilas = rejilla({QStringLiteral("Unid"), QStringLiteral("Notas")}, lPDA ? 12 : 14);
    oFilas->setColumnWidth(0, 80);
    if (lPDA) {
        Colocar(oFilas, 10, 84, 460, 300);
        oNotas = Colocar(new QLabel, 10, 390, 460, 60);
        oBtnMenos = Colocar(new QPushButton(QStringLiteral("-")), 10, 460, 140, 80);
        oBtnMas = Colocar(new QPushButton(QStringLiteral("+")), 160, 460, 140, 80);
        oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar y salir")), 10, 552, 460, 80);
    } else {
        Colocar(oFilas, 10, 84, 480, 380);
        oNotas = Colocar(new QLabel, 10, 470, 480, 80);
        oBtnMenos = Colocar(new QPushButton(QStringLiteral("-")), 500, 84, 190, 100);
        oBtnMas = Colocar(new QPushButton(QStringLiteral("+")), 500, 194, 190, 100);
        oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar y salir")), 500, 450, 190, 100);
    }
    oNotas->setWordWrap(true);
    for (QPushButton* b : {oBtnMenos, oBtnMas})
        b->setFont(FUENTE(QStringLiteral("Arial"), 28, true));
    oBtnAceptar->setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    // Selecting a row points oMant at that 1-based line and shows its full notes, wrapped, under
    // the grid.
    connect(oFilas, &QTableWidget::currentCellChanged, this, [this](int r) {
        if (r >= 0) {
            oMant.nFila = r + 1;
            oNotas->setText(oFilas->item(r, 1) ? oFilas->item(r, 1)->text() : QString());
        }
    });
    connect(oBtnMenos, &QPushButton::clicked, this, [this] {
        if (oMant.decrementa())
            refrescar();
    });
    connect(oBtnMas, &QPushButton::clicked, this, [this] {
        if (oMant.incrementa())
            refrescar();
    });
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormComandaBorra::accept);
    refrescar();
}

void TFormComandaBorra::refrescar()
{
    // The selected line is taken before the rebuild so it can be selected again after; a line out
    // of range leaves nothing selected.
    const int nFila = oMant.nFila;
    oTitulo->setText(oMant.titulo());
    oFilas->blockSignals(true);
    oFilas->setRowCount(oMant.oFilas.RecCount());
    for (int i = 1; i <= oMant.oFilas.RecCount(); ++i) {
        // Column 1 of oMant.oFilas holds the units and column 2 the notes.
        oFilas->setItem(i - 1, 0, new QTableWidgetItem(cantidad(oMant.oFilas.fieldGetFromRecno(1, i))));
        oFilas->setItem(i - 1, 1, new QTableWidgetItem(oMant.oFilas.fieldGetFromRecno(2, i).toTexto().trimmed()));
    }
    if (nFila >= 1 && nFila <= oFilas->rowCount()) {
        oFilas->selectRow(nFila - 1);
        oNotas->setText(oFilas->item(nFila - 1, 1)->text());
    }
    oFilas->blockSignals(false);
    // "Aceptar y salir" is enabled only while oMant allows the cancellation to be accepted.
    oBtnAceptar->setEnabled(oMant.puedeAceptar());
}

void TFormComandaBorra::reject()
{
    // Escape or any other reject closes only when oMant allows it, and then closes as accepted
    // rather than cancelled.
    if (oMant.puedeAceptar())
        TForm::accept();
}

void TFormComandaBorra::accept()
{
    if (oMant.puedeAceptar())
        TForm::accept();
}

// ---------------------------------------------------------------- question

TFormPreguntaImp::TFormPreguntaImp(bool lPDA, QWidget* oPadre)
    : TForm(oPadre, TIT_PREGUNTA_IMP, lPDA ? kPdaAncho : 840, lPDA ? kPdaAlto : 300)
{
    // Only the PDA form loses its close button.
    if (lPDA)
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    const int w = lPDA ? kPdaAncho : 840;
    auto* l = Colocar(new QLabel(TXT_PREGUNTA_IMP), 10, 10, w - 20, 50);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    const QStringList aTextos{QStringLiteral("Imprimir\nCocina y Barra"), QStringLiteral("Imprimir\nsólo Barra"),
                              QStringLiteral("Imprimir\nsólo Cocina"), QStringLiteral("NO\nImprimir")};
    for (int i = 0; i < 4; ++i) {
        // On the PDA the four buttons form a 2 x 2 grid where i % 2 picks the column and i / 2 the
        // row, so i = 3 lands at x 245, y 350; the desktop puts them in one row 207 pixels apart.
        auto* b = lPDA ? Colocar(new QPushButton(aTextos.at(i)), 20 + (i % 2) * 225, 90 + (i / 2) * 260, 215, 240)
                       : Colocar(new QPushButton(aTextos.at(i)), 10 + i * 207, 90, 197, 190);
        b->setFont(FUENTE(QStringLiteral("Arial"), 11, true));
        // Each button records its number, "1" to "4" in the order of aTextos, and closes with
        // IDOK.
        const QString c = QString::number(i + 1);
        connect(b, &QPushButton::clicked, this, [this, c] {
            opcion = c;
            End(IDOK);
        });
        aBotones << b;
    }
}

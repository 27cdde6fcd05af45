/*
 * Shows an article's size-by-colour grid from oTabla, with sizes as columns and colours as rows.
 * In purchase mode the cells are editable quantities written back to the table; otherwise they
 * show read-only stock. Clicking or moving to a cell remembers its column, row and code and
 * updates the caption. TFormTallasTactil picks one cell, creates its sub-article and returns one
 * line of quantity 1; TFormTallasCompra returns a line for each code and quantity that
 * oTabla.compras() gives.
 */
#include "masterdata/forms/TPanelTablaTallas.h"

#include "masterdata/TMaestros.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVariantList>

TPanelTablaTallas::TPanelTablaTallas(TPGconnection* oCon, QWidget* oPadre) : QWidget(oPadre), oTabla(oCon)
{
    oBrw = new QTableWidget(this);
    oBrw->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrw->horizontalHeader()->setDefaultSectionSize(75);
    oBrw->verticalHeader()->setDefaultSectionSize(30);
    oLabel = new QLabel(this);
    oLabel->setFont(FUENTE(QStringLiteral("Segoe UI"), 10, true));
    oLabelStock = new QLabel(this);
    oLabelStock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLabelStock->setFont(FUENTE(QStringLiteral("Segoe UI"), 10, true));
    connect(oBrw, &QTableWidget::cellClicked, this, &TPanelTablaTallas::ClickCelda);
    // Moving with no current cell reports -1, which is skipped.
    connect(oBrw, &QTableWidget::currentCellChanged, this, [this](int f, int c, int, int) {
        if (f >= 0 && c >= 0)
            ClickCelda(f, c);
    });
    // The cell is chosen before the signal, so a listener reads the clicked code.
    connect(oBrw, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) {
        ClickCelda(f, c);
        emit dobleClick();
    });
    connect(oBrw, &QTableWidget::cellChanged, this, &TPanelTablaTallas::finEdicionCelda);
}

// The grid leaves a 30-pixel strip at the bottom. The stock caption takes its right 200 pixels;
// qMax keeps sizes from going negative on a small panel.
void TPanelTablaTallas::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int w = e->size().width(), h = e->size().height();
    oBrw->setGeometry(0, 0, w, qMax(0, h - 30));
    oLabel->setGeometry(0, h - 28, qMax(0, w - 200), 26);
    oLabelStock->setGeometry(qMax(0, w - 200), h - 28, 200, 26);
}

bool TPanelTablaTallas::loadBrowse(const QString& cCodart)
{
    const bool l = oTabla.loadBrowse(cCodart);
    pintar();
    return l;
}

bool TPanelTablaTallas::loadBrowse(const QString& cCodart, const QString& cDescart, const QString& cProp1,
                                   const QString& cProp2)
{
    const bool l = oTabla.loadBrowse(cCodart, cDescart, cProp1, cProp2);
    pintar();
    return l;
}

void TPanelTablaTallas::pintar()
{
    // Filling items fires cellChanged. This flag stops finEdicionCelda from writing the painted
    // texts back into the quantities.
    lPintando_ = true;
    oBrw->clear();
    oBrw->setColumnCount(oTabla.numTallas());
    oBrw->setRowCount(oTabla.numColores());
    QStringList aCab, aFil;
    for (const auto& t : oTabla.aTallas)
        aCab << t.second;
    for (const auto& c : oTabla.aColores)
        aFil << c.second;
    oBrw->setHorizontalHeaderLabels(aCab);
    oBrw->setVerticalHeaderLabels(aFil);
    oBrw->setEditTriggers(lCompras ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    const QString cMasc = QStringLiteral("999,999.9");
    for (int c = 0; c < oTabla.numTallas(); ++c)
        for (int f = 0; f < oTabla.numColores(); ++f) {
            // celda takes (column, row), while setItem takes (row, column).
            const TCeldaTalla& x = oTabla.celda(c, f);
            auto* it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // In purchase mode a zero shows empty, and cells without movements are cream. In stock
            // mode those cells are grey and empty.
            if (lCompras) {
                it->setText(x.nCompra.isZero() ? QString() : x.nCompra.toSQL());
                it->setBackground(x.lMovimientos ? QColor(Qt::white) : QColor(255, 248, 220));
            } else {
                it->setText(x.lMovimientos ? TRANSFORMNUM(x.nStock, cMasc) : QString());
                it->setBackground(x.lMovimientos ? QColor(Qt::white) : QColor(192, 192, 192));
            }
            oBrw->setItem(f, c, it);
        }
    oLabelStock->setText(oTabla.aCodigos.isEmpty() ? QString()
                                                   : QStringLiteral("Stock: ") + TRANSFORMNUM(oTabla.nStockTotal, cMasc));
    lPintando_ = false;
    refrescarLabel();
}

// Out-of-range positions are ignored.
void TPanelTablaTallas::ClickCelda(int nFil, int nCol)
{
    if (nFil < 0 || nCol < 0 || nCol >= oTabla.numTallas() || nFil >= oTabla.numColores())
        return;
    ColcodigoElegido = nCol;
    FilcodigoElegido = nFil;
    codigoElegidoTactil = oTabla.celda(nCol, nFil).cCodigo;
    refrescarLabel();
}

void TPanelTablaTallas::refrescarLabel()
{
    oLabel->setText(oTabla.textoCelda(ColcodigoElegido, FilcodigoElegido, lCompras));
}

// Works only in purchase mode and outside pintar. A comma is read as a decimal point, e.g. "2,5"
// is 2.5. Any value not above zero is stored as 0.
void TPanelTablaTallas::finEdicionCelda(int nFil, int nCol)
{
    if (lPintando_ || !lCompras || nCol >= oTabla.numTallas() || nFil >= oTabla.numColores())
        return;
    QTableWidgetItem* it = oBrw->item(nFil, nCol);
    QString c = it ? it->text().trimmed() : QString();
    c.replace(u',', u'.');
    const TDecimal n = TDecimal::val(c);
    oTabla.celda(nCol, nFil).nCompra = n > TDecimal(0) ? n : TDecimal(0);
    refrescarLabel();
}

TDecimal TPanelTablaTallas::getCantidadCompra(int nCol, int nFil) const
{
    return oTabla.celda(nCol, nFil).nCompra;
}

TFormTallasTactil::TFormTallasTactil(TPGconnection* oCon, const QString& cCodart, QWidget* oPadre)
    : TForm(oPadre, TIT_ELIJA_PROPIEDADES, 800, 560)
{
    oPanel = Colocar(new TPanelTablaTallas(oCon), 10, 10, 780, 470);
    oPanel->lTipoVentaTactil = true;
    oPanel->loadBrowse(cCodart);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 540, 500, 120, 44);
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] {
        if (!aceptar().isEmpty())
            End(IDOK);
    });
    auto* b = Colocar(new QPushButton(QStringLiteral("&Salir")), 670, 500, 120, 44);
    connect(b, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    connect(oPanel, &TPanelTablaTallas::dobleClick, this, [this] {
        if (!aceptar().isEmpty())
            End(IDOK);
    });
}

// Returns empty when no cell is chosen or the sub-article cannot be created; the form then stays
// open.
QString TFormTallasTactil::aceptar()
{
    if (oPanel->ColcodigoElegido < 0 || oPanel->FilcodigoElegido < 0)
        return QString();
    if (!oPanel->oTabla.creaSubArticulo(oPanel->ColcodigoElegido, oPanel->FilcodigoElegido))
        return QString();
    return oPanel->codigoElegidoTactil;
}

// Without any codes the form is not shown. On OK it returns the code and one line of that code
// with quantity "1".
int TFormTallasTactil::ejecutar(QVariantMap& datos)
{
    if (oPanel->oTabla.aCodigos.isEmpty())
        return IDCANCEL;
    const int r = Activate();
    if (r == IDOK) {
        datos.insert(QStringLiteral("codart"), oPanel->codigoElegidoTactil);
        datos.insert(QStringLiteral("lineas"),
                     QVariantList{QVariant(QVariantList{oPanel->codigoElegidoTactil, QStringLiteral("1")})});
    }
    return r;
}

TFormTallasCompra::TFormTallasCompra(TPGconnection* oCon, const QString& cCodart, QWidget* oPadre)
    : TForm(oPadre, TIT_ENTRADA_PROPIEDADES, 800, 560)
{
    oPanel = Colocar(new TPanelTablaTallas(oCon), 10, 10, 780, 470);
    oPanel->lCompras = true;
    oPanel->loadBrowse(cCodart);
    auto* bComprar = Colocar(new QPushButton(QStringLiteral("&Comprar")), 540, 500, 120, 44);
    // Comprar always closes with OK, even when no quantity was entered.
    connect(bComprar, &QPushButton::clicked, this, [this] {
        comprar();
        End(IDOK);
    });
    auto* b = Colocar(new QPushButton(QStringLiteral("&Salir")), 670, 500, 120, 44);
    connect(b, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
}

void TFormTallasCompra::comprar()
{
    aDev = oPanel->oTabla.compras();
}

// Each line pairs a code with its quantity as SQL text.
int TFormTallasCompra::ejecutar(QVariantMap& datos)
{
    if (oPanel->oTabla.aCodigos.isEmpty())
        return IDCANCEL;
    const int r = Activate();
    if (r == IDOK) {
        QVariantList a;
        for (const auto& x : aDev)
            a << QVariant(QVariantList{x.first, x.second.toSQL()});
        datos.insert(QStringLiteral("lineas"), a);
    }
    return r;
}

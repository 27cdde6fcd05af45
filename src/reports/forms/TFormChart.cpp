/*
 * Draws the statistics charts and hosts the window that chooses and generates them.
 * PINTARESTADISTICA picks a layout from the data's nCapa: a pie for 2, two-year bars with a footer
 * of means and totals for 5, sales and purchases bars above profit bars for 6, and single-series
 * bars otherwise. The helpers barras and tarta draw with QPainter and restore its state
 * afterwards. TLienzoEstadistica holds one TEstadistica and paints it on screen or into a QImage.
 * TFormChart lists the statistics, shows only the controls the chosen one uses, and on "Generar
 * Gráfica" calls the matching TChartExec method; the constructor sets oExec's bRender callback to
 * hand each TEstadistica to the canvas.
 */
#include "reports/forms/TFormChart.h"

#include "base/TRutas.h"
#include "reports/TEntornoInformes.h"
#include "reports/forms/TXgrafica.h"
#include "ui/TFuentes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// Mask for axis values, amounts in the pie legend and footer totals; every use trims the formatted
// text.
const QString kMascara = QStringLiteral("999,999,999.99");

// colorSerie and bordeSerie take the front and side colours of the same palette entry n, so a
// bar's fill and its outline belong together.
QColor colorSerie(int n)
{
    const TRGB c = TModeloGrafica::aColor(n).frente;
    return QColor(c.r, c.g, c.b);
}

QColor bordeSerie(int n)
{
    const TRGB c = TModeloGrafica::aColor(n).lado;
    return QColor(c.r, c.g, c.b);
}

// The title occupies the top 24 pixels of r; barras and tarta start their content below this band.
void titulo(QPainter& p, const QRect& r, const QString& c)
{
    p.setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    p.setPen(QColor(0, 128, 192));
    p.drawText(QRect(r.left(), r.top(), r.width(), 24), Qt::AlignCenter, c);
}

// Bars of one or two series per category, negative values below the zero line.
void barras(QPainter& p, const QRect& r, const QString& cTitulo, const QString& cTituloX, const QString& cTituloY,
            const QStringList& aCat, const QList<QList<TDecimal>>& aSeries, const QStringList& aLeyendas)
{
    p.save();
    titulo(p, r, cTitulo);
    // The range always contains zero, because both limits start at 0: values 40 and -10 give nMin
    // -10 and nMax 40. When every value is zero the range is empty, and nMax becomes 1 so fila
    // never divides by zero.
    double nMax = 0, nMin = 0;
    for (const auto& s : aSeries)
        for (const TDecimal& v : s) {
            nMax = qMax(nMax, v.toDouble());
            nMin = qMin(nMin, v.toDouble());
        }
    if (nMax - nMin <= 0)
        nMax = 1;
    const QFont fEje = FUENTE(QStringLiteral("Arial"), 8);
    const QFontMetrics fm(fEje, p.device());
    p.setFont(fEje);
    // The axis column is as wide as the label of the larger magnitude, plus 10 pixels.
    const int nAnchoEje = fm.horizontalAdvance(TRANSFORMNUM(TDecimal::fromDouble(qMax(nMax, -nMin)), kMascara).trimmed()) + 10;
    // The plot area leaves room on the left for the rotated Y title and the axis labels, 34 pixels
    // on top for the title and legend, and two text rows below for category names and the X title.
    const QRect g(r.left() + nAnchoEje + fm.height() + 6, r.top() + 34, r.width() - nAnchoEje - fm.height() - 16,
                  r.height() - 34 - 2 * fm.height() - 14);
    // A rectangle too small for a plot gets only its title.
    if (g.width() <= 10 || g.height() <= 10) {
        p.restore();
        return;
    }
    // Maps a value to a pixel row, nMin at g.bottom() and nMax at the top. With nMin -10, nMax 40
    // and a height of 200, the value 0 lands 40 pixels above the bottom.
    auto fila = [&](double v) { return g.bottom() - int(std::lround((v - nMin) * g.height() / (nMax - nMin))); };
    // Value axis: five steps and the grid.
    for (int k = 0; k <= 5; ++k) {
        // With the range -10 to 40 the six grid lines are at -10, 0, 10, 20, 30 and 40.
        const double v = nMin + (nMax - nMin) * k / 5;
        const int y = fila(v);
        p.setPen(QColor(220, 220, 220));
        p.drawLine(g.left(), y, g.right(), y);
        p.setPen(Qt::black);
        const QString c = TRANSFORMNUM(TDecimal::fromDouble(v), kMascara).trimmed();
        p.drawText(QRect(r.left() + fm.height() + 2, y - fm.height() / 2, nAnchoEje - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, c);
    }
    p.setPen(Qt::black);
    // The zero line is drawn over the grid; since the range contains zero it always falls inside
    // the plot area.
    p.drawLine(g.left(), fila(0), g.right(), fila(0));
    p.drawLine(g.left(), g.top(), g.left(), g.bottom());
    const int n = int(aCat.size());
    // Each category gets an equal slot, and its bars share the slot less 6 pixels, at least 1
    // pixel each. With a width of 600, 12 categories and 2 series: slot 50, bar (50 - 6) / 2 = 22.
    const int nGrupo = n > 0 ? g.width() / n : 0;
    const int nSeries = int(aSeries.size());
    const int nBarra = nSeries > 0 ? qMax(1, (nGrupo - 6) / nSeries) : 0;
    for (int i = 0; i < n; ++i) {
        const int x0 = g.left() + i * nGrupo + 3;
        for (int s = 0; s < nSeries; ++s) {
            // A series shorter than the category list is drawn as zero for the missing entries.
            const double v = i < aSeries.at(s).size() ? aSeries.at(s).at(i).toDouble() : 0.0;
            // Each bar spans from zero to its value, so positive bars rise and negative ones hang
            // below the zero line; the height is at least 1, so a zero value still shows a line.
            const int y1 = fila(qMax(v, 0.0));
            const int y2 = fila(qMin(v, 0.0));
            // With one series each category cycles through palette entries 1 to 10; with several,
            // every series has its own entry from 2 upwards, the same s + 2 the legend uses.
            const int nColor = nSeries == 1 ? i % 10 + 1 : s + 2;
            p.setPen(bordeSerie(nColor));
            p.setBrush(colorSerie(nColor));
            p.drawRect(QRect(x0 + s * nBarra, y1, nBarra - 1, qMax(1, y2 - y1)));
        }
        p.setPen(QColor(0, 0, 160));
        p.drawText(QRect(g.left() + i * nGrupo, g.bottom() + 3, nGrupo, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   aCat.at(i));
    }
    p.setPen(Qt::black);
    p.drawText(QRect(g.left(), g.bottom() + fm.height() + 6, g.width(), fm.height()), Qt::AlignCenter, cTituloX);
    p.save();
    p.translate(r.left() + 2, g.center().y());
    p.rotate(-90);
    p.drawText(QRect(-g.height() / 2, 0, g.height(), fm.height()), Qt::AlignCenter, cTituloY);
    p.restore();
    // Legend at the top right.
    int x = r.right() - 10;
    // The legend is laid out right to left from its last entry, so the first entry ends leftmost;
    // each entry is its text with a 10-pixel swatch 4 pixels to its left, and 10 pixels separate
    // entries.
    for (int s = int(aLeyendas.size()) - 1; s >= 0; --s) {
        const int w = fm.horizontalAdvance(aLeyendas.at(s));
        x -= w;
        p.drawText(QRect(x, r.top() + 24, w, fm.height()), Qt::AlignLeft, aLeyendas.at(s));
        x -= 14;
        p.fillRect(QRect(x, r.top() + 26, 10, 10), colorSerie(s + 2));
        x -= 10;
    }
    p.restore();
}

void tarta(QPainter& p, const QRect& r, const TEstadistica& e)
{
    p.save();
    titulo(p, r, e.oDatos.tituloChart1);
    // Only positive values count toward the total and get a slice and a legend line; zero and
    // negative entries are skipped.
    TDecimal nTotal;
    for (const TDecimal& v : e.aSerie1)
        if (v > TDecimal(0))
            nTotal += v;
    // The pie's side is the smaller of three fifths of the width and the height less 50.
    const int nLado = qMin(r.width() * 3 / 5, r.height() - 50);
    const QRect c(r.left() + 20, r.top() + 40, nLado, nLado);
    const QFont f = FUENTE(QStringLiteral("Arial"), 9);
    const QFontMetrics fm(f, p.device());
    p.setFont(f);
    p.setRenderHint(QPainter::Antialiasing, true);
    // With no positive value only a grey outline circle is drawn.
    if (nTotal.isZero()) {
        p.setPen(Qt::gray);
        p.drawEllipse(c);
    }
    // QPainter angles are in sixteenths of a degree; slices start at 90 degrees (the top), and
    // their negative spans run clockwise.
    int nInicio = 90 * 16;
    int y = c.top();
    for (int i = 0; i < e.aSerie1.size(); ++i) {
        const TDecimal v = e.aSerie1.at(i);
        if (v <= TDecimal(0) || nTotal.isZero())
            continue;
        const TDecimal nPorc = TDecimal(100) * v / nTotal;
        // Each span is rounded on its own, so the slices can add up to a few sixteenths more or
        // less than the full 5760.
        const int nArco = int(std::lround(v.toDouble() / nTotal.toDouble() * 360 * 16));
        p.setPen(Qt::white);
        p.setBrush(colorSerie(i % 10 + 1));
        p.drawPie(c, nInicio, -nArco);
        nInicio -= nArco;
        // Legend rows run down from the top of the pie, one per drawn slice, with the category,
        // the amount and its share 100 * v / nTotal; a missing category name gives an empty string
        // through value(i).
        p.fillRect(QRect(c.right() + 20, y + 2, 10, 10), colorSerie(i % 10 + 1));
        p.setPen(Qt::black);
        p.drawText(c.right() + 36, y + fm.ascent(),
                   e.aCategorias.value(i) + QStringLiteral("  ") + TRANSFORMNUM(v, kMascara).trimmed() + QStringLiteral("  (") +
                       TRANSFORMNUM(nPorc, QStringLiteral("999.99")).trimmed() + QStringLiteral(" %)"));
        y += fm.height() + 4;
    }
    p.restore();
}

} // namespace

void PINTARESTADISTICA(QPainter& p, const QRect& r, const TEstadistica& e)
{
    const TChartDatosLL& d = e.oDatos;
    // nCapa picks the layout; any value other than 2, 5 or 6 draws plain bars of the first series.
    switch (d.nCapa) {
    case 2:
        tarta(p, r, e);
        break;
    case 5: {
        const QFont f = FUENTE(QStringLiteral("Arial"), 10, true);
        // A footer of two lines of bold 10-point text plus 10 pixels is reserved at the bottom,
        // and the bars get the rest.
        const int nPie = 2 * QFontMetrics(f, p.device()).height() + 10;
        QStringList aAnios;
        // The legend names the two years from the first two rows' ejez; with fewer rows the chart
        // has no legend.
        if (e.aFilas.size() > 1)
            aAnios = {QString::number(e.aFilas.at(0).ejez), QString::number(e.aFilas.at(1).ejez)};
        barras(p, r.adjusted(0, 0, 0, -nPie), d.tituloChart1, d.tituloChartX1, d.tituloChartY1, e.aCategorias,
               {e.aSerie1, e.aSerie2}, aAnios);
        // Mean of the months with sales, and totals, of each year.
        const TDecimal n = TDecimal(d.nDatosYsinCeros);
        p.save();
        p.setFont(f);
        p.setPen(Qt::black);
        const int y = r.bottom() - nPie + 6;
        const int h = QFontMetrics(f, p.device()).height();
        // The first line shows each year's sum divided by nDatosYsinCeros, for instance 1200 over
        // 6 months gives 200; the second shows the two sums themselves, each pair separated by " /
        // ".
        p.drawText(QRect(r.left() + 10, y, r.width() - 20, h), Qt::AlignLeft,
                   d.tituloChart2 + QStringLiteral(": ") + TRANSFORMNUM(d.nSumTotalY / n, kMascara).trimmed() + QStringLiteral(" / ") +
                       TRANSFORMNUM(d.nSumTotalY2 / n, kMascara).trimmed());
        p.drawText(QRect(r.left() + 10, y + h + 2, r.width() - 20, h), Qt::AlignLeft,
                   d.tituloChart3 + QStringLiteral(": ") + TRANSFORMNUM(d.nSumTotalY, kMascara).trimmed() + QStringLiteral(" / ") +
                       TRANSFORMNUM(d.nSumTotalY2, kMascara).trimmed());
        p.restore();
        break;
    }
    case 6: {
        const QRect r1(r.left(), r.top(), r.width(), r.height() / 2);
        // The lower half takes the remainder, so an odd height loses no pixel: 681 splits into 340
        // and 341.
        const QRect r2(r.left(), r.top() + r.height() / 2, r.width(), r.height() - r.height() / 2);
        barras(p, r1, d.tituloChart1, d.tituloChartX1, d.tituloChartY1, e.aCategorias, {e.aSerie1, e.aSerie2},
               {QStringLiteral("Ventas"), QStringLiteral("Compras")});
        // The profit chart has a single series, so its bars are coloured month by month.
        barras(p, r2, d.tituloChart2, d.tituloChartX2, d.tituloChartY2, e.aCategorias, {e.aBeneficio}, {});
        break;
    }
    default:
        barras(p, r, d.tituloChart1, d.tituloChartX1, d.tituloChartY1, e.aCategorias, {e.aSerie1}, {});
        break;
    }
}

void TLienzoEstadistica::setEstadistica(const TEstadistica& e)
{
    // The canvas keeps its own copy, marks itself non-empty and schedules a repaint.
    oEstadistica = e;
    lVacio = false;
    update();
}

void TLienzoEstadistica::limpiar()
{
    // Resets the data and marks the canvas empty, so the next paint draws only the background.
    oEstadistica = TEstadistica();
    lVacio = true;
    update();
}

// Draws the same chart as the screen into a white image of the widget's size, without the grey
// border; an empty canvas gives a plain white picture.
QImage TLienzoEstadistica::imagen() const
{
    QImage img(size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!lVacio) {
        QPainter p(&img);
        PINTARESTADISTICA(p, QRect(QPoint(0, 0), size()).adjusted(8, 8, -8, -8), oEstadistica);
    }
    return img;
}

void TLienzoEstadistica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    // The grey one-pixel frame is drawn first, and the chart is inset 8 pixels inside it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!lVacio)
        PINTARESTADISTICA(p, rect().adjusted(8, 8, -8, -8), oEstadistica);
}

TFormChart::TFormChart(TPGconnection* oConexion, QWidget* oPadre) : TForm(oPadre, TITULO, 1000, 700), oExec(oConexion)
{
    Colocar(new QLabel(QStringLiteral("Estadística")), 10, 10, 260, 22);
    oLista = Colocar(new QListWidget(), 10, 34, 270, 120);
    // List rows map to statistic numbers by position: row 0 is statistic 1, as nEstadistica reads
    // it.
    oLista->addItems(ESTADISTICAS);
    oLista->setCurrentRow(0);
    // Changing the selection only updates which controls are visible; the chart is not
    // regenerated.
    connect(oLista, &QListWidget::currentRowChanged, this, [this] { mostrarControles(); });

    QStringList aAnios;
    const int nAnio = QDate::currentDate().year();
    // Years run from the current one back 50 years, newest first, so index 0, the default, is the
    // current year.
    for (int i = 0; i <= 50; ++i)
        aAnios << QString::number(nAnio - i);
    QStringList aMeses;
    // The month text is for display only; generar passes the index plus 1.
    for (int m = 1; m <= 12; ++m)
        aMeses << QString::number(m) + QStringLiteral(". ") + TChartExec::mesCorto(m);

    Colocar(new QLabel(QStringLiteral("Año")), 10, 166, 110, 24);
    oAnio = Colocar(new QComboBox(), 125, 164, 155, 26);
    oAnio->addItems(aAnios);
    oLblAnio2 = Colocar(new QLabel(QStringLiteral("Comparar con")), 10, 198, 110, 24);
    oAnio2 = Colocar(new QComboBox(), 125, 196, 155, 26);
    oAnio2->addItems(aAnios);
    oLblMes = Colocar(new QLabel(QStringLiteral("Mes")), 10, 230, 110, 24);
    oMesDesde = Colocar(new QComboBox(), 125, 228, 155, 26);
    oMesDesde->addItems(aMeses);
    oMesDesde->setCurrentIndex(0);
    oLblHasta = Colocar(new QLabel(QStringLiteral("Hasta")), 10, 262, 110, 24);
    oMesHasta = Colocar(new QComboBox(), 125, 260, 155, 26);
    oMesHasta->addItems(aMeses);
    oMesHasta->setCurrentIndex(11);
    oTarta = Colocar(new QRadioButton(QStringLiteral("Tipo Tarta")), 10, 298, 130, 26);
    oBarras = Colocar(new QRadioButton(QStringLiteral("Tipo Barras")), 145, 298, 135, 26);
    oBarras->setChecked(true);
    // The group makes the two chart-type buttons exclusive with each other.
    auto* oGrupo = new QButtonGroup(this);
    oGrupo->addButton(oTarta);
    oGrupo->addButton(oBarras);
    oGenerar = Colocar(new QPushButton(QStringLiteral("Generar Gráfica")), 10, 340, 270, 40);
    connect(oGenerar, &QPushButton::clicked, this, &TFormChart::generar);
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("SALIR")), 10, 640, 270, 40);
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);
    oImagen = Colocar(new TLienzoEstadistica(), 290, 10, 700, 680);
    // Every TEstadistica that oExec hands to bRender is shown on the canvas.
    oExec.bRender = [this](const TEstadistica& e) { oImagen->setEstadistica(e); };
    // A technician's terminal keeps the SQL of statistic 3.
    oExec.lTecnico = ENTORNOINFORMES().lTecnico;
    oExec.cFicheroLog = RUTADATOS(QStringLiteral("SQLquery.log"));
    // Sets the visibility for the first statistic, the row chosen above.
    mostrarControles();
}

void TFormChart::mostrar(TPGconnection* oConexion, QWidget* oPadre)
{
    // The form lives on the stack and is destroyed as soon as Activate returns.
    TFormChart f(oConexion, oPadre);
    f.Activate();
}

int TFormChart::nEstadistica() const
{
    // With no current row, currentRow() gives -1 and this returns 0, which matches no statistic in
    // generar.
    return oLista->currentRow() + 1;
}

void TFormChart::setEstadistica(int n)
{
    oLista->setCurrentRow(n - 1);
}

void TFormChart::mostrarControles()
{
    const int n = nEstadistica();
    // The second year is shown only for statistic 4, the month range only for 5, and the pie or
    // bars choice only for 1 and 2.
    oLblAnio2->setVisible(n == 4);
    oAnio2->setVisible(n == 4);
    for (QWidget* w : QList<QWidget*>{oLblMes, oMesDesde, oLblHasta, oMesHasta})
        w->setVisible(n == 5);
    oTarta->setVisible(n == 1 || n == 2);
    oBarras->setVisible(n == 1 || n == 2);
}

void TFormChart::generar()
{
    const QString cAnio = oAnio->currentText();
    const bool lTarta = oTarta->isChecked();
    bool lHecho = false;
    switch (nEstadistica()) {
    case 1: lHecho = oExec.ventasMes(cAnio, lTarta); break;
    case 2: lHecho = oExec.comprasMes(cAnio, lTarta); break;
    case 3: lHecho = oExec.ventasComprasMes(cAnio); break;
    case 4: lHecho = oExec.ventasMes2Anios(cAnio, oAnio2->currentText()); break;
    case 5:
        lHecho = oExec.ventasFamilias(cAnio, QString::number(oMesDesde->currentIndex() + 1),
                                      QString::number(oMesHasta->currentIndex() + 1));
        break;
    default: break;
    }
    // When the method reports no result, or the number matches no statistic, the canvas is cleared
    // so an earlier chart does not stay on screen.
    if (!lHecho)
        oImagen->limpiar();
}

// The chart control: the mean slot, the geometry of a paint (bars, colours,
// labels, the floor for zero and negative values), the picture drawn at a
// fixed size checked by pixel sampling, the toolbar and the exports.
#include "ApoyoInformes.h"

#include "GuionPrueba.h"
#include "reports/forms/TXgrafica.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPainter>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QList<TDecimal> valores(std::initializer_list<int> a)
{
    QList<TDecimal> r;
    for (int n : a)
        r << TDecimal(n);
    return r;
}

QStringList etiquetas(int n)
{
    QStringList a;
    for (int i = 1; i <= n; ++i)
        a << QStringLiteral("M%1").arg(i);
    return a;
}

QColor rgb(const TRGB& c)
{
    return QColor(c.r, c.g, c.b);
}

// The middle of a bar's front face.
QPoint centroFrente(const TBarraGrafica& b, int nProf)
{
    return QPoint((b.nLeft + b.nRight - nProf) / 2, (b.nTop + nProf + b.nBottom) / 2);
}

void guardarPantallazo(const QImage& img, const QString& cNombre)
{
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    EXPECT_TRUE(img.save(cFichero)) << cFichero.toStdString();
}

} // namespace

TEST(TModeloGrafica, LaMediaCuentaLosValoresNoNulosYHayUnaSola)
{
    TModeloGrafica m;
    m.setDatos({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, valores({10, 0, 20}));
    m.setMedia(true);
    ASSERT_EQ(m.nElemX(), 4);
    EXPECT_EQ(m.aCtxtx().last(), TModeloGrafica::TEXTO_MEDIA);
    EXPECT_EQ(m.aNvaly().last(), TDecimal(15));
    // Set again: still one mean bar; new values recompute it.
    m.setMedia(true);
    EXPECT_EQ(m.nElemX(), 4);
    m.setDatos({QStringLiteral("a"), QStringLiteral("b")}, valores({3, 4}));
    ASSERT_EQ(m.nElemX(), 3);
    EXPECT_EQ(m.aNvaly().last(), TDecimal::val(QStringLiteral("3.5")));
    // Off: the slot goes away with it.
    m.setMedia(false);
    EXPECT_EQ(m.aCtxtx(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(m.aNvaly().size(), 2);
    // Only zeros: a mean of 0, not a failure.
    m.setDatos({QStringLiteral("a")}, valores({0}));
    m.setMedia(true);
    EXPECT_EQ(m.aNvaly().last(), TDecimal(0));
    EXPECT_EQ(m.nValMayor(), TDecimal(0));
}

TEST(TModeloGrafica, GeometriaDeLasBarras)
{
    TMedidorGraficaQt med;
    TModeloGrafica m;
    m.lAutoAdjustValorY = false;
    m.setDatos(etiquetas(12), valores({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    const TGeometriaGrafica g = m.geometria(1000, 600, med);
    ASSERT_EQ(g.aBarras.size(), 12);
    // Colour triples 1 to 10, then 1 and 2 again.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g.aBarras.at(i).nColor, i % 10 + 1) << i;
    // Width from the plot: (width - gaps - axis) / bars.
    EXPECT_EQ(g.nWidthX, 1000 - 70 - 10 - 50);
    EXPECT_EQ(g.nWidthBarra, (g.nWidthX - 20 * 11 - 5) / 12);
    // The largest bar reaches the top of the plot; heights follow the values.
    EXPECT_EQ(g.aBarras.last().nTop, g.nTopY);
    EXPECT_EQ(g.aBarras.at(5).nBottom - g.aBarras.at(5).nTop - m.nAngBar3D, g.nHeightY * 60 / 120);
    // Placement 2: even labels one text height + 5 lower than odd ones.
    EXPECT_EQ(g.aBarras.at(1).nYEtiqueta - g.aBarras.at(0).nYEtiqueta, med.alto(m.oFntX) + 5);
    EXPECT_EQ(g.aBarras.at(2).nYEtiqueta, g.aBarras.at(0).nYEtiqueta);
    // 2D keeps the bars where they were.
    TModeloGrafica m2 = m;
    m2.lVista3D = false;
    const TGeometriaGrafica g2 = m2.geometria(1000, 600, med);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(g2.aBarras.at(i).nLeft, g.aBarras.at(i).nLeft);
        EXPECT_EQ(g2.aBarras.at(i).nTop, g.aBarras.at(i).nTop);
    }
    // The value axis: ten steps up to the largest value.
    ASSERT_EQ(g.aTramos.size(), 10);
    EXPECT_EQ(g.aTramos.last().cTexto, QStringLiteral("120.00"));
    EXPECT_EQ(g.aTramos.first().cTexto, QStringLiteral("12.00"));
}

TEST(TModeloGrafica, CerosNegativosYSeriesVaciasNoRompen)
{
    TMedidorGraficaQt med;
    struct {
        QList<TDecimal> aValores;
        int nTipo;
    } const aCasos[] = {
        {valores({0, 0, 0}), TModeloGrafica::BARRAS},   // largest value 0
        {valores({5, -10, 5}), TModeloGrafica::BARRAS}, // a negative value
        {valores({7}), TModeloGrafica::PUNTOS},         // one point: no gap to share
        {{}, TModeloGrafica::BARRAS},                   // nothing
    };
    for (const auto& c : aCasos) {
        TModeloGrafica m;
        m.nTypeGraf = c.nTipo;
        m.setDatos(etiquetas(int(c.aValores.size())), c.aValores);
        const TGeometriaGrafica g = m.geometria(500, 400, med);
        ASSERT_EQ(g.aBarras.size(), c.aValores.size());
        for (int i = 0; i < g.aBarras.size(); ++i) {
            const TBarraGrafica& b = g.aBarras.at(i);
            if (c.aValores.at(i) <= TDecimal(0)) { // no height, resting on the floor
                EXPECT_EQ(b.nTop + m.nAngBar3D, g.nBase);
            }
        }
        QImage img(500, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PINTARGRAFICA(p, img.size(), m, TMedidorGraficaQt(&img));
    }
}

TEST(TXgrafica, BarrasDondeSeEsperanEnLaImagen)
{
    TXgrafica g;
    g.resize(640, 400);
    g.setDatos({QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar")}, valores({10, 20, 40}));
    g.setTitulo(QStringLiteral("Ventas"));
    g.setValorY(false);
    const QImage img = g.GetBitMap();
    ASSERT_EQ(img.size(), QSize(640, 400));
    const QList<TBarraGrafica> a = g.aCoorBarra();
    ASSERT_EQ(a.size(), 3);
    const int p = g.modelo().nAngBar3D;
    for (int i = 0; i < 3; ++i) {
        const TBarraGrafica& b = a.at(i);
        const TTripleColor& c = TModeloGrafica::aColor(i + 1);
        EXPECT_EQ(img.pixelColor(centroFrente(b, p)), rgb(c.frente)) << i;
        // The side face at the right of the front, the top face above it.
        EXPECT_EQ(img.pixelColor(b.nRight - p + 3, (b.nTop + b.nBottom) / 2), rgb(c.lado)) << i;
        EXPECT_EQ(img.pixelColor((b.nLeft + b.nRight) / 2, b.nTop + p / 2), rgb(c.arriba)) << i;
        // Above the bar: no bar colour.
        if (b.nTop > 60) {
            EXPECT_NE(img.pixelColor(centroFrente(b, p).x(), b.nTop - 8), rgb(c.frente)) << i;
        }
    }
    // Heights in proportion: 10, 20, 40.
    const int h3 = a.at(2).nBottom - a.at(2).nTop - p;
    EXPECT_NEAR(a.at(0).nBottom - a.at(0).nTop - p, h3 / 4, 1);
    EXPECT_NEAR(a.at(1).nBottom - a.at(1).nTop - p, h3 / 2, 1);
    guardarPantallazo(img, QStringLiteral("grafica_barras_3d"));

    // Flat: the front faces stay, the depth faces go.
    g.setVista3D(false);
    const QImage plana = g.GetBitMap();
    const TBarraGrafica& b = g.aCoorBarra().at(0);
    EXPECT_EQ(plana.pixelColor(centroFrente(b, p)), rgb(TModeloGrafica::aColor(1).frente));
    EXPECT_NE(plana.pixelColor(b.nRight - p + 3, (b.nTop + b.nBottom) / 2), rgb(TModeloGrafica::aColor(1).lado));
    guardarPantallazo(plana, QStringLiteral("grafica_barras_2d"));
}

TEST(TXgrafica, LineasYPuntos)
{
    TXgrafica g;
    g.resize(640, 400);
    g.setDatos(etiquetas(4), valores({10, 40, 20, 30}));
    g.setValorY(false);
    g.setShowLinHorz(false);
    const QColor punto = rgb(g.modelo().nColorPunto);
    const QColor cinta = rgb(TModeloGrafica::aColor(1).arriba);
    const struct {
        int nTipo;
        bool l3D;
        bool lUnidos;
        const char* cPantallazo;
    } aCasos[] = {
        {TModeloGrafica::LINEAS, true, true, "grafica_lineas_3d"},
        {TModeloGrafica::LINEAS, false, true, "grafica_lineas_2d"},
        {TModeloGrafica::PUNTOS, true, true, "grafica_puntos"},
        {TModeloGrafica::PUNTOS_SIN_UNIR, true, false, "grafica_puntos_sin_unir"},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cPantallazo);
        g.setTypeGraf(c.nTipo);
        g.setVista3D(c.l3D);
        const QImage img = g.GetBitMap();
        const QList<TBarraGrafica> a = g.aCoorBarra();
        ASSERT_EQ(a.size(), 4);
        const int p = g.modelo().nAngBar3D;
        // A dot at each point: the middle of the front edge of the bar's top face.
        for (const TBarraGrafica& b : a)
            EXPECT_EQ(img.pixelColor((b.nLeft - 1 + b.nRight - p - 1) / 2, b.nTop + p), punto);
        // Halfway between the first two points: the joining ribbon or line, or nothing.
        const QPoint m1((a.at(0).nRight - p - 1 + a.at(1).nLeft - 1) / 2, (a.at(0).nTop + a.at(1).nTop) / 2 + p);
        int nCinta = 0;
        const QColor lin2D = rgb(g.modelo().nColorLin2D);
        for (int dy = -6; dy <= 6; ++dy) {
            const QColor k = img.pixelColor(m1.x(), m1.y() + dy);
            nCinta += k == cinta || k == lin2D;
        }
        EXPECT_EQ(nCinta > 0, c.lUnidos) << nCinta;
        guardarPantallazo(img, QString::fromLatin1(c.cPantallazo));
    }
}

TEST(TXgrafica, BarraDeBotonesYExportaciones)
{
    QTemporaryDir dir;
    GuionPrueba ui;
    QWidget ventana;
    ventana.resize(700, 460);
    auto* oPanelGrafica = new QWidget(&ventana);
    oPanelGrafica->setGeometry(0, 0, 700, 410);
    auto* oPanelBotones = new QWidget(&ventana);
    oPanelBotones->setGeometry(0, 414, 700, 42);
    auto* g = new TXgrafica(oPanelGrafica);
    g->setDatos(etiquetas(5), valores({5, 15, 10, 25, 20}));
    g->setMedia(true);
    g->setPanelBotones(oPanelBotones);
    ASSERT_NE(g->oBarraBtns, nullptr);
    TbuttonGraf* t = g->oBarraBtns;
    ASSERT_EQ(t->aBotones.size(), 10);
    // Left to right from 5 pixels, 32 wide and 5 apart.
    EXPECT_EQ(t->aBotones.at(0)->geometry().left(), 5);
    EXPECT_EQ(t->aBotones.at(1)->geometry().left(), 42);
    EXPECT_EQ(t->oBtn3D->text(), QStringLiteral("2D"));
    t->oBtn3D->click();
    EXPECT_FALSE(g->modelo().lVista3D);
    EXPECT_EQ(t->oBtn3D->text(), QStringLiteral("3D"));
    t->aBotones.at(1)->click(); // label placement 2 -> 3
    EXPECT_EQ(g->modelo().nTypePos, 3);
    t->aBotones.at(2)->click();
    EXPECT_FALSE(g->modelo().lValorY);
    const int nBot = g->modelo().nBotY;
    t->aBotones.at(5)->click();
    EXPECT_EQ(g->modelo().nBotY, nBot + 10);
    const int nGap = g->modelo().nSpaceEntreBar;
    t->aBotones.at(7)->click();
    EXPECT_EQ(g->modelo().nSpaceEntreBar, nGap - 1);
    t->oTipo->setCurrentIndex(1);
    EXPECT_EQ(g->modelo().nTypeGraf, TModeloGrafica::LINEAS);
    t->oTipo->setCurrentIndex(0);
    ventana.show();
    QApplication::processEvents();
    guardarPantallazo(ventana.grab().toImage(), QStringLiteral("grafica_con_botones"));

    // Save: the chosen file, by its extension.
    ui.responderFichero(dir.filePath(QStringLiteral("g.svg")));
    t->aBotones.at(9)->click();
    QFile svg(dir.filePath(QStringLiteral("g.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    QString cError;
    ASSERT_TRUE(g->exportar(dir.filePath(QStringLiteral("g.pdf")), &cError)) << cError.toStdString();
    const QString cInfo = PDFINFO(dir.filePath(QStringLiteral("g.pdf")));
    EXPECT_TRUE(cInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << cInfo.toStdString();
    ASSERT_TRUE(g->exportar(dir.filePath(QStringLiteral("g.png")), &cError));
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("g.png"))).size(), g->size());
    // An unknown extension or a folder that does not exist: a message, no file.
    EXPECT_FALSE(g->exportar(dir.filePath(QStringLiteral("g.emf")), &cError));
    EXPECT_FALSE(cError.isEmpty());
    ui.responderFichero(dir.filePath(QStringLiteral("no/existe/g.png")));
    t->aBotones.at(9)->click();
    EXPECT_TRUE(ui.vio(QStringLiteral("No se puede grabar"))) << ui.textos().join(u'|').toStdString();
    // Copy to the clipboard.
    t->aBotones.at(4)->click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), g->size());
}

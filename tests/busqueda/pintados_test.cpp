// Painted controls and veils: the picture-fitting rule, the paper preview,
// the banner's icon, the standard buttons and title strip, the veils.
#include "ui/AyudaUI.h"
#include "ui/TForm.h"
#include "ui/TPintados.h"
#include "ui/TVelos.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(Pintados, IncrustarCentraYConservaProporciones)
{
    // R and B are the box's width and height, w and h are the picture's size, and esperado holds
    // the expected left, top, right and bottom edges.
    struct Caso {
        int R, B, w, h;
        TRectBordes esperado;
    };
    // Worked cases. Box 100x100 with picture 200x100: the scale is 100/200, giving 100x50, with
    // top at (100-50)/2 = 25. Picture 50x200: scaled to 25x100, left is 75/2 = 37 by integer
    // division, and right is 37+25 = 62. Picture 50x50 is not enlarged and is centred at 25. Box
    // 100x50 with picture 200x200: fitting the width gives 100x100, which is still too tall, so
    // the height rules and gives 50x50 at left 25. 1920x1080 into 640x480: the scale is 1/3,
    // giving 640x360 with top 60. A zero width gives an empty rectangle.
    const Caso casos[] = {
        {100, 100, 200, 100, {0, 25, 100, 75}},   // wider: fitted to the width
        {100, 100, 50, 200, {37, 0, 62, 100}},    // taller: fitted to the height
        {100, 100, 50, 50, {25, 25, 75, 75}},     // fits: keeps its size
        {100, 100, 100, 100, {0, 0, 100, 100}},   // exact fit
        {100, 50, 200, 200, {25, 0, 75, 50}},     // wider and, at that width, still too tall
        {640, 480, 1920, 1080, {0, 60, 640, 420}},
        {100, 100, 0, 10, {0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        const TRectBordes r = INCRUSTAR(c.R, c.B, c.w, c.h);
        EXPECT_EQ(r, c.esperado) << c.R << "x" << c.B << " <- " << c.w << "x" << c.h << " = " << r.nLeft << ","
                                 << r.nTop << "," << r.nRight << "," << r.nBottom;
    }
}

TEST(Pintados, PapelPintaSoloTrasLeerLaImpresora)
{
    // TPapel takes its parent's whole rectangle and paints nothing until Load gives it the printer
    // metrics.
    QWidget padre;
    padre.resize(300, 300);
    auto* p = new TPapel(&padre);
    EXPECT_EQ(p->geometry(), padre.rect());
    QImage antes(p->size(), QImage::Format_ARGB32);
    antes.fill(Qt::transparent);
    p->render(&antes, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(antes.pixelColor(150, 150).alpha(), 0); // nothing painted
    EXPECT_TRUE(p->rectPapel().isNull());

    // An A4 page at 600 dpi with 1/4 inch margins.
    p->Load(150, 150, 4961, 7016, 4661, 6716);
    // Load takes the 150-unit offsets (a quarter inch at 600 dpi), the page size, and the
    // printable size, which is the page minus 2x150. The page is fitted to the widget's 300-pixel
    // height, so its width is 300*4961/7016 = 212 after integer division.
    const QRect rPapel = p->rectPapel();
    EXPECT_EQ(rPapel.height(), 300);
    EXPECT_EQ(rPapel.width(), 300 * 4961 / 7016);
    // The printable rectangle scales the offsets and sizes by the paper's ratio to the page. In
    // the later check, the ratio is 200/1000 = 0.2, so left = 10 + 100*0.2 = 30, top = 150*0.2 =
    // 30, and the size is 800*0.2 x 1200*0.2 = 160x240.
    EXPECT_EQ(p->rectImprimible(), RECTIMPRIMIBLE(rPapel, 150, 150, 4961, 7016, 4661, 6716));
    QImage despues(p->size(), QImage::Format_ARGB32);
    despues.fill(Qt::transparent);
    p->render(&despues, QPoint(), QRegion(), QWidget::DrawChildren);
    // A grey edge (192,192,192) is drawn just inside the paper, and its inside is white.
    EXPECT_EQ(despues.pixelColor(rPapel.left() + 2, rPapel.top() + 2), QColor(192, 192, 192));
    EXPECT_EQ(despues.pixelColor(rPapel.center()), QColor(Qt::white));

    // The printable rectangle from the offsets and sizes.
    EXPECT_EQ(RECTIMPRIMIBLE(QRect(10, 0, 200, 300), 100, 150, 1000, 1500, 800, 1200), QRect(30, 30, 160, 240));
}

TEST(Pintados, BannerSinIconoYConIcono)
{
    XBanner b(QStringLiteral("Clientes"));
    EXPECT_GE(b.width(), 150);
    b.resize(300, 40);
    // Both pane colours are set to black, so any pixel not covered by the icon reads black.
    b.nClrPane = Qt::black;
    b.nClrPaneEnd = Qt::black;
    const QRect rIcono = b.rectIcono(b.size());
    // In a 300x40 horizontal banner, the 16x16 icon sits 12 pixels from the right edge (272+16 =
    // 288) and is centred vertically at (40-16)/2 = 12. Vertically oriented, at 40x300, it is
    // centred across at x 12 and sits at the bottom, at 300-28 = 272.
    EXPECT_EQ(rIcono, QRect(300 - 28, 12, 16, 16));
    const QImage sin = b.grab().toImage();
    EXPECT_EQ(sin.pixelColor(rIcono.center()), QColor(Qt::black));

    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    b.setIcon(QIcon(pm));
    const QImage con = b.grab().toImage();
    EXPECT_EQ(con.pixelColor(rIcono.center()), QColor(Qt::red));
    // After quitarIcono, the centre of the icon's place shows the plain pane again.
    b.quitarIcono();
    EXPECT_EQ(b.grab().toImage().pixelColor(rIcono.center()), QColor(Qt::black));

    b.nOrientation = XBanner::orVERTICAL;
    EXPECT_EQ(b.rectIcono(QSize(40, 300)), QRect(12, 272, 16, 16));
}

TEST(Pintados, BotonesEstandarYTitulo)
{
    struct Caso {
        const char* nombre;
        int nResultado;
    };
    // Each case builds a fresh form, so one case's result cannot carry into the next. Escape gives
    // the same result as the Cancelar button.
    for (const Caso& c : {Caso{"aceptar", IDOK}, Caso{"cancelar", IDCANCEL}, Caso{"escape", IDCANCEL}}) {
        TForm f(nullptr, QStringLiteral("Prueba"), 300, 200);
        auto* ok = new TFlatBtnAceptar(&f);
        auto* cancel = new TFlatBtnCancelar(&f);
        EXPECT_EQ(ok->size(), QSize(114, 38));
        EXPECT_EQ(ok->text(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(cancel->text(), QStringLiteral("&Cancelar"));
        EXPECT_EQ(ok->nClrPane, QColor(0, 128, 0));
        EXPECT_EQ(cancel->nClrPaneOver, QColor(225, 0, 0));
        ACTIVAR(&f);
        const QString n = QString::fromLatin1(c.nombre);
        if (n == u"aceptar")
            ok->click();
        else if (n == u"cancelar")
            cancel->click();
        else
            TECLA(&f, Qt::Key_Escape);
        EXPECT_EQ(f.result(), c.nResultado) << c.nombre;
    }

    QWidget padre;
    padre.resize(400, 300);
    // Ttitulo starts with the text TITULO, is 66 pixels high, and follows the parent's width when
    // the parent is resized.
    Ttitulo t(&padre);
    padre.show();
    EXPECT_EQ(t.text(), QStringLiteral("TITULO"));
    EXPECT_EQ(t.geometry(), QRect(0, 0, 400, 66));
    padre.resize(640, 300);
    EXPECT_EQ(t.geometry(), QRect(0, 0, 640, 66));
    EXPECT_EQ(t.palette().color(QPalette::Window), QColor(199, 76, 20));

    XLabelShadow s(QStringLiteral("Sombra"));
    EXPECT_EQ(s.nShadowSize(), 2);
    // setShadowSize keeps the size within 0..3: 7 becomes 3 and -1 becomes 0.
    s.setShadowSize(7);
    EXPECT_EQ(s.nShadowSize(), 3);
    s.setShadowSize(-1);
    EXPECT_EQ(s.nShadowSize(), 0);
}

TEST(Pintados, VelosUnoSeCierraConUnClicElOtroNo)
{
    // This veil has an opacity of 150/255. A single click hides it and emits cerrado once.
    TFormZadividVelo velo;
    velo.setGeometry(0, 0, 200, 100);
    velo.show();
    EXPECT_DOUBLE_EQ(velo.windowOpacity(), 150 / 255.0);
    int nCerrado = 0;
    QObject::connect(&velo, &TFormZadividVelo::cerrado, [&nCerrado] { ++nCerrado; });
    CLIC(&velo);
    EXPECT_FALSE(velo.isVisible());
    EXPECT_EQ(nCerrado, 1);

    // The shadow has an opacity of 180/255 and ignores clicks; only close hides it.
    TFormSombra sombra;
    sombra.mostrar();
    EXPECT_DOUBLE_EQ(sombra.windowOpacity(), 180 / 255.0);
    CLIC(&sombra);
    EXPECT_TRUE(sombra.isVisible());
    EXPECT_EQ(sombra.grab().toImage().pixelColor(5, 5), QColor(126, 126, 126));
    sombra.close();
}

TEST(Pintados, EsquinasRedondeadas)
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // With a 20-pixel radius, the corner pixel (0,0) lies outside the arc and stays white while
    // the centre is filled. With a null painter the call returns false.
    EXPECT_TRUE(ROUNDRECT(&p, 0, 0, 40, 40, 20, 20));
    p.end();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white)); // the corner is cut
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::black));
    EXPECT_FALSE(ROUNDRECT(nullptr, 0, 0, 1, 1, 1, 1));
}

// Publicity projects drawn by the engine: project files written by an
// encoder of our own load and save back unchanged (pictures with every byte
// value), elements are built in order-number order and stacked with 1 in
// front, a narrower monitor shrinks them by r and saving undoes it, a canvas
// moved up moves them too, and the drawing itself (gradient, figure fill
// and border) is checked on a PNG read by Python's imaging library.
#include "PubliPrueba.h"
#include "publicity/forms/TMantPubli.h"
#include "publicity/forms/TPubliFiguras.h"
#include "support/GuionPrueba.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>

namespace {

struct ProyectoPrueba {
    QTemporaryDir d;
    TPubliGestionProyectos g{d.path()};
    QByteArray cPng = PNGPUBLI(200, 100);
    QString cFicheroPng = GUARDARBYTES(d.filePath("jamon.png"), cPng);

    ProyectoPrueba() { g.checkPaths(); }

    // Screen red to blue left to right; an ellipse in front, then a
    // picture, a text and a bordered rectangle, written in the order
    // pictures, texts, figures.
    QList<FilaPubli> filas(const QString& cLienzo = "0,0,1280,783") const
    {
        return {
            {0, "F", "", QString::fromUtf8("Oferta de la semana"), "", 0x0000FF, 0xFF0000, 1, 0, 0, false, cLienzo,
             "", ""},
            {2, "I", "100,200,200,100", "", "", 0, 0, 0, 0, 0, false, QString::fromUtf8("jamón.png"), cFicheroPng,
             ""},
            {3, "T", "300,400,10,10", QString::fromUtf8("Jamón, 9,99 €/kg xz"), "Arial;20;700;0", 0, 0, 0, 0x000000,
             0xFFFFFF, true, "", "", ""},
            {1, "G", "800,300,100,100", "", "", 2, 0, 0, 0, 0x00FFFF, false, "", "", "0"},
            {4, "G", "500,300,100,100", "", "", 1, 4, 0, 0x000000, 0x00FF00, false, "", "", "10"},
        };
    }

    QString escribir(const QString& cNombre, const QList<FilaPubli>& a)
    {
        const QString c = g.getDirProyectos() + cNombre + ".publi";
        EXPECT_TRUE(ESCRIBIRPUBLI(c, a));
        return c;
    }
};

QByteArray leerProyecto(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The engine in render mode on a canvas window, for a 1280 x 960 target on monitor n.
struct Lienzo {
    TLienzoPubli w;
    TMantPubli m{&w};
    explicit Lienzo(const QString& cBase, int nMonitor)
    {
        m.lModoShow = true;
        m.oProyecto = TPubliGestionProyectos(cBase);
        m.oProyecto.checkPaths();
        m.setResolucionShow(QSize(1280, 960), nMonitor);
    }
    QString guardar(const QString& cNombre)
    {
        m.oProyecto.setFilesName(cNombre);
        EXPECT_TRUE(m.saveProyectoPantToMem());
        return m.oProyecto.getDirProyectos() + cNombre + ".publi";
    }
};

} // namespace

TEST(PubliProyecto, VueltaCompletaDelFicheroConLasCuatroClasesDeFila)
{
    // The shop's 1024 x 768 monitor first, the 1280 x 960 customer display second.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_EQ(QGuiApplication::screens()[0]->geometry(), QRect(0, 0, 1024, 768));
    GuionPrueba ui;
    ProyectoPrueba p;
    const QString cOriginal = p.escribir("original", p.filas());
    Lienzo l(p.d.path(), 1);
    ASSERT_EQ(l.m.relacionAspectoVisor(), 1);
    ASSERT_TRUE(l.m.loadPubliToForm(cOriginal));
    EXPECT_EQ(l.m.cName, "Oferta de la semana");
    ASSERT_EQ(l.m.Reccount(), 4);
    ASSERT_EQ(l.m.aImages.size(), 1);
    EXPECT_EQ(l.m.aImages[0]->cImagen, p.cPng); // 0x00, 0x81 and 0xFF after the picture survive
    EXPECT_EQ(l.m.aImages[0]->cNombreImagen, QString::fromUtf8("jamón.png"));
    EXPECT_EQ(l.m.aImages[0]->geometry(), QRect(100, 200, 200, 100));
    ASSERT_EQ(l.m.aTextos.size(), 1);
    EXPECT_EQ(l.m.aTextos[0]->cCaption, QString::fromUtf8("Jamón, 9,99 €/kg xz"));
    EXPECT_EQ(l.m.aFiguras[1]->nRound, 10);

    const QString cCopia = l.guardar("copia");
    // Every row as written, save the text's size, which follows its text.
    const QList<QByteArray> aOriginal = leerProyecto(cOriginal).split('z');
    const QList<QByteArray> aCopia = leerProyecto(cCopia).split('z');
    ASSERT_EQ(aCopia.size(), 5);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(aCopia[i], aOriginal[i]) << "fila " << i;
    QList<QByteArray> aTextoOriginal = aOriginal[2].split(',');
    QList<QByteArray> aTextoCopia = aCopia[2].split(',');
    ASSERT_EQ(aTextoCopia.size(), 14);
    aTextoOriginal[2] = aTextoCopia[2] = QByteArray();
    EXPECT_EQ(aTextoCopia, aTextoOriginal);
    const QRect rTexto = l.m.aTextos[0]->geometry();
    const QFontMetrics fm(l.m.aTextos[0]->fuente());
    EXPECT_EQ(rTexto.topLeft(), QPoint(300, 400));
    EXPECT_EQ(rTexto.width(), fm.size(0, l.m.aTextos[0]->cCaption).width() + 2);
    EXPECT_EQ(rTexto.height(), fm.size(0, l.m.aTextos[0]->cCaption).height());

    // What the program wrote reads back byte for byte.
    Lienzo l2(p.d.path(), 1);
    ASSERT_TRUE(l2.m.loadPubliToForm(cCopia));
    EXPECT_EQ(leerProyecto(l2.guardar("copia2")), leerProyecto(cCopia));
    EXPECT_EQ(ui.vistos().size(), 0u);
}

TEST(PubliProyecto, OrdenDeConstruccionYApilado)
{
    ProyectoPrueba p;
    Lienzo l(p.d.path(), 1);
    ASSERT_TRUE(l.m.loadPubliToForm(p.escribir("orden", p.filas())));
    // Built by order number whatever the order of the rows, the screen row first.
    QStringList aTipos;
    QList<int> aOrden;
    for (TPubliElemento* o : l.m.aControles) {
        aTipos << o->cTipo;
        aOrden << o->nOrden;
    }
    EXPECT_EQ(aTipos, (QStringList{"G", "I", "T", "G"}));
    EXPECT_EQ(aOrden, (QList<int>{1, 2, 3, 4}));
    // 1 in front: each element is above every later one.
    const QObjectList aHijos = l.w.children();
    for (int i = 1; i < l.m.aControles.size(); ++i)
        EXPECT_GT(aHijos.indexOf(l.m.aControles[i - 1]), aHijos.indexOf(l.m.aControles[i]));
    EXPECT_EQ(l.m.numSigOrder(), 5);
}

TEST(PubliProyecto, MonitorEstrechoEscalaAlCargarYDesescalaAlGuardar)
{
    ProyectoPrueba p;
    const QString cOriginal = p.escribir("estrecho", p.filas());
    Lienzo l(p.d.path(), 0); // 1024 wide for a 1280 target
    ASSERT_DOUBLE_EQ(l.m.relacionAspectoVisor(), 0.8);
    EXPECT_EQ(l.w.size(), QSize(1024, 627));
    ASSERT_TRUE(l.m.loadPubliToForm(cOriginal));
    EXPECT_EQ(l.m.aImages[0]->geometry(), QRect(80, 160, 160, 80));
    EXPECT_EQ(l.m.aFiguras[0]->geometry(), QRect(640, 240, 80, 80));
    EXPECT_EQ(l.m.aFiguras[1]->geometry(), QRect(400, 240, 80, 80));
    EXPECT_DOUBLE_EQ(l.m.aTextos[0]->nPuntos, 16);
    EXPECT_EQ(l.m.aTextos[0]->pos(), QPoint(240, 320));
    // Stored unscaled: shown the same on a 1280 monitor.
    const QList<QByteArray> aOriginal = leerProyecto(cOriginal).split('z');
    const QList<QByteArray> aCopia = leerProyecto(l.guardar("estrecho2")).split('z');
    ASSERT_EQ(aCopia.size(), 5);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(aCopia[i], aOriginal[i]) << "fila " << i;
    EXPECT_EQ(aCopia[2].split(',')[4], aOriginal[2].split(',')[4]); // font size 20 again
    Lienzo a(p.d.path(), 1);
    ASSERT_TRUE(a.m.loadPubliToForm(l.m.oProyecto.getDirProyectos() + "estrecho2.publi"));
    EXPECT_EQ(a.m.aFiguras[1]->geometry(), QRect(500, 300, 100, 100));
    EXPECT_EQ(a.m.aTextos[0]->pos(), QPoint(300, 400));
}

TEST(PubliProyecto, LienzoGuardadoMasAbajoSubeLosElementos)
{
    ProyectoPrueba p;
    Lienzo l(p.d.path(), 1);
    ASSERT_TRUE(l.m.loadPubliToForm(p.escribir("abajo", p.filas("0,90,1280,873"))));
    EXPECT_EQ(l.m.loadDesplazaNtop, -90);
    EXPECT_EQ(l.m.nTop, 0);
    EXPECT_EQ(l.m.aFiguras[1]->geometry(), QRect(500, 210, 100, 100));
    EXPECT_EQ(l.m.aImages[0]->geometry(), QRect(100, 110, 200, 100));
    EXPECT_EQ(l.m.aTextos[0]->pos(), QPoint(300, 310));
}

TEST(PubliProyecto, FicherosDaniadosNoDibujanNada)
{
    ProyectoPrueba p;
    Lienzo l(p.d.path(), 1);
    EXPECT_FALSE(l.m.loadPubliToForm(p.g.getDirProyectos() + "no-existe.publi"));
    for (const char* c : {"", "3635x3", "3Gx30", "313233343536x30", "3030,3030"}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(l.m.loadPubliToForm(GUARDARBYTES(p.d.filePath("malo.publi"), c)) && l.m.Reccount() > 0);
        EXPECT_EQ(l.m.Reccount(), 0);
    }
    // Unknown kinds are skipped; a rectangle that is not four numbers keeps the default box;
    // a picture that is not one keeps its bytes.
    ASSERT_TRUE(l.m.loadPubliToForm(p.escribir(
        "raro", {{0, "F", "", "x", "", 0, 0, 0, 0, 0, false, "", "", ""},
                 {1, "X", "1,2,3,4", "", "", 0, 0, 0, 0, 0, false, "", "", ""},
                 {2, "G", "1,2,3", "", "", 1, 0, 0, 0, 0, false, "", "", "abc"},
                 {3, "I", "10,10,50,50", "", "", 0, 0, 0, 0, 0, false, "roto.jpg",
                  GUARDARBYTES(p.d.filePath("roto.jpg"), QByteArray("\xFF\xD8\x00\x81 no", 8)), ""}})));
    ASSERT_EQ(l.m.Reccount(), 2);
    EXPECT_EQ(l.m.aFiguras[0]->geometry(), QRect(200, 200, 100, 100));
    EXPECT_EQ(l.m.aFiguras[0]->nRound, 0);
    EXPECT_TRUE(l.m.aImages[0]->oImagen.isNull());
    EXPECT_EQ(l.m.aImages[0]->cImagen, QByteArray("\xFF\xD8\x00\x81 no", 8));
    EXPECT_EQ(l.m.aImages[0]->geometry(), QRect(10, 10, 50, 50));
}

TEST(PubliProyecto, DibujoComprobadoEnUnPng)
{
    ProyectoPrueba p;
    Lienzo l(p.d.path(), 1);
    ASSERT_TRUE(l.m.loadPubliToForm(p.escribir("dibujo", p.filas())));
    l.w.show();
    QApplication::processEvents();
    const QString cPng = QCoreApplication::applicationDirPath() + "/publicidad_dibujo.png";
    ASSERT_TRUE(l.w.grab().save(cPng, "PNG"));
    const QList<QList<int>> c = PIXELESPNG(cPng, {
                                                     {1, 10},     // gradient: red at the left
                                                     {1278, 10},  // blue at the right
                                                     {550, 350},  // rectangle: green fill
                                                     {504, 350},  // its border, inset 4 at the sides
                                                     {550, 302},  // and 2 at the top
                                                     {500, 350},  // outside the border: background
                                                     {550, 306},  // inside the border: fill
                                                     {850, 350},  // ellipse: yellow fill
                                                     {802, 302},  // its corner: background
                                                     {150, 250},  // the picture
                                                 });
    ASSERT_EQ(c.size(), 10);
    EXPECT_TRUE(COLORCERCA(c[0], 255, 0, 0, 3)) << c[0][0] << " " << c[0][1] << " " << c[0][2];
    EXPECT_TRUE(COLORCERCA(c[1], 0, 0, 255, 3)) << c[1][0] << " " << c[1][1] << " " << c[1][2];
    EXPECT_TRUE(COLORCERCA(c[2], 0, 255, 0, 0));
    EXPECT_TRUE(COLORCERCA(c[3], 0, 0, 0, 20));
    EXPECT_TRUE(COLORCERCA(c[4], 0, 0, 0, 20));
    EXPECT_GT(c[5][0] + c[5][2], 200); // the gradient, not the border
    EXPECT_EQ(c[5][1], 0);
    EXPECT_TRUE(COLORCERCA(c[6], 0, 255, 0, 0));
    EXPECT_TRUE(COLORCERCA(c[7], 255, 255, 0, 0));
    EXPECT_NE(c[8][1], 255);
    EXPECT_TRUE(COLORCERCA(c[9], 200, 30, 30, 2));
}

// A picture larger than any screen is kept decoded at a screen's size, with
// its shape; its box is still fitted to the picture's own size, and it draws
// the same. A small one is kept as it is.
TEST(PubliProyecto, FotoGrandeSeGuardaReducidaYSeAjustaPorSuTamanoReal)
{
    const QSize m = TPubliImagen::tamanoMaximo();
    struct Caso {
        QSize oFoto;
        QSize oDecodificada;
    } aCasos[] = {
        {QSize(m.width() * 2 + 10, (m.width() * 2 + 10) / 2), QSize(m.width(), m.width() / 2)},
        {QSize(120, 60), QSize(120, 60)},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.oFoto.width());
        // Red on the left half, blue on the right.
        QImage i(k.oFoto, QImage::Format_RGB32);
        i.fill(Qt::blue);
        {
            QPainter g(&i);
            g.fillRect(0, 0, k.oFoto.width() / 2, k.oFoto.height(), Qt::red);
        }
        QByteArray b;
        QBuffer f(&b);
        f.open(QIODevice::WriteOnly);
        ASSERT_TRUE(i.save(&f, "PNG"));
        QWidget w;
        w.resize(k.oFoto + QSize(100, 100));
        TPubliImagen o(&w);
        ASSERT_TRUE(o.setBytes(b));
        EXPECT_EQ(o.cImagen, b);
        EXPECT_EQ(o.oImagen.size(), k.oDecodificada);
        EXPECT_EQ(o.oTamano, k.oFoto);
        o.setGeometry(QRect(QPoint(0, 0), k.oFoto + QSize(100, 100)));
        o.adJustImagen();
        EXPECT_EQ(o.geometry(), QRect(QPoint(50, 50), k.oFoto));
        o.setGeometry(0, 0, 200, 100);
        QImage r(200, 100, QImage::Format_RGB32);
        o.render(&r);
        EXPECT_EQ(QColor(r.pixel(20, 50)), QColor(Qt::red));
        EXPECT_EQ(QColor(r.pixel(180, 50)), QColor(Qt::blue));
    }
}

// The rules of publicity projects apart from any window: the geometry that
// fits a project to a narrower monitor, the fitting of pictures, the limits
// of a drag, the turn of the viewer, the stored rectangles and fonts, the
// folders, and what publishing and withdrawing do with the files.
#include "PubliPrueba.h"
#include "publicity/TPubliGestionProyectos.h"
#include "publicity/TPubliLista.h"
#include "publicity/TPubliProyecto.h"
#include "support/GuionPrueba.h"
#include "ui/TListaVideosAyuda.h"

#include <QFileInfo>

TEST(PubliLogica, GeometriaSegunMonitor)
{
    const struct {
        QSize oTarget;
        int nMonitor;
        double r, nWidthPant, nHeightPant, nVisor, nHeightLienzo;
    } aCasos[] = {
        {{1280, 960}, 1024, 0.8, 1024, 768, 141.6, 626.4}, // a narrower monitor shrinks everything
        {{1280, 960}, 1280, 1, 1280, 960, 177, 783},
        {{1280, 960}, 1920, 1, 1280, 960, 177, 783},       // a wider one never enlarges
        {{1280, 768}, 1024, 0.8, 1024, 614.4, 141.6, 472.8},
        {{1024, 768}, 1024, 1, 1024, 768, 177, 591},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nMonitor);
        const TPubliGeometria g = GEOMETRIAPUBLI(k.oTarget, k.nMonitor);
        EXPECT_DOUBLE_EQ(g.r, k.r);
        EXPECT_DOUBLE_EQ(g.nWidthPant, k.nWidthPant);
        EXPECT_DOUBLE_EQ(g.nWidthLienzo, k.nWidthPant);
        EXPECT_NEAR(g.nHeightPant, k.nHeightPant, 1e-9);
        EXPECT_NEAR(g.nHeightVisor, k.nVisor, 1e-9);
        EXPECT_NEAR(g.nHeightLienzo, k.nHeightLienzo, 1e-9);
    }
    // Scaling and unscaling: lengths by r, the top from the canvas top.
    const TPubliGeometria g = GEOMETRIAPUBLI({1280, 960}, 1024);
    EXPECT_EQ(g.escala(QRect(100, 290, 200, 100), 90), QRect(80, 250, 160, 80));
    EXPECT_EQ(g.desescala(QRect(80, 250, 160, 80), 90), QRect(100, 290, 200, 100));
    EXPECT_DOUBLE_EQ(g.calcWidthNewAspect(50), 40);
    EXPECT_DOUBLE_EQ(g.UncalcWidthNewAspect(40), 50);
    const TPubliGeometria u = GEOMETRIAPUBLI({1280, 960}, 1280);
    EXPECT_EQ(u.escala(QRect(3, 7, 11, 13), 90), QRect(3, 7, 11, 13));
    // The editing target follows the second monitor.
    EXPECT_EQ(TARGETEDICIONPUBLI(2, 768), "1280x768");
    EXPECT_EQ(TARGETEDICIONPUBLI(2, 960), "1280x960");
    EXPECT_EQ(TARGETEDICIONPUBLI(1, 0), "1280x960");
    EXPECT_EQ(TAMANOPUBLI("1280x768"), QSize(1280, 768));
}

TEST(PubliLogica, AjusteDeImagenes)
{
    const struct {
        QSize oImagen;
        QRect oCaja, oEsperada;
    } aCasos[] = {
        {{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},    // reduced, moved down by 25
        {{50, 50}, {0, 0, 100, 100}, {25, 25, 50, 50}},      // never enlarged, centred
        {{100, 400}, {10, 20, 100, 100}, {47, 20, 25, 100}}, // a tall one
        {{100, 100}, {10, 20, 100, 100}, {10, 20, 100, 100}},
        {{0, 0}, {10, 20, 100, 100}, {10, 20, 100, 100}},    // no picture: the box stays
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.oImagen.width());
        EXPECT_EQ(ADJUSTIMAGENPUBLI(k.oImagen, k.oCaja), k.oEsperada);
    }
}

TEST(PubliLogica, LimitesDeArrastre)
{
    // Canvas 1024 wide with its top at 66 and its rectangle 692 high.
    const struct {
        const char* cCaso;
        QRect oCtrl;
        QPoint oDesplaza, oEsperada;
        bool lMueve;
    } aCasos[] = {
        {"libre", {100, 200, 150, 40}, {30, -20}, {130, 180}, true},
        {"fuera por la izquierda", {-200, 200, 150, 40}, {5, 5}, {-130, 200}, false},
        {"en el límite izquierdo", {-130, 200, 150, 40}, {-5, 0}, {-135, 200}, true},
        {"fuera por arriba", {100, -700, 150, 40}, {0, 5}, {100, -672}, false},
        {"fuera por la derecha", {1010, 200, 150, 40}, {-5, 0}, {1004, 200}, false},
        {"fuera por abajo", {100, 800, 150, 40}, {0, -5}, {100, 738}, false},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        const TPasoArrastre p = ARRASTREPUBLI(k.oCtrl, k.oDesplaza, 1024, 66, 692);
        EXPECT_EQ(p.oPos, k.oEsperada);
        EXPECT_EQ(p.lMueve, k.lMueve);
    }
}

// The capture lies beside its project; "x.publi" and "x.PUBLI" are two files
// on this system, each with a capture of its own.
TEST(PubliLogica, CapturaDeCadaProyecto)
{
    const struct {
        const char* cPubli;
        const char* cPng;
    } aCasos[] = {
        {"/v/Oferta.publi", "/v/Oferta.png"},
        {"/v/Oferta.PUBLI", "/v/Oferta.PNG"},
        {"/v/a.publi.PUBLI", "/v/a.publi.PNG"}, // only the final extension
        {"/v/X.PuBlI", "/v/X.PnG"},
        {"/v/x.pUBLI", "/v/x.pNG"},
        {"/v/notas.txt", "/v/notas.txt.png"}, // not a project: the name stays whole
        {"/v/.publi", "/v/.png"},
    };
    QStringList aVistas;
    for (const auto& k : aCasos) {
        const QString cPng = CAPTURAPUBLI(QString::fromUtf8(k.cPubli));
        EXPECT_EQ(cPng, QString::fromUtf8(k.cPng)) << k.cPubli;
        EXPECT_FALSE(aVistas.contains(cPng)) << k.cPubli;
        aVistas << cPng;
    }
    EXPECT_EQ(CAPTURAPUBLI(QString::fromUtf8("/v/Jamón ibérico.PUBLI")), QString::fromUtf8("/v/Jamón ibérico.PNG"));
}

TEST(PubliLogica, TurnoDelVisorYPaginas)
{
    // Three projects: 1, 2, 3, 1 ...; none: nothing to show.
    int n = 0;
    QList<int> aVistos;
    for (int i = 0; i < 5; ++i)
        aVistos << (n = SIGUIENTEPUBLI(n, 3));
    EXPECT_EQ(aVistos, (QList<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(SIGUIENTEPUBLI(0, 0), 0);
    EXPECT_EQ(SIGUIENTEPUBLI(5, 2), 1); // a shorter list starts again
    EXPECT_TRUE(ESFICHEROPUBLI("X.PuBlI"));
    EXPECT_FALSE(ESFICHEROPUBLI("X.publi.txt"));
    // Paging the cards: a page is what fits, not past either end (rows from 0).
    const struct {
        int nActual, nPorPagina, nTotal, nAbajo, nArriba;
    } aPaginas[] = {
        {4, 10, 12, 11, 0}, // card 5 of 12, a page of 10: card 12
        {0, 10, 25, 10, 0},
        {15, 10, 25, 24, 5},
        {0, 10, 1, 0, 0},
    };
    for (const auto& k : aPaginas) {
        SCOPED_TRACE(k.nActual);
        EXPECT_EQ(TListaVideosAyuda::paginaAbajo(k.nActual, k.nPorPagina, k.nTotal), k.nAbajo);
        EXPECT_EQ(TListaVideosAyuda::paginaArriba(k.nActual, k.nPorPagina), k.nArriba);
    }
    EXPECT_EQ(TListaVideosAyuda::cardsPorPagina(540, 50, 2), 10);
}

TEST(PubliLogica, RectangulosYFuentesGuardados)
{
    EXPECT_EQ(RECTPUBLI("10,20,30,40"), QRectF(10, 20, 30, 40));
    EXPECT_EQ(RECTPUBLI("0,90,1024,716.4"), QRectF(0, 90, 1024, 716.4));
    for (const char* c : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "1,,3,4", "nan,1,2,3", "1e300,1,1,1"})
        EXPECT_FALSE(RECTPUBLI(QString::fromLatin1(c))) << c;
    EXPECT_EQ(TEXTORECTPUBLI(QRect(-5, 0, 100, 50)), "-5,0,100,50");
    EXPECT_EQ(TEXTORECTPUBLI(QRectF(0, 90, 1024, 626.4 + 90)), "0,90,1024,716.4");
    TPubliFuente f;
    f.cNombre = "Swis721 Lt BT";
    f.nPuntos = 28.5;
    f.nPeso = 400;
    f.lCursiva = true;
    f.lTachado = true;
    EXPECT_EQ(f.toTexto(), "Swis721 Lt BT;28.5;400;5");
    EXPECT_EQ(TPubliFuente::deTexto(f.toTexto()), f);
    // A damaged description keeps what it cannot read.
    const TPubliFuente d = TPubliFuente::deTexto("Tahoma;x;;");
    EXPECT_EQ(d.cNombre, "Tahoma");
    EXPECT_EQ(d.nPuntos, 10);
    EXPECT_EQ(d.nPeso, 700);
}

TEST(PubliLogica, CarpetasYNombres)
{
    GuionPrueba ui;
    QTemporaryDir d;
    TPubliGestionProyectos g(d.path());
    EXPECT_EQ(g.getNameFilePubli(), "Proyecto Sin Titulo.publi");
    ASSERT_TRUE(g.create());
    for (const QString& c : {g.getDirImagenes(), g.getDirProyectos(), g.getDirVisor()}) {
        EXPECT_TRUE(QFileInfo(c).isDir()) << c.toStdString();
        EXPECT_TRUE(c.startsWith(d.path() + "/publi-zorv/"));
        EXPECT_TRUE(c.endsWith(u'/'));
    }
    g.setFilesName("Oferta");
    EXPECT_EQ(g.getNameFilePubli(), "Oferta.publi");
    EXPECT_EQ(g.getNameFilePng(), "Oferta.png");
    EXPECT_TRUE(ui.vistos().empty());
    // A root that cannot hold folders is told once and the work goes on.
    const QString cFichero = GUARDARBYTES(d.filePath("no-carpeta"), "x");
    TPubliGestionProyectos m(cFichero);
    EXPECT_FALSE(m.create());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, TPubliGestionProyectos::MSG_ERROR_CARPETAS);
    EXPECT_EQ(ui.vistos().front().titulo, TPubliGestionProyectos::TITULO_ERROR_CARPETAS);
}

TEST(PubliLogica, PublicarYRetirar)
{
    QTemporaryDir d;
    TPubliGestionProyectos g(d.path());
    ASSERT_TRUE(g.checkPaths());
    for (const char* c : {"b oferta.publi", "A jamón.PUBLI", "notas.txt"})
        GUARDARBYTES(g.getDirProyectos() + QString::fromUtf8(c), QByteArray("contenido ") + c);
    GUARDARBYTES(g.getDirVisor() + "b oferta.publi", "vieja");
    GUARDARBYTES(g.getDirVisor() + "b oferta.png", "captura");
    GUARDARBYTES(g.getDirVisor() + "otra.png", "captura");
    TPubliLista l(g.getDirProyectos(), g.getDirVisor());
    l.loadCards();
    ASSERT_EQ(l.nCards(), 2);
    EXPECT_EQ(l.aCards[0].cNombre, QString::fromUtf8("A jamón"));
    EXPECT_EQ(l.aCards[0].nEstado, 0);
    EXPECT_EQ(l.aCards[1].cNombre, "b oferta");
    EXPECT_EQ(l.aCards[1].nEstado, 1);

    // On: the project is copied over the old copy, and the old capture goes.
    ASSERT_TRUE(l.publicar(1));
    QFile f(g.getDirVisor() + "b oferta.publi");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "contenido b oferta.publi");
    EXPECT_FALSE(QFile::exists(g.getDirVisor() + "b oferta.png"));
    ASSERT_TRUE(l.publicar(0));
    EXPECT_TRUE(QFile::exists(g.getDirVisor() + QString::fromUtf8("A jamón.PUBLI")));
    EXPECT_EQ(l.aCards[0].nEstado, 1);
    // Off: the copy and its capture go.
    GUARDARBYTES(g.getDirVisor() + QString::fromUtf8("A jamón.PNG"), "captura");
    ASSERT_TRUE(l.retirar(0));
    EXPECT_EQ(l.aCards[0].nEstado, 0);
    EXPECT_FALSE(QFile::exists(g.getDirVisor() + QString::fromUtf8("A jamón.PUBLI")));
    EXPECT_FALSE(QFile::exists(g.getDirVisor() + QString::fromUtf8("A jamón.PNG")));
    EXPECT_FALSE(l.publicar(7));
    // Restart: every capture goes, the projects stay.
    GUARDARBYTES(g.getDirVisor() + "b oferta.png", "captura");
    EXPECT_EQ(l.reiniciar(), 2);
    EXPECT_EQ(QDir(g.getDirVisor()).entryList(QDir::Files), QStringList{"b oferta.publi"});
}

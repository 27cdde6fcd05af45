// The ticket picture printed by the Dibal scale: its empty foot found and
// cut away, cut to the printer's width, and what happens without a foot.
#include "BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "support/FicherosPrueba.h"
#include "devices/TDibal_CS1100.h"
#include "devices/forms/TImagenTicket.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

namespace {

// A white picture with a black line on each of the given rows.
QImage ticket(int w, int h, const QList<int>& aFilasNegras, QImage::Format f = QImage::Format_RGB32)
{
    QImage i(w, h, f);
    i.fill(Qt::white);
    for (int y : aFilasNegras)
        for (int x = 0; x < w; x += 3)
            i.setPixelColor(x, y, Qt::black);
    return i;
}

// A Dibal scale on a fake service, with the screens' picture work installed.
struct ImpresionDibal {
    CarpetaDatos d;
    GuionPrueba ui;
    ScaleConnectorFalso s;
    std::unique_ptr<TDibal_CS1100> b;
    ImpresionDibal()
    {
        TDibal_CS1100::bRecortarPie = RECORTARPIETICKET;
        TDibal_CS1100::bAjustarAncho = AJUSTARANCHOTICKET;
        TConfigBasculas cfg;
        cfg.nPlazoMs = 500;
        b = std::make_unique<TDibal_CS1100>(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
    }
    ~ImpresionDibal()
    {
        b.reset();
        TDibal_CS1100::bRecortarPie = nullptr;
        TDibal_CS1100::bAjustarAncho = nullptr;
    }
};

} // namespace

TEST(ImagenTicket, PieDetectadoTrasCienFilasBlancas)
{
    const struct {
        const char* nombre;
        int alto;
        QList<int> negras;
        int esperado;
    } casos[] = {
        {"texto arriba y pie blanco", 400, {0, 5, 40}, 140},
        {"todo blanco: la fila cien", 300, {}, 99},
        {"la racha se corta y vuelve a empezar", 500, {0, 90, 150}, 250},
        {"sin cien filas blancas seguidas", 300, {0, 99, 198, 297}, 0},
        {"justo hasta el final", 141, {40}, 140},
        {"una fila menos", 140, {40}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(DETECTAPIETICKET(ticket(500, c.alto, c.negras), 100), c.esperado);
        // The same on a one-bit picture.
        EXPECT_EQ(DETECTAPIETICKET(ticket(500, c.alto, c.negras).convertToFormat(QImage::Format_Mono), 100),
                  c.esperado);
    }
    // Almost white is not white.
    QImage i = ticket(50, 200, {});
    i.setPixel(10, 50, qRgb(255, 255, 254));
    EXPECT_EQ(DETECTAPIETICKET(i, 100), 150);
    // The run length of the cash close's crop.
    EXPECT_EQ(DETECTAPIETICKET(ticket(50, 200, {0}), 50), 50);
}

TEST(ImagenTicket, CopiasDeRegionConservanOCambianLaProfundidad)
{
    const QImage i = ticket(600, 300, {3}, QImage::Format_RGB888);
    const QImage a = BMPCOPY24(i, 120, 432);
    EXPECT_EQ(a.size(), QSize(432, 120));
    EXPECT_EQ(a.format(), QImage::Format_RGB888);
    EXPECT_EQ(a.pixelColor(0, 3), QColor(Qt::black));
    const QImage b = BMPCOPY2(i, 120, 432);
    EXPECT_EQ(b.size(), QSize(432, 120));
    EXPECT_EQ(b.depth(), 1);
    // A region larger than the picture keeps the picture's size (no black border).
    EXPECT_EQ(BMPCOPY24(ticket(300, 50, {}), 100, 432).size(), QSize(300, 50));
}

TEST(ImagenTicket, ImprimirRecortaElPieYEnviaElFichero)
{
    ImpresionDibal t;
    auto& [d, ui, s, pb] = t;
    TDibal_CS1100& b = *pb;
    const QString cFichero = TDibal_CS1100::ficheroTicket();
    EXPECT_EQ(cFichero, d.ruta("impreso.bmp"));
    ASSERT_TRUE(ticket(576, 600, {0, 10, 80}).save(cFichero, "BMP"));

    EXPECT_TRUE(b.f_imprimir(cFichero));
    EXPECT_EQ(s.textos(), (QStringList{"#LP#" + cFichero + "#", "#LF#", "#LF#"}));
    EXPECT_EQ(ui.waitTextos(), QStringList{TDibal_CS1100::MSG_IMPRIMIENDO});
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
    // An outside reader sees the cut picture: 432 wide, up to the end of the run.
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), cFichero});
    if (p.waitForStarted() && p.waitForFinished()) {
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "432 180");
    }
    EXPECT_EQ(QImage(cFichero).size(), QSize(432, 180));
}

TEST(ImagenTicket, SinPieSeGuardaUnaCopiaYSeImprimeEntero)
{
    ImpresionDibal t;
    auto& [d, ui, s, pb] = t;
    TDibal_CS1100& b = *pb;
    const QString cFichero = TDibal_CS1100::ficheroTicket();
    QList<int> aFilas;
    for (int y = 0; y < 300; y += 50)
        aFilas << y;
    ASSERT_TRUE(ticket(500, 300, aFilas).save(cFichero, "BMP"));
    const QByteArray cAntes = LEERFICHERO(cFichero);

    EXPECT_TRUE(b.f_imprimir(QString()));
    EXPECT_EQ(ui.textos(), QStringList{"Error!, NO Detectado pie:\n[Ancho: 500] - 300 - 0"});
    EXPECT_EQ(LEERFICHERO(d.ruta("impresoAntesCorte.bmp")), cAntes);
    EXPECT_EQ(QImage(cFichero).size(), QSize(432, 300));
    EXPECT_EQ(s.codigos(), (QStringList{"LP", "LF", "LF"}));
}

TEST(ImagenTicket, SinFicheroNoSeImprimeNada)
{
    ImpresionDibal t;
    auto& [d, ui, s, pb] = t;
    TDibal_CS1100& b = *pb;
    EXPECT_FALSE(b.f_imprimir(d.ruta("no-existe.bmp")));
    EXPECT_EQ(ui.textos(), QStringList{"No existe bmp para recortar"});
    ESCRIBIR(d.ruta("roto.bmp"), "no es un bmp");
    ui.olvidar();
    EXPECT_FALSE(b.f_imprimir(d.ruta("roto.bmp")));
    EXPECT_EQ(ui.textos(), QStringList{"No existe bmp para recortar"});
    EXPECT_TRUE(s.comandos().isEmpty());
}

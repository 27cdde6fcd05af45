// Draws the program's own pictures of resources/imagenes (splash screens,
// edition logos, main-window buttons, menu and user icons) and writes
// resources/vantora.qrc listing them. It is not part of the build; run it
// again after changing a picture:
//
//   g++ -std=c++20 -fPIC resources/dibujar_imagenes.cpp -o /tmp/dibujar \
//       $(pkg-config --cflags --libs Qt6Gui) && \
//   QT_QPA_PLATFORM=offscreen /tmp/dibujar resources
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>

namespace {

// Shared colours: kNaranja is the accent of logos, banners, the tab and many icons; kAzul is used
// for banner subtitles and several icons.
const QColor kNaranja(199, 76, 20);
const QColor kAzul(79, 121, 151);
const QColor kGris(90, 107, 147);

// Pairs an image with a painter that is already painting on it, so the drawing functions only use
// l.g and finish with guardar. The member order matters: i is constructed before g begins on it.
struct Lienzo {
    QImage i;
    QPainter g;
    // Premultiplied ARGB filled with transparent, so whatever a picture leaves unpainted, such as
    // the corners around a disc icon, stays transparent in the PNG.
    Lienzo(int w, int h) : i(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        i.fill(Qt::transparent);
        g.begin(&i);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::TextAntialiasing);
    }
    // Ends the painter before saving, so every stroke is in the image when it is written. Lienzo
    // is single-use: no drawing can follow guardar.
    bool guardar(const QString& cRuta)
    {
        g.end();
        return i.save(cRuta, "PNG");
    }
};

// DejaVu Sans at a pixel size truncated to int and never below 6. With h = 74, logo subtitles get
// 74 * 0.2 = 14.8, so 14 px, and fuente(4.5) would give 6 px.
QFont fuente(double nPx, bool lNegrita = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(6, static_cast<int>(nPx)));
    f.setBold(lNegrita);
    return f;
}

// A glyph drawn in a 24 x 24 box, scaled to the rectangle.
void glifo(QPainter& g, const QString& c, const QRectF& r, const QColor& col)
{
    // save/restore wrap the translate, scale, pen and brush, so the caller's painter state comes
    // back unchanged. Everything below is drawn in a 24 x 24 design box mapped onto r. For a 16 px
    // tile icon the box is 11.52 px, a scale of 0.48. The 2.0 pen width and fonts scale too, so
    // strokes stay 1/12 of the box.
    g.save();
    g.translate(r.topLeft());
    g.scale(r.width() / 24.0, r.height() / 24.0);
    QPen p(col, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(p);
    g.setBrush(Qt::NoBrush);
    // A name that matches no branch, including the empty string, draws nothing; bolaverde16 and
    // 24BolaVerde rely on this to get a bare disc.
    if (c == u"monitor") {
        g.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        g.drawLine(QPointF(12, 16), QPointF(12, 20));
        g.drawLine(QPointF(8, 20), QPointF(16, 20));
    } else if (c == u"tactil") {
        g.drawRoundedRect(QRectF(3, 3, 18, 13), 1.5, 1.5);
        g.drawLine(QPointF(12, 12), QPointF(12, 21));
        // QPainter arc angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. 0
        // to 180 * 16 is the upper half, the touch finger's tip.
        g.drawArc(QRectF(9, 7, 6, 6), 0, 180 * 16);
    } else if (c == u"ayuda") {
        g.drawEllipse(QPointF(12, 12), 9, 9);
        g.setFont(fuente(13));
        // The font is set in the scaled box, so 13 px is 13/24 of the icon's height whatever its
        // size.
        g.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
    } else if (c == u"balanza") {
        g.drawRect(QRectF(4, 15, 16, 5));
        g.drawLine(QPointF(12, 15), QPointF(12, 9));
        g.drawLine(QPointF(5, 8), QPointF(19, 8));
        // Both pans start at 180 degrees and sweep 180 more, the lower half of each ellipse.
        g.drawArc(QRectF(3, 6, 6, 5), 180 * 16, 180 * 16);
        g.drawArc(QRectF(15, 6, 6, 5), 180 * 16, 180 * 16);
    } else if (c == u"fabrica") {
        QPainterPath f;
        f.moveTo(3, 20);
        f.lineTo(3, 10);
        f.lineTo(8, 13);
        f.lineTo(8, 10);
        f.lineTo(13, 13);
        f.lineTo(13, 5);
        f.lineTo(17, 5);
        f.lineTo(17, 20);
        f.closeSubpath();
        g.drawPath(f);
        g.drawLine(QPointF(2, 20), QPointF(22, 20));
    } else if (c == u"megafono") {
        QPainterPath f;
        f.moveTo(4, 10);
        f.lineTo(8, 10);
        f.lineTo(17, 5);
        f.lineTo(17, 19);
        f.lineTo(8, 14);
        f.lineTo(4, 14);
        f.closeSubpath();
        g.drawPath(f);
        g.drawArc(QRectF(15, 8, 6, 8), -60 * 16, 120 * 16);
    } else if (c == u"entrar") {
        g.drawRoundedRect(QRectF(10, 3, 11, 18), 1.5, 1.5);
        g.drawLine(QPointF(3, 12), QPointF(14, 12));
        g.drawLine(QPointF(10, 8), QPointF(14, 12));
        g.drawLine(QPointF(10, 16), QPointF(14, 12));
    } else if (c == u"documento" || c == u"nota") {
        g.drawRect(QRectF(6, 3, 12, 18));
        for (int y : {8, 12, 16})
            g.drawLine(QPointF(9, y), QPointF(15, y));
    } else if (c == u"carpeta") {
        QPainterPath f;
        f.moveTo(3, 19);
        f.lineTo(3, 6);
        f.lineTo(9, 6);
        f.lineTo(11, 8);
        f.lineTo(21, 8);
        f.lineTo(21, 19);
        f.closeSubpath();
        g.drawPath(f);
    } else if (c == u"libro") {
        g.drawRect(QRectF(5, 3, 14, 18));
        g.drawLine(QPointF(8, 3), QPointF(8, 21));
        g.drawLine(QPointF(11, 8), QPointF(16, 8));
    } else if (c == u"euro") {
        // The arc starts at 45 degrees and sweeps 270, leaving the opening on the right, and the
        // two bars cross the left side.
        g.drawArc(QRectF(6, 5, 13, 14), 45 * 16, 270 * 16);
        g.drawLine(QPointF(4, 10), QPointF(13, 10));
        g.drawLine(QPointF(4, 14), QPointF(13, 14));
    } else if (c == u"camion") {
        g.drawRect(QRectF(2, 7, 12, 9));
        g.drawRect(QRectF(14, 10, 6, 6));
        g.drawEllipse(QPointF(6, 18), 2, 2);
        g.drawEllipse(QPointF(17, 18), 2, 2);
    } else if (c == u"flechas") {
        g.drawLine(QPointF(4, 8), QPointF(19, 8));
        g.drawLine(QPointF(15, 4), QPointF(19, 8));
        g.drawLine(QPointF(20, 16), QPointF(5, 16));
        g.drawLine(QPointF(9, 20), QPointF(5, 16));
    } else if (c == u"impresora") {
        g.drawRect(QRectF(7, 3, 10, 6));
        g.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
        g.drawRect(QRectF(7, 14, 10, 7));
    } else if (c == u"engranaje") {
        g.drawEllipse(QPointF(12, 12), 4, 4);
        for (int k = 0; k < 8; ++k) {
            // Eight teeth every 45 degrees, each a radial stroke from radius 6 to 9 around the
            // 4-unit hub, closed by a 6.5-unit ring.
            const double a = k * M_PI / 4;
            g.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                       QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
        }
        g.drawEllipse(QPointF(12, 12), 6.5, 6.5);
    } else if (c == u"carrito") {
        g.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(8, 16), QPointF(19, 16), QPointF(21, 8),
                                  QPointF(6, 8)}));
        g.drawEllipse(QPointF(9, 19.5), 1.5, 1.5);
        g.drawEllipse(QPointF(18, 19.5), 1.5, 1.5);
    } else if (c == u"power") {
        // Starting at 120 degrees and sweeping 300 leaves a 60-degree gap centred on 12 o'clock,
        // where the vertical stroke is drawn.
        g.drawArc(QRectF(4, 5, 16, 16), 120 * 16, 300 * 16);
        g.drawLine(QPointF(12, 3), QPointF(12, 12));
    } else if (c == u"persona") {
        g.drawEllipse(QPointF(12, 8), 4, 4);
        g.drawArc(QRectF(5, 13, 14, 14), 0, 180 * 16);
    } else if (c == u"personas") {
        g.drawEllipse(QPointF(8, 8), 3, 3);
        g.drawEllipse(QPointF(16, 8), 3, 3);
        g.drawArc(QRectF(3, 13, 10, 12), 0, 180 * 16);
        g.drawArc(QRectF(11, 13, 10, 12), 0, 180 * 16);
    } else if (c == u"check") {
        g.drawPolyline(QPolygonF({QPointF(4, 12), QPointF(10, 18), QPointF(20, 6)}));
    } else if (c == u"cruz") {
        g.drawLine(QPointF(5, 5), QPointF(19, 19));
        g.drawLine(QPointF(19, 5), QPointF(5, 19));
    } else if (c == u"ojo") {
        // Two arcs from offset ellipses form the lids: the upper spans 20 to 160 degrees and the
        // lower 200 to 340.
        g.drawArc(QRectF(2, 6, 20, 14), 20 * 16, 140 * 16);
        g.drawArc(QRectF(2, 4, 20, 14), 200 * 16, 140 * 16);
        g.drawEllipse(QPointF(12, 12), 3, 3);
    } else if (c == u"lapiz") {
        g.drawLine(QPointF(5, 19), QPointF(18, 6));
        g.drawLine(QPointF(4, 20), QPointF(6, 18));
    } else if (c == u"mas") {
        g.drawLine(QPointF(12, 4), QPointF(12, 20));
        g.drawLine(QPointF(4, 12), QPointF(20, 12));
    } else if (c == u"grafico") {
        g.drawLine(QPointF(3, 21), QPointF(21, 21));
        g.drawRect(QRectF(5, 13, 3, 8));
        g.drawRect(QRectF(11, 8, 3, 13));
        g.drawRect(QRectF(17, 4, 3, 17));
    } else if (c == u"partir") {
        g.drawRect(QRectF(3, 5, 8, 14));
        g.drawRect(QRectF(13, 5, 8, 14));
        g.drawLine(QPointF(9, 12), QPointF(15, 12));
    } else if (c == u"edificio") {
        g.drawRect(QRectF(6, 3, 12, 18));
        for (int y : {6, 10, 14})
            for (int x : {9, 13})
                g.drawRect(QRectF(x, y, 2, 2));
    } else if (c == u"etiqueta") {
        QPainterPath f;
        f.moveTo(3, 12);
        f.lineTo(11, 4);
        f.lineTo(20, 4);
        f.lineTo(20, 20);
        f.lineTo(11, 20);
        f.closeSubpath();
        g.drawPath(f);
        g.drawEllipse(QPointF(16, 8), 1.5, 1.5);
    } else if (c == u"exportar") {
        g.drawRoundedRect(QRectF(3, 9, 13, 12), 1.5, 1.5);
        g.drawLine(QPointF(9, 15), QPointF(21, 3));
        g.drawLine(QPointF(14, 3), QPointF(21, 3));
        g.drawLine(QPointF(21, 3), QPointF(21, 10));
    } else if (c == u"cajon") {
        g.drawRect(QRectF(3, 9, 18, 11));
        g.drawLine(QPointF(3, 14), QPointF(21, 14));
        g.drawLine(QPointF(10, 17), QPointF(14, 17));
        g.drawLine(QPointF(6, 9), QPointF(8, 4));
        g.drawLine(QPointF(8, 4), QPointF(16, 4));
        g.drawLine(QPointF(16, 4), QPointF(18, 9));
    } else if (c == u"flecha") {
        g.drawLine(QPointF(4, 12), QPointF(19, 12));
        g.drawLine(QPointF(13, 6), QPointF(19, 12));
        g.drawLine(QPointF(13, 18), QPointF(19, 12));
    } else if (c == u"traza") {
        // Three circles of radius 2.5 centred at x = 5, 12 and 19; the two lines join their edges,
        // 7.5 to 9.5 and 14.5 to 16.5.
        for (int k = 0; k < 3; ++k)
            g.drawEllipse(QPointF(5 + k * 7, 12), 2.5, 2.5);
        g.drawLine(QPointF(7.5, 12), QPointF(9.5, 12));
        g.drawLine(QPointF(14.5, 12), QPointF(16.5, 12));
    }
    g.restore();
}

// A 560 x 320 splash: a diagonal gradient from c1 to c2, a faint ring, the name, the subtitle cSub
// and a short accent bar under them.
bool splash(const QString& cRuta, const QString& cSub, const QColor& c1, const QColor& c2)
{
    Lienzo l(560, 320);
    QLinearGradient fondo(0, 0, 560, 320);
    fondo.setColorAt(0, c1);
    fondo.setColorAt(1, c2);
    l.g.fillRect(0, 0, 560, 320, fondo);
    // A 40 px white pen at alpha 40 draws a thick translucent ring. Centred at (470, 60) with
    // radius 140, it runs off the top and right edges.
    l.g.setPen(QPen(QColor(255, 255, 255, 40), 40));
    l.g.drawEllipse(QPointF(470, 60), 140, 140);
    l.g.setPen(Qt::white);
    l.g.setFont(fuente(44));
    l.g.drawText(QRectF(30, 90, 500, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantora"));
    l.g.setFont(fuente(18, false));
    l.g.drawText(QRectF(32, 150, 500, 30), Qt::AlignLeft | Qt::AlignVCenter, cSub);
    l.g.fillRect(QRectF(32, 190, 90, 4), kNaranja);
    return l.guardar(cRuta);
}

// Every position is a fraction of h. The square side is s = 0.8h at a 0.1h margin; for h = 74, s =
// 59.2, the "V" is 41 px, the title 28 px and the subtitle 14 px. The text starts at 1.05h, just
// right of the square's edge at 0.9h.
bool logo(const QString& cRuta, int w, int h, const QString& cTexto, const QString& cSub)
{
    Lienzo l(w, h);
    const double s = h * 0.8;
    l.g.setPen(Qt::NoPen);
    l.g.setBrush(kNaranja);
    l.g.drawRoundedRect(QRectF(h * 0.1, h * 0.1, s, s), s / 5, s / 5);
    l.g.setPen(Qt::white);
    l.g.setFont(fuente(s * 0.7));
    l.g.drawText(QRectF(h * 0.1, h * 0.1, s, s), Qt::AlignCenter, QStringLiteral("V"));
    l.g.setPen(QColor(60, 60, 60));
    l.g.setFont(fuente(h * 0.38));
    // The title box ends at 0.62h and is bottom-aligned, and the subtitle box starts at 0.62h and
    // is top-aligned, so the two lines meet there.
    l.g.drawText(QRectF(h * 1.05, 0, w - h * 1.1, h * 0.62), Qt::AlignLeft | Qt::AlignBottom, cTexto);
    l.g.setPen(kNaranja);
    l.g.setFont(fuente(h * 0.2, false));
    l.g.drawText(QRectF(h * 1.07, h * 0.62, w - h * 1.1, h * 0.32), Qt::AlignLeft | Qt::AlignTop, cSub);
    return l.guardar(cRuta);
}

// A horizontal gradient from a pale tint to white, with a translucent balanza glyph on the right.
// For 1000 x 228 its box starts at x = 760.6 and is 182.4 px square; the title and subtitle are 54
// px and 27 px.
bool banner(const QString& cRuta, int w, int h, const QString& cTexto, const QString& cSub)
{
    Lienzo l(w, h);
    QLinearGradient f(0, 0, w, 0);
    f.setColorAt(0, QColor(250, 236, 226));
    f.setColorAt(1, Qt::white);
    l.g.fillRect(0, 0, w, h, f);
    glifo(l.g, QStringLiteral("balanza"), QRectF(w - h * 1.05, h * 0.1, h * 0.8, h * 0.8), QColor(199, 76, 20, 90));
    l.g.setPen(kNaranja);
    l.g.setFont(fuente(h * 0.24));
    l.g.drawText(QRectF(h * 0.3, h * 0.15, w, h * 0.45), Qt::AlignLeft | Qt::AlignVCenter, cTexto);
    l.g.setPen(kAzul);
    l.g.setFont(fuente(h * 0.12, false));
    l.g.drawText(QRectF(h * 0.32, h * 0.6, w, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter, cSub);
    return l.guardar(cRuta);
}

// A glyph on a coloured disc ("bola") or on a rounded tile.
bool icono(const QString& cRuta, int n, const QString& cGlifo, const QColor& c, bool lBola, bool lSolo = false)
{
    // Three forms. With lSolo the glyph fills the whole n x n square in colour c on transparency,
    // and lSolo is checked first, so it overrides lBola. Otherwise a disc or rounded tile in c is
    // drawn with the glyph inset in white.
    Lienzo l(n, n);
    if (lSolo) {
        glifo(l.g, cGlifo, QRectF(0, 0, n, n), c);
        return l.guardar(cRuta);
    }
    if (lBola) {
        // The gradient centre is set up and left of the middle, lighter(150) to c, giving the disc
        // a highlight.
        QRadialGradient r(n * 0.35, n * 0.3, n * 0.7);
        r.setColorAt(0, c.lighter(150));
        r.setColorAt(1, c);
        l.g.setPen(Qt::NoPen);
        l.g.setBrush(r);
        // The 1 px inset keeps the antialiased rim inside the image.
        l.g.drawEllipse(QRectF(1, 1, n - 2, n - 2));
    } else {
        l.g.setPen(Qt::NoPen);
        l.g.setBrush(c);
        l.g.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), n / 6.0, n / 6.0);
    }
    // Glyph margin: 22% on discs and 14% on tiles. For n = 64 a disc gets m = 14.08 and a 35.84 px
    // glyph; a 16 px tile gets m = 2.24 and 11.52 px.
    const double m = n * (lBola ? 0.22 : 0.14);
    glifo(l.g, cGlifo, QRectF(m, m, n - 2 * m, n - 2 * m), Qt::white);
    return l.guardar(cRuta);
}

// A 34 x 78 side tab: straight on the left, right corners rounded by quadTo with a 10 px radius,
// and three white 2 px bars in the middle.
bool pestana(const QString& cRuta)
{
    Lienzo l(34, 78);
    QPainterPath f;
    f.moveTo(0, 0);
    f.lineTo(24, 0);
    f.quadTo(34, 0, 34, 10);
    f.lineTo(34, 68);
    f.quadTo(34, 78, 24, 78);
    f.lineTo(0, 78);
    f.closeSubpath();
    l.g.setPen(Qt::NoPen);
    l.g.setBrush(kNaranja);
    l.g.drawPath(f);
    l.g.setPen(QPen(Qt::white, 2));
    for (int y : {30, 38, 46})
        l.g.drawLine(QPointF(9, y), QPointF(25, y));
    return l.guardar(cRuta);
}

// A 650 x 4 image with a 2 px band at y = 1 fading from opaque to fully transparent, left to
// right; rows 0 and 3 stay transparent.
bool linea(const QString& cRuta)
{
    Lienzo l(650, 4);
    QLinearGradient f(0, 0, 650, 0);
    f.setColorAt(0, QColor(0, 128, 192));
    f.setColorAt(1, QColor(0, 128, 192, 0));
    l.g.fillRect(0, 1, 650, 2, f);
    return l.guardar(cRuta);
}

// An 800 x 420 watermark: a very faint disc (alpha 14) behind a 200 px "V" at alpha 40, both
// centred.
bool fondo(const QString& cRuta)
{
    Lienzo l(800, 420);
    l.g.setPen(Qt::NoPen);
    l.g.setBrush(QColor(199, 76, 20, 14));
    l.g.drawEllipse(QPointF(400, 210), 190, 190);
    l.g.setPen(QColor(199, 76, 20, 40));
    l.g.setFont(fuente(200));
    l.g.drawText(QRectF(0, 0, 800, 420), Qt::AlignCenter, QStringLiteral("V"));
    return l.guardar(cRuta);
}

// A fixed eleven-point outline on a pale background; the coordinates are drawn as they stand.
bool mapa(const QString& cRuta)
{
    Lienzo l(800, 600);
    l.g.fillRect(0, 0, 800, 600, QColor(220, 236, 248));
    QPainterPath p;
    p.moveTo(120, 120);
    p.lineTo(420, 90);
    p.lineTo(640, 130);
    p.lineTo(700, 200);
    p.lineTo(600, 330);
    p.lineTo(560, 470);
    p.lineTo(380, 520);
    p.lineTo(230, 500);
    p.lineTo(170, 420);
    p.lineTo(130, 300);
    p.lineTo(90, 200);
    p.closeSubpath();
    l.g.setPen(QPen(QColor(120, 120, 120), 2));
    l.g.setBrush(QColor(245, 238, 220));
    l.g.drawPath(p);
    return l.guardar(cRuta);
}

} // namespace

// The first argument is the base folder, "resources" by default. Pictures go to base/imagenes, and
// vantora.qrc to the base itself.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString cBase = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    const QString cDir = cBase + QStringLiteral("/imagenes");
    // mkpath also creates missing parents; its result is not checked, so a failure shows up as
    // failed saves and exit code 1.
    QDir().mkpath(cDir);
    QStringList aHechas;
    // r records each name before it is drawn and returns its PNG path, so the qrc lists every
    // picture attempted, including any whose save failed.
    auto r = [&](const QString& n) {
        aHechas << n;
        return cDir + u'/' + n + QStringLiteral(".png");
    };
    // ok &= does not short-circuit: every picture is still drawn after a failure, and ok records
    // that one happened.
    bool ok = true;
    ok &= splash(r(QStringLiteral("AcercaDeInicio1")), QStringLiteral("Gestión y punto de venta"), QColor(32, 64, 112),
                 QColor(12, 24, 48));
    ok &= splash(r(QStringLiteral("AcercaDeZadivids")), QStringLiteral("Touch Scale"), QColor(150, 60, 20),
                 QColor(60, 24, 8));
    ok &= splash(r(QStringLiteral("AcercaDeTesmora")), QStringLiteral("Oficina tesmoras"), QColor(120, 40, 40),
                 QColor(50, 16, 16));
    ok &= splash(r(QStringLiteral("AcercaDeOficina")), QStringLiteral("TVS Oficina"), QColor(40, 90, 80),
                 QColor(14, 40, 34));
    ok &= splash(r(QStringLiteral("AcercaDeVantoraPro")), QStringLiteral("Vantora PRO"), QColor(60, 60, 90),
                 QColor(20, 20, 36));
    ok &= icono(r(QStringLiteral("1vantora")), 64, QStringLiteral("balanza"), kNaranja, false);

    // Logo rows: file name, title and subtitle, each drawn at 354 x 74.
    const struct {
        const char* n;
        const char* t;
        const char* s;
    } aLogos[] = {
        {"LOGO_DURUROVAVUZ", "Vantora", "Oficina tesmoras"},
        {"LOGO_ZEREZUCINA", "Vantora", "TVS Oficina"},
        {"LOGO_ZEDUDIDIZA", "Vantora PRO", "TPV"},
        {"LOGO_DODEDODAZIZ", "Vantora PRO", "CASH"},
        {"LOGO_VANTORAPRO", "Vantora PRO", "Oficina"},
    };
    for (const auto& d : aLogos)
        ok &= logo(r(QString::fromUtf8(d.n)), 354, 74, QString::fromUtf8(d.t), QString::fromUtf8(d.s));
    ok &= banner(r(QStringLiteral("LOGO_ZORVPROBAR")), 1000, 228, QStringLiteral("Vantora PRO BAR"),
                 QStringLiteral("Hostelería y punto de venta táctil"));
    ok &= banner(r(QStringLiteral("BANNER_ZADIVID")), 1000, 228, QStringLiteral("Touch Vantora Scale"),
                 QStringLiteral("Pesaje, venta y fabricación"));
    // The same logo layout at 120 px high, so every proportion in logo grows with h.
    ok &= logo(r(QStringLiteral("TACTIL_Logo_Zorv_grisoscuro_Pie")), 354, 120, QStringLiteral("Vantora"),
               QStringLiteral("Touch Scale"));
    ok &= banner(r(QStringLiteral("TouchVantoraScale3")), 1000, 210, QStringLiteral("TouchVantoraScale"),
                 QStringLiteral("Báscula Kubrix Grammeta"));
    ok &= fondo(r(QStringLiteral("Fondo_DURUROVAVUZ")));
    ok &= mapa(r(QStringLiteral("mapaSpain3")));
    ok &= pestana(r(QStringLiteral("Pest_Menu_5")));
    ok &= linea(r(QStringLiteral("linea")));

    const struct {
        const char* n;
        int nLado;
        const char* g;
        QColor c;
        int nForma; // 0 tile, 1 disc, 2 glyph alone
    } aIconos[] = {
        {"16_Pantalla", 16, "monitor", kAzul, 2},
        {"pantalla-tactil_64x64", 64, "tactil", kNaranja, 2},
        {"ayuda_96x96", 96, "ayuda", kNaranja, 2},
        {"zadivid128x128", 128, "balanza", kNaranja, 2},
        {"20I_128px", 128, "balanza", kAzul, 2},
        {"Pesando_peque", 80, "balanza", kNaranja, 1},
        {"fabricar_96x96", 96, "fabrica", kNaranja, 2},
        {"publicidad_96x96", 96, "megafono", kNaranja, 2},
        {"Entra_Bar_64x64", 64, "entrar", kNaranja, 2},
        {"Bola_Articulos64_3", 64, "etiqueta", QColor(230, 126, 34), 1},
        {"Bola_Familias64", 64, "carpeta", QColor(52, 152, 219), 1},
        {"Bola_notas64", 64, "nota", QColor(155, 89, 182), 1},
        {"Bola_Clientes64", 64, "personas", QColor(39, 174, 96), 1},
        {"Bola_Tactil64_2", 64, "tactil", kNaranja, 1},
        {"PartirUnir64", 64, "partir", QColor(52, 73, 94), 1},
        {"Bola_graficos64_1", 64, "grafico", QColor(22, 160, 133), 1},
        {"bola_Configurar64", 64, "engranaje", QColor(127, 140, 141), 1},
        {"Bola_Datosemp64", 64, "edificio", kAzul, 1},
        {"Articulo_16", 16, "etiqueta", QColor(230, 126, 34), 0},
        {"Fichas_16x16", 16, "carpeta", QColor(52, 152, 219), 0},
        {"tpv_16x16", 16, "monitor", kNaranja, 0},
        {"Contabilidad_16x16", 16, "libro", QColor(52, 73, 94), 0},
        {"Ventas_16x16", 16, "euro", QColor(39, 174, 96), 0},
        {"Compras_16x16", 16, "camion", QColor(41, 128, 185), 0},
        {"CobrosPagos_Naranja_16x16", 16, "flechas", kNaranja, 0},
        {"fabrica_naranja_16x16", 16, "fabrica", kNaranja, 0},
        {"trazabilidad_16x16", 16, "traza", QColor(142, 68, 173), 0},
        {"Impresoranaranja_16x16", 16, "impresora", kNaranja, 0},
        {"utilidades_16x16", 16, "engranaje", QColor(127, 140, 141), 0},
        {"carrito_16x16", 16, "carrito", QColor(41, 128, 185), 0},
        {"apagar_16x16", 16, "power", QColor(192, 57, 43), 0},
        {"grupo_16x16", 16, "personas", kAzul, 0},
        {"usuario_16x16", 16, "persona", QColor(39, 174, 96), 0},
        {"permiso1_16x16", 16, "check", QColor(39, 174, 96), 0},
        {"permiso2_16x16", 16, "cruz", QColor(192, 57, 43), 0},
        {"permiso3_16x16", 16, "ojo", QColor(41, 128, 185), 0},
        {"permiso4_16x16", 16, "lapiz", QColor(230, 126, 34), 0},
        {"permiso5_16x16", 16, "mas", QColor(142, 68, 173), 0},
        {"bolaverde16", 16, "", QColor(39, 174, 96), 1},
        {"16_Exportar", 16, "exportar", kAzul, 2},
        // Keys of the touch sale screens (tiles on the older screen, grey ones on the scale terminal's).
        {"Cobrar", 32, "euro", QColor(39, 174, 96), 0},
        {"nota_32", 32, "nota", kAzul, 0},
        {"Cantidad_32", 32, "cajon", kNaranja, 0},
        {"mas", 32, "mas", QColor(142, 68, 173), 0},
        {"ImprimirTicket", 32, "impresora", kAzul, 0},
        {"Cobrar_fondo_gris_32", 32, "euro", QColor(110, 110, 110), 0},
        {"Cuentas_fondo_gris_32", 32, "nota", QColor(110, 110, 110), 0},
        {"abrecajon_fondo_gris_32", 32, "cajon", QColor(110, 110, 110), 0},
        {"Otros_flecha_fondo_gris_32bmp", 32, "flecha", QColor(110, 110, 110), 0},
        {"print_fondo_gris_32", 32, "impresora", QColor(110, 110, 110), 0},
        {"24BolaVerde", 24, "", QColor(39, 174, 96), 1},
    };
    // nForma 1 selects the disc and 2 the bare glyph; 0 leaves both flags false, which gives the
    // tile.
    for (const auto& d : aIconos)
        ok &= icono(r(QString::fromUtf8(d.n)), d.nLado, QString::fromUtf8(d.g), d.c, d.nForma == 1, d.nForma == 2);

    // The qrc is written only after every picture; if it cannot be opened, main returns 1 and no
    // qrc is written.
    QFile q(cBase + QStringLiteral("/vantora.qrc"));
    if (!q.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QTextStream s(&q);
    // Each entry's alias is the bare file name under prefix /imagenes, with a path relative to the
    // qrc's folder, so the program sees :/imagenes/<name>.png.
    s << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/imagenes\">\n";
    // Sorting case-insensitively keeps the qrc's order independent of the drawing order above.
    aHechas.sort(Qt::CaseInsensitive);
    for (const QString& n : aHechas)
        s << "    <file alias=\"" << n << ".png\">imagenes/" << n << ".png</file>\n";
    s << "</qresource>\n</RCC>\n";
    // The qrc is complete even on failure; only the exit code reports that a picture was not
    // saved.
    return ok ? 0 : 1;
}

/*
 * Turns a picture name into an icon or pixmap. ICONO first tries two resource paths, and otherwise
 * parses the name into a glyph, a variant and a side in pixels, which dibujar renders. IMAGEN
 * tries image files first and falls back to ICONO. All glyphs are drawn on a 24-unit grid scaled
 * to the requested side.
 */
#include "ui/TIconos.h"

#include "base/TRutas.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The colour of a task mark: plain, "verde" (notified) or "gris" (read).
QColor colorMarca(const QString& cVariante, const QColor& cPropio)
{
    // Any other variant, including an empty one or a size such as "24x24", keeps the glyph's own
    // colour.
    if (cVariante == QLatin1String("verde"))
        return QColor(40, 150, 60);
    if (cVariante == QLatin1String("gris"))
        return QColor(150, 150, 150);
    return cPropio;
}

// Returns a transparent nLado×nLado square. A base name not listed below falls through to the grey
// rounded square at the end.
QPixmap dibujar(const QString& cBase, int nLado, const QString& cVariante = QString())
{
    QPixmap pm(nLado, nLado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Glyph coordinates are on a 24×24 grid. For a 48 px icon s = 2, so the centre (12,12) lands
    // on pixel (24,24).
    const double s = nLado / 24.0;
    p.scale(s, s);
    // Sets a round-capped pen and clears the brush, for glyphs drawn only as lines.
    auto pluma = [&](const QColor& c, double w) {
        QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    };
    if (cBase == QLatin1String("nuevo")) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 13, 18));
        pluma(QColor(30, 150, 60), 3);
        p.drawLine(QPointF(16, 12), QPointF(16, 22));
        p.drawLine(QPointF(11, 17), QPointF(21, 17));
    } else if (cBase == QLatin1String("buscar")) {
        pluma(QColor(40, 90, 170), 2.5);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        pluma(QColor(60, 60, 60), 3.5);
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    } else if (cBase == QLatin1String("salir") || cBase == QLatin1String("volver")) {
        p.setPen(QPen(QColor(110, 80, 50), 1));
        p.setBrush(QColor(200, 160, 110));
        p.drawRect(QRectF(3.5, 2.5, 11, 19));
        pluma(QColor(200, 40, 40), 2.5);
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 8), QPointF(21, 12));
        p.drawLine(QPointF(17, 16), QPointF(21, 12));
    } else if (cBase == QLatin1String("guardar")) {
        p.setPen(QPen(QColor(30, 60, 120), 1));
        p.setBrush(QColor(60, 110, 190));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 4, 10, 6));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(QRectF(6, 13, 12, 8));
    } else if (cBase == QLatin1String("cancelar") || cBase == QLatin1String("eliminar")) {
        pluma(QColor(200, 40, 40), 3.5);
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (cBase == QLatin1String("siguiente") || cBase == QLatin1String("anterior")) {
        // One triangle, mirrored. "siguiente" puts the apex at x = 17 so it points right, and
        // "anterior" puts it at x = 7.
        QPainterPath f;
        const bool lDer = cBase == QLatin1String("siguiente");
        f.moveTo(lDer ? 7 : 17, 5);
        f.lineTo(lDer ? 17 : 7, 12);
        f.lineTo(lDer ? 7 : 17, 19);
        f.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 120, 60));
        p.drawPath(f);
    } else if (cBase == QLatin1String("modificar")) {
        pluma(QColor(190, 130, 20), 4);
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        pluma(QColor(60, 60, 60), 2);
        p.drawLine(QPointF(4, 20), QPointF(6.5, 17.5));
    } else if (cBase.startsWith(QLatin1String("teclado"))) {
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 6.5, 21, 12), 2, 2);
        p.setBrush(QColor(120, 120, 120));
        // Two rows of six keys, each 2 units wide with a 3-unit pitch, then a wider space bar
        // below them.
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 6; ++c)
                p.drawRect(QRectF(3.5 + c * 3, 8.5 + f * 3, 2, 2));
        p.drawRect(QRectF(6.5, 14.5, 11, 2));
    } else if (cBase == QLatin1String("urgente")) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorMarca(cVariante, QColor(210, 40, 40)));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        pluma(Qt::white, 3);
        p.drawLine(QPointF(12, 6.5), QPointF(12, 13));
        p.drawPoint(QPointF(12, 17.5));
    } else if (cBase == QLatin1String("preferente")) {
        QPainterPath f;
        f.moveTo(12, 3);
        f.lineTo(21, 15);
        f.lineTo(15, 15);
        f.lineTo(15, 21);
        f.lineTo(9, 21);
        f.lineTo(9, 15);
        f.lineTo(3, 15);
        f.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colorMarca(cVariante, QColor(230, 140, 20)));
        p.drawPath(f);
    } else if (cBase == QLatin1String("check")) {
        pluma(colorMarca(cVariante, QColor(40, 150, 60)), 3.5);
        p.drawLine(QPointF(5, 13), QPointF(10, 18));
        p.drawLine(QPointF(10, 18), QPointF(19, 6));
    } else if (cBase == QLatin1String("tareas") && cVariante.startsWith(QLatin1String("estado"))) {
        // The four task states: not started, in progress, to review, finished.
        static const QColor aColores[] = {QColor(150, 150, 150), QColor(50, 110, 200), QColor(230, 140, 20),
                                          QColor(40, 150, 60)};
        // "estado3" gives mid(6) = "3", so n = 3. A text that is not a number gives 0 and is
        // raised to 1, and anything above 4 becomes 4.
        const int n = qBound(1, cVariante.mid(6).toInt(), 4);
        p.setPen(QPen(aColores[n - 1].darker(130), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(aColores[n - 1]);
        p.setPen(Qt::NoPen);
        // Qt angles are in 1/16 degree. The pie starts at 12 o'clock, and the negative span runs
        // clockwise, filling one quarter per state. For example, n = 2 fills half the circle, and
        // n = 4 fills the whole disc.
        if (n == 4)
            p.drawEllipse(QPointF(12, 12), 9, 9);
        else
            p.drawPie(QRectF(3, 3, 18, 18), 90 * 16, -(n * 90) * 16);
    } else if (cBase == QLatin1String("usu001") || cBase == QLatin1String("usu002") ||
               cBase == QLatin1String("usu003")) {
        // A person, in a colour of its own for each user picture.
        static const QColor aColores[] = {QColor(50, 110, 200), QColor(200, 60, 120), QColor(40, 150, 60)};
        // "usu002" gives mid(3) = "002", which is 2 and selects the second colour.
        const QColor c = aColores[qBound(1, cBase.mid(3).toInt(), 3) - 1];
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 7.5), 4.5, 4.5);
        p.drawRoundedRect(QRectF(4, 13, 16, 9), 4, 4);
    } else {
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(QColor(230, 230, 230));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
    }
    return pm;
}

} // namespace

QIcon ICONO(const QString& cNombre)
{
    // ":/name.png" is tried before ":/img/name.png", and the first that exists is used as the icon
    // file.
    for (const QString& cRuta : {QStringLiteral(":/") + cNombre + QStringLiteral(".png"),
                                 QStringLiteral(":/img/") + cNombre + QStringLiteral(".png")}) {
        if (QFile::exists(cRuta))
            return QIcon(cRuta);
    }
    // "nuevo_24x24" -> glyph "nuevo" at 24 pixels.
    QString cBase = cNombre.section(u'_', 0, 0).toLower();
    int nLado = 24;
    const QString cTam = cNombre.section(u'_', -1);
    if (cTam.contains(u'x')) {
        bool ok = false;
        // A last section that has an 'x' but no number before it, as in "box", fails to parse and
        // also leaves 24.
        const int n = cTam.section(u'x', 0, 0).toInt(&ok);
        if (ok && n > 0)
            nLado = std::min(n, 96);
    }
    QIcon oIcono;
    // The variant is the second section. For "nuevo_24x24" it is "24x24", which colorMarca treats
    // as plain.
    oIcono.addPixmap(dibujar(cBase, nLado, cNombre.section(u'_', 1, 1).toLower()));
    return oIcono;
}

QPixmap IMAGEN(const QString& cNombre, const QSize& tam)
{
    const QString c = cNombre.trimmed();
    // The trimmed name is tried as given, then under the data folder. An empty name never touches
    // files.
    for (const QString& cRuta : {c, RUTADATOS(c)}) {
        if (!c.isEmpty() && QFileInfo(cRuta).isFile()) {
            QPixmap pm(cRuta);
            // A file that exists but does not load as an image falls through to the next
            // candidate. A scaled file keeps its aspect, so one side may come out shorter than
            // tam.
            if (!pm.isNull())
                return pm.scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return ICONO(c).pixmap(tam);
}

/*
 * Resolves menu picture names to pixmaps. A name is looked for first among the compiled resources,
 * then in folders added under a search prefix. A missing or unreadable picture is replaced by a
 * drawn grey tile. Loaded pictures and tiles alike are kept in QPixmapCache under "menu:" plus the
 * name, so later calls do not touch the disk.
 */
#include "shell/forms/TImagenesMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>

namespace {

const QString kPrefijo = QStringLiteral("imagenesvantora");

QString rutaDe(const QString& cNombre)
{
    // The name is trimmed and given ".png"; an empty result means neither place has the file.
    const QString cFichero = cNombre.trimmed() + QStringLiteral(".png");
    const QString cRecurso = QStringLiteral(":/imagenes/") + cFichero;
    if (QFile::exists(cRecurso))
        return cRecurso;
    const QString cBuscar = kPrefijo + u':' + cFichero;
    if (QFile::exists(cBuscar))
        return QFileInfo(cBuscar).absoluteFilePath();
    return QString();
}

// A tile for a picture nobody supplied: the size is read from the name
// ("_16x16", "64", "_128px") when it carries one.
QPixmap sustituta(const QString& cNombre)
{
    int nLado = 32;
    // Takes the 2- or 3-digit number at the end of the name, optionally followed by "x" and digits
    // or by "px". "Fichas_16x16" gives 16 and "logo_128px" gives 128. Values are clamped to
    // 16..256, and names without a number get 32.
    const QRegularExpression re(QStringLiteral("(\\d{2,3})(?:x\\d+|px)?$"));
    const auto m = re.match(cNombre);
    if (m.hasMatch())
        nLado = qBound(16, m.captured(1).toInt(), 256);
    QPixmap p(nLado, nLado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(150, 150, 150), 1));
    g.setBrush(QColor(225, 225, 225));
    g.drawRoundedRect(QRectF(0.5, 0.5, nLado - 1, nLado - 1), nLado / 8.0, nLado / 8.0);
    return p;
}

} // namespace

void ADDCARPETAIMAGENES(const QString& cCarpeta)
{
    QDir::addSearchPath(kPrefijo, cCarpeta);
    // The cache is cleared so that names cached as grey tiles before the folder was added are
    // looked up again.
    QPixmapCache::clear();
}

bool EXISTEIMAGENMENU(const QString& cNombre)
{
    return !rutaDe(cNombre).isEmpty();
}

QPixmap IMAGENMENU(const QString& cNombre)
{
    const QString cClave = QStringLiteral("menu:") + cNombre;
    QPixmap p;
    if (QPixmapCache::find(cClave, &p))
        return p;
    const QString cRuta = rutaDe(cNombre);
    // A file that exists but fails to load also gets the tile, and the tile is cached too; only
    // ADDCARPETAIMAGENES clears it.
    if (cRuta.isEmpty() || !p.load(cRuta))
        p = sustituta(cNombre);
    QPixmapCache::insert(cClave, p);
    return p;
}

QPixmap IMAGENMENU(const QString& cNombre, const QSize& tamano)
{
    return IMAGENMENU(cNombre).scaled(tamano, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon ICONOMENU(const QString& cNombre)
{
    // An empty name gives a null icon rather than a tile.
    return cNombre.isEmpty() ? QIcon() : QIcon(IMAGENMENU(cNombre));
}

#pragma once
// Fixtures of the publicity tests: project files written by an encoder of
// our own in Python (not by the program), pictures made on the fly, and the
// colours of a PNG read back by Python's imaging library.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

// One row of a project: the fourteen fields in file order; CIMAGEN is the
// path of a file whose bytes go in, or empty.
struct FilaPubli {
    int nOrden = 0;
    QString cTipo;
    QString cPosicion;
    QString cCaption;
    QString cFont;
    long long nColor1 = 0, nColor2 = 0, nDegradado = 0, nColorTexto = 0, nColorFondo = 0;
    bool lTransparent = false;
    QString cNombreImagen;
    QString cFicheroImagen;
    QString cLibre1;
};

// The system's python: Debian's imaging library is installed for it.
inline QString PYTHONPUBLI()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

inline QString RUTAFIXTUREPUBLI()
{
    return (rutas::pruebas() + QStringLiteral("/publicity/publi_fixture.py"));
}

// Writes the project file with the Python encoder; false when it failed.
inline bool ESCRIBIRPUBLI(const QString& cFichero, const QList<FilaPubli>& aFilas)
{
    QJsonArray aRows;
    for (const FilaPubli& f : aFilas)
        aRows.append(QJsonArray{f.nOrden, f.cTipo, f.cPosicion, f.cCaption, f.cFont, f.nColor1, f.nColor2,
                                f.nDegradado, f.nColorTexto, f.nColorFondo, f.lTransparent, f.cNombreImagen,
                                f.cFicheroImagen, f.cLibre1});
    const QString cJson = cFichero + QStringLiteral(".json");
    QFile j(cJson);
    if (!j.open(QIODevice::WriteOnly))
        return false;
    j.write(QJsonDocument(QJsonObject{{QStringLiteral("rows"), aRows}}).toJson());
    j.close();
    const int n = QProcess::execute(PYTHONPUBLI(), {RUTAFIXTUREPUBLI(), cJson, cFichero});
    QFile::remove(cJson);
    return n == 0;
}

// A PNG of w x h in one colour, with the bytes 0x00 0x81 0xFF after its end
// (readers ignore them; the project must keep them).
inline QByteArray PNGPUBLI(int w, int h, QColor c = QColor(200, 30, 30))
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    QByteArray b;
    QBuffer oBuf(&b);
    oBuf.open(QIODevice::WriteOnly);
    i.save(&oBuf, "PNG");
    b.append(char(0x00));
    b.append(char(0x81));
    b.append(char(0xFF));
    return b;
}

inline QString GUARDARBYTES(const QString& cFichero, const QByteArray& b)
{
    QFile f(cFichero);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
    return cFichero;
}

// The RGB colours of a PNG at the given points, read by Python's imaging
// library; empty when it could not read them.
inline QList<QList<int>> PIXELESPNG(const QString& cPng, const QList<QPoint>& aPuntos)
{
    QStringList aArgs{QStringLiteral("-c"),
                      QStringLiteral("import sys\nfrom PIL import Image\n"
                                     "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                     "for p in sys.argv[2:]:\n"
                                     "    x, y = map(int, p.split(','))\n"
                                     "    print('%d %d %d' % im.getpixel((x, y)))\n"),
                      cPng};
    for (const QPoint& p : aPuntos)
        aArgs << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    QProcess o;
    o.start(PYTHONPUBLI(), aArgs);
    o.waitForFinished(30000);
    QList<QList<int>> r;
    if (o.exitCode() != 0) {
        ADD_FAILURE() << o.readAllStandardError().toStdString();
        return r;
    }
    for (const QByteArray& l : o.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty()) {
            QList<int> c;
            for (const QByteArray& n : l.split(' '))
                c << n.toInt();
            r << c;
        }
    return r;
}

// Colours within a small tolerance (smoothing of edges and gradients).
inline bool COLORCERCA(const QList<int>& c, int r, int g, int b, int nTol = 12)
{
    return c.size() == 3 && std::abs(c[0] - r) <= nTol && std::abs(c[1] - g) <= nTol && std::abs(c[2] - b) <= nTol;
}

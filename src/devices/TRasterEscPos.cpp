/*
 * Reads the BMP header fields at fixed little-endian offsets, turns each pixel's brightness into
 * one bit of a row-major dot map, drops the white rows at the foot, and wraps the dots in ESC @,
 * the GS v 0 header and the feed-and-cut bytes.
 */
#include "devices/TRasterEscPos.h"

#include <QtEndian>
#include <cstdlib>

namespace {

quint32 u32(const QByteArray& b, int n)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + n);
}

quint16 u16(const QByteArray& b, int n)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + n);
}

} // namespace

QByteArray TRasterEscPos::desdeBmp(const QByteArray& bmp, int nAnchoMax, bool lDoble, QString* cError)
{
    auto fallo = [&]() {
        if (cError)
            *cError = ERROR_BMP;
        return QByteArray();
    };
    // 54 bytes are the file header plus the info header, so every field read below lies inside the
    // buffer.
    if (bmp.size() < 54 || !bmp.startsWith("BM"))
        return fallo();
    // Offsets 10, 18, 22, 28 and 30 are the pixel-data start, width, height, bits per pixel and
    // compression of the BMP header.
    const quint32 nDatos = u32(bmp, 10);
    const qint32 nAncho = qint32(u32(bmp, 18));
    const qint32 nAltoBmp = qint32(u32(bmp, 22));
    const int nBits = u16(bmp, 28);
    const quint32 nCompresion = u32(bmp, 30);
    if (nAncho <= 0 || nAltoBmp == 0 || (nBits != 24 && nBits != 32) || (nCompresion != 0 && nCompresion != 3))
        return fallo();
    const int nAlto = std::abs(nAltoBmp);
    // A positive height means the rows are stored bottom-up, so the first printed row is the last
    // stored one.
    const bool lAbajoArriba = nAltoBmp > 0;
    // Rows are padded to 4 bytes: 100 pixels at 24 bits give (2400 + 31) / 32 = 75 words, 300
    // bytes.
    const qint64 nFila = ((qint64(nBits) * nAncho + 31) / 32) * 4;
    // The whole pixel array must fit in the buffer before any row is read.
    if (qint64(nDatos) + nFila * nAlto > bmp.size())
        return fallo();
    // The printed width is the picture's, capped by nAnchoMax and never under 8: a 640-wide
    // picture with 576 gives 576 dots, 72 bytes a row.
    const int w = qMin(nAncho, qMax(8, nAnchoMax));
    const int nBytesFila = (w + 7) / 8;
    const int nPaso = nBits / 8;
    QByteArray puntos(qsizetype(nBytesFila) * nAlto, '\0');
    int nUltima = -1;
    for (int y = 0; y < nAlto; ++y) {
        const int yBmp = lAbajoArriba ? nAlto - 1 - y : y;
        const uchar* p = reinterpret_cast<const uchar*>(bmp.constData()) + nDatos + nFila * yBmp;
        bool lNegra = false;
        for (int x = 0; x < w; ++x) {
            const uchar* px = p + x * nPaso;
            // BMP keeps blue, green, red.
            const int nLuz = (114 * px[0] + 587 * px[1] + 299 * px[2]) / 1000;
            if (nLuz < 128) {
                // The leftmost dot is the high bit: x = 9 sets 0x40 in byte 1 of the row.
                puntos[y * nBytesFila + x / 8] = char(uchar(puntos[y * nBytesFila + x / 8]) | (0x80 >> (x % 8)));
                lNegra = true;
            }
        }
        if (lNegra)
            nUltima = y;
    }
    // The white foot of the page is paper for nothing.
    const int nFilas = qMax(1, nUltima + 1);
    // At least one row is sent, so an all-white page still makes a valid job.
    QByteArray r = INICIO + RASTER;
    // Mode 3 doubles width and height; 0 prints at normal size.
    r.append(char(lDoble ? 3 : 0));
    // Bytes per row and row count go low byte first, as GS v 0 expects.
    r.append(char(nBytesFila & 0xff)).append(char((nBytesFila >> 8) & 0xff));
    r.append(char(nFilas & 0xff)).append(char((nFilas >> 8) & 0xff));
    r.append(puntos.left(qsizetype(nBytesFila) * nFilas));
    r.append(CORTE);
    return r;
}

/*
 * Finds where a ticket picture's blank foot begins and crops pictures from the top-left corner.
 * RECORTARPIETICKET loads a file, asks DETECTAPIETICKET for the row, crops with BMPCOPY24 and
 * saves the result over the file.
 */
#include "devices/forms/TImagenTicket.h"

#include <QFileInfo>

int DETECTAPIETICKET(const QImage& oImagen, int nFilas)
{
    if (oImagen.isNull() || nFilas <= 0)
        return 0;
    // In RGB32 each pixel is one 32-bit word; the mask ignores the alpha byte.
    const QImage i = oImagen.convertToFormat(QImage::Format_RGB32);
    int nBlancas = 0;
    for (int y = 0; y < i.height(); ++y) {
        const auto* p = reinterpret_cast<const quint32*>(i.constScanLine(y));
        bool lBlanca = true;
        for (int x = 0; x < i.width() && lBlanca; ++x)
            lBlanca = (p[x] & 0xFFFFFFu) == 0xFFFFFFu;
        // Any non-white row restarts the run.
        nBlancas = lBlanca ? nBlancas + 1 : 0;
        // With nFilas 3 and rows 10 to 12 white, 12 is returned; the crop keeps rows 0 to 11.
        if (nBlancas == nFilas)
            return y;
    }
    return 0;
}

QImage BMPCOPY24(const QImage& oImagen, int nAlto, int nAncho)
{
    return oImagen.copy(0, 0, qMin(nAncho, oImagen.width()), qMin(nAlto, oImagen.height()));
}

QImage BMPCOPY2(const QImage& oImagen, int nAlto, int nAncho)
{
    return BMPCOPY24(oImagen, nAlto, nAncho).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

int RECORTARPIETICKET(const QString& cFichero, int nAncho, int nFilas, QString* cTam)
{
    QImage i;
    if (!QFileInfo(cFichero).isFile() || !i.load(cFichero))
        return -1;
    if (cTam)
        *cTam = QStringLiteral("[Ancho: %1] - %2").arg(i.width()).arg(i.height());
    const int nFila = DETECTAPIETICKET(i, nFilas);
    // With no run (0) the file is not rewritten.
    if (nFila > 0 && !BMPCOPY24(i, nFila, nAncho).save(cFichero, "BMP"))
        return -1;
    return nFila;
}

bool AJUSTARANCHOTICKET(const QString& cFichero, int nAncho)
{
    QImage i;
    if (!i.load(cFichero))
        return false;
    // A picture already narrow enough is left untouched and counts as success.
    if (i.width() <= nAncho)
        return true;
    return BMPCOPY24(i, i.height(), nAncho).save(cFichero, "BMP");
}

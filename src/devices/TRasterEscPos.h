#pragma once
// A picture for a receipt or kitchen printer that takes ESC/POS raw jobs
// (network, USB device file): the page the report engine exported as a BMP
// becomes one raster image (GS v 0), black where the picture is dark,
// followed by a paper feed and a partial cut.
#include <QByteArray>
#include <QString>

class TRasterEscPos {
public:
    // The job for an uncompressed 24 or 32-bit BMP, at most nAnchoMax of its
    // dots wide (the rest is cut off on the right) and without the white rows
    // at its foot. lDoble prints every dot twice as wide and high (a 96 dpi
    // picture on a 203 dpi printer keeps its size). Empty, with the reason in
    // cError, when the picture is not one.
    static QByteArray desdeBmp(const QByteArray& bmp, int nAnchoMax = 576, bool lDoble = false,
                               QString* cError = nullptr);

    inline static const QByteArray INICIO = QByteArray("\x1b\x40", 2);       // ESC @
    inline static const QByteArray RASTER = QByteArray("\x1d\x76\x30", 3); // GS v 0, then the size
    inline static const QByteArray CORTE = QByteArray("\x1b\x64\x04\x1d\x56\x42\x00", 7); // feed 4, cut
    inline static const QString ERROR_BMP = QStringLiteral("La imagen de la comanda no es un BMP válido");
};

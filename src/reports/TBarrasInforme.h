#pragma once
// Barcodes of the layouts through libzint: the symbol as rectangles and texts
// in zint's own units, which the drawing side scales into the object's box.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

struct TSimboloBarras {
    struct TTexto {
        QPointF p;       // baseline point, aligned by nAlin
        double nTam = 0; // letter size in the symbol's units
        double nAncho = 0;
        int nAlin = 0;   // 0 centre, 1 left, 2 right
        QString c;
    };
    bool ok = false;
    QString cError;
    double nAncho = 0;
    double nAlto = 0;
    bool l2D = false; // square modules: kept in proportion when drawn
    QVector<QRectF> aBarras;
    QVector<TTexto> aTextos;
};

// cTipo: ean13 (12 digits, or 13 with a valid check digit), ean8 (7 or 8),
// upca (11 or 12), code128, gs1-128 ("(01)...(10)..." or "[01]..."),
// code39, itf, qr, datamatrix. lTexto: human-readable text under linear codes.
TSimboloBarras CODIFICARBARRAS(const QString& cTipo, const QString& cDatos, bool lTexto = true);

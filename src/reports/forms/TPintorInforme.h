#pragma once
// Draws the report engine's pages with QPainter on any device (printer,
// PDF, picture, preview), and measures texts the way it draws them.
#include "reports/TPaginaInforme.h"

#include <QFont>
#include <QHash>
#include <QImage>

class QPainter;

class TPintorInforme {
public:
    // Draws the page; the painter's device has nDpi dots per inch and the
    // page's top left corner at its origin.
    void pintar(QPainter& p, const TPaginaInforme& pagina, double nDpi);

    // The Qt font of a layout font (Windows names mapped to ours, no hinting
    // so that sizes scale the same on every device).
    static QFont fuenteQt(const TFuenteInforme& f);

private:
    const QFont& fuente(const TFuenteInforme& f);
    const QImage& imagen(const QByteArray& bytes);
    void pintarTexto(QPainter& p, const TElementoPagina& e, const QRectF& r, double nDpi);
    void pintarBarras(QPainter& p, const TElementoPagina& e, const QRectF& r, double nDpi);

    QHash<QString, QFont> aFuentes_;
    QHash<const char*, QImage> aImagenes_; // by the bytes' shared data
    QList<QByteArray> aBytesImagenes_;     // keeps that data alive
};

// Text heights as TPintorInforme draws them, measured at 1200 dpi.
class TMedidorQt : public TMedidorTexto {
public:
    TMedidorQt();
    double altoTexto(const TFuenteInforme& f, double nAncho, const QString& cTexto) override;
    double altoRtf(const TFuenteInforme& f, double nAncho, const QString& cRtf) override;

private:
    QImage referencia_;
};

// mm to device dots.
inline double MMADOTS(double nMm, double nDpi)
{
    return nMm * nDpi / 25.4;
}

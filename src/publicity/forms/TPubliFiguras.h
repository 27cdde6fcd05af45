#pragma once
// The elements of a publicity screen: texts, pictures and figures, each a
// child control of the canvas with its order number (1 the front-most). The
// colours are Windows colour values (0x00BBGGRR).
#include "publicity/TPubliProyecto.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

class TMantPubli;

// A Windows colour value as a Qt colour.
QColor COLORPUBLI(qint64 nColor);
// A Qt font from a stored description, through the program's font table
// (Windows names that Debian lacks fall back to the fonts we install).
QFont QFONTPUBLI(const TPubliFuente& f);

class TPubliElemento : public QWidget {
    Q_OBJECT
public:
    TPubliElemento(const QString& cTipo, QWidget* oPadre);

    QString cTipo;   // "T", "I" or "G"
    int nOrden = 0;  // stacking order, 1 the front-most
    TMantPubli* oMant = nullptr; // editing engine; none in render mode

    // The kind's name as the selection shows it.
    virtual QString nombreTipo() const = 0;

protected:
    // The dotted frame around the selected element.
    void pintarFoco(QPainter& p);
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A text sized to itself: width = text width + 2, height = text height.
class TPubliTexto : public TPubliElemento {
    Q_OBJECT
public:
    explicit TPubliTexto(QWidget* oPadre);

    QString cCaption;
    TPubliFuente oFuente;  // as stored (unscaled size)
    double nPuntos = 10;   // size as drawn (scaled)
    qint64 nColorTexto = 0;
    qint64 nColorFondo = 16777215;
    bool lTransparent = true;

    QString nombreTipo() const override { return QStringLiteral("Texto"); }
    void setCaption(const QString& c);
    QFont fuente() const;
    // Width and height from the text in its font.
    void ajustarTamano();

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A picture from the bytes of its file, smoothly scaled to its box.
class TPubliImagen : public TPubliElemento {
    Q_OBJECT
public:
    explicit TPubliImagen(QWidget* oPadre);

    QString cNombreImagen;
    QByteArray cImagen; // the file's bytes, kept as they came
    QImage oImagen;     // empty when the bytes are not a picture we read; at most a screen's size
    QSize oTamano;      // the picture's own size

    QString nombreTipo() const override { return QStringLiteral("Imagen"); }
    // Decodes the bytes with Qt's readers under an allocation limit.
    bool setBytes(const QByteArray& b);
    // adJustImagen: the box takes the picture's fitted size, centred.
    void adJustImagen();
    // The largest a picture is kept decoded: the largest screen, and never
    // less than 1920 x 1200.
    static QSize tamanoMaximo();

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TPubliFiguras : public TPubliElemento {
    Q_OBJECT
public:
    explicit TPubliFiguras(QWidget* oPadre);

    inline static const QStringList aTipos{QStringLiteral("CUADRADO"), QStringLiteral("CIRCULO")};
    int nTipoFigura = 2; // 1 rectangle, 2 ellipse
    int nBorde = 0;      // border width in pixels
    int nRound = 0;      // corner rounding (the corner ellipse's diameter)
    qint64 nColorFondo = 0;
    qint64 nColorBorde = 255;
    QString cCaption;

    QString nombreTipo() const override { return aTipos.value(nTipoFigura - 1, QStringLiteral("FIGURA")); }
    // Paints a figure in a box (the control's own painting, also for captures).
    static void pintar(QPainter& p, const QRect& rCaja, int nTipo, int nBorde, int nRound, qint64 nColorFondo,
                       qint64 nColorBorde);

protected:
    void paintEvent(QPaintEvent* e) override;
};

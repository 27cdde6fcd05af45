#pragma once
// The chart control's data and the numbers it draws from: one series of
// values with their category labels, the presentation options, the mean
// slot, and the geometry of a paint at a given client size (bars, value
// axis steps, label and title places). The drawing itself is in
// reports/forms/TXgrafica (QPainter); everything it places comes from here,
// so the figures can be checked without a screen.
//
// Coordinates are client pixels; vertical distances are kept from the bottom
// edge and turned into rows with ReadCoordY (y) = client height - y.
#include "base/TDecimal.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TRGB {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const TRGB&, const TRGB&) = default;
};

// A bar's colours: side face, front face, top face.
struct TTripleColor {
    TRGB lado;
    TRGB frente;
    TRGB arriba;
};

struct TFuenteGrafica {
    QString cFamilia = QStringLiteral("Arial");
    int nPuntos = 8;
    bool lNegrita = false;
    friend bool operator==(const TFuenteGrafica&, const TFuenteGrafica&) = default;
};

// Measures texts in the fonts of the drawing device.
class TMedidorGrafica {
public:
    virtual ~TMedidorGrafica() = default;
    virtual int ancho(const TFuenteGrafica& f, const QString& c) const = 0;
    // Height of a line of text (of "B") in the font.
    virtual int alto(const TFuenteGrafica& f) const = 0;
};

// One bar as painted: its rectangle {top, left, bottom, right} in window
// rows and columns, its colour triple (1 to 10), value and label places.
struct TBarraGrafica {
    int nTop = 0;
    int nLeft = 0;
    int nBottom = 0;
    int nRight = 0;
    int nColor = 1;
    QString cEtiqueta;
    int nXEtiqueta = 0; // where the label's text starts (before turning)
    int nYEtiqueta = 0; // the label's top row
    QString cValor;     // " " + the value with the mask, trimmed
    int nXValor = 0;
    int nYValor = 0;    // the base row: the value reads upwards from it
};

// One step of the value axis.
struct TTramoGrafica {
    int nFilaFondo = 0;  // on the back wall
    int nFilaFrente = 0; // on the front (tick and text)
    QString cTexto;
    int nXTexto = 0;     // the text ends 5 pixels left of the axis
};

struct TGeometriaGrafica {
    int nAncho = 0;
    int nAlto = 0;
    int nLeftX = 0;
    int nBotY = 0;
    int nTopY = 0;
    int nRightX = 0;
    int nHeightY = 0;
    int nWidthX = 0;
    int nWidthBarra = 0;
    int nSpaceEntreBar = 0;
    int nBase = 0; // row of the floor's top edge at the front
    QList<TBarraGrafica> aBarras;
    QList<TTramoGrafica> aTramos;
    int nXTitulo = 0;
    int nYTitulo = 0;
    int ReadCoordY(int y) const { return nAlto - y; }
};

class TModeloGrafica {
public:
    static constexpr int BARRAS = 10;
    static constexpr int LINEAS = 11;
    static constexpr int PUNTOS = 12;
    static constexpr int PUNTOS_SIN_UNIR = 13;
    inline static const QString TEXTO_MEDIA = QStringLiteral("Media");

    TModeloGrafica();

    // Labels and values; the values also set nValMayor. With lMedia on, the
    // "Media" slot is kept (once) at the end and recomputed.
    void setDatos(const QStringList& aEtiquetas, const QList<TDecimal>& aValores);
    void setValores(const QList<TDecimal>& aValores);
    const QStringList& aCtxtx() const { return aCtxtx_; }
    const QList<TDecimal>& aNvaly() const { return aNvaly_; }
    int nElemX() const { return int(aCtxtx_.size()); }
    int nElemY() const { return int(aNvaly_.size()); }
    TDecimal nValMayor() const { return nValMayor_; }

    // The mean bar: on appends "Media" (only when there is none yet) and
    // computes it; off removes it.
    void setMedia(bool l);
    bool lMedia() const { return lMedia_; }
    // Recomputes nValMayor and the mean.
    void Refresh();
    // The last value becomes the mean of the other non-zero values (0 when
    // there are none).
    void CalcMedia();

    // The toolbar's steps; each needs the control's height for the bottom margin.
    void MasBotY(int nAltoControl);
    void MenosBotY();
    void MasSpace(int nAnchoControl);
    void MenosSpace();
    void AvanzaTypePos();

    // The paint's geometry at a client size.
    TGeometriaGrafica geometria(int nAncho, int nAlto, const TMedidorGrafica& m) const;

    static const TTripleColor& aColor(int n); // 1 to 10

    QString cTitulo;
    int nAlinea = 6;    // 6 centred, 2 right, anything else left
    int nTypeGraf = BARRAS;
    bool lVista3D = true;
    int nAngBar3D = 50;
    int nTopY = 50;
    int nBotY = 90;
    int nLeftX = 70;
    int nRightX = 10;
    int nWidthEje = 5;
    int nTramosY = 10;
    int nSpaceEntreBar = 20;
    QString cPictValY = QStringLiteral("999,999,999.99");
    bool lAutoAdjustValorY = true;
    bool lAutoAdjustValorX = false;
    int nTypePos = 2;   // 1 one row, 2 two alternating rows, 3 turned 45, 4 turned 90
    bool lValorY = true;
    bool lShowLinHorz = true;
    bool lPaint = true;
    TFuenteGrafica oFntTitle{QStringLiteral("Arial"), 18, false};
    TFuenteGrafica oFntY;
    TFuenteGrafica oFntX;
    TFuenteGrafica oFntValorY;
    TRGB nColorTitle{0, 128, 192};
    TRGB nColorY{0, 0, 0};
    TRGB nColorX{0, 0, 160};
    TRGB nColorValorY{0, 0, 0};
    TRGB nColorLin2D{30, 255, 86};
    TRGB nColorPunto{255, 0, 0};
    TRGB nColorLin3D{115, 115, 192};
    int nStylePen = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    int nGrosorPen = 2;

private:
    QStringList aCtxtx_;
    QList<TDecimal> aNvaly_;
    TDecimal nValMayor_;
    bool lMedia_ = false;
};

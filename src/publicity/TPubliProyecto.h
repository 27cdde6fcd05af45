#pragma once
// What a publicity project is, apart from any window: the fields of its
// file (the text form of memory dataset "oMemControls"), the rectangles and
// font descriptions written in it, the geometry that fits a project made for
// one screen to another monitor, the fitting of pictures, the limits of a
// drag and the turn of the display viewer.
#include "db/TMarrayDataSet.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

// Row kinds: the screen, a text, a picture, a figure.
inline const QString PUBLI_FONDO = QStringLiteral("F");
inline const QString PUBLI_TEXTO = QStringLiteral("T");
inline const QString PUBLI_IMAGEN = QStringLiteral("I");
inline const QString PUBLI_FIGURA = QStringLiteral("G");

// The fields of a project, in the order of the file. The picture's bytes
// are kept as bytes, so that every byte value survives a load and a save.
TEstructura ESTRUCTURAPUBLI();
// An empty project dataset named "oMemControls".
TMarrayDataSet MEMPUBLI();

// A bigger project file is not a project of ours.
constexpr qint64 kMaxBytesProyectoPubli = 256LL * 1024 * 1024;
// Reads a project file into oMem (MEMPUBLI()) piece by piece, so that only
// the pictures' bytes are held, never the file's text whole; false (nothing
// added) when it is missing, empty, too big, unreadable or not a project.
bool LEERPROYECTOPUBLI(const QString& cFichero, TMarrayDataSet& oMem);

// "left,top,width,height": the four numbers of a stored rectangle, or
// nothing when the text does not hold exactly four numbers.
std::optional<QRectF> RECTPUBLI(const QString& c);
// An element's rectangle: whole pixels, without blanks.
QString TEXTORECTPUBLI(const QRect& r);
// The screen row's canvas rectangle, written as it is (no rounding).
QString TEXTORECTPUBLI(const QRectF& r);
// A number as the files write it: no exponent, no trailing zeros.
QString NUMEROPUBLI(double n);

// The font of a text element: "name;size;weight;style" where the weight is
// 100..900 (400 normal, 700 bold) and the style adds 1 italic, 2 underline,
// 4 strike-out.
struct TPubliFuente {
    QString cNombre = QStringLiteral("Arial");
    double nPuntos = 10;
    int nPeso = 700;
    bool lCursiva = false;
    bool lSubrayado = false;
    bool lTachado = false;

    QString toTexto() const;
    // Fields that are missing or not numbers keep the values above.
    static TPubliFuente deTexto(const QString& c);
    bool operator==(const TPubliFuente&) const = default;
};

// The band at the top of the target screen that the publicity leaves free.
constexpr int kAltoVisorPubli = 177;

// How a project made for a target screen is shown on a monitor: when the
// monitor is narrower than the target everything shrinks by r = monitor
// width / target width.
struct TPubliGeometria {
    double nWidthPant = 0;   // target screen, once scaled
    double nHeightPant = 0;
    double nHeightVisor = kAltoVisorPubli;
    double nWidthLienzo = 0; // the canvas: the target below the band
    double nHeightLienzo = 0;
    double r = 1;            // relacionAspectoVisor

    double calcWidthNewAspect(double x) const { return r == 1 ? x : x * r; }
    double UncalcWidthNewAspect(double x) const { return r == 1 || r == 0 ? x : x / r; }
    // A loaded rectangle scaled to the monitor, and a rectangle to store
    // unscaled: lengths by r, and the top measured from the canvas top.
    QRect escala(const QRect& rc, double nTopLienzo) const;
    QRect desescala(const QRect& rc, double nTopLienzo) const;
};
TPubliGeometria GEOMETRIAPUBLI(const QSize& oTarget, int nWidthMonitor);

// The target screen of the editing: "1280x768" when there is a second
// monitor 768 pixels high, else "1280x960".
QString TARGETEDICIONPUBLI(int nMonitores, int nAltoSegundo);
// "1280x960" -> 1280 x 960 (an invalid size for anything else).
QSize TAMANOPUBLI(const QString& c);

// A picture of size oImagen placed in oCaja: reduced, keeping its
// proportions, to the largest size that fits, never enlarged; the box takes
// that size, centred on the old one.
QRect ADJUSTIMAGENPUBLI(const QSize& oImagen, const QRect& oCaja);

// One step of dragging an element: where it goes and whether the cursor
// position is to be kept (a step stopped at an edge is dropped and the
// element stays clamped there).
struct TPasoArrastre {
    QPoint oPos;
    bool lMueve = false;
};
TPasoArrastre ARRASTREPUBLI(const QRect& oCtrl, const QPoint& oDesplaza, double nWidthLienzo, double nTopLienzo,
                            double nHeightRect);

// The project after nImagen in a list of nTotal (from 1, back to 1 after
// the last); 0 for an empty list.
int SIGUIENTEPUBLI(int nImagen, int nTotal);
// The capture of a project: its path with the final ".publi" as ".png", in
// the same case ("x.PUBLI": "x.PNG").
QString CAPTURAPUBLI(const QString& cFicheroPubli);
// A name ending in ".publi", in any case.
bool ESFICHEROPUBLI(const QString& cNombre);
// The "*.publi" files of a folder, by name (any case); names only.
QStringList FICHEROSPUBLI(const QString& cCarpeta);

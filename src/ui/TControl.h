#pragma once
// Design bounds of the controls and the application scale factor.
//
// Forms and pages are built in code with fixed design bounds; TControl keeps
// the bounds each control had when it was created (nOrgLeft ...) so that the
// owner can lay its controls out again, proportionally, whenever its own size
// changes (the screen is taller, the page grows, a zoomed form).
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

class TControl {
public:
    int nOrgLeft = 0;
    int nOrgTop = 0;
    int nOrgWidth = 0;
    int nOrgHeight = 0;

    // Stores the bounds at creation and places the control, scaled by
    // nFactor (the application scale factor / 100 of its owner).
    static void Create(QWidget* oControl, const QRect& rDiseno, double nFactor = 1.0);
    // The bounds stored for a control; none for a control placed otherwise.
    static std::optional<TControl> de(const QWidget* oControl);
    QRect rect() const { return {nOrgLeft, nOrgTop, nOrgWidth, nOrgHeight}; }
};

// Lays out again every control with design bounds below oPadre: bounds at
// creation multiplied by nFx horizontally and nFy vertically (fonts by the
// smaller of both); controls without design bounds keep their geometry but
// their children are visited too. Browses spread their free width afterwards.
void RECOLOCAR(QWidget* oPadre, double nFx, double nFy);

// The font of a container (a form, a page) at nFactor times its design size,
// so that the controls that inherit it grow with their bounds.
void ESCALARFUENTEBASE(QWidget* oContenedor, double nFactor);

// Proportional re-layout of a control tree from its current bounds (the PDA
// screens, designed at 240 x 320): left and width by nNewW/nOldW, top and height
// by nNewH/nOldH, recursively; browses spread their free width.
void ZOOMCONTROLES(QWidget* oControl, int nOldW, int nOldH, int nNewW, int nNewH);
// The rectangle arithmetic of ZOOMCONTROLES (rounded to whole pixels).
QRect ESCALARECT(const QRect& r, double nFx, double nFy);

// The application scale factor in percent (100 = design size). Pages and the
// zoom of the search dialogs set it; new forms are created at this scale.
double ESCALAAPLICACION();
void SETESCALAAPLICACION(double nPorcentaje);

// The standard working area of 1022 x 664 design pixels and its growth on tall
// screens: with H the available height, p = (H - 664) x 100 / H, the width is
// 1022 + 1022 x p / 100, centred, and the scale factor 100 + p; never wider
// than the client width (then the whole width, scaled by it). Screens of 768
// pixels or less (or when the tall-screen rule is not wanted) keep 1022 x 664.
constexpr int ANCHOESTANDAR = 1022;
constexpr int ALTOESTANDAR = 664;
struct TAreaEstandar {
    int nLeft = 0;
    int nTop = 0;
    int nWidth = ANCHOESTANDAR;
    int nHeight = ALTOESTANDAR;
    double nEscala = 100; // scale factor in percent
};
// nAltoPantalla: the screen height that decides "tall"; nAltoDisponible: H;
// nAnchoCliente: the width the area is centred in; nLeftOrig used when not tall.
TAreaEstandar AREAESTANDAR(int nAltoPantalla, int nAltoDisponible, int nAnchoCliente, int nTop, bool lAlto,
                           int nLeftOrig);

// Places a control (made a child of oPadre) at design bounds, scaled by nFactor.
void colocarEn(QWidget* oPadre, QWidget* oControl, const QRect& r, double nFactor);
template <class W>
W* COLOCAR(QWidget* oPadre, W* oControl, int nLeft, int nTop, int nAncho, int nAlto, double nFactor = 1.0)
{
    colocarEn(oPadre, oControl, QRect(nLeft, nTop, nAncho, nAlto), nFactor);
    return oControl;
}

/*
 * Scales widget geometry and fonts by factors, and stores each control's design rectangle and
 * design font size in dynamic properties. RECOLOCAR therefore rescales from design values each
 * time, so results do not compound. ZOOMCONTROLES instead scales the current geometry by a ratio
 * of old to new size. Grids re-fit their columns after every placement. AREAESTANDAR derives the
 * standard area and its scale from the screen.
 */
#include "ui/TControl.h"

#include "ui/TBrowse.h"

#include <QVariant>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

const char* const PROP_ORIGEN = "vantoraOrigen";
const char* const PROP_PUNTOS = "vantoraPuntos";

// A percentage; SETESCALAAPLICACION turns zero or a negative value into 100.
double nEscalaAplicacion = 100;

int redondea(double n)
{
    return static_cast<int>(std::lround(n));
}

void escalaFuente(QWidget* w, double nF)
{
    // The design size is stored on the first call. Fonts with no point size (pixel-sized) are
    // never scaled.
    QVariant vPuntos = w->property(PROP_PUNTOS);
    if (!vPuntos.isValid()) {
        // Only fonts set on the control itself are scaled; inherited ones follow the parent.
        if (!w->testAttribute(Qt::WA_SetFont) || w->font().pointSizeF() <= 0)
            return;
        vPuntos = w->font().pointSizeF();
        w->setProperty(PROP_PUNTOS, vPuntos);
    }
    QFont f = w->font();
    // At least 1 point. The font is reset only when the size differs by more than 0.01.
    const double nPuntos = std::max(1.0, vPuntos.toDouble() * nF);
    if (std::abs(f.pointSizeF() - nPuntos) > 0.01) {
        f.setPointSizeF(nPuntos);
        w->setFont(f);
    }
}

void despuesDeColocar(QWidget* w)
{
    if (auto* oBrw = qobject_cast<TBrowse*>(w))
        oBrw->ajustarColumnas();
}

} // namespace

// At factor 1.0 the font is untouched, but the design rectangle is still stored for later
// rescaling.
void TControl::Create(QWidget* oControl, const QRect& rDiseno, double nFactor)
{
    oControl->setProperty(PROP_ORIGEN, rDiseno);
    oControl->setGeometry(ESCALARECT(rDiseno, nFactor, nFactor));
    if (nFactor != 1.0)
        escalaFuente(oControl, nFactor);
}

// Only controls placed through Create have a design rectangle; any other gives nullopt.
std::optional<TControl> TControl::de(const QWidget* oControl)
{
    const QVariant v = oControl->property(PROP_ORIGEN);
    if (!v.isValid())
        return std::nullopt;
    const QRect r = v.toRect();
    return TControl{r.left(), r.top(), r.width(), r.height()};
}

QRect ESCALARECT(const QRect& r, double nFx, double nFy)
{
    // Edges are rounded, not sizes, so that neighbours stay touching.
    const int nL = redondea(r.left() * nFx);
    const int nT = redondea(r.top() * nFy);
    const int nR = redondea((r.left() + r.width()) * nFx);
    const int nB = redondea((r.top() + r.height()) * nFy);
    return {nL, nT, nR - nL, nB - nT};
}

void ESCALARFUENTEBASE(QWidget* oContenedor, double nFactor)
{
    QVariant vPuntos = oContenedor->property(PROP_PUNTOS);
    if (!vPuntos.isValid()) {
        // A container whose font has no point size takes 9 points as its base.
        const double nBase = oContenedor->font().pointSizeF() > 0 ? oContenedor->font().pointSizeF() : 9.0;
        vPuntos = nBase;
        oContenedor->setProperty(PROP_PUNTOS, vPuntos);
    }
    QFont f = oContenedor->font();
    const double nPuntos = std::max(1.0, vPuntos.toDouble() * nFactor);
    if (std::abs(f.pointSizeF() - nPuntos) > 0.01) {
        f.setPointSizeF(nPuntos);
        oContenedor->setFont(f);
    }
}

void RECOLOCAR(QWidget* oPadre, double nFx, double nFy)
{
    // Fonts take the smaller factor, so text fits both ways.
    const double nFuente = std::min(nFx, nFy);
    for (QObject* o : oPadre->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Separate windows are skipped. Children without a design rectangle keep their geometry,
        // but their own children are still visited.
        if (!w || w->isWindow())
            continue;
        if (auto org = TControl::de(w)) {
            w->setGeometry(ESCALARECT(org->rect(), nFx, nFy));
            escalaFuente(w, nFuente);
        }
        RECOLOCAR(w, nFx, nFy);
        despuesDeColocar(w);
    }
}

// A zero or negative old size does nothing. Scaling current geometry means repeated calls carry
// their rounding forward.
void ZOOMCONTROLES(QWidget* oControl, int nOldW, int nOldH, int nNewW, int nNewH)
{
    if (nOldW <= 0 || nOldH <= 0)
        return;
    const double nFx = double(nNewW) / nOldW;
    const double nFy = double(nNewH) / nOldH;
    oControl->setGeometry(ESCALARECT(oControl->geometry(), nFx, nFy));
    despuesDeColocar(oControl);
    for (QObject* o : oControl->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            ZOOMCONTROLES(w, nOldW, nOldH, nNewW, nNewH);
    }
}

double ESCALAAPLICACION()
{
    return nEscalaAplicacion;
}

void SETESCALAAPLICACION(double nPorcentaje)
{
    nEscalaAplicacion = nPorcentaje > 0 ? nPorcentaje : 100;
}

TAreaEstandar AREAESTANDAR(int nAltoPantalla, int nAltoDisponible, int nAnchoCliente, int nTop, bool lAlto,
                           int nLeftOrig)
{
    TAreaEstandar a;
    a.nTop = nTop;
    // Only for a screen taller than 768 with more than ALTOESTANDAR available. nP is the share of
    // available height beyond the standard, in percent. At 1.25 times ALTOESTANDAR, nP is 20, the
    // width is 1.2 times ANCHOESTANDAR and the scale 120.
    if (lAlto && nAltoPantalla > 768 && nAltoDisponible > ALTOESTANDAR) {
        const double nH = nAltoDisponible;
        const double nP = (nH - ALTOESTANDAR) * 100.0 / nH;
        const double nW = ANCHOESTANDAR + ANCHOESTANDAR * nP / 100.0;
        a.nWidth = redondea(nW);
        a.nHeight = nAltoDisponible;
        a.nEscala = 100 + nP;
        // Never wider than the client area (screens less wide than tall
        // ones, 1280 x 1024): the area takes the whole width and the scale
        // is the one that width allows, so the pages keep within it.
        if (nAnchoCliente > 0 && a.nWidth > nAnchoCliente) {
            a.nWidth = nAnchoCliente;
            a.nEscala = 100.0 * nAnchoCliente / ANCHOESTANDAR;
        }
        // The area is centred in the client width.
        a.nLeft = (nAnchoCliente - a.nWidth) / 2;
    } else {
        // Otherwise size and scale keep TAreaEstandar's defaults.
        a.nLeft = nLeftOrig;
    }
    return a;
}

void colocarEn(QWidget* oPadre, QWidget* oControl, const QRect& r, double nFactor)
{
    if (oControl->parentWidget() != oPadre) {
        oControl->setParent(oPadre);
        // Qt hides a widget given a new parent, so it is shown again when the parent is already
        // visible.
        if (oPadre->isVisible())
            oControl->show();
    }
    TControl::Create(oControl, r, nFactor);
}

/*
 * Sizes a form either to the main window's client area or, when the standard-area scale exceeds
 * 100, to that grown area. It then lays the form's controls out again in proportion to its design
 * size. The constructor records the application scale so that end() can restore it. end() runs at
 * most once, either when called or from the destructor.
 */
#include "ui/TZoomForm.h"

#include "ui/TControl.h"
#include "ui/TForm.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

TZoomForm::TZoomForm(TForm* oFormulario, bool lShow, bool lAutoScale, QWidget* oPrincipal) : oForm(oFormulario)
{
    // A form with no recorded design size takes its current size as that size, so the ratios in
    // ZoomForm never divide by zero.
    if (oForm->nOrgWidth <= 0 || oForm->nOrgHeight <= 0) {
        oForm->nOrgWidth = oForm->width();
        oForm->nOrgHeight = oForm->height();
    }
    oForm->hide();
    oForm->lEscalaIndependiente = true;
    QScreen* oPantalla = oForm->screen() ? oForm->screen() : QApplication::primaryScreen();
    rPantalla = oPantalla ? oPantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    nAltoTitulo = oForm->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    rCliente = oPrincipal ? QRect(oPrincipal->mapToGlobal(QPoint(0, 0)), oPrincipal->size()) : rPantalla;
    nScaleOriginal = ESCALAAPLICACION();
    // The standard area: 1022 wide, centred, under the caption.
    nWidthOrig = ANCHOESTANDAR;
    // Example: a work area 1366 wide starting at 0 gives a left edge of (1366 - 1022) / 2 = 172.
    nLeftOrig = rPantalla.left() + (rPantalla.width() - ANCHOESTANDAR) / 2;
    nTopOrig = rCliente.top() + 1;
    nHeightOrig = rPantalla.height() - nAltoTitulo - 4;
    oForm->setGeometry(rCliente);
    if (lAutoScale)
        ZoomFormAutoScale();
    if (lShow)
        oForm->show();
}

TZoomForm::~TZoomForm()
{
    end();
}

void TZoomForm::ZoomFormAutoScale()
{
    const TAreaEstandar a = AREAESTANDAR(rPantalla.height(), nHeightOrig, rPantalla.width(), nTopOrig, true, nLeftOrig);
    // At a scale of 100 or less the form keeps the client area and the application scale is left
    // unchanged.
    if (a.nEscala > 100) {
        oForm->setGeometry(rPantalla.left() + a.nLeft, a.nTop, a.nWidth, a.nHeight - 10);
        SETESCALAAPLICACION(a.nEscala);
    } else {
        oForm->setGeometry(rCliente);
    }
    ZoomForm();
}

void TZoomForm::ZoomForm()
{
    if (oForm->nOrgWidth <= 0 || oForm->nOrgHeight <= 0)
        return;
    RECOLOCAR(oForm, double(oForm->width()) / oForm->nOrgWidth, double(oForm->height()) / oForm->nOrgHeight);
}

void TZoomForm::end()
{
    if (lTerminado)
        return;
    lTerminado = true;
    SETESCALAAPLICACION(nScaleOriginal);
}

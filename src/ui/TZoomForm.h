#pragma once
// Zoom of the search dialogs and touch sale screens: the form covers the main
// window's client area (or the standard area grown on tall screens) and its
// controls are laid out again from their bounds at creation, in proportion to
// the form's size against its design size. end() gives the application its
// scale factor back.
#include <QRect>

class QWidget;
class TForm;

class TZoomForm {
public:
    // oPrincipal: the main window's client area (none: the screen's work area).
    TZoomForm(TForm* oForm, bool lShow = true, bool lAutoScale = true, QWidget* oPrincipal = nullptr);
    ~TZoomForm();

    TForm* oForm;
    double nScaleOriginal = 100;
    int nLeftOrig = 0, nTopOrig = 0, nWidthOrig = 0, nHeightOrig = 0;
    // The screen's client area and the caption height the sizes come from
    // (taken from the screen and the style; tests set them).
    QRect rPantalla;
    int nAltoTitulo = 0;
    QRect rCliente; // the main window's client area, global coordinates

    void ZoomForm();
    void ZoomFormAutoScale();
    void end();

private:
    bool lTerminado = false;
};

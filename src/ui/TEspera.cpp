/*
 * Shows one frameless wait window at a time over the active form, with an optional picture and
 * progress bar, and disables that form while it is shown. State lives in module-level QPointers:
 * the window, the form it disabled, and the main window whose width is used when a window would be
 * too wide. ESPERAON closes any open window first, then disables the form and shows the new
 * window; ESPERAOFF hides it, schedules its deletion and re-enables the form. TAMANOESPERA
 * computes the size from font measures alone, apart from any widget.
 */
#include "ui/TEspera.h"

#include "ui/TIconos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <cmath>

namespace {

// QPointer clears itself if the widget is destroyed elsewhere.
QPointer<TVentanaEspera> oVentana;
QPointer<QWidget> oFormDesactivado;
QPointer<QWidget> oPrincipal;

// Splits on "\r\n", "\r" or "\n"; for example, "a\r\nb\rc" gives three lines, and empty text gives
// one empty line.
QStringList lineas(const QString& cTexto)
{
    QString c = cTexto;
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    c.replace(u'\r', u'\n');
    return c.split(u'\n');
}

} // namespace

TTamEspera TAMANOESPERA(int nAnchoTitulo, int nAltoTitulo, const QList<int>& aAnchosLineas, bool lImagen,
                        bool lMetro, int nAnchoPantalla, int nAnchoCliente)
{
    // Text measures are scaled by 2, or by 1.2 when there is a meter.
    const double nK = lMetro ? 1.2 : 2.0;
    TTamEspera t;
    t.nAltoLinea = int(std::lround(nK * nAltoTitulo));
    int nW = int(std::lround(nK * nAnchoTitulo));
    for (int n : aAnchosLineas)
        nW = std::max(nW, int(std::lround(nK * n)));
    t.nAnchoTexto = nW;
    const int nLineas = int(aAnchosLineas.size());
    // For example, with no meter, a title height of 16 and two lines with a picture: the line
    // height is 32, 32*3+35 = 131 beats the picture minimum of 85, and a widest line of 100 gives
    // a width of 200+55+20 = 275.
    t.nAlto = std::max(t.nAltoLinea * (nLineas + 1) + 35, lImagen ? 85 : 0) + (lMetro ? 20 : 0);
    t.nAncho = nW + (lImagen ? 55 : 0) + 20;
    if (t.nAncho >= nAnchoPantalla)
        t.nAncho = nAnchoCliente - 60;
    return t;
}

TVentanaEspera::TVentanaEspera(const QString& cTexto, const QString& cTitulo, int nMaximo, QWidget* oDueno,
                               const QString& cImagen)
    : QWidget(oDueno, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Never takes the activation from the form it covers.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("oWaitWindow"));

    // A progress bar appears only for a positive maximum.
    const bool lMetro = nMaximo > 0;
    const QFontMetrics fm(QApplication::font());
    const QStringList aLineas = lineas(cTexto);
    QList<int> aAnchos;
    for (const QString& l : aLineas)
        aAnchos << fm.horizontalAdvance(l);
    QScreen* oPantalla = oDueno && oDueno->screen() ? oDueno->screen() : QApplication::primaryScreen();
    const int nAnchoPantalla = oPantalla ? oPantalla->geometry().width() : 1024;
    // Falls back to the screen width when no main window has been set.
    const int nAnchoCliente = oPrincipal ? oPrincipal->width() : nAnchoPantalla;
    const bool lImagen = !cImagen.trimmed().isEmpty();
    const TTamEspera t = TAMANOESPERA(fm.horizontalAdvance(cTitulo), fm.height(), aAnchos, lImagen, lMetro,
                                      nAnchoPantalla, nAnchoCliente);
    resize(t.nAncho, t.nAlto);

    oTitulo = new QLabel(cTitulo, this);
    oTitulo->setObjectName(QStringLiteral("oWaitTitle"));
    QFont fTitulo = oTitulo->font();
    fTitulo.setBold(true);
    oTitulo->setFont(fTitulo);
    oTitulo->setGeometry(6, 4, t.nAncho - 12, fm.height() + 4);

    if (lImagen) {
        oImagen = new QLabel(this);
        oImagen->setObjectName(QStringLiteral("oWaitImagen"));
        oImagen->setAlignment(Qt::AlignCenter);
        oImagen->setPixmap(IMAGEN(cImagen, QSize(40, 40)));
        oImagen->setGeometry(10, 30, 40, 40);
    }
    // With a picture, the text starts at 55: the 40-pixel picture at 10 plus a gap.
    const int nLeftTexto = lImagen ? 55 : 10;
    oTexto = new QLabel(aLineas.join(u'\n'), this);
    oTexto->setAlignment(Qt::AlignCenter);
    // The text starts below one title line and is one line height per line tall.
    oTexto->setGeometry(nLeftTexto, t.nAltoLinea + 10, std::min(t.nAnchoTexto, t.nAncho - nLeftTexto - 10),
                        t.nAltoLinea * int(aLineas.size()));

    if (lMetro) {
        oMeter = new QProgressBar(this);
        oMeter->setObjectName(QStringLiteral("oWaitOnMeter"));
        oMeter->setRange(0, nMaximo);
        oMeter->setValue(0);
        oMeter->setTextVisible(false);
        // Inside the window: 10 pixels from the bottom edge.
        oMeter->setGeometry(10, t.nAlto - 25, t.nAncho - 25, 15);
    }
    setStyleSheet(QStringLiteral("TVentanaEspera { border: 1px solid #8a8aff; }"));

    // Centred on the form it covers, or on the screen.
    const QRect rBase = oDueno ? oDueno->window()->geometry() : (oPantalla ? oPantalla->availableGeometry() : QRect());
    move(rBase.center() - QPoint(t.nAncho / 2, t.nAlto / 2));
}

void ESPERAON(const QString& cTexto, const QString& cTitulo, int nMaximo, const QString& cImagen)
{
    // An open wait window goes first, giving its form back; only then is the
    // active form taken, so nested calls leave it disabled exactly once.
    ESPERAOFF();
    // The wait cursor covers only the building and showing of the window and is restored before
    // returning.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A modal dialog is preferred, so the dialog rather than the window behind it is disabled.
    QWidget* oActiva = QApplication::activeModalWidget();
    if (!oActiva)
        oActiva = QApplication::activeWindow();
    // A form that is already disabled is not recorded, so ESPERAOFF does not enable a form that
    // something else disabled.
    if (oActiva && oActiva->isEnabled()) {
        oActiva->setEnabled(false);
        oFormDesactivado = oActiva;
    }
    oVentana = new TVentanaEspera(cTexto.trimmed(), cTitulo.trimmed(), nMaximo, oActiva, cImagen);
    oVentana->show();
    // repaint paints at once, so the content is visible even if the event loop does not run before
    // the work starts.
    oVentana->repaint();
    QApplication::restoreOverrideCursor();
}

void ESPERAOFF()
{
    if (oVentana) {
        TVentanaEspera* v = oVentana;
        // The pointer is cleared before hiding, so ESPERAABIERTA reports false from this point on.
        oVentana = nullptr;
        v->hide();
        v->deleteLater();
    }
    if (oFormDesactivado) {
        oFormDesactivado->setEnabled(true);
        oFormDesactivado = nullptr;
    }
}

bool ESPERAABIERTA()
{
    return !oVentana.isNull();
}

TVentanaEspera* VENTANAESPERA()
{
    return oVentana;
}

QProgressBar* WAITMETER()
{
    return oVentana ? oVentana->oMeter : nullptr;
}

QLabel* WAITTITLE()
{
    // The title is returned only for windows with a meter; plain wait windows give null.
    return oVentana && oVentana->oMeter ? oVentana->oTitulo : nullptr;
}

QWidget* ESPERAFORMULARIO()
{
    return oFormDesactivado;
}

void SETVENTANAPRINCIPAL(QWidget* oVentanaPrincipal)
{
    // Only windows created afterwards use this width.
    oPrincipal = oVentanaPrincipal;
}

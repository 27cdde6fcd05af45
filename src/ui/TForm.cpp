/*
 * Implements the base form. The constructor sizes the window to its design size times the
 * application scale, and Colocar places controls at the form's current factor. The first show fits
 * the window to the screen, or to the full or maximised area. Every resize rescales the base font
 * and moves the children again. The standard buttons route through accept and reject, which end
 * with IDOK and IDCANCEL.
 */
#include "ui/TForm.h"

#include "ui/TControl.h"
#include "ui/TFinForm.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

TForm::TForm(QWidget* oParent, const QString& cTitulo, int nAncho, int nAlto)
    : QDialog(oParent), nOrgWidth(nAncho), nOrgHeight(nAlto)
{
    setWindowTitle(cTitulo);
    if (nAncho > 0 && nAlto > 0) {
        // ESCALAAPLICACION is a percentage: at 125, a 1022 x 664 design opens at 1277 x 830.
        const double f = ESCALAAPLICACION() / 100.0;
        resize(int(nAncho * f), int(nAlto * f));
    }
}

TForm::~TForm()
{
    // QDialog's destructor hides the window: the focus leaves its field.
    FINFORM(this);
}

void TForm::colocarControl(QWidget* oControl, const QRect& r, QWidget* oPadre)
{
    if (!oPadre)
        oPadre = this;
    if (oControl->parentWidget() != oPadre)
        oControl->setParent(oPadre);
    // Placed at the scale the form is drawn at now.
    const double f = (nOrgWidth > 0 && nOrgHeight > 0) ? std::min(factorX(), factorY()) : 1.0;
    TControl::Create(oControl, r, f);
}

QPushButton* TForm::BotonAceptar(int nLeft, int nTop, int nAncho, int nAlto)
{
    auto* b = Colocar(new QPushButton(QStringLiteral("&Aceptar")), nLeft, nTop, nAncho, nAlto);
    // Default makes Enter on the form press Aceptar; Cancelar turns autoDefault off so it never
    // takes Enter over when it has the focus.
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, &TForm::accept);
    return b;
}

QPushButton* TForm::BotonCancelar(int nLeft, int nTop, int nAncho, int nAlto)
{
    auto* b = Colocar(new QPushButton(QStringLiteral("&Cancelar")), nLeft, nTop, nAncho, nAlto);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, &TForm::reject);
    return b;
}

int TForm::Activate()
{
    return exec();
}

double TForm::factorX() const
{
    return nOrgWidth > 0 ? double(width()) / nOrgWidth : 1.0;
}

double TForm::factorY() const
{
    return nOrgHeight > 0 ? double(height()) / nOrgHeight : 1.0;
}

void TForm::ajustarAPantalla()
{
    if (nOrgWidth <= 0 || nOrgHeight <= 0)
        return;
    QScreen* oPantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!oPantalla)
        return;
    const QRect rArea = oPantalla->availableGeometry();
    // The frame and caption take some room outside the client area.
    const int nMarco = 40;
    double f = ESCALAAPLICACION() / 100.0;
    // The scale shrinks to fit the available area: a 1022 x 664 design at 125 on a 1366 x 728 area
    // gives min(1.25, 1358/1022 = 1.33, 688/664 = 1.036), so it opens at 1058 x 688.
    f = std::min({f, double(rArea.width() - 8) / nOrgWidth, double(rArea.height() - nMarco) / nOrgHeight});
    resize(int(nOrgWidth * f), int(nOrgHeight * f));
    // Centred horizontally; vertically centred with room left for the frame, and never above the
    // area's top.
    move(rArea.left() + (rArea.width() - width()) / 2, rArea.top() + std::max(0, (rArea.height() - height() - nMarco) / 2));
}

void TForm::ocuparPantalla()
{
    QScreen* oPantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!oPantalla)
        return;
    // Full screen takes the whole screen geometry; maximised takes only the available area,
    // without task bars.
    setGeometry(windowState() & Qt::WindowFullScreen ? oPantalla->geometry() : oPantalla->availableGeometry());
}

void TForm::showEvent(QShowEvent* e)
{
    // Only the first show sizes the window, so a form the user resized keeps that size when it is
    // shown again.
    if (!lAjustado) {
        lAjustado = true;
        if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
            ocuparPantalla();
        else if (!lEscalaIndependiente)
            ajustarAPantalla();
    }
    QDialog::showEvent(e);
}

void TForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (nOrgWidth > 0 && nOrgHeight > 0) {
        // One factor for both directions keeps the design's proportions.
        const double f = std::min(factorX(), factorY());
        ESCALARFUENTEBASE(this, f);
        // Zoomed forms stretch their controls by each factor apart, while the font still follows
        // the smaller one.
        if (lEscalaIndependiente)
            RECOLOCAR(this, factorX(), factorY());
        else
            RECOLOCAR(this, f, f);
    }
}

void MOSTRARMAXIMIZADA(QWidget* w)
{
    if (!w)
        return;
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (s)
        w->setGeometry(s->availableGeometry());
    w->showMaximized();
}

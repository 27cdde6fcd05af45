/*
 * Configures and paints two veils. A shared helper makes each one a frameless top-level window
 * that never activates or takes the focus, with its opacity taken from its alpha constant. The
 * gradient veil closes itself and signals when touched; the grey shadow covers the primary screen
 * and swallows clicks.
 */
#include "ui/TVelos.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

void prepararVelo(QWidget* w, int nAlfa)
{
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // With delete-on-close off, close() only hides the veil, so the same object can be shown
    // again.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Alpha 150 gives an opacity of about 0.59, and 180 about 0.71.
    w->setWindowOpacity(nAlfa / 255.0);
}

} // namespace

TFormZadividVelo::TFormZadividVelo(QWidget* oPadre) : QWidget(oPadre)
{
    prepararVelo(this, ALFA);
}

void TFormZadividVelo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor(60, 60, 60));
    g.setColorAt(1, QColor(236, 236, 236));
    p.fillRect(rect(), g);
}

void TFormZadividVelo::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    // The veil is closed before the signal goes out, so a receiver already finds it hidden.
    close();
    emit cerrado();
}

TFormSombra::TFormSombra(QWidget* oPadre) : QWidget(oPadre)
{
    prepararVelo(this, ALFA);
}

void TFormSombra::mostrar()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->geometry());
    showMaximized();
}

void TFormSombra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(126, 126, 126));
}

void TFormSombra::mousePressEvent(QMouseEvent* e)
{
    e->accept(); // the veil is not an answer: the dialog in front is
}

/*
 * Shows the map of Spain in a window of its own. The map is scaled afresh to the window on each
 * resize, and the Seville label is kept in place relative to it.
 */
#include "shell/forms/TFormMapaSpain.h"

#include "shell/forms/TImagenesMenu.h"

#include <QLabel>

TFormMapaSpain::TFormMapaSpain(QWidget* oPadre) : QWidget(oPadre, Qt::Window)
{
    setWindowTitle(QStringLiteral("Mapa"));
    setAutoFillBackground(true);
    oMapa = new QLabel(this);
    oMapa->setAlignment(Qt::AlignCenter);
    oProvincia = new QLabel(QStringLiteral("SEVILLA"), this);
    oProvincia->setProperty("prefijo", QStringLiteral("41"));
    oProvincia->setToolTip(QStringLiteral("Código provincia"));
    oProvincia->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(199,76,20);"));
    resize(1024, 768);
}

TFormMapaSpain* TFormMapaSpain::mostrar(QWidget* oPropietario)
{
    auto* f = new TFormMapaSpain(oPropietario);
    // The window frees itself on close, so the returned pointer is good only until then.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->showMaximized();
    return f;
}

void TFormMapaSpain::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    oMapa->setGeometry(rect());
    // The picture and the label position are both recomputed from the current size; at 1000 by 800
    // the label sits at (300, 624).
    oMapa->setPixmap(IMAGENMENU(QStringLiteral("mapaSpain3"), size()));
    // Seville lies in the south-west of the picture.
    oProvincia->setGeometry(width() * 30 / 100, height() * 78 / 100, 120, 24);
}

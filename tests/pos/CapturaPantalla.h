#pragma once
// The screen tests of the scale dialogs: a dialog shown as the program shows
// it, and its picture as it looks on a 1024 x 768 screen, checked for
// anything cut off and saved next to the test program.
#include "ui/AyudaUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

inline void esperar(int nMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Shows the dialog as the program does (without blocking) and lets its opening run.
inline void abrir(QWidget& w)
{
    w.show();
    esperar(30);
}

// The dialog as it looks on a 1024 x 768 screen, saved next to the test program.
inline void captura(QWidget& w, const QString& cNombre)
{
    ASSERT_LE(w.width(), 1024);
    ASSERT_LE(w.height(), 768);
    QStringList aErrores;
    COMPROBARSINRECORTES(&w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << cNombre.toStdString() << ": " << aErrores.join(u'\n').toStdString();
    QPixmap p(1024, 768);
    p.fill(QColor(60, 60, 60));
    QPainter g(&p);
    g.drawPixmap((1024 - w.width()) / 2, (768 - w.height()) / 2, w.grab());
    g.end();
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral("_1024x768.png");
    EXPECT_TRUE(p.save(cFichero)) << cFichero.toStdString();
}

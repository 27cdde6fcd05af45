// The splash form: one second after it is shown its timer starts the
// program, once; F2 or a click on its label opens the server settings first,
// with the splash hidden meanwhile.
#include "shell/forms/TFormAcercaDeTesmora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

bool esperar(const std::function<bool()>& bCondicion, int nMaxMs)
{
    QElapsedTimer t;
    t.start();
    while (!bCondicion() && t.elapsed() < nMaxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return bCondicion();
}

void pulsarF2(QWidget* w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Splash, UnSegundoDespuesDeMostrarseArrancaUnaSolaVez)
{
    TFormAcercaDeTesmora s;
    auto* oF2 = s.findChild<QLabel*>(QStringLiteral("oLabelF2"));
    auto* oMeter = s.findChild<QProgressBar*>(QStringLiteral("oMeter"));
    ASSERT_NE(oF2, nullptr);
    ASSERT_NE(oMeter, nullptr);
    int nInicios = 0, nServidor = 0;
    bool lOcultaEnDialogo = false, lF2VisibleAlArrancar = true;
    s.bInicio = [&](TFormAcercaDeTesmora& f) {
        ++nInicios;
        lF2VisibleAlArrancar = oF2->isVisible();
        EXPECT_TRUE(f.lExeIsRun);
        EXPECT_GE(oMeter->value(), 1);
    };
    s.bConfigServidor = [&] {
        ++nServidor;
        lOcultaEnDialogo = !s.isVisible();
    };

    QElapsedTimer t;
    t.start();
    s.show();
    EXPECT_EQ(oF2->text(), "F2 [0]");
    EXPECT_EQ(nInicios, 0);

    // F2 and the label open the server settings, the splash hidden meanwhile.
    pulsarF2(&s);
    EXPECT_EQ(nServidor, 1);
    EXPECT_TRUE(lOcultaEnDialogo);
    EXPECT_TRUE(s.isVisible());
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(oF2, &clic);
    EXPECT_EQ(nServidor, 2);
    EXPECT_EQ(nInicios, 0);

    ASSERT_TRUE(esperar([&] { return nInicios > 0; }, 10000));
    EXPECT_GE(t.elapsed(), 900); // the default: one tick of one second
    EXPECT_EQ(nInicios, 1);
    EXPECT_FALSE(lF2VisibleAlArrancar);
    // The start did not close the splash itself: it is closed once it is over.
    EXPECT_FALSE(s.isVisible());
    // Once started, F2 opens nothing and nothing starts again.
    pulsarF2(&s);
    EXPECT_EQ(nServidor, 2);
    esperar([] { return false; }, 1200);
    EXPECT_EQ(nInicios, 1);
}

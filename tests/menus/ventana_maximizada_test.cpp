// The main window fills the screen when it is shown maximised, also on an X
// server without a window manager (as many tills run): checked on a private
// Xvfb of 1280x800, in a child run of this same test program.
#include "shell/forms/TFormMenuBasico.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

TEST(VentanaPrincipal, LlenaLaPantallaSinGestorDeVentanas)
{
    if (qEnvironmentVariableIsSet("VANTORA_PRUEBA_XVFB")) {
        // The child: xcb on the Xvfb, nobody to honour a maximise request.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(r.size(), QSize(1280, 800));
        TFormMenuBasico v{TEleccionVentana()};
        v.mostrarMaximizada();
        QElapsedTimer t;
        t.start();
        while (v.geometry() != r && t.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(v.geometry(), r);
        return;
    }
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VANTORA_PRUEBA_XVFB"), QStringLiteral("1"));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                                         QCoreApplication::applicationFilePath(),
                                         QStringLiteral("--gtest_filter=VentanaPrincipal.LlenaLaPantallaSinGestorDeVentanas")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString cSalida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << cSalida.toStdString();
    EXPECT_TRUE(cSalida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cSalida.toStdString();
}

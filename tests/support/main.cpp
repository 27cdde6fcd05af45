// Test main: a QApplication (offscreen under ctest) and GoogleTest.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program its own data folder under the run's: groups run at
    // once, and one that empties the picture cache (opening the article
    // card does) took the logo another group had just put there. Child
    // programs a test starts inherit it.
    const QString cHome = qEnvironmentVariable("VANTORA_HOME");
    if (!cHome.isEmpty()) {
        const QString cPropia = cHome + QStringLiteral("/prueba-") + QString::number(QCoreApplication::applicationPid());
        if (QDir().mkpath(cPropia))
            qputenv("VANTORA_HOME", cPropia.toLocal8Bit());
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Start-up as a new user meets it when something is wrong around the
// program: a data folder that cannot be written, a damaged settings file, a
// server that refuses; and what the log keeps of a failed start.
#include "EntornoArranque.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "base/TFechas.h"
#include "db/TPGconnection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString leerLog(const EntornoArranque& e)
{
    return QString::fromUtf8(LEERFICHERO(QDir(e.carpeta()).filePath(QStringLiteral("Log.txt"))));
}

} // namespace

// The data folder is a path that cannot be made: the program says which
// folder, instead of ending as if another copy were starting.
TEST(ArranqueAverias, CarpetaDeDatosNoEscribibleLaNombra)
{
    GuionPrueba ui;
    EntornoArranque e;
    QFile f(QDir(e.carpeta()).filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString cDatos = QDir(e.carpeta()).filePath(QStringLiteral("fichero/datos"));
    qputenv("VANTORA_HOME", cDatos.toUtf8());
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({}));
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
    EXPECT_TRUE(splash.lCerrada);
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos()[0].tipo, "stop");
    EXPECT_TRUE(ui.vistos()[0].texto.startsWith(TRunInicioVantora::MSG_CARPETA_DATOS + cDatos))
        << ui.vistos()[0].texto.toStdString();
    EXPECT_EQ(oP, nullptr);
}

// A damaged zorvConexion.zrv is met with the server settings dialog, as a
// missing one is; the file is then written whole and the start goes on.
TEST(ArranqueAverias, FicheroDeConexionDanadoPideElServidor)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    const struct {
        const char* nombre;
        QByteArray contenido;
    } aCasos[] = {
        {"vacío (corte de luz)", QByteArray()},
        {"sin HOST", QByteArray("[HOSTMASTER]\r\nPORT=5432\r\n")},
        {"basura", QByteArray("\x00\x01\xff\xfe[[[=\x7f\r\n\x80\x81", 12)},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        GuionPrueba ui;
        EntornoArranque e;
        QFile f(QDir(e.carpeta()).filePath(TConexionBD::FICHERO_CONEXION));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(k.contenido);
        f.close();
        int nDialogos = 0;
        PASOSARRANQUE().bConfigServidor = [&](TConexionBD& c, bool lConfig) {
            ++nDialogos;
            EXPECT_TRUE(lConfig);
            // What the user types in the dialog.
            c.cHost1 = bd.servidor().host;
            c.nPort1 = bd.servidor().port;
            c.cDatabase = bd.nombre();
            c.cUser = bd.servidor().user;
            c.cPassWord = bd.servidor().password;
            return true;
        };
        PantallaFalsa splash;
        TRunInicioVantora run(&splash);
        ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(nDialogos, 1);
        EXPECT_TRUE(ui.vio(TConexionBD::ERROR_LEYENDO)) << ui.textos().join(" | ").toStdString();
        TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
        ASSERT_TRUE(cfg.loadIni(false));
        EXPECT_EQ(cfg.cHost1, bd.servidor().host);
        EXPECT_EQ(cfg.nPort1, bd.servidor().port);
        EXPECT_EQ(cfg.cEmpresa, TConexionBD::ESQUEMA_CONFIG);
    }
}

// A start that fails leaves in Log.txt when, where and why: the message
// shown and the server's own reason, never the password.
TEST(ArranqueAverias, ElLogGuardaFechaPasoYMotivoDelServidor)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    cfg.cHost1 = bd.servidor().host;
    cfg.nPort1 = bd.servidor().port;
    cfg.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
    cfg.cDatabase = bd.nombre();
    cfg.cUser = bd.servidor().user;
    cfg.cPassWord = QStringLiteral("clave-equivocada-7731");
    ASSERT_TRUE(cfg.saveIni());
    TReloj::fijar(QDateTime(QDate(2026, 5, 4), QTime(8, 30, 15)));
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({}));
    TReloj::fijar(QDateTime());
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
    const QString cLog = leerLog(e);
    EXPECT_TRUE(cLog.contains(QStringLiteral("04/05/2026 08:30:15 Inicio terminado en el paso iniConexionConfig (estado 1): ") +
                              TRunInicioVantora::MSG_ERROR_CONFIG))
        << cLog.toStdString();
    // libpq's reason, as the server gave it.
    EXPECT_TRUE(cLog.contains(QStringLiteral("password authentication failed"))) << cLog.toStdString();
    EXPECT_FALSE(cLog.contains(QStringLiteral("clave-equivocada-7731")));
}

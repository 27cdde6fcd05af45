// Pointing a terminal at its server from the dialog: the first start without
// a settings file, a cancelled dialog, and F2 on the splash when the
// configured server does not answer.
#include "EntornoArranque.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "db/forms/TFormConfigSQL.h"
#include "shell/forms/TFormAcercaDeTesmora.h"
#include "ui/TEdit.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The dialog opened next gets the server typed in and "Salir" (or "Cancelar").
std::shared_ptr<bool> teclearServidorYSalir(const ServidorPrueba& s, bool lCancelar = false,
                                            QStringList* aVisto = nullptr)
{
    return ALABRIRMODAL([s, lCancelar, aVisto](QWidget* w) {
        auto* f = qobject_cast<TFormConfigSQL*>(w);
        ASSERT_NE(f, nullptr);
        if (aVisto)
            *aVisto << f->oGetServidor->text() << f->oGetPuerto->valor().toString(0);
        f->oGetServidor->setText(s.host);
        f->oGetPuerto->setValor(TDecimal(s.port));
        f->oGetUsuario->setText(s.user);
        f->oGetClave->setText(s.password);
        (lCancelar ? f->oBtnCancelar : f->oBtnSalir)->click();
    });
}

} // namespace

TEST(ConfigServidor, PrimerArranqueSinFicheroAbreElDialogoYSigueConElServidorTecleado)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    ASSERT_FALSE(TConexionBD(TConexionBD::NOMBRE_CONEXION).isExistINI());
    int nVeces = 0;
    PASOSARRANQUE().bConfigServidor = [&](TConexionBD& c, bool lConfig) {
        ++nVeces;
        EXPECT_TRUE(lConfig);
        EXPECT_EQ(c.cEmpresa, TConexionBD::ESQUEMA_CONFIG);
        c.cDatabase = bd.nombre(); // the test's own database instead of "postgres"
        return CONFIGSERVIDORQT(c, lConfig);
    };
    const auto lAbierto = teclearServidorYSalir(bd.servidor());
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(*lAbierto);
    EXPECT_EQ(nVeces, 1);
    EXPECT_GE(splash.nOcultada, 1);

    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    ASSERT_TRUE(cfg.loadIni());
    EXPECT_EQ(cfg.cHost1, bd.servidor().host);
    EXPECT_EQ(cfg.nPort1, bd.servidor().port);
    EXPECT_EQ(cfg.cEmpresa, TConexionBD::ESQUEMA_CONFIG);
    EXPECT_EQ(MODOFICHERO(cfg.rutaIni()), 0600);
    EXPECT_EQ(oP->oZorvConexion->cHost, bd.servidor().host);
    EXPECT_EQ(oP->oZorvConexion->cDatabase(), TConexionBD::ESQUEMA_CONFIG);
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");

    // The next start finds the file and asks nothing.
    TRunInicioVantora::FIN_VANTORA_SQL();
    PantallaFalsa splash2;
    TRunInicioVantora run2(&splash2);
    ASSERT_TRUE(run2.run({}));
    EXPECT_EQ(nVeces, 1);
}

TEST(ConfigServidor, DialogoCanceladoSinServidorTerminaConSuMensaje)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    PASOSARRANQUE().bConfigServidor = CONFIGSERVIDORQT;
    const auto lAbierto = teclearServidorYSalir(bd.servidor(), true);
    const QString cServidor = QStringLiteral("127.0.0.1:") + QString::number(PUERTOCERRADO());
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({QStringLiteral("-h"), cServidor}));
    EXPECT_TRUE(*lAbierto);
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
    ASSERT_FALSE(ui.vistos().empty());
    EXPECT_EQ(ui.vistos().back().texto, TRunInicioVantora::MSG_ERROR_CONFIG + cServidor);
    EXPECT_FALSE(TConexionBD(TConexionBD::NOMBRE_CONEXION).isExistINI());
}

TEST(ConfigServidor, F2EnLaPantallaInicialCambiaElServidorQueNoContesta)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    const int nCerrado = PUERTOCERRADO();
    e.escribirConexion(bd, nCerrado); // the configured server does not answer
    PASOSARRANQUE().bConfigServidor = CONFIGSERVIDORQT;

    TFormAcercaDeTesmora splash;
    splash.nSegs = 3600; // the start-up is not launched by the timer here
    splash.bConfigServidor = [] { TRunInicioVantora::configServidor(); };
    ACTIVAR(&splash);
    QStringList aVisto;
    const auto lAbierto = teclearServidorYSalir(bd.servidor(), false, &aVisto);
    TECLA(&splash, Qt::Key_F2);
    EXPECT_TRUE(*lAbierto);
    // Without its company file yet, the terminal is shown the configuration's server.
    EXPECT_EQ(aVisto, QStringList({bd.servidor().host, QString::number(nCerrado)}));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.lExeIsRun);

    TConexionBD emp(TConexionBD::NOMBRE_EMPRESA);
    ASSERT_TRUE(emp.loadIni());
    EXPECT_EQ(emp.nPort1, bd.servidor().port);
    EXPECT_EQ(emp.cEmpresa, "empresa_empresa");
    EXPECT_EQ(emp.cDatabase, bd.nombre());
    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    ASSERT_TRUE(cfg.loadIni());
    EXPECT_EQ(cfg.nPort1, bd.servidor().port);
    EXPECT_EQ(cfg.cEmpresa, TConexionBD::ESQUEMA_CONFIG);
    EXPECT_EQ(cfg.cDatabase, bd.nombre());
    splash.endMeter();

    // Now the start-up reaches the server.
    PantallaFalsa otra;
    TRunInicioVantora run(&otra);
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
}

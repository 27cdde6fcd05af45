// Terminals starting together on an empty server: the database part of
// their start (configuration check, the default company created and checked,
// its settings row, the first users) runs side by side and all get there,
// with one of each.
#include "support/BaseDatosPrueba.h"
#include "db/TCatalogo.h"
#include "db/TConexionBD.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "base/TInterfaz.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What start-up does on the server for a terminal's first start.
bool arrancarEnServidor(const QString& cConninfo, QString* cError)
{
    TPGconnection cfg(cConninfo, TConexionBD::ESQUEMA_CONFIG);
    if (!cfg.Connect()) {
        *cError = cfg.cErrorConexion();
        return false;
    }
    TIniEmpresa iniCfg(&cfg, TConexionBD::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion(), true);
    if (!iniCfg.checkEmpresa()) {
        *cError = "configuración: " + iniCfg.resultado().cError;
        return false;
    }
    const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TPGconnection emp(cConninfo, cEsquema);
    if (!emp.Connect()) {
        *cError = emp.cErrorConexion();
        return false;
    }
    auto oIni = TGestionEmpresas::iniEmpresa(&emp, cEsquema, true);
    if (!emp.SelectDatabase(cEsquema) || !oIni->checkEmpresa()) {
        *cError = "empresa: " + oIni->resultado().cError;
        for (const auto& p : oIni->resultado().fallidos())
            *cError += " / " + p.cObjeto + ": " + p.cError;
        return false;
    }
    TDatosemp d;
    if (!d.Load(&emp, oIni.get())) {
        *cError = "datosemp";
        return false;
    }
    return true;
}

} // namespace

TEST(ArranqueConcurrente, DosTerminalesArrancanJuntosSobreUnServidorVacio)
{
    BaseDatosPrueba bd(QStringLiteral("template0"));
    REQUIERE_BD(bd);
    QTemporaryDir dir; // logo cache of these starts
    const QByteArray ant = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    constexpr int kTerminales = 2;
    bool aOk[kTerminales] = {};
    QString aError[kTerminales];
    std::atomic<int> nListos{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < kTerminales; ++i)
        hilos.emplace_back([&, i] {
            ++nListos;
            while (nListos < kTerminales) {
            }
            aOk[i] = arrancarEnServidor(bd.conninfo(), &aError[i]);
        });
    for (auto& h : hilos)
        h.join();
    qputenv("VANTORA_HOME", ant);
    for (int i = 0; i < kTerminales; ++i)
        EXPECT_TRUE(aOk[i]) << i << ": " << aError[i].toStdString();
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'vantora_config'"),
              QString::number(TCatalogo::tablasConfiguracion().size()));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_empresa'"),
              QString::number(TCatalogo::tablasEmpresa().size()));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.datosemp"), "1");
}

// Four terminals seeding the users of a new installation at once: one
// administrator and one administrator group, and no terminal fails. The
// seeding waits behind a session that holds the tables, so all four are in
// it together.
TEST(ArranqueConcurrente, CuatroTerminalesSiembranUnSoloAdministrador)
{
    BaseDatosPrueba bd(QStringLiteral("template0"));
    REQUIERE_BD(bd);
    {
        TPGconnection cfg(bd.conninfo(), TConexionBD::ESQUEMA_CONFIG);
        ASSERT_TRUE(cfg.Connect()) << cfg.cErrorConexion().toStdString();
        TIniEmpresa ini(&cfg, TConexionBD::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion(), true);
        ASSERT_TRUE(ini.checkEmpresa()) << ini.resultado().cError.toStdString();
    }
    PGconn* tapon = bd.conectar();
    ASSERT_EQ(PQstatus(tapon), CONNECTION_OK);
    PQclear(PQexec(tapon, "BEGIN; LOCK TABLE vantora_config.grupos, vantora_config.usuario IN SHARE MODE"));

    constexpr int kTerminales = 4;
    std::atomic<int> aOk[kTerminales] = {};
    setUI(nullptr); // the terminals' alerts are their results here
    std::vector<std::thread> hilos;
    for (int i = 0; i < kTerminales; ++i)
        hilos.emplace_back([&, i] {
            TPGconnection cfg(bd.conninfo(), TConexionBD::ESQUEMA_CONFIG);
            TModulos m(&cfg, QString()); // not connected yet: nothing seeded
            aOk[i] = cfg.Connect() && m.checkUsuariosInicializado() ? 1 : -1;
        });
    // All four in the seeding (waiting for the tables or for each other).
    QElapsedTimer t;
    t.start();
    while (bd.valor("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                    "wait_event_type = 'Lock'") != QString::number(kTerminales) &&
           t.elapsed() < 30000)
        QThread::msleep(20);
    PQclear(PQexec(tapon, "COMMIT"));
    PQfinish(tapon);
    for (auto& h : hilos)
        h.join();
    for (int i = 0; i < kTerminales; ++i)
        EXPECT_EQ(aOk[i].load(), 1) << i;
    EXPECT_EQ(bd.valor("SELECT count(*) FROM vantora_config.usuario WHERE upper(trim(usuario)) = 'ADMIN'"), "1");
    EXPECT_EQ(bd.valor("SELECT count(*) FROM vantora_config.grupos WHERE upper(trim(grupo)) = 'VANTORA'"), "1");
    // And the catalogue keeps it so: a second ADMIN cannot be stored.
    EXPECT_FALSE(bd.ejecutar("INSERT INTO vantora_config.usuario (usuario) VALUES ('ADMIN')"));
}

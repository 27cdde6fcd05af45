// Two terminals starting together on an empty server: the database part of
// their start (configuration check, the default company created and checked,
// its settings row) runs side by side and both get there, with one of each.
#include "support/BaseDatosPrueba.h"
#include "db/TCatalogo.h"
#include "db/TConexionBD.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"

#include <QTemporaryDir>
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

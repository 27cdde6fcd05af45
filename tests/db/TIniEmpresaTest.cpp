// Selecting and checking a schema on the program's connection: what the user
// is told when a company is made, when a table changes and when a step fails.
#include "db/TCatalogo.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QStringList vistos(const GuionPrueba& ui)
{
    QStringList l;
    for (const TMensajeVisto& m : ui.vistos())
        l << m.tipo + " | " + m.titulo + " | " + m.texto;
    return l;
}

} // namespace

// The template every test copies holds the configuration schema and the first
// company as the engine makes them: selecting them finds nothing to do.
TEST(IniEmpresa, PlantillaAlDia)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo());
    ASSERT_TRUE(con.Connect());
    struct Caso {
        QString esquema;
        const TDefTablas& tablas;
    } casos[] = {{TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion()},
                 {"empresa_empresa", TCatalogo::tablasEmpresa()}};
    for (const Caso& k : casos) {
        TIniEmpresa ini(&con, k.esquema, k.tablas);
        ASSERT_TRUE(ini.selectDatabase());
        EXPECT_EQ(con.cDatabase(), k.esquema);
        EXPECT_TRUE(ini.resultado().lOk);
        EXPECT_TRUE(ini.resultado().sinCambios());
    }
    EXPECT_EQ(vistos(ui), QStringList());
}

TEST(IniEmpresa, EmpresaNuevaCambiosYFallos)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo());
    ASSERT_TRUE(con.Connect());

    // A new company: created whole, selected, announced once.
    TIniEmpresa nueva(&con, "EMPRESA_Prueba", TCatalogo::tablasEmpresa());
    EXPECT_EQ(nueva.getEmpresa(), "prueba");
    ASSERT_TRUE(nueva.selectDatabase());
    EXPECT_EQ(con.cDatabase(), "empresa_prueba");
    EXPECT_EQ(vistos(ui), QStringList{"info | Atención | Se ha creado la empresa [ prueba ] por 1ª vez"});
    EXPECT_EQ(con.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_prueba'").toTexto(),
              QString::number(TCatalogo::tablasEmpresa().size()));

    // The connection itself may have made the schema empty on connecting:
    // it is still a new company.
    ui.olvidar();
    TPGconnection otra(bd.conninfo(), "empresa_vacia");
    ASSERT_TRUE(otra.Connect());
    ASSERT_EQ(otra.valor("SELECT count(*) FROM pg_namespace WHERE nspname = 'empresa_vacia'").toTexto(), "1");
    ASSERT_TRUE(TIniEmpresa(&otra, "empresa_vacia", TCatalogo::tablasConfiguracion()).selectDatabase());
    EXPECT_EQ(vistos(ui), QStringList{"info | Atención | Se ha creado la empresa [ vacia ] por 1ª vez"});

    // A table whose catalogue grew a column and one that cannot be changed.
    ui.olvidar();
    ASSERT_TRUE(con.exec("INSERT INTO empresa_prueba.series (serie, nombre) VALUES ('AB', 'Serie AB')"));
    TDefTablas cambiado = TCatalogo::tablasEmpresa();
    for (TDefTabla& t : cambiado) {
        if (t.cNombre == "series")
            t.aCampos[0].nLen = 1; // "AB" does not fit
        if (t.cNombre == "vende")
            t.aCampos.push_back({"comision2", 'N', 19, 6});
    }
    TIniEmpresa ini(&con, "empresa_prueba", cambiado);
    ASSERT_TRUE(ini.selectDatabase());
    EXPECT_FALSE(ini.resultado().lOk);
    const QStringList v = vistos(ui);
    ASSERT_EQ(v.size(), 4) << v.join('\n').toStdString();
    EXPECT_EQ(v.at(0), "info | ¡ATENCIÓN! | Cambia estructura: \r\nempresa_prueba -> vende");
    EXPECT_EQ(v.at(1), "info | ¡ATENCIÓN! | Cambia estructura: \r\nempresa_prueba -> series");
    EXPECT_EQ(v.at(2), "alerta | Error Final | Error al ejecutar la sentencia \r\n"
                       "ALTER TABLE empresa_prueba.series ALTER COLUMN serie TYPE VARCHAR(1)");
    EXPECT_TRUE(v.at(3).startsWith("alerta | Error Final | Error ERROR:  value too long")) << v.at(3).toStdString();
    EXPECT_EQ(con.valor("SELECT serie FROM empresa_prueba.series").toTexto(), "AB");
    EXPECT_EQ(con.valor("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'empresa_prueba'"
                        " AND table_name = 'vende' AND column_name = 'comision2'")
                  .toTexto(),
              "1");
    // The connection is usable afterwards, on the schema.
    EXPECT_FALSE(con.enTransaccion());
    EXPECT_EQ(con.valor("SELECT current_schema()").toTexto(), "empresa_prueba");
}

TEST(IniEmpresa, SoloTablasParaJuegosSecundarios)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo());
    ASSERT_TRUE(con.Connect());
    const QString e = QStringLiteral("tienda_prueba");
    TDefTablas viejo{{"pedido", {{"numped", 'C', 12, 0}}, {}}};
    ASSERT_TRUE(TIniEmpresa(&con, e, viejo).crearTablasQueFaltan());
    ASSERT_TRUE(con.exec("CREATE INDEX propio ON tienda_prueba.pedido (numped)"));

    TDefTablas nuevo{{"pedido", {{"numped", 'C', 20, 0}}, {}}, {"transportes", {{"agencia", 'C', 50, 0}}, {{"index_transportes", "agencia", true}}}};
    // Only the missing tables: pedido keeps its width.
    ASSERT_TRUE(TIniEmpresa(&con, e, nuevo).crearTablasQueFaltan());
    auto largo = [&] {
        return con.valor("SELECT character_maximum_length FROM information_schema.columns WHERE table_schema ="
                         " 'tienda_prueba' AND table_name = 'pedido' AND column_name = 'numped'")
            .toTexto();
    };
    EXPECT_EQ(largo(), "12");
    // Tables and columns; the indexes of existing tables are left alone.
    ASSERT_TRUE(TIniEmpresa(&con, e, nuevo).iniTablas());
    EXPECT_EQ(largo(), "20");
    EXPECT_EQ(con.valor("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes"
                        " WHERE schemaname = 'tienda_prueba'")
                  .toTexto(),
              "index_transportes,pedido_pkey,propio,transportes_pkey");
}

TEST(IniEmpresa, ProcesoDeMantenimiento)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo());
    ASSERT_TRUE(con.Connect());
    TIniEmpresa ini(&con, "empresa_empresa", TCatalogo::tablasEmpresa());
    QList<bool> forzados;
    ini.fVistasYFunciones = [&](TEjecutorEsquema&, bool lForzar, QString*) {
        forzados << lForzar;
        return true;
    };
    QStringList sentencias;
    ini.fTraza = [&](const QString& s) { sentencias << s; };

    // Cancelled at the first question: nothing runs.
    ui.responder(false);
    EXPECT_FALSE(ini.procesoMantenimiento());
    EXPECT_TRUE(forzados.isEmpty());
    EXPECT_TRUE(sentencias.isEmpty());

    // Everything: the check remakes views and functions, then the cleaning.
    ui.olvidar();
    ui.responder(true);
    ui.responder(false);
    EXPECT_TRUE(ini.procesoMantenimiento());
    EXPECT_EQ(forzados, QList<bool>{true});
    const QStringList limpiezas = sentencias.filter(QRegularExpression("^VACUUM FULL ANALYZE "));
    ASSERT_EQ(limpiezas.size(), 1) << sentencias.join('\n').toStdString();
    EXPECT_TRUE(limpiezas[0].contains("empresa_empresa.articu,"));
    EXPECT_FALSE(limpiezas[0].contains("pg_"));
    EXPECT_EQ(ui.waitTextos(), QStringList({TIniEmpresa::TEXTO_RECREANDO, TIniEmpresa::TEXTO_LIMPIANDO}));
    ASSERT_EQ(ui.vistos().size(), 3u);
    EXPECT_EQ(ui.vistos()[0].texto, TIniEmpresa::TEXTO_CONFIRMA_MANTENIMIENTO);
    EXPECT_EQ(ui.vistos()[1].texto, TIniEmpresa::TEXTO_SOLO_ESTRUCTURAS);
    EXPECT_EQ(ui.vistos()[2].texto,
              "Proceso finalizado correctamente.\r\nYa puede continuar trabajando normalmente");
    EXPECT_EQ(ui.vistos()[0].titulo, "Atención");
    EXPECT_EQ(ui.vistos()[1].titulo, "Decida...");
    EXPECT_EQ(ui.vistos()[2].titulo, "Atención");
    EXPECT_FALSE(ui.waitAbierto());

    // Only the structures: no cleaning. The everyday check does not force.
    sentencias.clear();
    ui.responder(true);
    ui.responder(true);
    EXPECT_TRUE(ini.procesoMantenimiento());
    EXPECT_TRUE(sentencias.filter("VACUUM").isEmpty());
    EXPECT_TRUE(ini.checkEmpresa());
    EXPECT_EQ(forzados, (QList<bool>{true, true, false}));
}

// The cleaning leaves the server's shared catalogs alone: another session
// that read the sessions list inside a transaction still open (it holds the
// roles and databases catalogs) does not make it wait, and with it waiting
// no terminal of the server could log in.
TEST(IniEmpresa, LaLimpiezaNoBloqueaElAccesoAlServidor)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection otra(bd.conninfo());
    ASSERT_TRUE(otra.Connect());
    ASSERT_TRUE(otra.exec("BEGIN"));
    ASSERT_TRUE(otra.exec("SELECT count(*) FROM pg_catalog.pg_stat_activity"));

    TPGconnection con(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(con.Connect());
    // Without the mend the cleaning waits for the open transaction: a bounded
    // wait turns that into a failure instead of a stalled server.
    ASSERT_TRUE(con.exec("SET lock_timeout = '5s'"));
    TIniEmpresa ini(&con, "empresa_empresa", TCatalogo::tablasEmpresa());
    ini.fVistasYFunciones = [](TEjecutorEsquema&, bool, QString*) { return true; };
    ui.responder(true);
    ui.responder(false);
    EXPECT_TRUE(ini.procesoMantenimiento()) << vistos(ui).join('\n').toStdString();

    TPGconnection nueva(bd.conninfo());
    EXPECT_TRUE(nueva.Connect());
    EXPECT_TRUE(otra.exec("COMMIT"));
}

// A session the server ended while the terminal was idle is opened again
// before the check.
TEST(IniEmpresa, SesionPerdidaSeReabre)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(con.Connect());
    const int pid = con.getClientID();
    TPGconnection otra(bd.conninfo());
    ASSERT_TRUE(otra.Connect());
    ASSERT_TRUE(otra.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    for (int i = 0; i < 50 && otra.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid))
                                      .toTexto() != "0";
         ++i)
        QThread::msleep(20);

    TIniEmpresa ini(&con, "empresa_empresa", TCatalogo::tablasEmpresa());
    EXPECT_TRUE(ini.checkEmpresa()) << ini.resultado().cError.toStdString();
    EXPECT_TRUE(ini.resultado().sinCambios());
    EXPECT_NE(con.getClientID(), pid);

    // The same for selecting the schema.
    const int pid2 = con.getClientID();
    ASSERT_TRUE(otra.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid2)));
    for (int i = 0; i < 50 && otra.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid2))
                                      .toTexto() != "0";
         ++i)
        QThread::msleep(20);
    EXPECT_TRUE(ini.selectDatabase());
    EXPECT_TRUE(ini.resultado().lOk && ini.resultado().sinCambios());
    EXPECT_EQ(vistos(ui), QStringList());
}

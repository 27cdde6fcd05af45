// The start-up sequence against the real server: first start on an empty
// server, later starts, failures, the login company and the company switch.
#include "EntornoArranque.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "reports/TEntornoInformes.h"
#include "shell/TAjustesLocales.h"
#include "shell/TDatosemp.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Returns its argument untouched; each failure case compares the last message's text through it.
QString sinCambios(const QString& s)
{
    return s;
}

// The template's schemas, with zorvEmpresa.zrv written as a terminal that
// has started before would have it.
void empresaYaArrancada(const EntornoArranque& e, const BaseDatosPrueba& bd)
{
    // The configuration settings are written first, because the company file is made as a copy of
    // them.
    e.escribirConexion(bd);
    // The company settings start as a byte copy of the configuration's, so both point at the same
    // server and database; QFile::copy does not overwrite, so a company file already in the folder
    // is kept.
    QFile::copy(TConexionBD(TConexionBD::NOMBRE_CONEXION).rutaIni(), TConexionBD(TConexionBD::NOMBRE_EMPRESA).rutaIni());
}

// A company schema with copies of every company table (no views).
void copiaEmpresa(const BaseDatosPrueba& bd, const QString& cEsquema, int nTablas = 1000)
{
    // The schema and all its tables go into one SQL string, run by a single call.
    QString sql = QStringLiteral("CREATE SCHEMA %1;").arg(cEsquema);
    int n = 0;
    for (const TDefTabla& t : TCatalogo::tablasEmpresa()) {
        // n counts the tables already added: with nTablas = 2 the first two catalogue tables are
        // copied, and the third pass ends the loop.
        if (n++ >= nTablas)
            break;
        // LIKE ... INCLUDING ALL copies the columns, defaults, constraints and indexes of the
        // default company's table, but no rows.
        sql += QStringLiteral("CREATE TABLE %1.%2 (LIKE empresa_empresa.%2 INCLUDING ALL);").arg(cEsquema, t.nombreSQL());
    }
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test keeps running.
    ASSERT_TRUE(bd.ejecutar(sql));
}

} // namespace

TEST(Arranque, PrimerArranqueEnServidorVacioCreaConfiguracionYEmpresa)
{
    BaseDatosPrueba bd(QStringLiteral("template0"));
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    // Only the configuration settings are written; the start-up has to make the company file
    // itself, which is checked below.
    e.escribirConexion(bd);
    PantallaFalsa splash;
    // The splash records its steps and its closing, so the start's progress can be checked without
    // a screen.
    TRunInicioVantora run(&splash);

    // On failure, prints the step the start stopped at and every text the script saw.
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_OK);
    EXPECT_TRUE(splash.lCerrada);
    // Each incMeter call is one step; a first start must report more than five.
    EXPECT_GT(splash.nPasos, 5);

    // The configuration schema and the default company, with its views and functions.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'vantora_config'"),
              QString::number(TCatalogo::tablasConfiguracion().size()));
    // The company schema must hold exactly the catalogue's tables, no more and no fewer.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_empresa'"),
              QString::number(TCatalogo::tablasEmpresa().size()));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_views WHERE schemaname = 'empresa_empresa' AND viewname = 'varticu'"),
              "1");
    // A new company gets exactly one row of company data.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.datosemp"), "1");
    // The start-up has written the company settings file.
    EXPECT_TRUE(TConexionBD(TConexionBD::NOMBRE_EMPRESA).isExistINI());

    // The plain window, bound as the main windows are.
    ASSERT_NE(e.oVentana, nullptr);
    // The window was shown maximised exactly once.
    EXPECT_EQ(e.oVentana->nMostrada, 1);
    EXPECT_EQ(e.oVentana->cPieEmpresa, "Empresa: EMPRESA");
    EXPECT_EQ(e.oVentana->cPieUsuario, "Usuario: ADMIN");
    // The status line starts with the terminal id and the connection IP, and ends with the default
    // module in brackets.
    EXPECT_TRUE(e.oVentana->cEstado.startsWith("PC:" + oP->oHardware->idUniqueTerminal + "  IP conexión:"));
    EXPECT_TRUE(e.oVentana->cEstado.endsWith("[" + TAjustesLocales::MODULO_DEFECTO + "]"));
    // Login and menu are still pending after the start, in that order.
    EXPECT_EQ(e.oVentana->aPendientes,
              QStringList({TRunInicioVantora::PENDIENTE_LOGIN, TRunInicioVantora::PENDIENTE_MENU}));
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
    EXPECT_EQ(oP->oZorvConexion->cDatabase(), "vantora_config");
    EXPECT_EQ(oP->oDatosEmp->p_empact, "EMPRESA");
    // The report runner works on the same connections and company values.
    const TEntornoInformes& inf = ENTORNOINFORMES();
    // Pointer equality: the report environment holds the very connection objects that oP holds.
    EXPECT_EQ(inf.oConfig, oP->oZorvConexion.get());
    EXPECT_EQ(inf.oEmpresa, oP->oMySQL.get());
    EXPECT_EQ(inf.cEmpresa, "EMPRESA");
    // bValorEmpresa is a callable and must be set before it is called below.
    ASSERT_TRUE(inf.bValorEmpresa);
    // The new company's values are handed to reports by name; a name that is not known gives a
    // null value rather than an error.
    EXPECT_EQ(inf.bValorEmpresa("iva16").toDecimal(), TDecimal(21));
    EXPECT_EQ(inf.bValorEmpresa("req7").toDecimal(), TDecimal::val("1.4"));
    EXPECT_EQ(inf.bValorEmpresa("cVLprecio").toTexto(), oP->oDatosEmp->cVLprecio);
    EXPECT_EQ(inf.bValorEmpresa("ValorDivisa").toDecimal(), TDecimal::val("166.386"));
    EXPECT_TRUE(inf.bValorEmpresa("fullnamelogo").toTexto().endsWith("/cache/logo_empresa.jpg"));
    EXPECT_TRUE(inf.bValorEmpresa("desconocido").esNulo());
    // Nothing to ask and nothing went wrong.
    for (const auto& m : ui.vistos())
        EXPECT_NE(m.tipo, "stop") << m.texto.toStdString();
}

TEST(Arranque, ArranqueSiguienteSoloSeleccionaLaEmpresaPeroCompruebaLaConfiguracion)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    // Both settings files already exist, so this is a later start and not a first one.
    empresaYaArrancada(e, bd);
    // One column is dropped in each schema to show which schema the start checks: the
    // configuration column must come back, and the company column must stay gone.
    ASSERT_TRUE(bd.ejecutar("ALTER TABLE vantora_config.informes DROP COLUMN cliente;"
                            "ALTER TABLE empresa_empresa.banco DROP COLUMN ptsmovb"));
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();

    const QString sql = "SELECT count(*) FROM information_schema.columns WHERE table_schema = '%1' "
                        "AND table_name = '%2' AND column_name = '%3'";
    EXPECT_EQ(bd.valor(sql.arg("vantora_config", "informes", "cliente")), "1");
    // "0": the company schema is only selected, not repaired.
    EXPECT_EQ(bd.valor(sql.arg("empresa_empresa", "banco", "ptsmovb")), "0");
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
}

TEST(Arranque, SegundaCopiaTerminaEnseguidaSinMensajes)
{
    // No database is required, because the lock is tried before any connection.
    GuionPrueba ui;
    EntornoArranque e;
    // The lock file is in the test's own data folder, so holding it here plays the part of a copy
    // that is already running.
    QLockFile otra(QDir(e.carpeta()).filePath(TRunInicioVantora::NOMBRE_BLOQUEO));
    // tryLock(0) returns at once instead of waiting.
    ASSERT_TRUE(otra.tryLock(0));
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({}));
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_OTRA_COPIA);
    EXPECT_TRUE(ui.vistos().empty());
    // oP stays null because the start never got as far as setting it up.
    EXPECT_EQ(oP, nullptr); // nothing was started

    // Once the other start is over, this one goes (up to the connection here).
    otra.unlock();
    TRunInicioVantora run2(&splash);
    // With the lock released, the run gets past it and stops at the closed port given with -h;
    // FIN_ERROR rather than FIN_OTRA_COPIA shows that it passed the lock.
    EXPECT_FALSE(run2.run({"-h", "127.0.0.1:" + QString::number(PUERTOCERRADO())}));
    EXPECT_EQ(run2.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
}

TEST(Arranque, FallosQueTerminanElProgramaConSuMensaje)
{
    // A port that nothing listens on, used both from the settings file and from -h.
    const int nPuerto = PUERTOCERRADO();
    struct Caso {
        const char* nombre;
        QStringList args;
        bool lConfig; // write the settings file (on a dead port)
        QString cTexto;
        QString cTitulo;
    };
    // A missing value after -h or -p gives the command-line help under the wrong-arguments title;
    // an unreachable server gives the configuration error followed by host:port.
    const QList<Caso> casos{
        {"servidor inaccesible", {}, true, TRunInicioVantora::MSG_ERROR_CONFIG + "127.0.0.1:" + QString::number(nPuerto),
         TITULO_ATENCION},
        {"-h sin valor", {"-h"}, false, TLineaComandos::textoAyuda(), TLineaComandos::TITULO_ERRONEOS},
        {"-p sin valor tras otros", {"/X", "-p"}, false, TLineaComandos::textoAyuda(), TLineaComandos::TITULO_ERRONEOS},
        {"-h del servidor inaccesible", {"-h", "127.0.0.1:" + QString::number(nPuerto)}, false,
         TRunInicioVantora::MSG_ERROR_CONFIG + "127.0.0.1:" + QString::number(nPuerto), TITULO_ATENCION},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        EntornoArranque e;
        // Only the first case writes settings; the others depend on -h or on arguments that fail
        // to parse.
        if (c.lConfig) {
            TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
            cfg.cHost1 = "127.0.0.1";
            cfg.nPort1 = nPuerto;
            cfg.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
            cfg.saveIni();
        }
        PantallaFalsa splash;
        TRunInicioVantora run(&splash);
        EXPECT_FALSE(run.run(c.args));
        EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
        EXPECT_TRUE(splash.lCerrada);
        // Checked before back() is read, because back() on an empty list is not allowed.
        ASSERT_FALSE(ui.vistos().empty());
        EXPECT_EQ(ui.vistos().back().tipo, "stop");
        EXPECT_EQ(ui.vistos().back().texto, sinCambios(c.cTexto));
        EXPECT_EQ(ui.vistos().back().titulo, c.cTitulo);
        // No main window is made in any of these cases.
        EXPECT_EQ(e.oVentana, nullptr);
    }
}

TEST(Arranque, ModoTecnicoSoloConLaClaveDelTecnico)
{
    struct Caso {
        const char* nombre;
        QVariant tecleado;
        bool acepta;
        bool lTecnico;
    };
    // Blanks around the code are ignored; a wrong code, a prefix of the right one and a cancelled
    // dialog all leave technician mode off.
    const QList<Caso> casos{
        {"clave por defecto", TAjustesLocales::CLAVE_TECNICO_DEFECTO, true, true},
        {"clave con blancos", " " + TAjustesLocales::CLAVE_TECNICO_DEFECTO + " ", true, true},
        {"clave errónea", "123456", true, false},
        {"prefijo de la clave", "5130", true, false},
        {"cancelado", "", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        EntornoArranque e;
        // Scripts the answer to the next edit prompt, the one that /T opens.
        ui.responderEdit(c.tecleado, c.acepta);
        // Only the argument check runs here, after iniPublic, with none of the rest of the start.
        TRunInicioVantora run;
        run.iniPublic();
        ASSERT_TRUE(run.checkParametros({"/T"}));
        EXPECT_EQ(oP->lTecnico, c.lTecnico);
        // The wrong-code message shows exactly when the mode stays off, so the cancelled case
        // shows it too.
        EXPECT_EQ(ui.vio(TRunInicioVantora::MSG_CLAVE_TECNICO_MAL), !c.lTecnico);
        // The code is never kept in the clear.
        QFile f(TAjustesLocales(e.carpeta()).ruta());
        // The local settings file may not exist; only a file that does exist is searched for the
        // code in plain Latin-1 bytes.
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains(TAjustesLocales::CLAVE_TECNICO_DEFECTO.toLatin1()));
        }
    }
    // Without "/T" nothing is asked.
    GuionPrueba ui;
    EntornoArranque e;
    TRunInicioVantora run;
    run.iniPublic();
    // Lowercase /t asks nothing and leaves the mode off, while -i takes the next argument as
    // parINI.
    ASSERT_TRUE(run.checkParametros({"/t", "-i", "x.ini"}));
    EXPECT_FALSE(oP->lTecnico);
    EXPECT_EQ(run.parINI, "x.ini");
}

TEST(Arranque, EmpresaDelLoginQueNoExisteVuelveALaEmpresaPorDefecto)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    // tienda2 gets only the first two catalogue tables, and tienda3 gets all of them.
    copiaEmpresa(bd, "empresa_tienda2", 2);
    copiaEmpresa(bd, "empresa_tienda3");
    struct Caso {
        QString cLogin;
        QString cEsquema;
    };
    // A code matches in either case when its schema is complete; a two-table schema, an unknown
    // code, a prefix, empty text or a string that is not a code all fall back to empresa_empresa.
    const QList<Caso> casos{
        {"TIENDA3", "empresa_tienda3"},  // exists: selected
        {"tienda3", "empresa_tienda3"},
        {"TIENDA2", "empresa_empresa"},  // two tables only
        {"NOEXISTE", "empresa_empresa"},
        {"emp", "empresa_empresa"},      // only a prefix of "empresa"
        {"", "empresa_empresa"},
        {"X;DROP", "empresa_empresa"},   // not a company code at all
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cLogin.toStdString());
        GuionPrueba ui;
        // e is built before the slot is set, so its destructor clears the slot at the end of each
        // pass and the lambda never outlives c.
        EntornoArranque e;
        empresaYaArrancada(e, bd);
        // Takes the place of the login dialog: it sets the company code and the user, then reports
        // success.
        PASOSARRANQUE().bLogin = [&c](TRunInicioVantora& r) {
            r.setEmpresaLogin(c.cLogin);
            r.setUsuario("pepe");
            return true;
        };
        TRunInicioVantora run;
        ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(oP->oMySQL->cDatabase(), c.cEsquema);
        // The footer shows the user in capitals.
        EXPECT_EQ(e.oVentana->cPieUsuario, "Usuario: PEPE");
        EXPECT_FALSE(run.aPendientes.contains(TRunInicioVantora::PENDIENTE_LOGIN));
    }
    // No company schema was made on the way.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name LIKE 'empresa%'"), "3");
}

TEST(Arranque, EmpresaPorDefectoConDosTablasSeCompletaYSeComprueba)
{
    // Two tables are not a company for the login check, so they are not one
    // here either: the schema is completed instead of being used half-made.
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    // Drops every company table except datosemp and banco; CASCADE also removes any views that
    // depend on them.
    ASSERT_TRUE(bd.ejecutar("DO $$ DECLARE t text; BEGIN "
                            "FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'empresa_empresa' "
                            "AND tablename NOT IN ('datosemp', 'banco') LOOP "
                            "EXECUTE format('DROP TABLE empresa_empresa.%I CASCADE', t); END LOOP; END $$"));
    ASSERT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_empresa'"), "2");
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    TRunInicioVantora run;
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
    // The start adds the missing tables and stays on this schema.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_empresa'"),
              QString::number(TCatalogo::tablasEmpresa().size()));
}

TEST(Arranque, LoginCanceladoTerminaSinVentana)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    // The login step reports a cancel.
    PASOSARRANQUE().bLogin = [](TRunInicioVantora&) { return false; };
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({}));
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_CANCELADO);
    EXPECT_TRUE(splash.lCerrada);
    // The window was created but never shown.
    EXPECT_EQ(e.oVentana->nMostrada, 0);
}

TEST(Arranque, VentanaPrincipalKioscoYConfiguracionDelTerminal)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    struct Caso {
        const char* nombre;
        QStringList args;
        bool lEtiquetaUsuario;
        bool lKiosco;
        bool lConfigTerminal;
        bool lSigue;
        int nCodigo;
        QString cMensaje;
    };
    // A window without the user label is refused as old; -p TABLETCLINICA7 with the kiosk slot
    // runs the slot once, closes the window, and returns false with FIN_OK; the other arguments,
    // without that slot, give MSG_SIN_KIOSCO; a terminal without its configuration opens the form
    // once and the start goes on.
    const QList<Caso> casos{
        {"ventana antigua", {}, false, false, false, false, TRunInicioVantora::FIN_ERROR,
         TRunInicioVantora::MSG_VERSION_ANTIGUA},
        {"quiosco", {"-p", "TABLETCLINICA7"}, true, true, false, false, TRunInicioVantora::FIN_OK, ""},
        {"quiosco sin módulo", {"x", "TABLETCLINIC"}, true, false, false, false, TRunInicioVantora::FIN_ERROR,
         TRunInicioVantora::MSG_SIN_KIOSCO},
        {"terminal sin configuración", {}, true, false, true, true, TRunInicioVantora::FIN_OK, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        EntornoArranque e;
        empresaYaArrancada(e, bd);
        // Overrides the environment's window slot, so each case decides whether the window has the
        // user label.
        PASOSARRANQUE().bCrearVentana = [&e, &c](const TEleccionVentana&) -> TVentanaPrincipal* {
            e.oVentana = new VentanaFalsa;
            e.oVentana->lEtiquetaUsuario = c.lEtiquetaUsuario;
            return e.oVentana;
        };
        // Counters captured by reference; the slots that use them are dropped when e is destroyed
        // at the end of the pass.
        int nKiosco = 0, nConfig = 0;
        if (c.lKiosco)
            PASOSARRANQUE().bKioskoClinica = [&nKiosco](TVentanaPrincipal&) { ++nKiosco; };
        if (c.lConfigTerminal)
            PASOSARRANQUE().bConfigTerminal = [&nConfig](TVentanaPrincipal&) { ++nConfig; };
        TRunInicioVantora run;
        EXPECT_EQ(run.run(c.args), c.lSigue) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(run.nCodigoSalida, c.nCodigo);
        if (!c.cMensaje.isEmpty()) {
            EXPECT_TRUE(ui.vio(c.cMensaje));
        }
        EXPECT_EQ(nKiosco, c.lKiosco ? 1 : 0);
        // Only the kiosk path closes the main window.
        EXPECT_EQ(e.oVentana->lCerrada, c.lKiosco);
        EXPECT_EQ(nConfig, c.lConfigTerminal ? 1 : 0);
        if (c.lConfigTerminal) {
            EXPECT_EQ(e.oVentana->nMostrada, 2); // maximised again after the form
        }
    }
}

TEST(Arranque, TerminalConConfiguracionNoAbreElFormulario)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    // The row is stored under the id that a fresh THardware reports for this terminal.
    const QString cId = THardware().idUniqueTerminal;
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, cimpcajon, ccodesccajon, calm) VALUES ('" +
                            cId + "', 'socket://127.0.0.1:1', '27,112', '01')"));
    int nConfig = 0;
    PASOSARRANQUE().bConfigTerminal = [&nConfig](TVentanaPrincipal&) { ++nConfig; };
    TRunInicioVantora run;
    ASSERT_TRUE(run.run({}));
    // With a row already present, the configuration form is never opened.
    EXPECT_EQ(nConfig, 0);
    EXPECT_TRUE(oP->lLoadedConfiTPV);
    EXPECT_EQ(oP->getDefaultAlmacenTerminal(), "01");
    EXPECT_EQ(oP->oHardware->tipoCajon(), TCajon::Tipo::CodigosImpresora);
}

TEST(Arranque, CambioDeEmpresaDesdeElPie)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    copiaEmpresa(bd, "empresa_tienda3");
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_tienda3.datosemp (nomemp) VALUES ('Tienda tres')"));
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    QList<QStringList> aVistas;
    // The chooser captures this by reference, so clearing it later makes the next choice come back
    // empty.
    QString cElegida = "TIENDA3";
    // Takes the place of the company chooser: it checks the title and headers, keeps the rows
    // offered, and answers with cElegida.
    PASOSARRANQUE().bElegir = [&](const QString& t, const QStringList& cab, const QList<QStringList>& filas) {
        EXPECT_EQ(t, TRunInicioVantora::TITULO_EMPRESAS);
        EXPECT_EQ(cab, QStringList({"Empresa", "Descripción de la empresa"}));
        aVistas = filas;
        return cElegida;
    };
    TRunInicioVantora run;
    ASSERT_TRUE(run.run({}));

    // While records are open, the switch is refused with its message and the company stays as it
    // was.
    e.oVentana->lFichas = true;
    EXPECT_FALSE(run.runCambiaEmpresa());
    EXPECT_TRUE(ui.vio(TRunInicioVantora::MSG_CIERRE_FICHAS_EMPRESA));
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");

    e.oVentana->lFichas = false;
    // Calls the handler the start bound through alPulsarPies, as a click on the company footer
    // would.
    e.oVentana->bEmpresa(); // the footer click
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_tienda3");
    // The list offers each company code with an empty description.
    EXPECT_EQ(aVistas, QList<QStringList>({{"EMPRESA", ""}, {"TIENDA3", ""}}));
    EXPECT_TRUE(ui.vio(TRunInicioVantora::MSG_CAMBIADO + "TIENDA3"));
    EXPECT_EQ(e.oVentana->cPieEmpresa, "Empresa: TIENDA3");
    EXPECT_EQ(e.oVentana->cEmpresaActual, "Empresa Actual:  Tienda tres");
    EXPECT_EQ(oP->oDatosEmp->p_empact, "TIENDA3");
    EXPECT_EQ(ENTORNOINFORMES().bValorEmpresa("RSocial").toTexto(), "Tienda tres");
    EXPECT_EQ(ENTORNOINFORMES().cEmpresa, "TIENDA3");

    // An empty answer counts as a cancel: false is returned and the schema does not change.
    cElegida.clear(); // cancelled
    EXPECT_FALSE(run.runCambiaEmpresa());
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_tienda3");
}

// A company whose settings cannot be read: the switch goes back whole (the
// schema, the settings, the footer), says so once, and logs no failed start.
TEST(Arranque, CambioAEmpresaSinDatosVuelveEnteroALaAnterior)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    copiaEmpresa(bd, "empresa_tienda3");
    // tienda3's datosemp becomes a view whose WHERE divides by id - id, so reading any row fails
    // with division by zero and the company's settings cannot be loaded.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_tienda3.datosemp (nomemp, iva1emp) VALUES ('Tienda tres', 7);"
                            "ALTER TABLE empresa_tienda3.datosemp RENAME TO datosemp_r;"
                            "CREATE VIEW empresa_tienda3.datosemp AS SELECT * FROM empresa_tienda3.datosemp_r "
                            "WHERE 1 / (id - id) = 0"));
    // The default company gets one known row, so its values can be recognised after the failed
    // switch.
    ASSERT_TRUE(bd.ejecutar("DELETE FROM empresa_empresa.datosemp;"
                            "INSERT INTO empresa_empresa.datosemp (nomemp, nivelc) VALUES ('La de siempre', '6')"));
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    PASOSARRANQUE().bElegir = [](const QString&, const QStringList&, const QList<QStringList>&) {
        return QStringLiteral("TIENDA3");
    };
    TRunInicioVantora run;
    ASSERT_TRUE(run.run({}));
    // The pointer and the footer text are kept, to check that the same objects remain after the
    // failure.
    const TDatosemp* oAntes = oP->oDatosEmp.get();
    const QString cPie = e.oVentana->cPieEmpresa;
    ASSERT_EQ(oP->nivelc, 6);
    // Clears the start's messages, so only the switch's messages are counted.
    ui.olvidar();
    EXPECT_FALSE(run.runCambiaEmpresa());
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
    // The very same TDatosemp object is back; it was not reloaded.
    EXPECT_EQ(oP->oDatosEmp.get(), oAntes);
    EXPECT_EQ(oP->oDatosEmp->p_nomemp, "La de siempre");
    EXPECT_EQ(oP->nivelc, 6);
    EXPECT_EQ(e.oVentana->cPieEmpresa, cPie);
    EXPECT_EQ(ENTORNOINFORMES().cEmpresa, oP->oDatosEmp->p_empact);
    // Exactly one message, joining the failure and the company that was kept with \r\n.
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos().front().texto, TRunInicioVantora::MSG_SIN_DATOSEMP + "TIENDA3\r\n" +
                                             TRunInicioVantora::MSG_SIGUE_EMPRESA + "EMPRESA");
    // The connection really is on the old schema: its tables answer.
    TQuery q(oP->oMySQL.get());
    // A query on the company connection shows that the schema really went back.
    ASSERT_TRUE(q.Query("SELECT nomemp FROM datosemp"));
    EXPECT_EQ(q.valor(0, 0).toTexto().trimmed(), "La de siempre");
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_OK);
}

// The configuration's session is opened ahead from the settings file while
// the windows are built; the start takes it, and the company's one it opens
// ahead in turn, so that the terminal holds its two sessions and no more.
TEST(Arranque, SesionesAbiertasDeAntemanoLasTomaElArranqueSinDejarNingunaDeMas)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    empresaYaArrancada(e, bd);
    // Counts the other sessions on the test database, leaving out the session that asks.
    const auto sesiones = [&bd] {
        return bd.valor("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND pid <> pg_backend_pid()")
            .toInt();
    };
    const int n0 = sesiones();
    // Opens the configuration session ahead, without waiting for it.
    TRunInicioVantora::adelantarConexionConfig();
    int nPid = 0;
    // Polls at most 400 times, 25 ms apart, so about ten seconds in all, for a session named
    // vantora; COALESCE gives 0 while no such session exists.
    for (int i = 0; i < 400 && nPid == 0; ++i) {
        nPid = bd.valor("SELECT COALESCE(max(pid), 0) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND pid <> pg_backend_pid() AND application_name = 'vantora'")
                   .toInt();
        if (nPid == 0)
            QThread::msleep(25);
    }
    ASSERT_GT(nPid, 0);
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    // The start took the session opened ahead: the configuration connection's client id is that
    // session's pid.
    EXPECT_EQ(oP->oZorvConexion->getClientID(), nPid);
    // Exactly two new sessions in all: the configuration's and the company's.
    EXPECT_EQ(sesiones(), n0 + 2);
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
}

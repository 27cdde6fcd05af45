// Sessions, transactions, locks and lost sessions against the real server.
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "support/TrazaPG.h"
#include "db/TCopyIn.h"
#include "db/TLotePG.h"
#include "db/TMySQLcolumn.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TResultadoPG.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <thread>

namespace {

using ConexionLibre = std::unique_ptr<PGconn, decltype(&PQfinish)>;

bool ejecutarEn(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType st = PQresultStatus(r);
    PQclear(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

// Ends a session from outside and waits until the server has let it go.
void terminarSesion(const BaseDatosPrueba& bd, int nPid)
{
    bd.valor(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(nPid));
    for (int i = 0; i < 200; ++i) {
        if (bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(nPid)) == u"0")
            return;
        QThread::msleep(25);
    }
}

class SesionPG : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(bd);
        con = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("pruebas"));
        ASSERT_TRUE(con->Connect()) << con->cErrorConexion().toStdString();
        ASSERT_TRUE(con->exec(QStringLiteral(
            "CREATE TABLE t (id serial PRIMARY KEY, codigo integer UNIQUE, texto text)")));
    }

    int filas(const QString& cWhere = QStringLiteral("true")) const
    {
        return bd.valor(QStringLiteral("SELECT count(*) FROM pruebas.t WHERE ") + cWhere).toInt();
    }
    bool insertar(int nCodigo) { return con->exec(QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {nCodigo}); }
    ConexionLibre otraSesion() const { return ConexionLibre(bd.conectar(), &PQfinish); }

    GuionPrueba guion;
    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> con;
};

} // namespace

// ------------------------------------------------------------------- session

TEST_F(SesionPG, ConectaConLosAjustesDeSesionYCreaElEsquema)
{
    EXPECT_TRUE(con->lConnect());
    EXPECT_EQ(con->cDatabase(), u"pruebas");
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'pruebas'")),
              u"1");
    EXPECT_EQ(con->valor(QStringLiteral("SHOW search_path")).toTexto(), u"pruebas");
    EXPECT_EQ(con->getClientEncoding(), u"UTF8");
    EXPECT_EQ(con->getSettingBytea(), u"escape");
    EXPECT_EQ(con->valor(QStringLiteral("SHOW standard_conforming_strings")).toTexto(), u"on");
    EXPECT_EQ(con->getTerminal(), con->valor(QStringLiteral("SELECT pg_backend_pid()")).toDecimal().toInt());
    EXPECT_TRUE(con->getPIDs().split(u',').contains(QString::number(con->getTerminal())));
    EXPECT_GE(con->getNumPIDs(), 1);
    EXPECT_EQ(con->getServerVersionPrincipal(), con->getServerVersion() / 10000);
    EXPECT_TRUE(con->getServerVersionExtend().startsWith(u"PostgreSQL"));
    EXPECT_EQ(con->getIP(), u"127.0.0.1");

    // The same server from separate values; a schema name is lower-cased.
    const ServidorPrueba& s = bd.servidor();
    TPGconnection con2(s.host, s.port, s.user, s.password, bd.nombre(), QStringLiteral(" OtroEsquema "));
    ASSERT_TRUE(con2.Connect());
    EXPECT_EQ(con2.cDatabase(), u"otroesquema");
    EXPECT_TRUE(con2.SelectDatabase(QStringLiteral("pruebas")));
    EXPECT_TRUE(con2.exec(QStringLiteral("SELECT count(*) FROM t")));
}

TEST_F(SesionPG, UnaConexionRechazadaNoMuestraNadaNiDaLaClave)
{
    const ServidorPrueba& s = bd.servidor();
    const QString cClave = QStringLiteral("clave-equivocada-123");
    TPGconnection mala(s.host, s.port, s.user, cClave, bd.nombre());
    EXPECT_FALSE(mala.Connect());
    EXPECT_FALSE(mala.lConnect());
    EXPECT_FALSE(mala.cErrorConexion().isEmpty());
    EXPECT_FALSE(mala.cErrorConexion().contains(cClave));
    EXPECT_TRUE(guion.vistos().empty());
}

TEST_F(SesionPG, EstiloDeFechaDMYAunqueLaBaseDigaMDY)
{
    ASSERT_TRUE(bd.ejecutar(QStringLiteral("ALTER DATABASE \"%1\" SET datestyle TO 'ISO, MDY'").arg(bd.nombre())));
    TPGconnection c(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(c.Connect(true));
    EXPECT_EQ(c.valor(QStringLiteral("show datestyle")).toTexto(), u"ISO, DMY");
    EXPECT_TRUE(c.checkDateStyle());
    EXPECT_EQ(c.valor(QStringLiteral("SELECT '03/04/2024'::date")).toFecha(), QDate(2024, 4, 3));
    // A reconnection does not check the style: the session starts with it.
    ASSERT_TRUE(c.reConnect(false));
    EXPECT_EQ(c.valor(QStringLiteral("show datestyle")).toTexto(), u"ISO, DMY");
    // Only the session changed: the database keeps its own setting, and the
    // shared "postgres" database has none.
    EXPECT_EQ(bd.valor(QStringLiteral("show datestyle")), u"ISO, MDY");
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = "
                                      "s.setdatabase WHERE d.datname = 'postgres'")),
              u"0");
}

TEST(VersionPG, NumeroYColumnaDeProceso)
{
    struct Caso {
        const char* version;
        long long numero;
        const char* columna;
    };
    const Caso casos[] = {
        {"9.1.3", 9130000000LL, "procpid"},
        {"9.2.0", 9200000000LL, "pid"},
        {"9.2.4", 9240000000LL, "pid"},
        {"10.5", 1050000000LL, "pid"},
        {"15.18 (Debian 15.18-0+deb12u1)", 1518000000LL, "pid"},
        {"15.4", 1540000000LL, "pid"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TPGconnection::versionNumero(QString::fromLatin1(c.version)), c.numero) << c.version;
        EXPECT_EQ(TPGconnection::columnaPID(QString::fromLatin1(c.version)), QString::fromLatin1(c.columna))
            << c.version;
    }
}

TEST_F(SesionPG, VistasDeSesionUnaVezCadaUna)
{
    const QString v1 = con->AddView(QStringLiteral(" Articu "));
    EXPECT_EQ(con->AddView(QStringLiteral("articu")), v1);
    EXPECT_EQ(v1, QStringLiteral("view") + con->cNameView() + QStringLiteral("articu"));
    EXPECT_EQ(con->aViews().size(), 1);
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE VIEW ") + v1 + QStringLiteral(" AS SELECT * FROM t")));
    TPGconnection otra(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(otra.Connect());
    EXPECT_NE(otra.cNameView(), con->cNameView());

    con->Disconnect();
    EXPECT_FALSE(con->lConnect());
    EXPECT_TRUE(con->aViews().isEmpty());
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = 'pruebas'")), u"0");
    EXPECT_FALSE(guion.vio(QStringLiteral("Error")));
}

// -------------------------------------------------------------- transactions

TEST_F(SesionPG, ParentesisDeTransaccion)
{
    struct Caso {
        const char* nombre;
        std::function<void(TPGconnection&)> trabajo; // runs inside BeginTrans ... EndTrans
        bool lGuardado;
    };
    const Caso casos[] = {
        {"sin errores se guarda", [](TPGconnection&) {}, true},
        {"AddError deshace aunque todo fue bien",
         [](TPGconnection& c) { c.AddError(7, QStringLiteral("no cuadra")); }, false},
        {"RollBack en un parentesis interior deshace todo",
         [](TPGconnection& c) {
             c.BeginTrans();
             c.RollBack();
         },
         false},
        {"un parentesis interior no confirma",
         [](TPGconnection& c) {
             c.BeginTrans();
             c.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (99)"));
             EXPECT_TRUE(c.EndTrans());
             EXPECT_EQ(c.nivelTrans(), 1);
         },
         true},
    };
    int nCodigo = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        ++nCodigo;
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(insertar(nCodigo));
        caso.trabajo(*con);
        // Nothing is visible to others before the outermost bracket ends.
        EXPECT_EQ(filas(), 0);
        EXPECT_EQ(con->EndTrans(), caso.lGuardado);
        EXPECT_EQ(con->nivelTrans(), 0);
        EXPECT_EQ(filas(QStringLiteral("codigo = ") + QString::number(nCodigo)), caso.lGuardado ? 1 : 0);
        EXPECT_EQ(con->valor(QStringLiteral("SELECT 1")).toDecimal(), TDecimal(1)); // usable again
    }
}

TEST_F(SesionPG, UnaSentenciaFallidaAcabaEnRollbackConSuError)
{
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(insertar(1));
    EXPECT_FALSE(con->exec(QStringLiteral("INSERT INTO no_existe VALUES (1)")));
    EXPECT_TRUE(guion.vio(QStringLiteral("Error al ejecutar la sentencia")));
    EXPECT_FALSE(insertar(2)); // the server refuses everything after it
    EXPECT_FALSE(con->EndTrans());
    ASSERT_EQ(con->aErrores().size(), 1);
    EXPECT_TRUE(con->aErrores()[0].cTexto.contains(u"no_existe"));
    EXPECT_NE(con->aErrores()[0].nNumero, TQuery::NERROR_DUPLICADO);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(con->textoErrores().startsWith(QStringLiteral("  1.- ") +
                                               QString::number(con->aErrores()[0].nNumero).rightJustified(10) +
                                               QStringLiteral(" --> ")));
    guion.olvidar();
    con->ShowErrores();
    ASSERT_EQ(guion.vistos().size(), 1u);
    EXPECT_EQ(guion.vistos()[0].titulo, u"Errores");
}

TEST_F(SesionPG, UnaClaveDuplicadaBajoSavepointDejaElRestoEnPie)
{
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(insertar(1));
    EXPECT_FALSE(con->execSavepoint(QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {1}));
    EXPECT_EQ(con->query().nError(), TQuery::NERROR_DUPLICADO);
    EXPECT_TRUE(con->query().lError());
    // Retried with the next number, as the numbering does.
    EXPECT_TRUE(con->execSavepoint(QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {2}));
    EXPECT_GT(con->insert_id(QStringLiteral("t")), 0);
    EXPECT_TRUE(con->EndTrans());
    EXPECT_TRUE(con->aErrores().isEmpty());
    EXPECT_EQ(filas(QStringLiteral("codigo IN (1, 2)")), 2);
}

TEST_F(SesionPG, InsertIdDevuelveElUltimoDeLaSesion)
{
    EXPECT_EQ(con->insert_id(QStringLiteral("t")), 0); // nothing inserted yet in this session
    ASSERT_TRUE(insertar(1));
    ASSERT_TRUE(insertar(2));
    const long long nId = con->valor(QStringLiteral("SELECT max(id) FROM t")).toDecimal().toLongLong();
    EXPECT_EQ(con->insert_id(QStringLiteral("T")), nId);
}

// --------------------------------------------------------------------- locks

TEST_F(SesionPG, FilLockEsperaHastaElLimiteSinPerderLoHecho)
{
    enum class Otra { Libre, Ocupada, LiberaALaMitad };
    struct Caso {
        const char* nombre;
        Otra otra;
        bool lBloqueado;
        bool lEspera;
    };
    const Caso casos[] = {
        {"tabla libre", Otra::Libre, true, false},
        {"tabla ocupada todo el rato", Otra::Ocupada, false, true},
        {"tabla que se libera durante la espera", Otra::LiberaALaMitad, true, true},
    };
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE bloqueada (n integer)")));
    con->nSegEsperaIntentaLock = 2;
    int nCodigo = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        guion.olvidar();
        ConexionLibre otra = otraSesion();
        std::thread liberador;
        if (caso.otra != Otra::Libre) {
            ASSERT_TRUE(ejecutarEn(otra.get(), "BEGIN"));
            ASSERT_TRUE(ejecutarEn(otra.get(), "LOCK TABLE pruebas.bloqueada IN ACCESS SHARE MODE"));
            if (caso.otra == Otra::LiberaALaMitad)
                liberador = std::thread([&otra] {
                    QThread::msleep(1200);
                    ejecutarEn(otra.get(), "COMMIT");
                });
        }
        const int nAntes = static_cast<int>(guion.waitTextos().size());
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(insertar(++nCodigo)); // earlier work of the same transaction
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(con->filLock(QStringLiteral("bloqueada")), caso.lBloqueado);
        const qint64 nMs = reloj.elapsed();
        if (liberador.joinable())
            liberador.join();
        if (caso.otra == Otra::Ocupada) {
            EXPECT_GE(nMs, 2000);
        }
        if (caso.otra == Otra::Libre) {
            EXPECT_LT(nMs, 1000);
        }
        EXPECT_EQ(guion.waitTextos().size() > nAntes, caso.lEspera);
        if (caso.lEspera) {
            EXPECT_EQ(guion.waitTextos().last(), u"El fichero [bloqueada] está ocupado por otro usuario");
        }
        EXPECT_FALSE(guion.waitAbierto());
        if (caso.lBloqueado)
            con->filUnLock(QStringLiteral("bloqueada"));
        EXPECT_TRUE(con->lShowMsgErroresInternos);
        ASSERT_TRUE(insertar(++nCodigo));
        EXPECT_TRUE(con->EndTrans());
        EXPECT_EQ(filas(QStringLiteral("codigo IN (%1, %2)").arg(nCodigo - 1).arg(nCodigo)), 2);
        EXPECT_FALSE(guion.vio(QStringLiteral("Error")));
        ejecutarEn(otra.get(), "ROLLBACK");
    }
}

TEST_F(SesionPG, BloqueoDeClaveEntreDosSesiones)
{
    TPGconnection otra(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(otra.Connect());
    EXPECT_FALSE(con->bloquearClave(QStringLiteral("pedido/A"))); // no transaction: nothing to hold it

    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->bloquearClave(QStringLiteral("pedido/A")));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (1)")));
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(otra.bloquearClave(QStringLiteral("pedido/A"), 300));
    EXPECT_GE(reloj.elapsed(), 250);
    EXPECT_TRUE(otra.bloquearClave(QStringLiteral("pedido/B"), 300));
    // The refusal left the transaction and its lock timeout as they were.
    EXPECT_EQ(otra.valor(QStringLiteral("SHOW lock_timeout")).toTexto(), u"0");
    EXPECT_TRUE(otra.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (2)")));
    EXPECT_TRUE(con->EndTrans());
    EXPECT_TRUE(otra.bloquearClave(QStringLiteral("pedido/A"), 300)); // free once the holder ended
    EXPECT_TRUE(otra.EndTrans());
    EXPECT_EQ(filas(), 2);
    // A session's own wait is back after the lock, and the lock's wait was its own.
    ASSERT_TRUE(otra.exec(QStringLiteral("SET lock_timeout = '7s'")));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->bloquearClave(QStringLiteral("pedido/C")));
    ASSERT_TRUE(otra.BeginTrans());
    reloj.restart();
    EXPECT_FALSE(otra.bloquearClave(QStringLiteral("pedido/C"), 200));
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_EQ(otra.valor(QStringLiteral("SHOW lock_timeout")).toTexto(), u"7s");
    EXPECT_TRUE(otra.bloquearClave(QStringLiteral("pedido/D"), 200));
    EXPECT_EQ(otra.valor(QStringLiteral("SHOW lock_timeout")).toTexto(), u"7s");
    EXPECT_TRUE(otra.EndTrans());
    EXPECT_TRUE(con->EndTrans());
    EXPECT_FALSE(guion.vio(QStringLiteral("Error")));
}

// --------------------------------------------------------------- lost session

TEST_F(SesionPG, SesionPerdidaEnMitadDeUnaOperacion)
{
    struct Caso {
        const char* nombre;
        bool lDuranteSentencia; // ended while a statement runs, or between two
    };
    const Caso casos[] = {{"entre dos sentencias", false}, {"durante una sentencia", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        guion.olvidar();
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        const int nPid = con->getTerminal();
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(insertar(1));
        if (caso.lDuranteSentencia) {
            std::thread verdugo([&] {
                QThread::msleep(300);
                terminarSesion(bd, nPid);
            });
            EXPECT_FALSE(con->exec(QStringLiteral("INSERT INTO t (codigo) SELECT 2 FROM pg_sleep(5)")));
            verdugo.join();
        } else {
            terminarSesion(bd, nPid);
            EXPECT_FALSE(insertar(2));
        }
        EXPECT_EQ(con->query().nError(), TSQLconnection::NERROR_CONEXION);
        EXPECT_TRUE(guion.vio(TQuery::TEXTO_PERDIDA));
        // No quiet reconnection: the rest of the operation fails too.
        EXPECT_FALSE(insertar(3));
        EXPECT_FALSE(con->EndTrans());
        EXPECT_TRUE(con->aErrores().contains(TErrorSQL{TSQLconnection::NERROR_CONEXION,
                                                       TSQLconnection::ERROR_CONEXION_PERDIDA}));
        EXPECT_EQ(filas(), 0);

        // The next operation opens a new session with the same schema.
        ASSERT_TRUE(con->BeginTrans());
        EXPECT_NE(con->getTerminal(), nPid);
        EXPECT_TRUE(insertar(4));
        EXPECT_TRUE(con->EndTrans());
        EXPECT_EQ(filas(), 1);
        EXPECT_EQ(con->cDatabase(), u"pruebas");
        EXPECT_FALSE(guion.vio(TQuery::TEXTO_PERDIDA_DEFINITIVA));
    }
}

TEST_F(SesionPG, SesionPerdidaEntreOperacionesSeReabreUnaVez)
{
    const int nPid = con->getTerminal();
    terminarSesion(bd, nPid);
    EXPECT_TRUE(insertar(1));
    EXPECT_NE(con->getTerminal(), nPid);
    EXPECT_EQ(filas(), 1);
    EXPECT_TRUE(guion.vistos().empty());

    // A server that does not come back: the definitive message, and false.
    const ServidorPrueba& s = bd.servidor();
    TPGconnection c(s.host, s.port, s.user, s.password, bd.nombre(), QStringLiteral("pruebas"));
    ASSERT_TRUE(c.Connect());
    c.nPort = 1; // nobody listens there
    terminarSesion(bd, c.getTerminal());
    EXPECT_FALSE(c.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(guion.vio(TQuery::TEXTO_PERDIDA_DEFINITIVA));
    EXPECT_FALSE(c.BeginTrans());
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (5)")));
    EXPECT_FALSE(c.EndTrans());
    EXPECT_EQ(filas(QStringLiteral("codigo = 5")), 0);
}

// ------------------------------------------------ statements sent together

// Inside a TLote the start and the statements that need no answer wait,
// and go in their order with the next one that needs an answer: one trip
// to the server for all of them. Outside a TLote a statement runs at once.
TEST_F(SesionPG, LoteEnviaLoDiferidoConLaSiguienteSentenciaEnUnViaje)
{
    const auto insercion = QStringLiteral("INSERT INTO t (codigo) VALUES ($1)");
    {
        TrazaPG traza(con->hCon());
        TLotePG oLote(*con);
        const quint64 n0 = TLotePG::viajes(*con);
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(TLotePG::diferir(*con, insercion, {1}));
        ASSERT_TRUE(TLotePG::diferir(*con, insercion, {2}));
        EXPECT_EQ(TLotePG::viajes(*con), n0);
        EXPECT_EQ(traza.cuenta().nViajes, 0);
        // The read sees the rows sent before it in the same trip.
        EXPECT_EQ(con->valor(QStringLiteral("SELECT count(*) FROM t WHERE codigo <= $1"), {2}).toDecimal(), TDecimal(2));
        EXPECT_EQ(TLotePG::viajes(*con), n0 + 1);
        ASSERT_TRUE(con->Savepoint().size() > 0);
        ASSERT_TRUE(TLotePG::diferir(*con, insercion, {3}));
        EXPECT_TRUE(con->EndTrans());
        // The savepoint, the last insert and the COMMIT: one trip more.
        EXPECT_EQ(TLotePG::viajes(*con), n0 + 2);
        const TrazaPG::Cuenta c = traza.cuenta();
        EXPECT_EQ(c.nViajes, 2);
        EXPECT_EQ(c.nSentencias, 7);
    }
    EXPECT_EQ(filas(), 3);
    const quint64 n1 = TLotePG::viajes(*con);
    EXPECT_TRUE(TLotePG::diferir(*con, insercion, {4}));
    EXPECT_EQ(TLotePG::viajes(*con), n1 + 1);
    EXPECT_EQ(filas(), 4);
}

// A waiting statement that the server refuses: the statement that carried
// it (a read, or the COMMIT) fails with that error, not with the aborted
// transaction's, what came after it is not run, and the transaction ends
// rolled back with that one error and no message of its own.
TEST_F(SesionPG, LoteConUnaSentenciaRechazadaDaSuErrorYNoEscribeNada)
{
    const auto insercion = QStringLiteral("INSERT INTO t (codigo) VALUES ($1)");
    for (const bool lPorLectura : {true, false}) {
        SCOPED_TRACE(lPorLectura ? "llevada por una lectura" : "llevada por el COMMIT");
        guion.olvidar();
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        ASSERT_TRUE(insertar(7));
        {
            TLotePG oLote(*con);
            TSinAlertas oSinAlertas(*con);
            ASSERT_TRUE(con->BeginTrans());
            const qsizetype nErrores = con->aErrores().size();
            ASSERT_TRUE(TLotePG::diferir(*con, insercion, {1}));
            ASSERT_TRUE(TLotePG::diferir(*con, insercion, {7})); // taken
            ASSERT_TRUE(TLotePG::diferir(*con, insercion, {2}));
            bool lOk = true;
            if (lPorLectura) {
                lOk = con->exec(QStringLiteral("SELECT count(*) FROM t WHERE codigo > $1"), {0});
                EXPECT_FALSE(lOk);
                EXPECT_EQ(con->query().nError(), TQuery::NERROR_DUPLICADO);
                EXPECT_EQ(con->query().cSqlState(), u"23505");
                con->AddError(con->query().nError(), con->query().cError());
            }
            EXPECT_FALSE(con->TerminarTrans(lOk, nErrores));
        }
        ASSERT_EQ(con->aErrores().size(), 1);
        EXPECT_EQ(con->aErrores()[0].nNumero, TQuery::NERROR_DUPLICADO);
        EXPECT_FALSE(con->enTransaccion());
        EXPECT_EQ(filas(), 1);
        EXPECT_TRUE(guion.vistos().empty());
        // The session goes on as before.
        EXPECT_TRUE(insertar(3));
        EXPECT_EQ(filas(), 2);
    }
}

// A ROLLBACK drops what waits: none of it reaches the server.
TEST_F(SesionPG, LoteDeshechoNoEnviaLoQueEspera)
{
    TrazaPG traza(con->hCon());
    {
        TLotePG oLote(*con);
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(TLotePG::diferir(*con, QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {1}));
        con->RollBack();
    }
    EXPECT_EQ(traza.cuenta().nSentencias, 0);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(insertar(2));
    EXPECT_EQ(filas(), 1);
}

// The session ended while a pipeline runs: the loss is told once, nothing
// of the transaction is stored, and the next operation opens a new session.
TEST_F(SesionPG, LoteConLaSesionPerdidaLoDiceUnaVez)
{
    const int nPid = con->getTerminal();
    {
        TLotePG oLote(*con);
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_TRUE(TLotePG::diferir(*con, QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {1}));
        ASSERT_TRUE(TLotePG::diferir(*con, QStringLiteral("SELECT pg_sleep(5)")));
        std::thread verdugo([&] {
            QThread::msleep(300);
            terminarSesion(bd, nPid);
        });
        EXPECT_FALSE(insertar(2));
        verdugo.join();
        EXPECT_EQ(con->query().nError(), TSQLconnection::NERROR_CONEXION);
        EXPECT_FALSE(insertar(3));
        EXPECT_FALSE(con->EndTrans());
    }
    int nAvisos = 0;
    for (const auto& v : guion.vistos())
        nAvisos += v.texto == TQuery::TEXTO_PERDIDA;
    EXPECT_EQ(nAvisos, 1);
    EXPECT_EQ(filas(), 0);
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_NE(con->getTerminal(), nPid);
    EXPECT_TRUE(insertar(4));
    EXPECT_TRUE(con->EndTrans());
    EXPECT_EQ(filas(), 1);
}

// The session lost in the middle of a save whose caller goes on: what it
// defers afterwards (a row, a savepoint let go) belongs to the lost
// transaction and never reaches the server, neither the lost session nor
// the one the next operation opens, where it would be stored alone. The loss
// is told once, and nothing else.
TEST_F(SesionPG, LoteTrasPerderLaSesionNoEnviaNadaAOtraSesion)
{
    const auto insercion = QStringLiteral("INSERT INTO t (codigo) VALUES ($1)");
    for (const bool lConSavepoint : {false, true}) {
        SCOPED_TRACE(lConSavepoint ? "con un savepoint" : "sin savepoint");
        guion.olvidar();
        guion.nuevaAccion(); // each case is a user action of its own
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        const int nPid = con->getTerminal();
        {
            TLotePG oLote(*con);
            ASSERT_TRUE(con->BeginTrans());
            const qsizetype nErrores = con->aErrores().size();
            ASSERT_TRUE(TLotePG::diferir(*con, insercion, {1}));
            const QString cSp = lConSavepoint ? con->Savepoint() : QString();
            ASSERT_EQ(cSp.isEmpty(), !lConSavepoint);
            terminarSesion(bd, nPid);
            EXPECT_FALSE(con->exec(QStringLiteral("SELECT count(*) FROM t WHERE codigo > $1"), {0}));
            if (lConSavepoint)
                EXPECT_FALSE(con->ReleaseSavepoint(cSp));
            // A caller that goes on regardless (the table named in full: a
            // new session would find it even before its schema is chosen).
            TLotePG::diferir(*con, QStringLiteral("INSERT INTO pruebas.t (codigo) VALUES ($1)"), {2});
            EXPECT_FALSE(con->TerminarTrans(true, nErrores));
        }
        EXPECT_EQ(filas(), 0);
        int nAvisos = 0;
        for (const auto& v : guion.vistos())
            nAvisos += v.texto == TQuery::TEXTO_PERDIDA;
        EXPECT_EQ(nAvisos, 1);
        EXPECT_EQ(int(guion.vistos().size()), 1) << guion.textos().join('|').toStdString();
        EXPECT_TRUE(insertar(3));
        EXPECT_EQ(filas(), 1);
    }
}

// ------------------------------------------------------ reads sent together

// Reads foreseen together go in one trip and each statement that follows
// takes its own answer (the same rows as read alone), in any order, without
// going to the server; one not foreseen, or foreseen with other values,
// goes to the server on its own.
TEST_F(SesionPG, LecturasJuntasEnUnViaje)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO t (codigo, texto) VALUES ($1, $2)"), {i, QStringLiteral("t%1").arg(i)}));
    const auto cPorCodigo = QStringLiteral("SELECT codigo, texto FROM t WHERE codigo >= $1 ORDER BY codigo");
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t");
    TrazaPG traza(con->hCon());
    {
        TLecturasJuntas oJuntas(*con, {{cPorCodigo, {2}}, {cCuenta, {}}, {cPorCodigo, {1}}});
        EXPECT_EQ(traza.cuenta().nViajes, 1);
        TQuery q(con.get());
        ASSERT_TRUE(q.Query(cCuenta)); // out of order, without values
        EXPECT_EQ(q.valor(0, 0).toDecimal(), TDecimal(3));
        ASSERT_TRUE(q.Query(cPorCodigo, {2}));
        ASSERT_EQ(q.nRows(), 2);
        EXPECT_EQ(q.valor(1, QStringLiteral("texto")).toTexto(), u"t3");
        EXPECT_EQ(q.aStruct().size(), 2);
        EXPECT_EQ(traza.cuenta().nViajes, 1);
        ASSERT_TRUE(q.Query(cPorCodigo, {3})); // other values: read now
        EXPECT_EQ(q.nRows(), 1);
        EXPECT_EQ(traza.cuenta().nViajes, 2);
    }
    const TrazaPG::Cuenta c = traza.cuenta();
    EXPECT_EQ(c.nSentencias, 4);
    EXPECT_EQ(c.nViajes, 2);
}

// What the session writes (or reads otherwise) after the reads were sent
// drops what was kept: a read made then sees the server as it is now.
// Inside a transaction nothing is sent ahead.
TEST_F(SesionPG, LecturasJuntasNoSobrevivenAOtroViaje)
{
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t");
    {
        TLecturasJuntas oJuntas(*con, {{cCuenta, {}}});
        ASSERT_TRUE(insertar(1));
        EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(1));
    }
    {
        TLecturasJuntas oJuntas(*con, {{cCuenta, {}}});
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("INSERT INTO pruebas.t (codigo) VALUES (2)"))); // another session
        EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(1)); // as read with the others
    }
    EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(2)); // not kept beyond its scope
    ASSERT_TRUE(con->BeginTrans());
    {
        TrazaPG traza(con->hCon());
        TLecturasJuntas oJuntas(*con, {{cCuenta, {}}});
        EXPECT_EQ(traza.cuenta().nViajes, 0);
        ASSERT_TRUE(insertar(3));
        EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(3));
    }
    ASSERT_TRUE(con->EndTrans());
}

// A foreseen read that fails costs nothing else: the reads before it keep
// their answers, and the statement itself, when it is made, goes to the
// server and fails there with its own error, told as any statement's.
TEST_F(SesionPG, LecturaJuntaFallidaSeHaceDeNuevoConSuError)
{
    ASSERT_TRUE(insertar(1));
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t");
    const auto cMala = QStringLiteral("SELECT 1 / (codigo - $1) FROM t");
    TrazaPG traza(con->hCon());
    TLecturasJuntas oJuntas(*con, {{cCuenta, {}}, {cMala, {1}}, {cCuenta, {}}});
    TSinAlertas oSinAlertas(*con);
    EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(1));
    EXPECT_EQ(traza.cuenta().nViajes, 1);
    EXPECT_FALSE(con->exec(cMala, {1}));
    EXPECT_EQ(con->query().cSqlState(), u"22012");
    EXPECT_EQ(traza.cuenta().nViajes, 2);
    EXPECT_TRUE(con->exec(cMala, {0}));
    EXPECT_TRUE(guion.vistos().empty());
}

// The session ended before the foreseen reads go, while they run on the
// server, or after their answers came: whatever was answered before the end
// is handed out (the committed state), the rest is read on the new session
// the next statement opens quietly, as between any two operations; libpq is
// never left in pipeline mode, and nothing is told.
TEST_F(SesionPG, LecturasJuntasConLaSesionPerdida)
{
    enum class Cuando { Antes, Durante, Despues };
    const struct {
        const char* nombre;
        Cuando cuando;
    } casos[] = {{"antes de enviarlas", Cuando::Antes},
                 {"mientras el servidor las lee", Cuando::Durante},
                 {"con las respuestas ya recibidas", Cuando::Despues}};
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t WHERE codigo > $1");
    const auto cEspera = QStringLiteral("SELECT pg_sleep($1)");
    const auto cTextos = QStringLiteral("SELECT string_agg(texto, ',' ORDER BY codigo) FROM t");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        guion.olvidar();
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO t (codigo, texto) VALUES ($1, $2)"),
                                  {i, QStringLiteral("t%1").arg(i)}));
        const int nPid = con->getTerminal();
        const QList<TLecturaSQL> aLecturas{{cCuenta, {0}}, {cEspera, {caso.cuando == Cuando::Durante ? 5 : 0}}, {cTextos, {}}};
        std::optional<TLecturasJuntas> oJuntas;
        if (caso.cuando == Cuando::Antes) {
            terminarSesion(bd, nPid);
            oJuntas.emplace(*con, aLecturas);
        } else if (caso.cuando == Cuando::Durante) {
            std::thread verdugo([&] {
                QThread::msleep(300);
                terminarSesion(bd, nPid);
            });
            oJuntas.emplace(*con, aLecturas);
            verdugo.join();
        } else {
            oJuntas.emplace(*con, aLecturas);
            terminarSesion(bd, nPid);
        }
        EXPECT_EQ(PQpipelineStatus(con->hCon()), PQ_PIPELINE_OFF);
        EXPECT_EQ(con->valor(cCuenta, {0}).toDecimal(), TDecimal(3));
        EXPECT_EQ(con->valor(cTextos).toTexto(), u"t1,t2,t3");
        oJuntas.reset();
        EXPECT_TRUE(insertar(4));
        EXPECT_NE(con->getTerminal(), nPid);
        EXPECT_EQ(PQpipelineStatus(con->hCon()), PQ_PIPELINE_OFF);
        EXPECT_EQ(filas(), 4);
        EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join('|').toStdString();
    }
}

// A kept answer goes only to the statement with the same text and the same
// values as the server would take them, once: a NULL is not an empty text, a
// decimal written otherwise or another date is another read; an empty date
// is a NULL.
TEST_F(SesionPG, LecturaJuntaSoloParaLosMismosValoresYUnaVez)
{
    const auto cEco = QStringLiteral("SELECT $1::text IS NULL, coalesce($1::text, '-')");
    const struct {
        const char* nombre;
        TValor vPrevisto;
        TValor vPedido;
        bool lTomada;
    } casos[] = {
        {"nulo y texto vacío", TValor(), TValor(QString()), false},
        {"fecha vacía y nulo", TValor(QDate()), TValor(), true},
        {"decimales escritos de otro modo", TValor(TDecimal::val(QStringLiteral("1.5"))),
         TValor(TDecimal::val(QStringLiteral("1.50"))),
         TValor(TDecimal::val(QStringLiteral("1.5"))).toString() == TValor(TDecimal::val(QStringLiteral("1.50"))).toString()},
        {"otra fecha", TValor(QDate(2026, 3, 1)), TValor(QDate(2026, 3, 2)), false},
        {"la misma fecha", TValor(QDate(2026, 3, 1)), TValor(QDate(2026, 3, 1)), true},
        {"bytes y texto", TValor(QByteArray("abc")), TValor(QStringLiteral("abc")), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TQuery qSola(con.get());
        ASSERT_TRUE(qSola.Query(cEco, {caso.vPedido}));
        TrazaPG traza(con->hCon());
        TLecturasJuntas oJuntas(*con, {{cEco, {caso.vPrevisto}}});
        TQuery q(con.get());
        ASSERT_TRUE(q.Query(cEco, {caso.vPedido}));
        EXPECT_EQ(traza.cuenta().nViajes, caso.lTomada ? 1 : 2);
        EXPECT_EQ(q.valor(0, 0).toLogico(), qSola.valor(0, 0).toLogico());
        EXPECT_EQ(q.valor(0, 1).toTexto(), qSola.valor(0, 1).toTexto());
        if (caso.lTomada) {
            ASSERT_TRUE(q.Query(cEco, {caso.vPedido})); // taken already: to the server
            EXPECT_EQ(traza.cuenta().nViajes, 2);
        }
    }
}

// Reads foreseen while the session has work open send nothing and leave it
// as it was: a transaction begun, or statements waiting to go (a START among
// them or not); the writes then reach the server with the reads, which see
// them.
TEST_F(SesionPG, LecturasJuntasConTrabajoAbiertoNoEnvianNada)
{
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t");
    const auto insercion = QStringLiteral("INSERT INTO t (codigo) VALUES ($1)");
    for (const bool lTransaccion : {true, false}) {
        SCOPED_TRACE(lTransaccion ? "con la transacción esperando" : "sin transacción");
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        ASSERT_TRUE(insertar(1));
        const bool lAntes = con->lTransactions;
        con->lTransactions = lTransaccion;
        {
            TrazaPG traza(con->hCon());
            TLotePG oLote(*con);
            if (lTransaccion)
                ASSERT_TRUE(con->BeginTrans());
            ASSERT_TRUE(TLotePG::diferir(*con, insercion, {2}));
            {
                TLecturasJuntas oJuntas(*con, {{cCuenta, {}}});
                EXPECT_EQ(traza.cuenta().nViajes, 0);
                EXPECT_EQ(con->valor(cCuenta).toDecimal(), TDecimal(2));
            }
            if (lTransaccion) {
                EXPECT_EQ(filas(), 1); // not committed yet
                EXPECT_TRUE(con->EndTrans());
            }
        }
        con->lTransactions = lAntes;
        EXPECT_EQ(filas(), 2);
    }
}

// Two sets of reads at once: on one session the later one takes the
// session's place (what the first kept is read again, rightly); on two
// sessions each keeps its own.
TEST_F(SesionPG, LecturasJuntasDosALaVez)
{
    ASSERT_TRUE(insertar(1));
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t WHERE codigo >= $1");
    TPGconnection otra(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(otra.Connect());
    {
        TLecturasJuntas oPrimera(*con, {{cCuenta, {1}}, {cCuenta, {0}}});
        TLecturasJuntas oDeLaOtra(otra, {{cCuenta, {1}}});
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("INSERT INTO pruebas.t (codigo) VALUES (2)")));
        {
            TLecturasJuntas oSegunda(*con, {{cCuenta, {1}}});
            EXPECT_EQ(con->valor(cCuenta, {1}).toDecimal(), TDecimal(2));
        }
        EXPECT_EQ(con->valor(cCuenta, {0}).toDecimal(), TDecimal(2));
        EXPECT_EQ(otra.valor(cCuenta, {1}).toDecimal(), TDecimal(1)); // its own, as read with the others
    }
    {
        TLecturasJuntas oUna(*con, {{cCuenta, {1}}});
        TLecturasJuntas oOtra(otra, {{cCuenta, {1}}});
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("INSERT INTO pruebas.t (codigo) VALUES (3)")));
        TrazaPG traza(con->hCon());
        EXPECT_EQ(otra.valor(cCuenta, {1}).toDecimal(), TDecimal(2)); // as read with the others
        EXPECT_EQ(con->valor(cCuenta, {1}).toDecimal(), TDecimal(2));
        EXPECT_EQ(traza.cuenta().nViajes, 0);
    }
}

// The session's writes that do not go through a query (a COPY, a statement
// run straight for a dump, a copy of tables or a change of the schema) are
// trips too: what was kept before them is not handed out after them.
TEST_F(SesionPG, LecturasJuntasNoSobrevivenAUnaCopiaNiAUnaSentenciaDirecta)
{
    const auto cCuenta = QStringLiteral("SELECT count(*) FROM t");
    const auto cColumnas = QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                                          "'pruebas' AND table_name = 't'");
    const struct {
        const char* nombre;
        std::function<bool(TPGconnection*)> escribir;
        QString cLectura; // gives 1 more after the write
    } casos[] = {
        {"una copia",
         [](TPGconnection* c) {
             TCopyIn copia(c);
             return copia.begin(QStringLiteral("pruebas"), QStringLiteral("t"), {QStringLiteral("codigo")}) &&
                    copia.put("2\n") && copia.end();
         },
         cCuenta},
        {"una sentencia directa",
         [](TPGconnection* c) {
             QString cError;
             TResultadoPG r(EJECUTARPG(c, QStringLiteral("INSERT INTO t (codigo) VALUES ($1)"), {"2"}, &cError));
             return bool(r);
         },
         cCuenta},
        {"un cambio de esquema",
         [](TPGconnection* c) {
             TMySQLserver oServidor(c);
             TMySQLcolumn oColumna(&oServidor, QStringLiteral("t"), c);
             oColumna.cName = QStringLiteral("nueva");
             oColumna.cType = QStringLiteral("N");
             oColumna.nEnt = 5;
             return oColumna.Add();
         },
         cColumnas},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("DELETE FROM pruebas.t")));
        ASSERT_TRUE(insertar(1));
        const TDecimal nAntes = con->valor(caso.cLectura).toDecimal();
        TLecturasJuntas oJuntas(*con, {{caso.cLectura, {}}});
        ASSERT_TRUE(caso.escribir(con.get()));
        EXPECT_EQ(con->valor(caso.cLectura).toDecimal(), nAntes + TDecimal(1));
    }
}

// --------------------------------------------------------- session ahead

namespace {

// Sessions of the test's database but the one asking.
int sesiones(const BaseDatosPrueba& bd)
{
    return bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND pid <> pg_backend_pid()"))
        .toInt();
}

bool esperarSesiones(const BaseDatosPrueba& bd, int n)
{
    for (int i = 0; i < 400; ++i) {
        if (sesiones(bd) == n)
            return true;
        QThread::msleep(25);
    }
    return false;
}

} // namespace

// The start-up opens the company's session while it checks the
// configuration: the next connection with the same settings takes it (no
// third session), one with other settings opens its own, and one not taken
// is closed when let go.
TEST_F(SesionPG, SesionAdelantadaLaTomaLaConexionConLosMismosAjustes)
{
    ASSERT_EQ(sesiones(bd), 1);
    TPGconnection::adelantarSesion(*con);
    ASSERT_TRUE(esperarSesiones(bd, 2));
    TPGconnection misma(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(misma.Connect()) << misma.cErrorConexion().toStdString();
    EXPECT_EQ(sesiones(bd), 2);
    EXPECT_TRUE(misma.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (1)")));
    EXPECT_EQ(misma.cDatabase(), QStringLiteral("pruebas")); // its own schema, as any new session
    misma.Disconnect();
    ASSERT_TRUE(esperarSesiones(bd, 1));

    TPGconnection::adelantarSesion(*con);
    TPGconnection otra(bd.conninfo(), QStringLiteral("pruebas"));
    otra.nMsEsperaConexion = con->nMsEsperaConexion + 7000; // another connect_timeout
    ASSERT_TRUE(otra.Connect());
    ASSERT_TRUE(esperarSesiones(bd, 3));
    TPGconnection::soltarSesionAdelantada();
    EXPECT_TRUE(esperarSesiones(bd, 2));
    // Let go twice, or with nothing ahead: nothing happens.
    TPGconnection::soltarSesionAdelantada();
    EXPECT_EQ(sesiones(bd), 2);
}

// A session ahead that the server ended before it was taken is not handed
// out: the connection opens a new one and works.
TEST_F(SesionPG, SesionAdelantadaTerminadaNoSeUsa)
{
    const int nPropia = con->getClientID();
    TPGconnection::adelantarSesion(*con);
    ASSERT_TRUE(esperarSesiones(bd, 2));
    const int nAdelantada =
        bd.valor(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                                "pg_backend_pid() AND pid <> %1")
                     .arg(nPropia))
            .toInt();
    ASSERT_GT(nAdelantada, 0);
    terminarSesion(bd, nAdelantada);
    TPGconnection nueva(bd.conninfo(), QStringLiteral("pruebas"));
    ASSERT_TRUE(nueva.Connect()) << nueva.cErrorConexion().toStdString();
    EXPECT_NE(nueva.getClientID(), nAdelantada);
    EXPECT_TRUE(nueva.exec(QStringLiteral("INSERT INTO t (codigo) VALUES (2)")));
    EXPECT_EQ(filas(QStringLiteral("codigo = 2")), 1);
}

// A session ahead to a server that does not answer: the connection that
// waits for it reports that failure, once, instead of trying again.
TEST_F(SesionPG, SesionAdelantadaFallidaLaDiceLaConexionQueLaEspera)
{
    const int nPuerto = PUERTOCERRADO();
    TPGconnection modelo(QStringLiteral("127.0.0.1"), nPuerto, QStringLiteral("nadie"), QString(),
                         QStringLiteral("nada"), QStringLiteral("pruebas"));
    TPGconnection::adelantarSesion(modelo);
    TPGconnection misma(QStringLiteral("127.0.0.1"), nPuerto, QStringLiteral("nadie"), QString(),
                        QStringLiteral("nada"), QStringLiteral("pruebas"));
    EXPECT_FALSE(misma.Connect());
    EXPECT_FALSE(misma.cErrorConexion().isEmpty());
    // Nothing is left ahead: the next attempt opens its own, and says why too.
    EXPECT_FALSE(misma.Connect());
    EXPECT_FALSE(misma.cErrorConexion().isEmpty());
}

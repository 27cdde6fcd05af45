// Record locks and table groups with two (or three) sessions on the real server.
#include "DatasetPrueba.h"

#include "db/TProceso.h"
#include "db/TSQLlock.h"

#include <libpq-fe.h>

namespace {

class BloqueoPG : public DatasetPG {
protected:
    void SetUp() override
    {
        DatasetPG::SetUp();
        if (HasFatalFailure())
            return;
        articulo("PAN", "Pan", "PAN", "1.50");  // id 1
        articulo("ZUMO", "Zumo", "BEB", "2.00"); // id 2
        ASSERT_TRUE(con->exec(QStringLiteral(
            "INSERT INTO lineas (codart, linea) VALUES ('PAN', 1), ('PAN', 2), ('ZUMO', 1)")));
        otra = nuevaConexion();
        ASSERT_TRUE(otra->lConnect());
    }

    std::unique_ptr<TMySQLdataset> abrir(TPGconnection* c, const QString& cCodart,
                                         const QString& cTabla = QStringLiteral("articu"))
    {
        auto ds = std::make_unique<TMySQLdataset>(c, cTabla);
        EXPECT_TRUE(ds->Open());
        ds->OrdSetFocus(QStringLiteral("codart"), false);
        EXPECT_TRUE(ds->Seek(cCodart));
        return ds;
    }

    int bloqueos(const QString& cWhere = QStringLiteral("true")) const { return filas(QStringLiteral("syslock"), cWhere); }
    bool visto(const QString& cTexto) const
    {
        for (const TMensajeVisto& m : guion.vistos())
            if (m.texto == cTexto && m.titulo == TSQLlock::TITULO_CONCURRENCIA)
                return true;
        return false;
    }

    std::unique_ptr<TPGconnection> otra;
};

} // namespace

TEST_F(BloqueoPG, DosSesionesNoEditanNiBorranElMismoRegistro)
{
    auto a = abrir(con.get(), QStringLiteral("PAN"));
    auto b = abrir(otra.get(), QStringLiteral("PAN"));
    ASSERT_TRUE(a->Edit());
    EXPECT_EQ(bloqueos(QStringLiteral("tabla = 'articu' AND recno = 1 AND terminal = %1").arg(con->getTerminal())), 1);

    struct Caso {
        const char* nombre;
        std::function<bool()> accion;
        QString cMensaje;
    };
    const QList<Caso> casos = {
        {"editar", [&] { return b->Edit(); }, TSQLlock::MSG_NO_EDITAR},
        {"borrar", [&] { return b->Delete(); }, TSQLlock::MSG_NO_ELIMINAR},
        // The session's own lock counts too: a second dataset of A is refused.
        {"otro dataset de la misma sesión", [&] { return abrir(con.get(), QStringLiteral("PAN"))->Edit(); },
         TSQLlock::MSG_NO_EDITAR},
    };
    for (const Caso& c : casos) {
        guion.olvidar();
        EXPECT_FALSE(c.accion()) << c.nombre;
        EXPECT_TRUE(visto(c.cMensaje)) << c.nombre << ": " << guion.textos().join(u'|').toStdString();
    }
    EXPECT_EQ(filas(QStringLiteral("articu"), QStringLiteral("codart = 'PAN'")), 1);
    EXPECT_EQ(bloqueos(), 1);
    // Another record is free.
    auto zumo = abrir(otra.get(), QStringLiteral("ZUMO"));
    EXPECT_TRUE(zumo->Edit());
    zumo->Cancel();

    // Cancel frees the record; a save frees it too.
    a->Cancel();
    EXPECT_EQ(bloqueos(), 0);
    guion.olvidar();
    ASSERT_TRUE(b->Edit());
    b->set(QStringLiteral("nombre"), TValor(QStringLiteral("Pan de B")));
    ASSERT_TRUE(b->Save());
    EXPECT_EQ(bloqueos(), 0);
    EXPECT_TRUE(a->Edit());
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(BloqueoPG, LaSesionQueMurioNoDejaBloqueos)
{
    auto a = abrir(con.get(), QStringLiteral("PAN"));
    ASSERT_TRUE(a->Edit());
    const int nPid = con->getTerminal();
    // The terminal crashes: its row stays in syslock...
    terminarSesion(nPid);
    EXPECT_EQ(bloqueos(QStringLiteral("terminal = %1").arg(nPid)), 1);
    // ...and the next edit by another terminal purges it and goes on.
    auto b = abrir(otra.get(), QStringLiteral("PAN"));
    EXPECT_TRUE(b->Edit());
    EXPECT_EQ(bloqueos(QStringLiteral("terminal = %1").arg(nPid)), 0);
    EXPECT_EQ(bloqueos(QStringLiteral("terminal = %1").arg(otra->getTerminal())), 1);
    EXPECT_TRUE(guion.vistos().empty() || !visto(TSQLlock::MSG_NO_EDITAR));

    // A purge never touches the locks of live sessions.
    TSQLlock::de(*otra).unLockOlds();
    EXPECT_EQ(bloqueos(), 1);
}

TEST_F(BloqueoPG, ComprobarYEscribirElBloqueoEsUnSoloPaso)
{
    TSQLlock::nMsEspera = 300;
    // A takes the lock inside a transaction of its own that has not ended:
    // its row is not visible yet, but B must still be refused.
    auto a = abrir(con.get(), QStringLiteral("PAN"));
    auto b = abrir(otra.get(), QStringLiteral("PAN"));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(a->Edit());
    EXPECT_EQ(bloqueos(), 0); // not committed yet
    EXPECT_FALSE(b->Edit());
    EXPECT_TRUE(con->EndTrans());
    EXPECT_EQ(bloqueos(), 1);
    EXPECT_FALSE(b->Edit());
    EXPECT_EQ(bloqueos(), 1);

    // Rows written by someone who skipped the check (an older program) still
    // cannot be doubled: the table keeps one row per record.
    PGconn* vieja = bd.conectar();
    PGresult* r = PQexec(vieja, "INSERT INTO dspruebas.syslock (fecha, terminal, tabla, recno) "
                                "VALUES (current_date, pg_backend_pid(), 'articu', 1)");
    EXPECT_NE(PQresultStatus(r), PGRES_COMMAND_OK);
    PQclear(r);
    PQfinish(vieja);
    TSQLlock::nMsEspera = 5000;
}

TEST_F(BloqueoPG, CabeceraYLineasSeBloqueanJuntas)
{
    auto a = abrir(con.get(), QStringLiteral("PAN"));
    TMySQLdataset lineasA(con.get(), QStringLiteral("lineas"));
    ASSERT_TRUE(lineasA.Open());
    ASSERT_EQ(lineasA.SetFilter(QStringLiteral("codart = 'PAN'")).RecCount(), 2);
    // A new line not saved yet (id 0) adds no lock row.
    TFila nueva = lineasA.oMemDataOrig.getRowBlank();
    nueva[0] = TValor(TDecimal(0));
    lineasA.oMemDataOrig.appendRow(nueva);
    RelacionPrueba rel(con.get());
    rel.aDetalles = {&lineasA};
    a->oRelations = &rel;
    ASSERT_TRUE(a->Edit());
    EXPECT_EQ(bloqueos(), 3);
    EXPECT_EQ(bloqueos(QStringLiteral("recno = 0")), 0);
    EXPECT_EQ(bloqueos(QStringLiteral("tabla = 'lineas'")), 2);

    // B cannot delete one of those lines, nor edit the header.
    auto linea = abrir(otra.get(), QStringLiteral("PAN"), QStringLiteral("lineas"));
    EXPECT_FALSE(linea->Delete());
    EXPECT_TRUE(visto(TSQLlock::MSG_NO_ELIMINAR));
    EXPECT_EQ(filas(QStringLiteral("lineas")), 3);
    auto b = abrir(otra.get(), QStringLiteral("PAN"));
    EXPECT_FALSE(b->Edit());
    // The line of another document is free.
    auto otraLinea = abrir(otra.get(), QStringLiteral("ZUMO"), QStringLiteral("lineas"));
    EXPECT_TRUE(otraLinea->Delete());

    a->Cancel();
    EXPECT_EQ(bloqueos(), 0);
}

TEST_F(BloqueoPG, SoloSeLiberanLosBloqueosPropios)
{
    auto b = abrir(otra.get(), QStringLiteral("ZUMO"));
    ASSERT_TRUE(b->Edit());
    // A writes the same row without editing it: B's lock must survive.
    auto a = abrir(con.get(), QStringLiteral("ZUMO"));
    a->set(QStringLiteral("nombre"), TValor(QStringLiteral("Zumo de A")));
    ASSERT_TRUE(a->Save());
    EXPECT_EQ(bloqueos(QStringLiteral("terminal = %1").arg(otra->getTerminal())), 1);
    EXPECT_TRUE(a->isLock(2));
    EXPECT_FALSE(a->isLock(1));

    // The end of B's connection removes every lock of its session.
    auto b2 = abrir(otra.get(), QStringLiteral("PAN"));
    ASSERT_TRUE(b2->Edit());
    EXPECT_EQ(bloqueos(), 2);
    otra->End();
    EXPECT_EQ(bloqueos(), 0);
}

TEST_F(BloqueoPG, GrupoDeTablasSeBloqueaJunto)
{
    ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO familias (codfam) VALUES ('PAN')")));
    std::shared_ptr<TProceso> p = TProceso::BeginProceso(*con, QStringLiteral("FICHA"));
    auto art = abrir(con.get(), QStringLiteral("PAN"));
    TMySQLdataset fam(con.get(), QStringLiteral("familias"));
    ASSERT_TRUE(fam.Open());
    EXPECT_EQ(p->aMySQLtables(), (QStringList{"articu", "familias"}));
    EXPECT_EQ(art->oProceso, p);
    EXPECT_EQ(TProceso::actual(*con), p);

    // From inside the write, another session cannot take either table.
    PGconn* otraSesion = bd.conectar();
    auto puedeBloquear = [&](const char* tabla) {
        PQclear(PQexec(otraSesion, "BEGIN"));
        PGresult* r = PQexec(otraSesion, QStringLiteral("LOCK TABLE dspruebas.%1 IN SHARE MODE NOWAIT")
                                             .arg(QString::fromLatin1(tabla))
                                             .toUtf8()
                                             .constData());
        const bool lOk = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        PQclear(PQexec(otraSesion, "ROLLBACK"));
        return lOk;
    };
    QList<bool> dentro;
    art->bPreSave = [&](TMySQLdataset&) {
        dentro << puedeBloquear("articu") << puedeBloquear("familias") << puedeBloquear("lineas");
        return true;
    };
    ASSERT_TRUE(art->Edit());
    art->set(QStringLiteral("nombre"), TValor(QStringLiteral("Pan nuevo")));
    ASSERT_TRUE(art->Save());
    EXPECT_EQ(dentro, (QList<bool>{false, false, true}));
    EXPECT_TRUE(puedeBloquear("articu"));
    EXPECT_TRUE(puedeBloquear("familias"));
    PQfinish(otraSesion);

    // Ending the group leaves it current: a dataset opened later still joins it.
    TProceso::EndProceso(*con, p);
    EXPECT_TRUE(TProceso::procesos(*con).isEmpty());
    TMySQLdataset lin(con.get(), QStringLiteral("lineas"));
    ASSERT_TRUE(lin.Open());
    EXPECT_EQ(lin.oProceso, p);
    // A dataset can stay out of groups.
    TMySQLdataset fuera(con.get(), QStringLiteral("familias"));
    fuera.lAddProceso = false;
    ASSERT_TRUE(fuera.Open());
    EXPECT_EQ(fuera.oProceso, nullptr);
}

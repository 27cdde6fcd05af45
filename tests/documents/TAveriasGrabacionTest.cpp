// Saving a ticket when the server or the network fails, against the real
// PostgreSQL (through the faulty relay of tests/fakes/ProxyPG where the cut
// must fall on the COMMIT): every failed save says so once, and a save whose
// COMMIT got no answer is settled by the token in its header.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "fakes/ProxyPG.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A ticket of one line ready to be saved, with its due date and payment.
bool ticketListo(FormDocPrueba& f)
{
    if (!f.mant->nuevo() || !f.linea(QStringLiteral("A1"), TDecimal(2)))
        return false;
    const TDecimal nTotal = f.mant->cab(QStringLiteral("tfaccl")).toDecimal();
    f.vencimiento(1, nTotal, TReloj::hoy(), nTotal);
    f.pago(1, nTotal);
    return true;
}

QString tickets(const BaseDatosPrueba& bd)
{
    return bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.faccli"));
}

QString descripcion(FormDocPrueba& f)
{
    return QStringLiteral("TICKETS-FACTURAS ") + f.mant->cab(QStringLiteral("seriefac")).toTexto().trimmed() + u'/' +
           QString::number(f.mant->cab(QStringLiteral("numfac")).toDecimal().toLongLong());
}

// Ends the server session nPid as soon as it waits on a lock.
std::thread terminarAlEsperar(const BaseDatosPrueba& bd, int nPid)
{
    return std::thread([&bd, nPid] {
        QElapsedTimer t;
        t.start();
        while (bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                            .arg(nPid)) != u"1" &&
               t.elapsed() < 30000)
            QThread::msleep(20);
        bd.valor(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(nPid));
    });
}

} // namespace

// The saving session is ended by the server while its first statement waits
// for a table another session holds: the save says that nothing was saved.
TEST(AveriasGrabacion, SesionTerminadaEnLaPrimeraSentenciaLoDice)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(ticketListo(f));
    PGconn* otra = bd.conectar();
    PQclear(PQexec(otra, "BEGIN; LOCK TABLE empresa_empresa.lineasdoc IN ACCESS EXCLUSIVE MODE"));
    const int nPid = f.p->oMySQL->getTerminal();
    std::thread verdugo = terminarAlEsperar(bd, nPid);
    const bool lGrabado = f.mant->grabar();
    verdugo.join();
    PQclear(PQexec(otra, "ROLLBACK"));
    PQfinish(otra);
    EXPECT_FALSE(lGrabado);
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos()[0].texto, TSQLconnection::ERROR_CONEXION_PERDIDA);
    EXPECT_EQ(tickets(bd), "0");
    // Still on the screen: saved again on a new session.
    EXPECT_TRUE(f.cab->lAppend);
    ui.olvidar();
    EXPECT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(tickets(bd), "1");
}

// The COMMIT's answer lost: the program reconnects and looks the token up.
// Stored: it says so with the number and the ticket is saved; absent: it
// says that nothing was saved and the ticket can be saved again.
TEST(AveriasGrabacion, CommitSinRespuestaSeResuelvePorElTestigo)
{
    const struct {
        const char* nombre;
        ProxyPG::TCorte eCorte;
        bool lGuardado;
    } aCasos[] = {
        {"guardado", ProxyPG::TCorte::TrasElCommit, true},
        {"no guardado", ProxyPG::TCorte::AntesDelCommit, false},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        FormDocPrueba f(bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(f.lOk);
        f.mant->nMsEsperaComprobacion = 5000;
        ASSERT_TRUE(ticketListo(f));
        proxy.cortarEnCommit(k.eCorte);
        const bool lGrabado = f.mant->grabar();
        EXPECT_EQ(proxy.commitsCortados(), 1);
        EXPECT_EQ(lGrabado, k.lGuardado);
        EXPECT_EQ(tickets(bd), k.lGuardado ? "1" : "0");
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        if (k.lGuardado) {
            EXPECT_EQ(ui.vistos()[0].texto, MSG_GUARDADO_TRAS_CORTE.arg(QStringLiteral("TICKETS-FACTURAS 26/1")));
            EXPECT_EQ(ui.vistos()[0].tipo, "info");
            EXPECT_FALSE(f.cab->lAppend);
            EXPECT_EQ(f.cab->get(QStringLiteral("numfac")).toDecimal(), TDecimal(1));
        } else {
            EXPECT_EQ(ui.vistos()[0].texto, TSQLconnection::ERROR_CONEXION_PERDIDA);
            EXPECT_TRUE(f.cab->lAppend);
            ui.olvidar();
            EXPECT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
            EXPECT_EQ(tickets(bd), "1");
        }
        // The stored ticket is whole.
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc"), "1");
    }
}

// The COMMIT's answer lost and the server unreachable: the outcome is not
// known and the cashier is told not to ring it again. It is settled when the
// connection comes back, or when Grabar is pressed again: a stored ticket is
// never stored twice.
TEST(AveriasGrabacion, CommitSinRespuestaYServidorCaidoSeResuelveAlVolver)
{
    const struct {
        const char* nombre;
        ProxyPG::TCorte eCorte;
        bool lGuardado;
        bool lPorReconexion; // settled by the next statement rather than by Grabar
    } aCasos[] = {
        {"guardado, al grabar de nuevo", ProxyPG::TCorte::TrasElCommit, true, false},
        {"guardado, al volver la conexión", ProxyPG::TCorte::TrasElCommit, true, true},
        {"no guardado, al grabar de nuevo", ProxyPG::TCorte::AntesDelCommit, false, false},
        {"no guardado, al volver la conexión", ProxyPG::TCorte::AntesDelCommit, false, true},
    };
    const int nMax = TPGconnection::nMsPausaMaxima;
    TPGconnection::nMsPausaMaxima = 300;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        FormDocPrueba f(bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(f.lOk);
        f.mant->nMsEsperaComprobacion = 1500;
        ASSERT_TRUE(ticketListo(f));
        const QString cDoc = descripcion(f);
        proxy.cortarEnCommit(k.eCorte, true);
        EXPECT_FALSE(f.mant->grabar());
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(ui.vistos()[0].texto, MSG_DESENLACE_DESCONOCIDO.arg(cDoc));
        EXPECT_EQ(tickets(bd), k.lGuardado ? "1" : "0");
        EXPECT_TRUE(f.cab->lAppend);

        // Grabar again while the server is still away: still not known.
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_FALSE(f.mant->grabar());
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(ui.vistos()[0].texto, MSG_DESENLACE_DESCONOCIDO.arg(cDoc));

        proxy.levantar();
        QThread::msleep(400); // past the reconnection pause
        ui.olvidar();
        ui.nuevaAccion();
        if (k.lPorReconexion) {
            // Any work of the terminal finds the connection back and settles it.
            EXPECT_FALSE(f.valor(QStringLiteral("SELECT 1")).esNulo());
            ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
            EXPECT_EQ(ui.vistos()[0].texto, (k.lGuardado ? TPGconnection::MSG_PENDIENTE_GRABADO
                                                         : TPGconnection::MSG_PENDIENTE_NO_GRABADO)
                                                .arg(cDoc));
            EXPECT_TRUE(f.p->oMySQL->aPendientes().isEmpty());
            ui.olvidar();
        }
        const bool lGrabado = f.mant->grabar();
        EXPECT_TRUE(lGrabado) << ui.textos().join(" | ").toStdString();
        if (k.lGuardado) {
            ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
            EXPECT_EQ(ui.vistos()[0].texto, MSG_YA_GUARDADO.arg(cDoc));
        } else {
            EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
        }
        EXPECT_FALSE(f.cab->lAppend);
        EXPECT_EQ(tickets(bd), "1");
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc"), "1");
        EXPECT_TRUE(f.p->oMySQL->aPendientes().isEmpty());
    }
    TPGconnection::nMsPausaMaxima = nMax;
}

// While the server is down each action of the cashier says so once: a code
// typed (never "not found" for a look-up that could not be made) and a save.
TEST(AveriasGrabacion, ServidorCaidoUnMensajePorAccion)
{
    PREPARA(bd);
    const int nMax = TPGconnection::nMsPausaMaxima;
    TPGconnection::nMsPausaMaxima = 500;
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    FormDocPrueba f(bd.conninfoPorPuerto(proxy.puerto()));
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(ticketListo(f));
    proxy.caer();

    ui.nuevaAccion();
    EXPECT_FALSE(f.linea(QStringLiteral("A2"), TDecimal(1)));
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos()[0].texto, TQuery::TEXTO_PERDIDA_DEFINITIVA);
    EXPECT_FALSE(ui.vio(MSG_ARTICULO_NO_ENCONTRADO));

    ui.olvidar();
    ui.nuevaAccion();
    EXPECT_FALSE(f.mant->grabar());
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos()[0].texto, TSQLconnection::ERROR_CONEXION_PERDIDA);

    // Back up: the same ticket is saved at the next press.
    proxy.levantar();
    ui.olvidar();
    ui.nuevaAccion();
    QThread::msleep(600); // past any reconnection pause
    EXPECT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(tickets(bd), "1");
    TPGconnection::nMsPausaMaxima = nMax;
}

// The saving session ended by the server while the lines go, in the same
// wait as the COMMIT: nothing of the ticket is stored, the save says so once
// (the token, looked up on a new session, is not there), and the ticket,
// still on the screen, is saved again.
TEST(AveriasGrabacion, SesionTerminadaConLasLineasYElCommitLoDice)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(ticketListo(f));
    // The lines wait on a lock another session holds; nothing before them does.
    ASSERT_TRUE(bd.ejecutar(QStringLiteral(
        "CREATE FUNCTION empresa_empresa.espera_lineas() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN PERFORM pg_advisory_xact_lock(4242); RETURN NEW; END$$; "
        "CREATE TRIGGER espera_lineas BEFORE INSERT ON empresa_empresa.lineasdoc "
        "FOR EACH STATEMENT EXECUTE FUNCTION empresa_empresa.espera_lineas()")));
    PGconn* otra = bd.conectar();
    PQclear(PQexec(otra, "SELECT pg_advisory_lock(4242)"));
    const int nPid = f.p->oMySQL->getTerminal();
    std::thread verdugo = terminarAlEsperar(bd, nPid);
    const bool lGrabado = f.mant->grabar();
    verdugo.join();
    PQclear(PQexec(otra, "SELECT pg_advisory_unlock(4242)"));
    PQfinish(otra);
    EXPECT_FALSE(lGrabado);
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos()[0].texto, TSQLconnection::ERROR_CONEXION_PERDIDA);
    EXPECT_EQ(tickets(bd), "0");
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.lineasdoc")), "0");
    EXPECT_TRUE(f.cab->lAppend);
    ui.olvidar();
    EXPECT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(tickets(bd), "1");
    EXPECT_EQ(PQpipelineStatus(f.p->oMySQL->hCon()), PQ_PIPELINE_OFF);
}

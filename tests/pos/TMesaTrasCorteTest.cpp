// An open table after its terminal's session was lost (the backend ended,
// or the server restarted: every session cut) against the real PostgreSQL:
// what the terminal says is what happened, and every line on its screen is
// either stored or still on screen with a message; a charge charges what
// the screen shows.
#include "RestauracionPrueba.h"

#include "db/TQuery.h"
#include "fakes/ProxyPG.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

enum class TCorte { Sesion, Servidor };

QString lineasDoc(const BaseDatosPrueba& bd, const QString& cTipo)
{
    return bd.valor(QStringLiteral("SELECT string_agg(trim(codart) || '×' || cantidad::float8, ',' ORDER BY codart, "
                                   "cantidad) FROM empresa_empresa.lineasdoc WHERE tipodoc='%1'")
                        .arg(cTipo));
}

// Another terminal (a process of its own) opens table n, adds units of A3
// and leaves it.
QString otroTerminalAnade(const BaseDatosPrueba& bd, int n, int nUnidades)
{
    bd.ejecutar(QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                               "('OTRO', 2, 'Otro', 1) ON CONFLICT DO NOTHING"));
    QProcess p;
    p.start(rutas::hijoTpv(), {bd.nombre(), "OTRO", "dejar", QString::number(n), QString::number(nUnidades)});
    if (!p.waitForFinished(60000))
        return QStringLiteral("no termina");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
}

struct PausasCortas {
    int nMax = TPGconnection::nMsPausaMaxima;
    PausasCortas() { TPGconnection::nMsPausaMaxima = 300; }
    ~PausasCortas() { TPGconnection::nMsPausaMaxima = nMax; }
};

void cortar(TCorte e, const BaseDatosPrueba& bd, ProxyPG& proxy, TPVPrueba& t)
{
    if (e == TCorte::Sesion)
        bd.terminarSesion(t.f->p->oMySQL->getTerminal());
    else
        proxy.cortarSesiones();
}

} // namespace

// The session is lost while the terminal is idle; its next action reconnects
// and goes through: it says nothing about a lost connection.
TEST(MesaTrasCorte, AccionTrasReconectarNoDiceQueNoSeGuardo)
{
    enum class TAccion { Abrir, CambiarDeMesa, Cobrar };
    const struct {
        const char* nombre;
        TCorte eCorte;
        TAccion eAccion;
    } aCasos[] = {
        {"sesión terminada, abrir", TCorte::Sesion, TAccion::Abrir},
        {"sesión terminada, otra mesa", TCorte::Sesion, TAccion::CambiarDeMesa},
        {"sesión terminada, cobrar", TCorte::Sesion, TAccion::Cobrar},
        {"servidor reiniciado, abrir", TCorte::Servidor, TAccion::Abrir},
        {"servidor reiniciado, otra mesa", TCorte::Servidor, TAccion::CambiarDeMesa},
        {"servidor reiniciado, cobrar", TCorte::Servidor, TAccion::Cobrar},
    };
    PausasCortas oPausas;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.mesa(5)); // stored, open again
        if (k.eAccion == TAccion::Abrir) {
            ASSERT_TRUE(t.mesa(0));
        }
        cortar(k.eCorte, bd, proxy, t);
        QThread::msleep(100);
        ui.olvidar();
        ui.nuevaAccion();
        bool lOk = false;
        switch (k.eAccion) {
        case TAccion::Abrir:
            lOk = t.mesa(5);
            EXPECT_EQ(t.m->numeroAbierto(), 5);
            break;
        case TAccion::CambiarDeMesa:
            lOk = t.mesa(6);
            EXPECT_EQ(t.m->numeroAbierto(), 6);
            break;
        case TAccion::Cobrar:
            cobroEnEfectivo(ui, D("50"), false);
            lOk = t.m->ClickBtnCobros();
            EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV'"), "1");
            break;
        }
        EXPECT_TRUE(lOk) << ui.textos().join('|').toStdString();
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(lineasDoc(bd, k.eAccion == TAccion::Cobrar ? "SV" : "TA"), "A2×1");
    }
}

// The session died unseen (a server that restarted without the terminal
// noticing): the table's look-up finds it gone when it is sent. The
// look-up is asked again on a new session and the table opens, silently.
TEST(MesaTrasCorte, SesionMuertaSinAvisoAlAbrirLaMesa)
{
    PausasCortas oPausas;
    for (int nMesa : {5, 6}) {
        SCOPED_TRACE(nMesa);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.mesa(0));
        proxy.cortarEnTexto("SELECT id FROM faccli WHERE tipodoc='TA'", ProxyPG::TCorte::AntesDelCommit);
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_TRUE(t.mesa(nMesa)) << ui.textos().join('|').toStdString();
        EXPECT_EQ(proxy.commitsCortados(), 1);
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(t.m->numeroAbierto(), nMesa);
        // Table 5 with its line; table 6 new, empty.
        EXPECT_EQ(t.m->isEmptyLineas(), nMesa == 6);
    }
}

// The server goes away the moment a save is stored, before the table's
// lock is let go: the save went through and nothing says it did not.
TEST(MesaTrasCorte, ServidorCaidoTrasGuardarNoDiceQueNoSeHizo)
{
    PausasCortas oPausas;
    for (bool lCobrar : {false, true}) {
        SCOPED_TRACE(lCobrar ? "cobrar" : "dejar");
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A3"));
        ui.olvidar();
        ui.nuevaAccion();
        proxy.cortarEnTexto("DELETE FROM syslock", ProxyPG::TCorte::AntesDelCommit, true);
        bool lOk = false;
        if (lCobrar) {
            cobroEnEfectivo(ui, D("50"), false);
            lOk = t.m->ClickBtnCobros();
        } else {
            lOk = t.mesa(0);
        }
        EXPECT_TRUE(lOk) << ui.textos().join('|').toStdString();
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(t.m->numeroAbierto(), 0);
        proxy.levantar();
        EXPECT_EQ(lineasDoc(bd, lCobrar ? "SV" : "TA"), "A2×1,A3×1");
    }
}

// Other terminals charge table 5 and open it anew again and again while
// this one tries to open it: it opens in the end; never "no se puede crear
// la mesa" for a table that exists.
TEST(MesaTrasCorte, MesaQueOtrosCobranSinPararSeAbreAlFinal)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, testigo) VALUES "
                            "('TA', '', 5, md5(random()::text))"));
    int nVeces = 0;
    t.f->cab->bPreEdit = [&](TMySQLdataset&) {
        if (nVeces < 20) {
            ++nVeces;
            bd.ejecutar(QStringLiteral("UPDATE empresa_empresa.faccli SET tipodoc='SV', seriefac='26', numfac=%1, "
                                       "testigo=md5(random()::text) WHERE tipodoc='TA' AND numfac=5;"
                                       "INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, testigo) VALUES "
                                       "('TA', '', 5, md5(random()::text))")
                            .arg(100 + nVeces));
        }
        return true;
    };
    ui.olvidar();
    EXPECT_TRUE(t.mesa(5)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
    EXPECT_EQ(nVeces, 20);
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV'"), "20");
    EXPECT_EQ(t.m->numeroAbierto(), 5);
    EXPECT_EQ(t.m->cab("id").toDecimal().toLongLong(),
              bd.valor("SELECT id FROM empresa_empresa.faccli WHERE tipodoc='TA' AND numfac=5").toLongLong());
}

// Terminal A holds table 5 and loses its session; it presses an article of
// the table again (its line grows), another terminal adds to the table and
// leaves it; A's save is refused and says so, A adds one more line and
// leaves or charges: every unit on A's screen is stored once, with the
// other terminal's, and a charge takes exactly the table A's screen showed.
TEST(MesaTrasCorte, LineasTrasPerderElBloqueoSeGuardanTodas)
{
    const struct {
        const char* nombre;
        TCorte eCorte;
        bool lCobrar;
    } aCasos[] = {
        {"sesión terminada, dejar", TCorte::Sesion, false},
        {"sesión terminada, cobrar", TCorte::Sesion, true},
        {"servidor reiniciado, dejar", TCorte::Servidor, false},
        {"servidor reiniciado, cobrar", TCorte::Servidor, true},
    };
    PausasCortas oPausas;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.mesa(5)); // stored, open again and held
        cortar(k.eCorte, bd, proxy, t);
        QThread::msleep(100);
        ui.olvidar();
        ui.nuevaAccion();
        ASSERT_TRUE(t.m->ClickBtnImage("A2")) << ui.textos().join('|').toStdString();
        ASSERT_EQ(otroTerminalAnade(bd, 5, 3), "GUARDADO");
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_FALSE(t.mesa(0));
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos().back().texto, MSG_MESA_CAMBIADA_OTRO.arg(QStringLiteral("la mesa 5")));
        EXPECT_EQ(t.m->numeroAbierto(), 5);
        ASSERT_TRUE(t.m->ClickBtnImage("A3"));
        ui.olvidar();
        ui.nuevaAccion();
        if (k.lCobrar) {
            TDecimal nEnPantalla;
            ui.responderDialogo(DLG_COBROS, [&](QVariantMap& d) {
                auto* m = d.value("mant").value<TMantTPV*>();
                nEnPantalla = m->cab("tfaccl").toDecimal();
                TMantCobrosTPV c(*m);
                c.efectivo = D("100");
                if (!c.aceptarCobro(false))
                    return 0;
                d.insert("cobrado", QVariant::fromValue(c.getTotalCobro()));
                d.insert("cambio", QVariant::fromValue(c.getCambio()));
                return 1;
            });
            EXPECT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
            EXPECT_EQ(lineasDoc(bd, "SV"), "A2×1,A2×1,A3×1,A3×3");
            EXPECT_EQ(lineasDoc(bd, "TA"), "");
            // What the payment took is the ticket's total and its lines'.
            EXPECT_EQ(TDecimal::val(bd.valor("SELECT tfaccl FROM empresa_empresa.faccli WHERE tipodoc='SV'")),
                      TDecimal::val(bd.valor("SELECT sum(tlineaii) FROM empresa_empresa.lineasdoc WHERE tipodoc='SV'")));
            EXPECT_EQ(TDecimal::val(bd.valor("SELECT tfaccl FROM empresa_empresa.faccli WHERE tipodoc='SV'")), nEnPantalla);
        } else {
            EXPECT_TRUE(t.mesa(0)) << ui.textos().join('|').toStdString();
            EXPECT_EQ(lineasDoc(bd, "TA"), "A2×1,A2×1,A3×1,A3×3");
        }
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(t.m->numeroAbierto(), 0);
    }
}

// Many terminals on one open table against the real PostgreSQL, other
// terminals being processes of their own (the child program) or sessions of
// the test: every unit a terminal was told it saved is stored, once; a
// charge is a whole ticket or nothing; a terminal whose lock was lost never
// writes over another's work, and is told; a cut connection says once what
// happened, and what it says is what the database holds.
#include "ConcurrenciaMesa.h"
#include "RestauracionPrueba.h"

#include "db/TQuery.h"
#include "hospitality/TMantCobraUnaParteMesa.h"
#include "hospitality/TMantMesas.h"
#include "fakes/ProxyPG.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

// "codart×units" of every line of open table n, in article order.
QString lineasMesa(const BaseDatosPrueba& bd, int n)
{
    return bd.valor(QStringLiteral("SELECT string_agg(trim(codart) || '×' || cantidad::float8, ',' ORDER BY codart, "
                                   "cantidad) FROM empresa_empresa.lineasdoc WHERE tipodoc='TA' AND seriefac='' AND "
                                   "numfac=%1")
                        .arg(n));
}

// Another terminal (a process of its own) opens table n, adds units of A3
// and leaves it.
QString otroTerminalDeja(const BaseDatosPrueba& bd, int n, int nUnidades)
{
    bd.ejecutar(QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                               "('OTRO', 2, 'Otro', 1) ON CONFLICT DO NOTHING"));
    QProcess p;
    p.start(rutas::hijoTpv(),
            {bd.nombre(), "OTRO", "dejar", QString::number(n), QString::number(nUnidades)});
    if (!p.waitForFinished(60000))
        return QStringLiteral("no termina");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

// Eight terminals on table 50, opening it, adding a line and leaving or
// charging it, round after round.
TEST(ConcurrenciaMesa, OchoTerminalesEnUnaMesa)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(DATOSDOCUMENTOS(bd));
    TResultadoMesa r = RONDASMESA(bd, 8, 6, 50, rutas::hijoTpv());
    ASSERT_TRUE(r.cError.isEmpty()) << S(r.cError) << S(r.informe());
    EXPECT_EQ(r.nUnidadesDichas, r.nUnidadesGuardadas) << S(r.informe());
    EXPECT_EQ(r.nMediasCobradas, 0) << S(r.informe());
    EXPECT_TRUE(r.aHuecos.isEmpty()) << S(r.informe());
    EXPECT_EQ(r.nTicketsDichos, r.nTickets) << S(r.informe());
    // Refusals are the concurrency control's own, said in words; never a
    // server's error text.
    for (auto it = r.aMensajes.cbegin(); it != r.aMensajes.cend(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("duplicate key")) || it.key().contains(QStringLiteral("ERROR:")))
            << S(it.key());
    // A table is refused only while another terminal has it open: some
    // rounds go through.
    EXPECT_GT(r.nRondasBien, 0) << S(r.informe());
}

// Terminal A holds table 5 with a line on screen; its server session ends.
// Another terminal then changes the table, or holds it, or nobody touches
// it. A's save never writes over the other's work: it is refused with the
// reason and A's line stays on screen; pressed again (once the other lets
// the table go) A's line joins the table as it is stored.
TEST(ConcurrenciaMesa, SesionPerdidaNoPisaElTrabajoDeOtroTerminal)
{
    enum class TOtro { Cambia, LaTiene, Nadie };
    const struct {
        const char* nombre;
        TOtro eOtro;
    } aCasos[] = {{"otro terminal la cambia", TOtro::Cambia}, {"otro terminal la tiene", TOtro::LaTiene},
                  {"nadie la toca", TOtro::Nadie}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        TPVPrueba t(bd, "Ninguna");
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        bd.terminarSesion(t.f->p->oMySQL->getTerminal());
        PGconn* otra = nullptr;
        if (k.eOtro == TOtro::Cambia) {
            ASSERT_EQ(otroTerminalDeja(bd, 5, 3), "GUARDADO");
        } else if (k.eOtro == TOtro::LaTiene) {
            // A live session holds the table's lock, as a terminal that has it open.
            otra = bd.conectar();
            const QByteArray c = QStringLiteral("DELETE FROM empresa_empresa.syslock WHERE tabla='faccli';"
                                                "INSERT INTO empresa_empresa.syslock (fecha, terminal, tabla, recno) "
                                                "SELECT current_date, pg_backend_pid(), 'faccli', id FROM "
                                                "empresa_empresa.faccli WHERE tipodoc='TA' AND numfac=5")
                                     .toUtf8();
            PQclear(PQexec(otra, c.constData()));
        }
        const QString cAntes = lineasMesa(bd, 5);
        ui.olvidar();
        ui.nuevaAccion();
        const bool lGuardada = t.mesa(0);
        if (k.eOtro == TOtro::Nadie) {
            // Nothing was lost: the lock is taken again and the save goes on, silently.
            EXPECT_TRUE(lGuardada) << ui.textos().join('|').toStdString();
            EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
            EXPECT_EQ(lineasMesa(bd, 5), "A2×1");
            continue;
        }
        EXPECT_FALSE(lGuardada);
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos().back().texto, (k.eOtro == TOtro::Cambia ? MSG_MESA_CAMBIADA_OTRO : MSG_MESA_EN_OTRO)
                                                .arg(QStringLiteral("la mesa 5")));
        // The other terminal's work is as it left it; A's line is still on A's screen.
        EXPECT_EQ(lineasMesa(bd, 5), cAntes);
        EXPECT_EQ(t.m->numeroAbierto(), 5);
        EXPECT_EQ(t.m->numLineasVenta(), 1);
        if (otra) {
            PQfinish(otra); // the other terminal lets the table go
            QThread::msleep(100);
        }
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_TRUE(t.mesa(0)) << ui.textos().join('|').toStdString();
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(lineasMesa(bd, 5), k.eOtro == TOtro::Cambia ? "A2×1,A3×3" : "A2×1");
    }
}

// The split dialog is on screen for table 5 (held by this terminal) when
// its server session ends, and its lock with it; another terminal adds to
// the table and leaves it. "Partir" splits nothing, says why once, and both
// terminals' lines stay on the table; pressed again it still splits nothing
// from lines that are not the table's any more. Untouched, the split goes on.
TEST(ConcurrenciaMesa, PartirLaMesaQueOtroTerminalCambiaMientras)
{
    const struct {
        const char* nombre;
        bool lOtro;
    } aCasos[] = {{"otro terminal añade a la mesa", true}, {"nadie la toca", false}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        TPVPrueba t(bd, "Ninguna");
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.m->ClickBtnImage("A3"));
        ASSERT_TRUE(t.mesa(5)); // stored and open again, as the dialog opens it
        TMantCobraUnaParteMesa d(t.f->p->oMySQL.get(), 5);
        ASSERT_TRUE(d.cargar());
        ASSERT_TRUE(d.addLinea(1));
        bd.terminarSesion(t.f->p->oMySQL->getTerminal());
        if (k.lOtro) {
            ASSERT_EQ(otroTerminalDeja(bd, 5, 3), "GUARDADO");
        }
        const QString cAntes = lineasMesa(bd, 5);
        ui.olvidar();
        ui.nuevaAccion();
        const qint64 n = d.aceptaSave(t.m);
        if (!k.lOtro) {
            EXPECT_EQ(n, 901) << ui.textos().join('|').toStdString();
            EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
            EXPECT_EQ(lineasMesa(bd, 5) + u'|' + lineasMesa(bd, 901), "A3×1|A2×1");
            continue;
        }
        EXPECT_EQ(n, 0);
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_EQ(lineasMesa(bd, 5), cAntes);
        EXPECT_EQ(cAntes, "A2×1,A3×1,A3×3");
        EXPECT_EQ(lineasMesa(bd, 901), "");
        // Pressed again: still nothing split from lines that are not the
        // table's, and nothing lost.
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_EQ(d.aceptaSave(t.m), 0);
        EXPECT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_EQ(lineasMesa(bd, 5), cAntes);
        EXPECT_EQ(lineasMesa(bd, 901), "");
        // The dialog given up, the sale screen lets the table go (it had
        // nothing of its own to add), and the table splits as it is now.
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_TRUE(t.mesa(0)) << ui.textos().join('|').toStdString();
        EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
        EXPECT_EQ(lineasMesa(bd, 5), cAntes);
        ASSERT_TRUE(t.mesa(5)) << ui.textos().join('|').toStdString();
        TMantCobraUnaParteMesa d2(t.f->p->oMySQL.get(), 5);
        ASSERT_TRUE(d2.cargar());
        ASSERT_TRUE(d2.addLinea(1));
        EXPECT_EQ(d2.aceptaSave(t.m), 901) << ui.textos().join('|').toStdString();
        // (the split shows lines of one sale as one)
        const QString cQueda = lineasMesa(bd, 5);
        EXPECT_TRUE(cQueda == "A3×1,A3×3" || cQueda == "A3×4") << S(cQueda);
        EXPECT_EQ(lineasMesa(bd, 901), "A2×1");
    }
}

// The connection cut while a table is charged: what the cashier reads is
// what the database holds, said once. Not stored, the table is as it was
// (its lines, no ticket, no number used); stored, the ticket's number is
// said; not known while the server is away, the next press of "Cobro"
// settles it without charging again.
TEST(ConcurrenciaMesa, CorteAlCobrarDiceLoQueQuedaGuardado)
{
    enum class TFin { NoGuardado, Guardado, Desconocido };
    const struct {
        const char* nombre;
        QByteArray cTexto; // the statement the cut falls on
        ProxyPG::TCorte eCorte;
        bool lCaer;
        TFin eFin;
    } aCasos[] = {
        {"antes del commit", "COMMIT", ProxyPG::TCorte::AntesDelCommit, false, TFin::NoGuardado},
        {"al buscar el número", "MAX(numfac)", ProxyPG::TCorte::AntesDelCommit, true, TFin::NoGuardado},
        {"respuesta del commit perdida", "COMMIT", ProxyPG::TCorte::TrasElCommit, false, TFin::Guardado},
        {"commit con el servidor caído", "COMMIT", ProxyPG::TCorte::TrasElCommit, true, TFin::Desconocido},
    };
    struct PausasCortas {
        int nMax = TPGconnection::nMsPausaMaxima;
        PausasCortas() { TPGconnection::nMsPausaMaxima = 300; }
        ~PausasCortas() { TPGconnection::nMsPausaMaxima = nMax; }
    } oPausas;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ProxyPG proxy(bd.servidor().host, bd.servidor().port);
        ASSERT_TRUE(proxy.ok());
        TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
        ASSERT_TRUE(t.ok());
        t.m->nMsEsperaComprobacion = 1500;
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        ASSERT_TRUE(t.m->ClickBtnImage("A3"));
        ASSERT_TRUE(t.mesa(5)); // stored and open again
        ui.olvidar();
        ui.nuevaAccion();
        cobroEnEfectivo(ui, D("50"), false);
        proxy.cortarEnTexto(k.cTexto, k.eCorte, k.lCaer);
        const bool lCobrado = t.m->ClickBtnCobros();
        EXPECT_EQ(proxy.commitsCortados(), 1);
        EXPECT_EQ(lCobrado, k.eFin == TFin::Guardado);
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        const QString cVisto = ui.vistos().back().texto;
        const QString cTickets = bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV'");
        switch (k.eFin) {
        case TFin::NoGuardado:
            EXPECT_EQ(cVisto, TSQLconnection::ERROR_CONEXION_PERDIDA);
            EXPECT_EQ(cTickets, "0");
            EXPECT_EQ(lineasMesa(bd, 5), "A2×1,A3×1");
            EXPECT_EQ(t.m->numeroAbierto(), 5);
            break;
        case TFin::Guardado:
            EXPECT_EQ(cVisto, MSG_GUARDADO_TRAS_CORTE.arg(QStringLiteral("TICKETS-FACTURAS 26/1")));
            EXPECT_EQ(cTickets, "1");
            EXPECT_EQ(lineasMesa(bd, 5), "");
            break;
        case TFin::Desconocido:
            EXPECT_EQ(cVisto, MSG_DESENLACE_DESCONOCIDO.arg(QStringLiteral("MESA 5")));
            EXPECT_EQ(cTickets, "1");
            EXPECT_EQ(t.m->numeroAbierto(), 5);
            break;
        }
        if (k.lCaer)
            proxy.levantar();
        QThread::msleep(400); // past the reconnection pause
        // Charged again: a ticket stored is never stored twice, nor its number skipped.
        ui.olvidar();
        ui.nuevaAccion();
        if (k.eFin != TFin::Desconocido)
            cobroEnEfectivo(ui, D("50"), false);
        if (k.eFin != TFin::Guardado) {
            EXPECT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
            if (k.eFin == TFin::Desconocido) {
                ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
                EXPECT_EQ(ui.vistos().back().texto, MSG_YA_GUARDADO.arg(QStringLiteral("TICKETS-FACTURAS 26/1")));
                EXPECT_TRUE(ui.sinRespuestasPendientes()); // no second payment
            } else {
                EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
            }
        }
        EXPECT_EQ(bd.valor("SELECT string_agg(trim(seriefac) || '/' || numfac, ',') FROM empresa_empresa.faccli"),
                  "26/1");
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE tipodoc='SV' AND numfac=1"), "2");
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.histcobpag WHERE tipodoc='SV' AND numfac=1"), "1");
    }
}

// With the server away, opening a table (new or stored) is one message:
// the lost connection, and nothing about the table.
TEST(ConcurrenciaMesa, ServidorCaidoAlAbrirMesaUnMensaje)
{
    struct PausasCortas {
        int nMax = TPGconnection::nMsPausaMaxima;
        PausasCortas() { TPGconnection::nMsPausaMaxima = 300; }
        ~PausasCortas() { TPGconnection::nMsPausaMaxima = nMax; }
    } oPausas;
    PREPARA(bd);
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    TPVPrueba t(bd, "Ninguna", QString(), bd.conninfoPorPuerto(proxy.puerto()));
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.mesa(0));
    proxy.caer();
    for (int nMesa : {5, 6}) {
        SCOPED_TRACE(nMesa);
        ui.olvidar();
        ui.nuevaAccion();
        EXPECT_FALSE(t.mesa(nMesa));
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_TRUE(ui.vistos().back().texto == TQuery::TEXTO_PERDIDA_DEFINITIVA ||
                    ui.vistos().back().texto == TQuery::TEXTO_PERDIDA)
            << ui.vistos().back().texto.toStdString();
        EXPECT_EQ(t.m->numeroAbierto(), 0);
    }
    proxy.levantar();
}

// A terminal that ends in the middle of a sale (killed with two lines rung
// up) leaves no empty card: the next start clears it away. A table that a
// live terminal has just opened, empty, stays.
TEST(ConcurrenciaMesa, CuentaVaciaDeUnTerminalCaidoSeLimpiaAlArrancar)
{
    PREPARA(bd);
    // The table the dead terminal had open, as it left it: its header stored
    // when it was opened, its lines never.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('TA', '', 7), "
                            "('TA', '', 8), ('TA', '', 9);"
                            "INSERT INTO empresa_empresa.lineasdoc (tipodoc, seriefac, numfac, codart, cantidad) VALUES "
                            "('TA', '', 9, 'A3', 2)"));
    // Table 8 is open, still empty, in a live terminal.
    PGconn* otra = bd.conectar();
    PQclear(PQexec(otra, "CREATE TABLE IF NOT EXISTS empresa_empresa.syslock (id SERIAL PRIMARY KEY, fecha DATE, "
                         "terminal DECIMAL(10,0), tabla VARCHAR(20), recno DECIMAL(32,0));"
                         "INSERT INTO empresa_empresa.syslock (fecha, terminal, tabla, recno) SELECT current_date, "
                         "pg_backend_pid(), 'faccli', id FROM empresa_empresa.faccli WHERE numfac=8"));
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(bd.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM empresa_empresa.faccli"), "8,9");
    PQfinish(otra);
}

// Terminals killed (SIGKILL) at a random moment while they play on table 50,
// often in the middle of a save or a charge; then a terminal starts. What
// each was told it saved is stored; what the round in flight did is stored
// whole or not at all; no half-charged document, no gap in the series, no
// empty card left behind.
TEST(ConcurrenciaMesa, TerminalMatadoAMitadNoDejaNadaAMedias)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                            "('MUERE', 3, 'Muere', 1)"));
    QRandomGenerator r(11);
    qint64 nDichas = 0;
    int nTicketsDichos = 0;
    const int nMuertes = 4;
    for (int i = 0; i < nMuertes; ++i) {
        QProcess p;
        p.start(rutas::hijoTpv(), {bd.nombre(), "MUERE", "mesa", "50", "40", QString::number(500 + i)});
        ASSERT_TRUE(p.waitForStarted(30000));
        // Some rounds told, then the kill somewhere in the next one.
        const int nLineas = 1 + int(r.bounded(4));
        QStringList aLineas;
        while (aLineas.size() < nLineas && p.waitForReadyRead(60000))
            while (p.canReadLine())
                aLineas << QString::fromUtf8(p.readLine()).trimmed();
        QThread::msleep(r.bounded(400));
        p.kill();
        p.waitForFinished(10000);
        aLineas << QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& l : std::as_const(aLineas)) {
            const QStringList c = l.trimmed().split(u' ');
            if (c.value(0) == u"GUARDADO" || c.value(0) == u"COBRADO")
                nDichas += c.value(2).toLongLong();
            nTicketsDichos += c.value(0) == u"COBRADO";
        }
    }
    TPVPrueba t(bd, "Ninguna"); // a terminal starts
    ASSERT_TRUE(t.ok());
    const qint64 nGuardadas = bd.valor("SELECT COALESCE(sum(cantidad), 0)::bigint FROM empresa_empresa.lineasdoc").toLongLong();
    const int nTickets = bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV'").toInt();
    // Each killed round may have stored its line (1 to 5 units) or its ticket before it could say so.
    EXPECT_GE(nGuardadas, nDichas);
    EXPECT_LE(nGuardadas, nDichas + 5 * nMuertes);
    EXPECT_GE(nTickets, nTicketsDichos);
    EXPECT_LE(nTickets, nTicketsDichos + nMuertes);
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.faccli f WHERE (tipodoc='TA' AND seriefac<>'') OR NOT "
                       "EXISTS (SELECT 1 FROM empresa_empresa.lineasdoc l WHERE l.tipodoc=f.tipodoc AND "
                       "l.seriefac=f.seriefac AND l.numfac=f.numfac) OR (tipodoc='SV' AND NOT EXISTS (SELECT 1 FROM "
                       "empresa_empresa.histcobpag h WHERE h.tipodoc=f.tipodoc AND h.seriefac=f.seriefac AND "
                       "h.numfac=f.numfac))"),
              "0");
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc l WHERE NOT EXISTS (SELECT 1 FROM "
                       "empresa_empresa.faccli f WHERE l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND "
                       "l.numfac=f.numfac)"),
              "0");
    EXPECT_EQ(bd.valor("SELECT count(*) FROM generate_series(1, (SELECT COALESCE(max(numfac), 0) FROM "
                       "empresa_empresa.faccli WHERE tipodoc='SV')) n WHERE NOT EXISTS (SELECT 1 FROM "
                       "empresa_empresa.faccli WHERE tipodoc='SV' AND numfac=n)"),
              "0");
    // The table still opens and takes a line.
    ASSERT_TRUE(t.mesa(50)) << ui.textos().join('|').toStdString();
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    EXPECT_TRUE(t.mesa(0)) << ui.textos().join('|').toStdString();
}

// A table created by one terminal is not an empty table left behind: another
// terminal starting between its creation and its lock leaves it alone.
TEST(ConcurrenciaMesa, MesaRecienCreadaSobreviveAlArranqueDeOtroTerminal)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    bool lHecho = false;
    QString cOtro;
    t.f->cab->bPreEdit = [&](TMySQLdataset&) {
        if (!lHecho) {
            lHecho = true;
            cOtro = otroTerminalDeja(bd, 9, 1); // starts, clears empty tables, leaves table 9
        }
        return true;
    };
    ui.olvidar();
    EXPECT_TRUE(t.mesa(7)) << ui.textos().join('|').toStdString();
    ASSERT_TRUE(lHecho);
    EXPECT_EQ(cOtro, "GUARDADO");
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    EXPECT_TRUE(t.mesa(0)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(lineasMesa(bd, 7), "A2×1");
    EXPECT_EQ(lineasMesa(bd, 9), "A3×1");
}

// Letters left on the keypad (a scanner, the keyboard) are no quantity nor
// price: refused with a message, and the line stays as it was.
TEST(ConcurrenciaMesa, TextoQueNoEsNumeroNoBorraLaLinea)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    const TDecimal nTotal = t.m->cab("tfaccl").toDecimal();
    // "1e3" would read as a thousand.
    for (const auto& [cTecla, cTexto] : {std::pair{"cantidad", "dos"}, {"precio", "dos"}, {"articulo", "dos"},
                                         {"cantidad", "1e3"}, {"precio", "2E1"}}) {
        SCOPED_TRACE(std::string(cTecla) + " " + cTexto);
        ui.olvidar();
        for (QChar c : QString::fromLatin1(cTexto))
            t.m->leeTecla(c);
        const QString cTec = QString::fromLatin1(cTecla);
        const bool lOk = cTec == u"cantidad" ? t.m->ClickBtnCantidad()
                         : cTec == u"precio" ? t.m->ClickBtnPrecio()
                                              : t.m->ClickBtnImage("A3");
        EXPECT_FALSE(lOk);
        ASSERT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos().back().texto, MSG_NO_ES_NUMERO.arg(QString::fromLatin1(cTexto)));
        EXPECT_EQ(t.m->numLineasVenta(), 1);
        EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), nTotal);
        EXPECT_EQ(t.m->visor(), "");
    }
    // Figures still work.
    t.teclas("3");
    EXPECT_TRUE(t.m->ClickBtnCantidad());
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), nTotal * TDecimal(3));
}

// Chaos on one open table, run by hand (scripts/caos-mesa starts it on a
// private server with fsync on):
//   vantora_caos_mesa [TERMINALES [RONDAS [MODO]]]
// TERMINALES touch terminals (8) play RONDAS rounds (25) on table 50, each
// opening it, adding a line and leaving or charging it. MODO:
//   calma     nothing else happens;
//   sesiones  (the default) a session of a terminal is ended by the server
//             now and then, as a network blip would end it;
//   servidor  besides, the server is stopped hard and started again now and
//             then (needs VANTORA_CAOS_PGCTL: the command that restarts it).
// Prints the figures: units the terminals were told were saved against the
// units stored, tickets, half-way documents, gaps in the series and every
// message the cashiers read. Ends with 1 when a unit, a ticket or a number
// went missing.
#include "pos/ConcurrenciaMesa.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int nTerminales = a.size() > 1 ? a.at(1).toInt() : 8;
    const int nRondas = a.size() > 2 ? a.at(2).toInt() : 25;
    const QString cModo = a.size() > 3 ? a.at(3) : QStringLiteral("sesiones");
    const QString cHijo = QCoreApplication::applicationDirPath() + QStringLiteral("/vantora_tpv_hijo");
    const QByteArray cReinicio = qgetenv("VANTORA_CAOS_PGCTL");
    if (cModo == u"servidor" && cReinicio.isEmpty()) {
        std::fprintf(stderr, "el modo servidor necesita VANTORA_CAOS_PGCTL\n");
        return 2;
    }

    BaseDatosPrueba bd;
    if (!bd.ok() || !DATOSDOCUMENTOS(bd)) {
        std::fprintf(stderr, "sin base de datos: %s\n", qPrintable(bd.error()));
        return 2;
    }
    int nSesionesCortadas = 0, nReinicios = 0;
    auto caos = [&](const std::atomic<bool>& lFin) {
        QRandomGenerator r(7);
        PGconn* c = nullptr;
        while (!lFin) {
            QThread::msleep(200 + r.bounded(1300));
            if (lFin)
                break;
            if (cModo == u"servidor" && r.bounded(6) == 0) {
                if (c)
                    PQfinish(c);
                c = nullptr;
                if (std::system(cReinicio.constData()) == 0)
                    ++nReinicios;
                continue;
            }
            if (!c || PQstatus(c) != CONNECTION_OK) {
                if (c)
                    PQfinish(c);
                c = bd.conectar();
            }
            // One session of a terminal, at random, ends as a blip would end it
            // (not one still starting: a terminal that cannot start is not a sale).
            const QByteArray cSql = QStringLiteral("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid)) FROM "
                                                   "(SELECT pid FROM pg_stat_activity WHERE datname = '%1' AND pid <> "
                                                   "pg_backend_pid() AND backend_type = 'client backend' AND backend_start < now() - "
                                                   "interval '2 s' ORDER BY "
                                                   "random() LIMIT 1) s")
                                        .arg(bd.nombre())
                                        .toUtf8();
            if (cModo != u"calma") {
                PGresult* res = PQexec(c, cSql.constData());
                if (PQresultStatus(res) == PGRES_TUPLES_OK)
                    nSesionesCortadas += QByteArray(PQgetvalue(res, 0, 0)).toInt();
                PQclear(res);
            }
        }
        if (c)
            PQfinish(c);
    };
    QElapsedTimer t;
    t.start();
    const TResultadoMesa r = RONDASMESA(bd, nTerminales, nRondas, 50, cHijo, caos, 3600000);
    std::printf("%d terminales × %d rondas en la mesa 50, modo %s: %.1f s, %d sesiones cortadas, %d reinicios\n",
                nTerminales, nRondas, qPrintable(cModo), t.elapsed() / 1000.0, nSesionesCortadas, nReinicios);
    std::printf("%s\n", qPrintable(r.informe()));
    if (!r.cError.isEmpty())
        std::printf("ERROR: %s\n", qPrintable(r.cError));
    const bool lBien = r.cError.isEmpty() && r.nUnidadesDichas == r.nUnidadesGuardadas && r.nMediasCobradas == 0 &&
                       r.aHuecos.isEmpty() && r.nTicketsDichos == r.nTickets;
    return lBien ? 0 : 1;
}

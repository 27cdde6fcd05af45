#pragma once
// Terminals on one open table, each a process of its own (the child program
// vantora_tpv_hijo in its "mesa" mode), and what they said set against what
// the database holds. The concurrency test and the chaos program by hand
// (tests/tools/vantora_caos_mesa) share it; it needs no test framework.
#include "documents/DatosDocPrueba.h"
#include "documents/TMantDoc.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct TResultadoMesa {
    QString cError;               // the run itself failed (a child did not start or end)
    int nRondas = 0;              // rounds played by every terminal
    int nRondasBien = 0;          // rounds whose leave or charge was said to go through
    qint64 nUnidadesDichas = 0;   // units the terminals were told were saved
    qint64 nUnidadesGuardadas = 0; // units the database holds (tickets and open tables)
    int nTicketsDichos = 0;       // charges the terminals were told went through
    int nTickets = 0;             // tickets stored
    int nMediasCobradas = 0;      // headers or lines left half-way (see RONDASMESA)
    QList<qint64> aHuecos;        // numbers missing in the ticket series
    QMap<QString, int> aMensajes; // every message shown, with how often
    QString informe() const
    {
        QStringList a{QStringLiteral("rondas %1 (bien %2)").arg(nRondas).arg(nRondasBien),
                      QStringLiteral("unidades dichas %1, guardadas %2").arg(nUnidadesDichas).arg(nUnidadesGuardadas),
                      QStringLiteral("tickets dichos %1, guardados %2").arg(nTicketsDichos).arg(nTickets),
                      QStringLiteral("documentos a medias %1").arg(nMediasCobradas),
                      QStringLiteral("huecos %1").arg(aHuecos.size())};
        for (auto it = aMensajes.cbegin(); it != aMensajes.cend(); ++it)
            a << QStringLiteral("  %1 × %2").arg(it.value(), 4).arg(it.key());
        return a.join(u'\n');
    }
};

// A message's text without the particulars that change from one to another
// (numbers), so that the same message is counted once.
inline QString MENSAJEGENERICO(const QString& c)
{
    static const QRegularExpression re(QStringLiteral("\\d+"));
    return QString(c).replace(re, QStringLiteral("#")).simplified();
}

// nTerminales processes of cPrograma play nRondas rounds on table nMesa of
// bd; bCaos, when given, runs on a thread of its own until they end (it is
// told to stop through the flag). Stored units are those of every line
// (tickets and open tables); half-way documents are open-table headers with
// a series, tickets without lines or without their payment, and lines
// without their header.
inline TResultadoMesa RONDASMESA(const BaseDatosPrueba& bd, int nTerminales, int nRondas, int nMesa,
                                 const QString& cPrograma,
                                 const std::function<void(const std::atomic<bool>&)>& bCaos = {},
                                 int nMsLimite = 600000)
{
    TResultadoMesa r;
    QStringList aFilas;
    for (int t = 1; t <= nTerminales; ++t)
        aFilas << QStringLiteral("('T%1', %1, 'T%1', 1)").arg(t);
    if (!bd.ejecutar(QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) "
                                    "VALUES ") +
                     aFilas.join(u','))) {
        r.cError = QStringLiteral("no se pudieron crear los terminales");
        return r;
    }
    std::vector<std::unique_ptr<QProcess>> aHijos;
    for (int t = 1; t <= nTerminales; ++t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(cPrograma, {bd.nombre(), QStringLiteral("T%1").arg(t), QStringLiteral("mesa"), QString::number(nMesa),
                             QString::number(nRondas), QString::number(1000 + t)});
        if (!p->waitForStarted(30000)) {
            r.cError = QStringLiteral("no arranca ") + cPrograma;
            return r;
        }
        aHijos.push_back(std::move(p));
    }
    std::atomic<bool> lFin{false};
    std::thread hCaos;
    if (bCaos)
        hCaos = std::thread([&] { bCaos(lFin); });
    QList<QStringList> aSalidas;
    QElapsedTimer oReloj;
    oReloj.start();
    for (auto& p : aHijos) {
        const bool lAcabo = p->waitForFinished(int(qMax<qint64>(1000, nMsLimite - oReloj.elapsed())));
        if (!lAcabo) {
            p->kill();
            p->waitForFinished(10000);
            r.cError = QStringLiteral("un terminal no terminó a tiempo");
        }
        aSalidas << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        const QString cErr = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            r.cError += QStringLiteral("terminal terminado con error: ") + cErr;
    }
    lFin = true;
    if (hCaos.joinable())
        hCaos.join();

    // What every terminal was told. A save whose outcome was left open is
    // counted when its terminal is later told it was stored.
    const QString cDesconocido = MSG_DESENLACE_DESCONOCIDO.section(u'%', 0, 0).trimmed();
    const QString cPendienteSi =
        TPGconnection::MSG_PENDIENTE_GRABADO.section(u'%', 1).mid(1).section(QStringLiteral("\r\n"), 0, 0).trimmed();
    QSet<qint64> aNumerosDichos;
    for (const QStringList& aLineas : aSalidas) {
        int nPendiente = 0; // units of a save left open, waiting for its outcome
        for (const QString& l : aLineas) {
            const QStringList c = l.split(u' ');
            if (c.value(0) == u"GUARDADO" || c.value(0) == u"COBRADO") {
                ++r.nRondas;
                ++r.nRondasBien;
                r.nUnidadesDichas += c.value(2).toLongLong();
                if (c.value(0) == u"COBRADO") {
                    ++r.nTicketsDichos;
                    aNumerosDichos.insert(c.value(3).toLongLong());
                }
            } else if (c.value(0) == u"FALLO") {
                ++r.nRondas;
            } else if (c.value(0) == u"MSG") {
                const QString cTexto = l.section(u' ', 2);
                ++r.aMensajes[MENSAJEGENERICO(cTexto)];
                if (cTexto.startsWith(cDesconocido)) {
                    // The units of this round's save: on its FALLO line.
                    nPendiente = -1;
                } else if (nPendiente > 0 && cTexto.contains(cPendienteSi)) {
                    r.nUnidadesDichas += nPendiente;
                    nPendiente = 0;
                }
            }
            if (c.value(0) == u"FALLO" && nPendiente == -1)
                nPendiente = c.value(2).toInt();
        }
    }

    r.nUnidadesGuardadas = bd.valor(QStringLiteral("SELECT COALESCE(sum(cantidad), 0)::bigint FROM "
                                                   "empresa_empresa.lineasdoc"))
                               .toLongLong();
    r.nTickets = bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV'")).toInt();
    r.nMediasCobradas =
        bd.valor(QStringLiteral(
                     "SELECT (SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='TA' AND seriefac<>'') + "
                     "(SELECT count(*) FROM empresa_empresa.faccli f WHERE tipodoc='SV' AND (NOT EXISTS (SELECT 1 FROM "
                     "empresa_empresa.lineasdoc l WHERE l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND "
                     "l.numfac=f.numfac) OR NOT EXISTS (SELECT 1 FROM empresa_empresa.histcobpag h WHERE "
                     "h.tipodoc=f.tipodoc AND h.seriefac=f.seriefac AND h.numfac=f.numfac))) + "
                     "(SELECT count(*) FROM empresa_empresa.lineasdoc l WHERE NOT EXISTS (SELECT 1 FROM "
                     "empresa_empresa.faccli f WHERE l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND "
                     "l.numfac=f.numfac))"))
            .toInt();
    const QStringList aHuecos =
        bd.valor(QStringLiteral("SELECT string_agg(n::text, ',') FROM generate_series(1, (SELECT COALESCE(max(numfac), 0) "
                                "FROM empresa_empresa.faccli WHERE tipodoc='SV')) n WHERE NOT EXISTS (SELECT 1 FROM "
                                "empresa_empresa.faccli WHERE tipodoc='SV' AND numfac=n)"))
            .split(u',', Qt::SkipEmptyParts);
    for (const QString& h : aHuecos)
        r.aHuecos << h.toLongLong();
    for (qint64 n : aNumerosDichos)
        if (bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='SV' AND numfac=%1").arg(n)) !=
            u"1")
            r.cError += QStringLiteral("ticket %1 dicho y no guardado; ").arg(n);
    return r;
}

// Several terminals saving in one series at the same time, each a process
// of its own; and a terminal killed in the middle of a save.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>
#include <vector>
#include "RutasPrueba.h"

namespace {

QString programaHijo()
{
    return rutas::hijoDocumentos();
}

// Every header of the tickets with the remarks it carries.
std::map<QString, qint64> cabeceras(const BaseDatosPrueba& bd, std::map<QString, TDecimal>* aTotales = nullptr)
{
    std::map<QString, qint64> m;
    PGconn* c = bd.conectar();
    PGresult* r = PQexec(c, "SELECT trim(observa), numfac, tfaccl FROM empresa_empresa.faccli WHERE tipodoc='SV'");
    for (int i = 0; i < PQntuples(r); ++i) {
        m[QString::fromUtf8(PQgetvalue(r, i, 0))] = QByteArray(PQgetvalue(r, i, 1)).toLongLong();
        if (aTotales)
            (*aTotales)[QString::fromUtf8(PQgetvalue(r, i, 0))] = TDecimal::val(QString::fromLatin1(PQgetvalue(r, i, 2)));
    }
    PQclear(r);
    PQfinish(c);
    return m;
}

} // namespace

// 16 terminals × 40 tickets in one series that starts empty: a busy series
// waits for the other terminal's save rather than refusing, so every save
// stores its whole ticket; no number is used twice and the numbers run 1..N.
TEST(ConcurrenciaDocumentos, DieciseisTerminalesEnUnaSerie)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(DATOSDOCUMENTOS(bd));
    constexpr int nTerminales = 16;
    constexpr int nDocumentos = 40;
    std::vector<std::unique_ptr<QProcess>> aHijos;
    for (int t = 0; t < nTerminales; ++t) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(programaHijo(), {bd.nombre(), "serie", QString::number(nDocumentos), QString("t%1").arg(t)});
        ASSERT_TRUE(p->waitForStarted(30000)) << programaHijo().toStdString();
        aHijos.push_back(std::move(p));
    }
    QList<QStringList> aSalidas;
    for (auto& p : aHijos) {
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        aSalidas << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    std::map<QString, TDecimal> aTotales;
    const std::map<QString, qint64> aCab = cabeceras(bd, &aTotales);
    QSet<qint64> aNumeros;
    int nGrabados = 0, nOcupados = 0;
    for (int t = 0; t < nTerminales; ++t) {
        ASSERT_EQ(aSalidas[t].size(), nDocumentos) << aSalidas[t].join('\n').toStdString();
        for (const QString& l : aSalidas[t]) {
            const QStringList c = l.split(u' ');
            const QString cMarca = QString("t%1-%2").arg(t).arg(c.value(1));
            if (c.first() == u"OK") {
                ++nGrabados;
                const auto it = aCab.find(cMarca);
                ASSERT_NE(it, aCab.end()) << cMarca.toStdString();
                EXPECT_EQ(it->second, c.value(2).toLongLong()) << cMarca.toStdString();
                // The page read back after the save shows that ticket: its
                // total to the cent and its one line.
                EXPECT_EQ(TDecimal::val(c.value(3)), aTotales[cMarca]) << l.toStdString();
                EXPECT_EQ(c.value(4), "1") << l.toStdString();
                EXPECT_EQ(TDecimal::val(c.value(5)), TDecimal(c.value(1).toInt() % 5 + 1)) << l.toStdString();
                EXPECT_FALSE(aNumeros.contains(it->second)) << it->second;
                aNumeros.insert(it->second);
            } else {
                ASSERT_EQ(c.first(), "OCUPADO") << l.toStdString();
                ++nOcupados;
                EXPECT_EQ(aCab.count(cMarca), 0u) << cMarca.toStdString();
            }
        }
    }
    EXPECT_EQ(nOcupados, 0);
    EXPECT_EQ(int(aCab.size()), nGrabados);
    for (qint64 n = 1; n <= nGrabados; ++n)
        EXPECT_TRUE(aNumeros.contains(n)) << n;
    // Every stored ticket is whole, and nothing stands without its ticket.
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc"), QString::number(nGrabados));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.vencimientos"), QString::number(nGrabados));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.histcobpag"), QString::number(nGrabados));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc l WHERE NOT EXISTS (SELECT 1 FROM "
                       "empresa_empresa.faccli f WHERE f.tipodoc=l.tipodoc AND f.seriefac=l.seriefac AND f.numfac=l.numfac)"),
              "0");
    RecordProperty("grabados", nGrabados);
    RecordProperty("ocupados", nOcupados);
}

// Another terminal holds the series for longer than a moment (3 s): the
// save shows that it waits, and stores the ticket once the series is free.
TEST(ConcurrenciaDocumentos, SerieOcupadaUnRatoSeEspera)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    TPGconnection otra(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(otra.Connect());
    TSerieNumeros s{"faccli", "numfac", {{"tipodoc", TValor("SV")}, {"seriefac", TValor("26")}}, 1, 999998, 0, {}, false,
                    false};
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_EQ(TNumerador(&otra, s).bloquear(), TNumerador::TResultado::Asignado);
    std::thread suelta([&] {
        QThread::msleep(3000);
        otra.EndTrans();
    });
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A1", TDecimal(2)));
    QElapsedTimer t;
    t.start();
    const bool lGrabado = f.mant->grabar();
    suelta.join();
    EXPECT_TRUE(lGrabado) << ui.textos().join('|').toStdString();
    EXPECT_GE(t.elapsed(), 2500);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.waitTextos().contains(TNumerador::MSG_ESPERANDO_SERIE.arg("SV/26"))) << ui.waitTextos().join('|').toStdString();
    EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
}

// A terminal killed (SIGKILL) while its save is half written leaves no part
// of the document, and the series is free for the next terminal.
TEST(ConcurrenciaDocumentos, TerminalMatadoAMitadDeGrabar)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(DATOSDOCUMENTOS(bd));
    struct {
        const char* tabla;
        const char* dentro; // header, lines and due dates its own transaction had written
    } aCasos[] = {{"lineasdoc", "DENTRO 1 0 0"}, {"vencimientos", "DENTRO 1 3 0"}, {"histcobpag", "DENTRO 1 3 1"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.tabla);
        QProcess p;
        p.start(programaHijo(), {bd.nombre(), "matar", k.tabla});
        ASSERT_TRUE(p.waitForStarted(30000));
        QString cSalida, cPid;
        QElapsedTimer t;
        t.start();
        while (!cSalida.contains("DENTRO") && t.elapsed() < 60000) {
            p.waitForReadyRead(1000);
            cSalida += QString::fromUtf8(p.readAllStandardOutput());
        }
        ASSERT_TRUE(cSalida.contains(k.dentro)) << cSalida.toStdString() << p.readAllStandardError().toStdString();
        for (const QString& l : cSalida.split('\n'))
            if (l.startsWith("PID "))
                cPid = l.mid(4).trimmed();
        ASSERT_FALSE(cPid.isEmpty());
        // Nobody else sees the half-written ticket.
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.faccli"), "0");
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        // The server ends the session of the dead terminal.
        t.restart();
        while (bd.valor("SELECT count(*) FROM pg_stat_activity WHERE pid=" + cPid) != "0" && t.elapsed() < 30000)
            QThread::msleep(50);
        EXPECT_EQ(bd.valor("SELECT count(*) FROM pg_stat_activity WHERE pid=" + cPid), "0");
        for (const char* tabla : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
            EXPECT_EQ(bd.valor(QString("SELECT count(*) FROM empresa_empresa.%1").arg(tabla)), "0") << tabla;
    }
    // The series the dead terminals were holding takes the next ticket at once.
    GuionPrueba ui;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.mant->nMsEsperaSerie = 200;
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", TDecimal(1)));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
}

// The number a new ticket shows is taken by a writer that does not use the
// series lock, committed first or while the save waits on it: the ticket is
// stored with the next number, whole, and nothing is said.
TEST(ConcurrenciaDocumentos, NumeroTomadoFueraDelBloqueoPasaAlSiguiente)
{
    for (const bool lMientras : {false, true}) {
        SCOPED_TRACE(lMientras ? "mientras espera" : "antes");
        PREPARA(bd);
        FormDocPrueba f(bd.conninfo());
        ASSERT_TRUE(f.lOk);
        ASSERT_TRUE(f.mant->nuevo() && f.linea(QStringLiteral("A1"), TDecimal(2)));
        const QString cSerie = f.mant->cab(QStringLiteral("seriefac")).toTexto().trimmed();
        const QString cTipo = f.mant->cab(QStringLiteral("tipodoc")).toTexto().trimmed();
        const qint64 nPropuesto = f.mant->cab(QStringLiteral("numfac")).toDecimal().toLongLong();
        ASSERT_GT(nPropuesto, 0);
        PGconn* otra = bd.conectar();
        const QByteArray cInsert = QStringLiteral("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, observa) "
                                                  "VALUES ('%1', '%2', %3, 'ajeno')")
                                       .arg(cTipo, cSerie)
                                       .arg(nPropuesto)
                                       .toUtf8();
        PQclear(PQexec(otra, "BEGIN"));
        PQclear(PQexec(otra, cInsert.constData()));
        std::thread confirma;
        if (lMientras) {
            const int nPid = f.p->oMySQL->getTerminal();
            // nPid by value: it ends with this block, before the thread is joined.
            confirma = std::thread([&, nPid] {
                QElapsedTimer t;
                t.start();
                while (bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND "
                                               "wait_event_type = 'Lock'")
                                    .arg(nPid)) != u"1" &&
                       t.elapsed() < 30000)
                    QThread::msleep(20);
                PQclear(PQexec(otra, "COMMIT"));
            });
        } else {
            PQclear(PQexec(otra, "COMMIT"));
        }
        const bool lGrabado = f.mant->grabar();
        if (confirma.joinable())
            confirma.join();
        PQfinish(otra);
        EXPECT_TRUE(lGrabado) << ui.textos().join(" | ").toStdString();
        EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(f.mant->cab(QStringLiteral("numfac")).toDecimal().toLongLong(), nPropuesto + 1);
        EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE numfac = %1")
                               .arg(nPropuesto + 1)),
                  "1");
        EXPECT_EQ(bd.valor(QStringLiteral("SELECT string_agg(coalesce(trim(observa), ''), ',' ORDER BY numfac) "
                                          "FROM empresa_empresa.faccli")),
                  "ajeno,");
    }
}

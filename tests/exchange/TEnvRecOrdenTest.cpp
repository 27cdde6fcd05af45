// Order and repetition of exchange packages, judged per sending terminal and
// its own numbering, never by the till's clock or the location's name: tills
// that share a name, clocks that go back, a package delivered twice, an old
// one that arrives late, and two receives of one folder at once (two
// processes on the real server).
#include "EntornoEnvRec.h"

#include "base/TFechas.h"
#include "db/TIniEmpresa.h"
#include "exchange/TPaqueteEnvRec.h"
#include "exchange/TenviarTPVtoCENTRAL.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "support/FicherosPrueba.h"

#include <QElapsedTimer>
#include <QThread>
#include "RutasPrueba.h"

namespace {

// A till of location cUbicacion (sending to CENTRAL) and the central office.
void PREPARAUBICACIONES(EntornoEnvRec& e, const QStringList& aTerminales, const QString& cUbicacion = "UBICACION")
{
    for (const QString& t : aTerminales)
        e.ubicacion(t, cUbicacion, {"CENTRAL"}, {"CENTRAL"});
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {cUbicacion});
}

// What a till sends at the time its clock shows: its articles (one, with
// this description) and its ticket cSerie/nNumero of that day. Central has
// neither afterwards: only the package brings them. The name of the package.
QString ENVIAR(EntornoEnvRec& e, const QString& cId, const QDateTime& dReloj, const QString& cDescripcion,
               const QString& cSerie, int nNumero = 1)
{
    const QDate d = dReloj.date();
    const QString cFecha = d.toString("yyyy-MM-dd");
    EXPECT_TRUE(e.sql(QString("DELETE FROM articu; INSERT INTO articu (codart, descart) VALUES ('A1', '%1');"
                              "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, tfaccl) VALUES "
                              "('SV', '%2', %3, '%4', 'TPV', 10)")
                          .arg(cDescripcion, cSerie)
                          .arg(nNumero)
                          .arg(cFecha)));
    TReloj::fijar(dReloj);
    auto s = e.hacer<TenviarTPVtoCENTRAL>(cId);
    EXPECT_TRUE(s->creaFilesEnviaArticulos());
    EXPECT_TRUE(s->creaFilesEnviaTickets(d));
    EXPECT_TRUE(s->creaZipEnvia()) << S(s->cError);
    const QStringList a = s->copyZipToDiskMultiUbica();
    TReloj::fijar(QDateTime());
    EXPECT_EQ(a.size(), 1);
    EXPECT_TRUE(e.sql(QString("DELETE FROM articu; DELETE FROM faccli WHERE seriefac = '%1' AND numfac = %2")
                          .arg(cSerie)
                          .arg(nNumero)));
    return a.value(0);
}

struct Recibido {
    int nAplicados = 0;
    QStringList aAvisos;
};

Recibido RECIBIR(EntornoEnvRec& e, GuionPrueba& ui)
{
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    ui.olvidar();
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    Recibido x;
    x.nAplicados = r->recibirTodos(r->getFilesDisk(), false);
    x.aAvisos = AVISOS(ui);
    return x;
}

QString TICKETS(EntornoEnvRec& e)
{
    return e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int, ',' ORDER BY seriefac, numfac) FROM faccli");
}

QString ARTICULOS(EntornoEnvRec& e)
{
    return e.texto("SELECT string_agg(trim(descart), ',') FROM articu");
}

QStringList PENDIENTES(EntornoEnvRec& e)
{
    return QDir(e.carpeta()).entryList({"*.pkzer"}, QDir::Files, QDir::Name);
}

bool HAYRECHAZADOS(EntornoEnvRec& e)
{
    return !QDir(e.carpeta() + "rechazados").entryList(QDir::Files).isEmpty();
}

QDateTime HORA(int nAnio, int nMes, int nDia, int h, int m, int s = 0)
{
    return QDateTime(QDate(nAnio, nMes, nDia), QTime(h, m, s));
}

} // namespace

// Two tills sharing the name every new terminal starts with, a till whose
// clock goes back, the hour that repeats when summer time ends, and two tills
// of one name sending in the same second: every package is applied, the
// masters of the last one sent stay, nothing is set aside or told.
TEST(TrecibirTPVinCENTRAL, OrdenPorTerminalYNumeroNoPorReloj)
{
    struct Caso {
        const char* que;
        const char* cPrimera;
        QDateTime dPrimera;
        const char* cSegunda;
        QDateTime dSegunda;
        bool lRecibirEntre; // central receives between the two sends
    } casos[] = {
        {"dos cajas UBICACION, la segunda con el reloj atrasado", "T-CAJA1", HORA(2026, 3, 2, 10, 0), "T-CAJA2",
         HORA(2026, 3, 2, 9, 58), true},
        {"una caja cuyo reloj se atrasa", "T-CAJA1", HORA(2026, 3, 2, 10, 0), "T-CAJA1", HORA(2026, 3, 2, 9, 0), true},
        {"la hora repetida del fin del horario de verano", "T-CAJA1", HORA(2026, 10, 25, 2, 30), "T-CAJA1",
         HORA(2026, 10, 25, 2, 10), true},
        {"dos cajas UBICACION en el mismo segundo", "T-CAJA1", HORA(2026, 3, 2, 10, 0), "T-CAJA2",
         HORA(2026, 3, 2, 10, 0), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        GuionPrueba ui;
        EntornoEnvRec e;
        REQUIERE_BD(e.bd);
        ASSERT_TRUE(e.lOk);
        PREPARAUBICACIONES(e, {"T-CAJA1", "T-CAJA2"});
        int nAplicados = 0;
        QStringList aAvisos;
        ENVIAR(e, c.cPrimera, c.dPrimera, "de la primera", "A");
        if (c.lRecibirEntre) {
            const Recibido r = RECIBIR(e, ui);
            nAplicados += r.nAplicados;
            aAvisos << r.aAvisos;
        }
        ENVIAR(e, c.cSegunda, c.dSegunda, "de la segunda", "B");
        EXPECT_EQ(PENDIENTES(e).size(), c.lRecibirEntre ? 1 : 2);
        const Recibido r = RECIBIR(e, ui);
        nAplicados += r.nAplicados;
        aAvisos << r.aAvisos;
        EXPECT_EQ(nAplicados, 2);
        EXPECT_TRUE(aAvisos.isEmpty()) << S(aAvisos.join('|'));
        EXPECT_EQ(S(TICKETS(e)), "A/1,B/1");
        EXPECT_EQ(S(ARTICULOS(e)), "de la segunda");
        EXPECT_TRUE(PENDIENTES(e).isEmpty());
        EXPECT_FALSE(HAYRECHAZADOS(e));
    }
}

// A package delivered again after it was applied is passed over with a line
// in the log and leaves the folder like an applied one: the data changed
// here since then stay, nothing is set aside. The same for a package of an
// older sender (no header), known by its name.
TEST(TrecibirTPVinCENTRAL, RepetidoSeSaltaConUnaLineaEnElLog)
{
    for (const bool lCabecera : {true, false}) {
        SCOPED_TRACE(lCabecera ? "con cabecera" : "de un programa anterior");
        GuionPrueba ui;
        EntornoEnvRec e;
        REQUIERE_BD(e.bd);
        ASSERT_TRUE(e.lOk);
        PREPARAUBICACIONES(e, {"T-CAJA1"}, "TIENDA1");
        QString cNombre;
        if (lCabecera) {
            cNombre = ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 10, 0), "enviado", "A");
        } else {
            cNombre = "TIENDA1-CENTRAL-20260302100000.pkzer";
            QJsonObject t;
            t["articu"] = QJsonObject{{"estructura", QJsonArray{QJsonArray{"codart", "C", 13, 0}, QJsonArray{"descart", "C", 50, 0}}},
                                      {"filas", QJsonArray{QJsonArray{"A1", "enviado"}}}};
            ASSERT_TRUE(PAQUETEPYTHON(QJsonObject{{"tablas", t}, {"clave", CLAVE_PRUEBA}}, e.carpeta() + cNombre));
        }
        ASSERT_FALSE(cNombre.isEmpty());
        QTemporaryDir dCopia;
        ASSERT_TRUE(QFile::copy(e.carpeta() + cNombre, dCopia.filePath(cNombre)));
        ASSERT_EQ(RECIBIR(e, ui).nAplicados, 1);
        ASSERT_EQ(S(ARTICULOS(e)), "enviado");
        ASSERT_TRUE(e.sql("UPDATE articu SET descart = 'cambiado aquí'"));

        ASSERT_TRUE(QFile::copy(dCopia.filePath(cNombre), e.carpeta() + cNombre));
        QTemporaryDir dHome;
        const QByteArray cAntes = qgetenv("VANTORA_HOME");
        qputenv("VANTORA_HOME", dHome.path().toUtf8());
        const Recibido r = RECIBIR(e, ui);
        qputenv("VANTORA_HOME", cAntes);
        EXPECT_EQ(r.nAplicados, 0);
        EXPECT_EQ(S(ARTICULOS(e)), "cambiado aquí");
        EXPECT_TRUE(PENDIENTES(e).isEmpty());
        EXPECT_FALSE(HAYRECHAZADOS(e));
        const QStringList aLog = QString::fromUtf8(LEERFICHERO(dHome.filePath("Log.txt"))).split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(aLog.filter(cNombre).filter("ya se había recibido").size(), 1) << S(aLog.join('|'));
        ASSERT_EQ(r.aAvisos.size(), 1) << S(r.aAvisos.join('|'));
        EXPECT_TRUE(r.aAvisos.first().contains(cNombre + " ya se había recibido")) << S(r.aAvisos.first());
    }
}

// A package made before another that was applied first (it travelled late)
// is applied when it never was: its own tickets arrive; what the newer
// package of the same till brought already (its articles, a ticket both
// carry, changed since at the till) stays as the newer left it, and the
// receive says so.
TEST(TrecibirTPVinCENTRAL, AnteriorNuncaAplicadoSeAplica)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    PREPARAUBICACIONES(e, {"T-CAJA1"});
    const auto comun = [&](int nTotal) {
        return e.sql(QString("DELETE FROM faccli WHERE seriefac = 'A' AND numfac = 9;"
                             "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, tfaccl) VALUES "
                             "('SV', 'A', 9, '2026-03-02', 'TPV', %1)")
                         .arg(nTotal));
    };
    ASSERT_TRUE(comun(10));
    const QString cPrimero = ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 10, 0), "antiguos", "A", 1);
    QTemporaryDir dRetenido;
    ASSERT_TRUE(QFile::rename(e.carpeta() + cPrimero, dRetenido.filePath(cPrimero)));
    ASSERT_TRUE(comun(99));
    ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 12, 0), "nuevos", "A", 2);
    ASSERT_TRUE(e.sql("DELETE FROM faccli"));
    ASSERT_EQ(RECIBIR(e, ui).nAplicados, 1);
    ASSERT_TRUE(QFile::rename(dRetenido.filePath(cPrimero), e.carpeta() + cPrimero));
    const Recibido r = RECIBIR(e, ui);
    EXPECT_EQ(r.nAplicados, 1);
    EXPECT_EQ(S(TICKETS(e)), "A/1,A/2,A/9");
    EXPECT_EQ(e.numero("SELECT tfaccl FROM faccli WHERE numfac = 9"), 99);
    EXPECT_EQ(S(ARTICULOS(e)), "nuevos");
    EXPECT_TRUE(PENDIENTES(e).isEmpty());
    EXPECT_FALSE(HAYRECHAZADOS(e));
    ASSERT_EQ(r.aAvisos.size(), 1) << S(r.aAvisos.join('|'));
    EXPECT_TRUE(r.aAvisos.first().contains(cPrimero + " es anterior")) << S(r.aAvisos.first());
    EXPECT_TRUE(r.aAvisos.first().contains("sus artículos y 1 de sus tickets")) << S(r.aAvisos.first());
}

// Each package says which terminal made it and its number among that
// terminal's packages to each destination: one after another, also across
// restarts (a new sender each time), every destination on its own, every
// terminal on its own; read by another program from the signed package.
TEST(TenviarTPVtoCENTRAL, NumeroPorTerminalYDestino)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('A1', 'Uno')"));
    e.ubicacion("T-CAJA1", "UBICACION", {"CENTRAL", "TIENDA2"}, {"CENTRAL", "TIENDA2"});
    e.ubicacion("T-CAJA2", "UBICACION", {"CENTRAL"}, {"CENTRAL"});
    const auto cabeceras = [&](const QString& cId) {
        auto s = e.hacer<TenviarTPVtoCENTRAL>(cId);
        EXPECT_TRUE(s->creaFilesEnviaArticulos());
        EXPECT_TRUE(s->creaZipEnvia()) << S(s->cError);
        QStringList a;
        for (const QString& p : s->aPaquetes) {
            QProcess pr;
            pr.start("/usr/bin/python3", {rutas::pruebas() + QStringLiteral("/exchange/leer_paquete.py"), p, CLAVE_PRUEBA});
            EXPECT_TRUE(pr.waitForFinished(30000));
            const QJsonObject o = QJsonDocument::fromJson(pr.readAllStandardOutput()).object();
            EXPECT_TRUE(o["firma_ok"].toBool());
            const QJsonObject c = o["tablas"].toObject()["cabecera"].toObject();
            const QJsonArray f = c["filas"].toArray().at(0).toArray();
            a << QFileInfo(p).fileName().section('-', 1, 1) + ':' + f.at(0).toString() + '#' +
                     QString::number(f.at(1).toInteger());
        }
        return a;
    };
    EXPECT_EQ(cabeceras("T-CAJA1"), QStringList({"CENTRAL:T-CAJA1#1", "TIENDA2:T-CAJA1#1"}));
    EXPECT_EQ(cabeceras("T-CAJA1"), QStringList({"CENTRAL:T-CAJA1#2", "TIENDA2:T-CAJA1#2"}));
    EXPECT_EQ(cabeceras("T-CAJA2"), QStringList({"CENTRAL:T-CAJA2#1"}));
    EXPECT_EQ(cabeceras("T-CAJA1"), QStringList({"CENTRAL:T-CAJA1#3", "TIENDA2:T-CAJA1#3"}));
}

// A header that a signed package carries but that is not right (no number,
// a number out of range, columns missing) refuses the package, said with its
// reason; it is kept aside, never applied.
TEST(TrecibirTPVinCENTRAL, CabeceraMalaSeRechaza)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    PREPARAUBICACIONES(e, {}, "TIENDA1");
    const QJsonArray aEstructura{QJsonArray{"idterminal", "C", 30, 0}, QJsonArray{"secuencia", "N", 15, 0}};
    struct Caso {
        const char* que;
        QJsonObject cabecera;
    } casos[] = {
        {"número cero", QJsonObject{{"estructura", aEstructura}, {"filas", QJsonArray{QJsonArray{"T-X", 0}}}}},
        {"número con decimales", QJsonObject{{"estructura", aEstructura}, {"filas", QJsonArray{QJsonArray{"T-X", 1.5}}}}},
        {"sin terminal", QJsonObject{{"estructura", aEstructura}, {"filas", QJsonArray{QJsonArray{"  ", 3}}}}},
        {"dos filas", QJsonObject{{"estructura", aEstructura},
                                  {"filas", QJsonArray{QJsonArray{"T-X", 3}, QJsonArray{"T-Y", 4}}}}},
        {"sin la columna del número",
         QJsonObject{{"estructura", QJsonArray{QJsonArray{"idterminal", "C", 30, 0}}}, {"filas", QJsonArray{QJsonArray{"T-X"}}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QDir(e.carpeta() + "rechazados").removeRecursively();
        const QString cNombre = "TIENDA1-CENTRAL-20260302100000.pkzer";
        QJsonObject t;
        t["articu"] = QJsonObject{{"estructura", QJsonArray{QJsonArray{"codart", "C", 13, 0}}},
                                  {"filas", QJsonArray{QJsonArray{"A1"}}}};
        t["cabecera"] = c.cabecera;
        ASSERT_TRUE(PAQUETEPYTHON(QJsonObject{{"tablas", t}, {"clave", CLAVE_PRUEBA}}, e.carpeta() + cNombre));
        const Recibido r = RECIBIR(e, ui);
        EXPECT_EQ(r.nAplicados, 0);
        EXPECT_EQ(e.numero("SELECT count(*) FROM articu"), 0);
        ASSERT_EQ(r.aAvisos.size(), 1) << S(r.aAvisos.join('|'));
        EXPECT_TRUE(r.aAvisos.first().contains(TPaqueteEnvRec::MSG_CABECERA_MAL)) << S(r.aAvisos.first());
        EXPECT_TRUE(QFile::exists(e.carpeta() + "rechazados/" + cNombre));
    }
}

// A company and a configuration made before the packages were numbered get
// their tables at the next start's schema check, and the exchange works.
TEST(TrecibirTPVinCENTRAL, EsquemasAnterioresRecibenSusTablas)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("DROP TABLE envrecaplicados"));
    ASSERT_TRUE(e.p->oZorvConexion->exec("DROP TABLE envrecsecuencias"));
    TIniEmpresa ic(e.p->oZorvConexion.get(), TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion());
    ASSERT_TRUE(ic.selectDatabase());
    TIniEmpresa ie(e.con(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO), TCatalogo::tablasEmpresa());
    ASSERT_TRUE(ie.selectDatabase());
    PREPARAUBICACIONES(e, {"T-CAJA1"});
    ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 10, 0), "enviado", "A");
    EXPECT_EQ(RECIBIR(e, ui).nAplicados, 1);
    EXPECT_EQ(S(ARTICULOS(e)), "enviado");
}

// Two terminals receive the same packages at once (two processes), from the
// shared folder or from the FTP server. The first applies a package while
// another session holds the articles; the second waits for it meanwhile.
// Each says what it did: every package is applied once, the one that did not
// apply it is told another receive did, nothing ends aside, nothing is said
// to stay in the folder or on the server.
TEST(TrecibirTPVinCENTRAL, DosRecepcionesALaVez)
{
    for (const bool lFtp : {false, true}) {
        SCOPED_TRACE(lFtp ? "servidor FTP" : "carpeta");
        GuionPrueba ui;
        EntornoEnvRec e;
        REQUIERE_BD(e.bd);
        ASSERT_TRUE(e.lOk);
        FtpFalso ftp;
        ASSERT_TRUE(ftp.ok());
        PREPARAUBICACIONES(e, {"T-CAJA1"});
        e.ubicacion("T-CENTRAL2", "CENTRAL", {}, {"UBICACION"});
        const QStringList aPaquetes = {ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 10, 0), "primeros", "A", 1),
                                       ENVIAR(e, "T-CAJA1", HORA(2026, 3, 2, 11, 0), "segundos", "A", 2)};
        ASSERT_EQ(PENDIENTES(e), aPaquetes);
        if (lFtp) {
            for (const QString& p : aPaquetes)
                ASSERT_TRUE(QFile::rename(e.carpeta() + p, ftp.home.filePath(p)));
            for (const char* cId : {"T-CENTRAL", "T-CENTRAL2"})
                ftp.configura(e.ajustes(cId));
        }
        const auto pendientes = [&]() { return lFtp ? ftp.ficheros() : PENDIENTES(e); };

        // Another session holds the articles: the first apply waits on it.
        TPGconnection otra(e.bd.conninfo(), e.texto("SELECT current_schema()"));
        ASSERT_TRUE(otra.Connect());
        otra.BeginTrans();
        ASSERT_TRUE(otra.exec("LOCK TABLE articu IN ACCESS SHARE MODE"));
        QTemporaryDir dHome;
        std::vector<std::unique_ptr<QProcess>> aHijos;
        for (const QString& cId : {QString("T-CENTRAL"), QString("T-CENTRAL2")}) {
            auto h = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("VANTORA_HOME", dHome.path());
            h->setProcessEnvironment(env);
            QStringList aArgs = {e.bd.nombre(), cId, e.ajustes(cId)};
            if (lFtp)
                aArgs << "ftp";
            h->start(rutas::hijoEnvRec(), aArgs);
            ASSERT_TRUE(h->waitForStarted(30000));
            aHijos.push_back(std::move(h));
        }
        // Both at once: one waiting on the articles, the other on it.
        QElapsedTimer t;
        t.start();
        qint64 nEsperando = 0;
        while (t.elapsed() < 120000) {
            // pg_locks alone: pg_stat_activity is a snapshot kept for the whole
            // transaction, and would never show receives that connected later.
            nEsperando = otra.valor("SELECT count(DISTINCT l.pid) FROM pg_locks l WHERE NOT l.granted AND "
                                    "l.database = (SELECT oid FROM pg_database WHERE datname = current_database())")
                             .toDecimal()
                             .toLongLong();
            if (nEsperando >= 2)
                break;
            QThread::msleep(50);
        }
        EXPECT_EQ(nEsperando, 2);
        otra.TerminarTrans(false, 0);

        int nAplicados = 0;
        QStringList aMensajes;
        for (auto& h : aHijos) {
            ASSERT_TRUE(h->waitForFinished(120000));
            const QString cSalida = QString::fromUtf8(h->readAllStandardOutput());
            EXPECT_EQ(h->exitCode(), 0) << S(cSalida) << h->readAllStandardError().toStdString();
            for (const QString& l : cSalida.split('\n', Qt::SkipEmptyParts)) {
                if (l.startsWith("APLICADOS "))
                    nAplicados += l.mid(10).toInt();
                else if (l.startsWith("MSG "))
                    aMensajes << l.mid(4);
            }
        }
        const QString cTodo = aMensajes.join('|');
        EXPECT_EQ(nAplicados, 2) << S(cTodo);
        // The one that did not apply a package says another receive did, once per package.
        for (const QString& p : aPaquetes)
            EXPECT_EQ(cTodo.count("El envío " + p + " lo ha recibido a la vez otra recepción"), 1) << S(cTodo);
        EXPECT_FALSE(cTodo.contains("sigue en")) << S(cTodo);
        EXPECT_FALSE(cTodo.contains("No se ha podido")) << S(cTodo);
        EXPECT_TRUE(pendientes().isEmpty()) << S(pendientes().join(','));
        EXPECT_FALSE(HAYRECHAZADOS(e));
        EXPECT_EQ(S(e.texto("SELECT count(*) FROM envrecaplicados")), "2");
        EXPECT_EQ(S(TICKETS(e)), "A/1,A/2");
        EXPECT_EQ(S(ARTICULOS(e)), "segundos");
    }
}

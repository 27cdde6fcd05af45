// Receiving an exchange package: 100,000 articles replaced and 50,000 ticket
// lines (5,000 tickets with their due dates and payments) replaced, the
// whole package in one transaction, as a central office receives a shop's
// day. Built by our sender from a company schema, applied by our receiver
// to the same schema (each round replaces what the last one wrote). Also at
// half the size, so that the memory peaks show whether memory grows with
// the package. Seconds, and the peak growth of resident memory.
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco.h"
#include "banco_pg.h"
#include "pico.h"
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/TPGconnection.h"
#include "exchange/TenviarTPVtoCENTRAL.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const ESQUEMA_ENVREC = "empresa_bench";

using banco::sql;
using banco::valor;

struct BaseEnvRec {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    PGconn* h = nullptr;
    QTemporaryDir dir;
    std::map<long, QString> aPaquetes; // lines -> package
    QString cError;                    // why the last package could not be made

    static BaseEnvRec& una()
    {
        static BaseEnvRec b;
        return b;
    }

    // A package with nLineas ticket lines (10 per ticket) and 2 x nLineas articles.
    QString paquete(long nLineas)
    {
        if (aPaquetes.count(nLineas))
            return aPaquetes[nLineas];
        const std::string n = std::to_string(nLineas);
        const std::string t = std::to_string(nLineas / 10);
        if (!sql(h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER") ||
            !sql(h, "TRUNCATE articu, faccli, lineasdoc, vencimientos, histcobpag, cierrac RESTART IDENTITY") ||
            !sql(h, "INSERT INTO articu (codart, descart, iva, pvp1, familia) SELECT 'A' || i, "
                    "'Artículo de prueba ñ ' || i, 21, 1.5 + i % 50, 'F' || (i % 40) FROM generate_series(1, " +
                        std::to_string(2 * nLineas) + ") i") ||
            !sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, codigoc, tfaccl) SELECT 'SV', "
                    "'T' || (i % 3), i, DATE '2026-03-01', 'TPV', 'C1', 10 + i % 7 FROM generate_series(1, " +
                        t + ") i") ||
            !sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, concepto, cantidad, precio, "
                    "iva, tlinea, fechamov) SELECT 'SV', 'T' || ((i / 10 + 1) % 3), i / 10 + 1, i % 10, 'A' || i, "
                    "'Línea ' || i, 1.5, 2.25, 21, 3.375, DATE '2026-03-01' FROM generate_series(0, " +
                        std::to_string(nLineas - 1) + ") i") ||
            !sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) SELECT 'SV', 'T' || (i % 3), "
                    "i, 1, 10 FROM generate_series(1, " + t + ") i") ||
            !sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) SELECT 'SV', 'T' || (i % 3), "
                    "i, 1, 10 FROM generate_series(1, " + t + ") i") ||
            !sql(h, "INSERT INTO cierrac (caja, ncierre, fechac) VALUES ('01', 1, DATE '2026-03-01')") ||
            !sql(h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER") || !sql(h, "VACUUM ANALYZE"))
            return {};
        TenviarTPVtoCENTRAL s(con.get(), con.get(), QStringLiteral("BENCH"));
        s.oConfig.cRuta = dir.filePath(QStringLiteral("envio.zrv"));
        s.oConfig.aClaves.insert(QStringLiteral("CENTRAL"), QStringLiteral("clave"));
        s.ubicaOrigen = QStringLiteral("TIENDA");
        s.ubicaDestino = {QStringLiteral("CENTRAL")};
        s.setPath(dir.filePath(QStringLiteral("intercambio")));
        if (!s.create() || !s.enviar(QStringLiteral("articu")) || !s.creaFilesEnviaTickets(QDate(2026, 3, 1)) ||
            !s.creaZipEnvia() || s.aPaquetes.isEmpty()) {
            cError = s.cError;
            return {};
        }
        const QString cDestino = dir.filePath(QStringLiteral("p%1-").arg(nLineas));
        QDir().mkpath(cDestino);
        const QString cNombre = QFileInfo(s.aPaquetes.first()).fileName();
        if (!QFile::copy(s.aPaquetes.first(), cDestino + u'/' + cNombre))
            return {};
        aPaquetes[nLineas] = cDestino + u'/' + cNombre;
        return aPaquetes[nLineas];
    }

private:
    BaseEnvRec()
    {
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        PGconn* c = bd->conectar();
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        TEjecutorEsquema ex(c);
        // The sender numbers its packages in a configuration table; here the
        // one connection serves as both, so that table lives beside the company's.
        TMotorEsquema motor(ex, QString::fromLatin1(ESQUEMA_ENVREC), TCatalogo::tablasEmpresa());
        TMotorEsquema motorConfig(ex, QString::fromLatin1(ESQUEMA_ENVREC), TCatalogo::tablasConfiguracion());
        QStringList errores;
        if (!motor.comprobar().lOk || !motorConfig.comprobar().lOk || !TInstaladorSQL::instalar(c, QString::fromLatin1(ESQUEMA_ENVREC), &errores)) {
            std::fprintf(stderr, "No se ha podido crear el esquema %s\n", qPrintable(errores.join(u'\n')));
            PQfinish(c);
            return;
        }
        sql(c, std::string("SET search_path TO ") + ESQUEMA_ENVREC);
        con = std::make_unique<TPGconnection>(bd->conninfo(), QString::fromLatin1(ESQUEMA_ENVREC));
        if (!con->Connect())
            return;
        h = c;
    }
};

double recibir(long nLineas, std::vector<double>* aMb)
{
    BaseEnvRec& b = BaseEnvRec::una();
    if (!b.h)
        throw banco::Fallo("Sin servidor de pruebas o sin esquema");
    const QString cPaquete = b.paquete(nLineas);
    if (cPaquete.isEmpty())
        throw banco::Fallo(("No se ha podido preparar el envío: " + b.cError).toStdString());
    TrecibirTPVinCENTRAL r(b.con.get(), b.con.get(), QStringLiteral("BENCH"));
    r.oConfig.cRuta = b.dir.filePath(QStringLiteral("recibe.zrv"));
    r.oConfig.aClaves.insert(QStringLiteral("TIENDA"), QStringLiteral("clave"));
    r.ubicaOrigen = QStringLiteral("CENTRAL");
    r.setPath(b.dir.filePath(QStringLiteral("intercambio")));
    if (!r.create())
        throw banco::Fallo("Sin carpeta temporal");
    // Each round receives the same package again: the stamp and the record of
    // the applied package it left go.
    if (!sql(b.h, "TRUNCATE envrecsellos, envrecaplicados"))
        throw banco::Fallo("No se ha podido vaciar envrecsellos y envrecaplicados");
    banco::Pico pico;
    bool lOk = false;
    const double s = banco::ms([&] { lOk = r.aplicarPaquete(cPaquete); }) / 1000;
    aMb->push_back(pico.mb());
    if (!lOk)
        throw banco::Fallo(("El envío no se ha aplicado: " + r.cError).toStdString());
    if (valor(b.h, "SELECT count(*) FROM lineasdoc") != std::to_string(nLineas) ||
        valor(b.h, "SELECT count(*) FROM articu") != std::to_string(2 * nLineas))
        throw banco::Fallo("las filas no cuadran");
    return s;
}

void registrarEnvRec(long nLineas)
{
    auto aMb = std::make_shared<std::vector<double>>();
    banco::registrar({
        .cNombre = "recepcion_" + std::to_string(nLineas) + "_lineas_" + std::to_string(2 * nLineas) + "_articulos",
        .cUnidad = "s",
        .nuestro = [=] { return recibir(nLineas, aMb.get()); },
        .nRondas = 5,
        .preparar = [=] { aMb->clear(); },
        .datos = [=] { return std::vector<banco::Dato>{{"pico de memoria", banco::mediana(*aMb), NAN, "MB"}}; },
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const long n : {25000L, 50000L})
        registrarEnvRec(n);
    return banco::principal(argc, argv);
}

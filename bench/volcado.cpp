// JSON dump and restore of "lineasdoc" (the table dump of the exchange
// packages and the company backups) against the plain means of the server:
// the same JSON file from COPY of json_build_array rows, and TRUNCATE + COPY
// ... FROM STDIN of COPY's own text file in one transaction. Same rows, same columns (all but id), same table
// with its triggers; ours and the baseline take turns in rounds
// (bench/banco.h). Measured at 100,000 and 1,000,000 rows
// (VANTORA_BENCH_FILAS changes the larger): seconds, and beside them the
// peak growth of the process's resident memory (sampled every 2 ms).
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco.h"
#include "banco_pg.h"
#include "pico.h"
#include "db/TCatalogo.h"
#include "db/TCopyTabla.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const ESQUEMA = "empresa_bench";

struct Base;
bool copiaTexto(Base& b);

using banco::sql;
using banco::valor;

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    PGconn* h = nullptr;
    QTemporaryDir dir;
    long nFilas = -1;
    std::string cColumnas;

    static Base& una()
    {
        static Base b;
        return b;
    }
    bool lista() const { return h != nullptr; }
    QString ruta(const char* c) const { return dir.filePath(QString::fromLatin1(c)); }

    // lineasdoc with n rows of a realistic shape.
    bool preparar(long n)
    {
        if (n == nFilas)
            return true;
        nFilas = n;
        return sql(h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER") &&
               sql(h, "TRUNCATE lineasdoc RESTART IDENTITY") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriefac, numfac, seriealb, numalb, "
                      "linea, codart, alm, concepto, cantidad, dto, precio, iva, tlinea, precioii, tlineaii) "
                      "SELECT CASE WHEN i % 3 = 0 THEN 'SV' ELSE 'EC' END, 'C' || (i % 997), "
                      "DATE '2020-01-01' + (i % 1500), 'A', i / 12, 'B', i / 12, i % 12, 'ART' || (i % 5000), '1', "
                      "'Lomo de cerdo adobado ñ \"extra\" ' || i, (i % 17) + 0.125, i % 10, 3.45 + i % 100, 21, "
                      "((i % 17) + 0.125) * 3.45, 4.17, 12.5 FROM generate_series(1, " +
                          std::to_string(n) + ") i") &&
               sql(h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER") && sql(h, "VACUUM ANALYZE lineasdoc") &&
               copiaTexto(*this);
    }

private:
    Base()
    {
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        PGconn* c = bd->conectar();
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        TEjecutorEsquema ex(c);
        TMotorEsquema motor(ex, QString::fromLatin1(ESQUEMA), TCatalogo::tablasEmpresa());
        QStringList errores;
        if (!motor.comprobar().lOk || !TInstaladorSQL::instalar(c, QString::fromLatin1(ESQUEMA), &errores)) {
            std::fprintf(stderr, "No se ha podido crear el esquema %s\n", qPrintable(errores.join(u'\n')));
            PQfinish(c);
            return;
        }
        sql(c, std::string("SET search_path TO ") + ESQUEMA);
        cColumnas = TCatalogo::tabla(QStringLiteral("lineasdoc"))->columnasComa().toStdString();
        con = std::make_unique<TPGconnection>(bd->conninfo(), QString::fromLatin1(ESQUEMA));
        if (!con->Connect())
            return;
        h = c;
    }
};

// ------------------------------------------------------------------ the work

bool volcadoPropio(Base& b)
{
    TCopyTabla c(b.con.get(), QStringLiteral("lineasdoc"));
    c.nTramos = 10;
    return c.copyAllToJson(b.ruta("lineasdoc.json"), b.ruta("lineasdoc.str")) && c.nFilas() == b.nFilas;
}

// The restore's baseline reads COPY's own text form of the table, written
// once per size before the rounds.
bool copiaTexto(Base& b)
{
    QFile f(b.ruta("lineasdoc.copy"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    PGresult* r = PQexec(b.h, ("COPY lineasdoc (" + b.cColumnas + ") TO STDOUT").c_str());
    const bool lOk = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    if (!lOk)
        return false;
    char* p = nullptr;
    int n = 0;
    QByteArray buf;
    while ((n = PQgetCopyData(b.h, &p, 0)) > 0) {
        buf.append(p, n);
        PQfreemem(p);
        if (buf.size() >= (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
    while (PGresult* x = PQgetResult(b.h))
        PQclear(x);
    return n == -1;
}

// The same JSON file by the plainest means: the rows counted as ours are,
// then the server writes each row as a JSON array (json_build_array of the
// same columns) through COPY, and the program joins them into one array.
bool volcadoBase(Base& b)
{
    if (valor(b.h, "SELECT count(*) FROM lineasdoc").empty())
        return false;
    QFile f(b.ruta("lineasdoc.base.json"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // CSV with a quote and a delimiter no JSON text holds: the lines come as
    // the server wrote them.
    PGresult* r = PQexec(b.h, ("COPY (SELECT json_build_array(" + b.cColumnas +
                               ") FROM lineasdoc) TO STDOUT WITH (FORMAT csv, QUOTE E'\\x01', DELIMITER E'\\x02')")
                                  .c_str());
    const bool lOk = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    if (!lOk)
        return false;
    char* p = nullptr;
    int n = 0;
    QByteArray buf("[");
    bool lPrimera = true;
    while ((n = PQgetCopyData(b.h, &p, 0)) > 0) {
        if (!lPrimera)
            buf.append(',');
        lPrimera = false;
        buf.append(p, n > 0 && p[n - 1] == '\n' ? n - 1 : n);
        PQfreemem(p);
        if (buf.size() >= (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    buf.append(']');
    f.write(buf);
    while (PGresult* x = PQgetResult(b.h))
        PQclear(x);
    return n == -1 && f.flush();
}

bool restauracionPropia(Base& b)
{
    TCopyTabla c(b.con.get(), QStringLiteral("lineasdoc"));
    return c.restoreFromJson(b.ruta("lineasdoc.json"), b.ruta("lineasdoc.str"), true) && c.nFilas() == b.nFilas;
}

bool restauracionBase(Base& b)
{
    QFile f(b.ruta("lineasdoc.copy"));
    if (!f.open(QIODevice::ReadOnly) || !sql(b.h, "BEGIN") || !sql(b.h, "TRUNCATE lineasdoc RESTART IDENTITY"))
        return false;
    PGresult* r = PQexec(b.h, ("COPY lineasdoc (" + b.cColumnas + ") FROM STDIN").c_str());
    bool lOk = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    while (lOk && !f.atEnd()) {
        const QByteArray c = f.read(1 << 20);
        lOk = PQputCopyData(b.h, c.constData(), static_cast<int>(c.size())) == 1;
    }
    lOk = PQputCopyEnd(b.h, lOk ? nullptr : "abortado") == 1 && lOk;
    while (PGresult* x = PQgetResult(b.h)) {
        lOk = lOk && PQresultStatus(x) == PGRES_COMMAND_OK;
        PQclear(x);
    }
    return sql(b.h, lOk ? "COMMIT" : "ROLLBACK") && lOk;
}

using Trabajo = bool (*)(Base&);

// One run of the work on n rows: seconds, and its memory peak kept in *aMb.
double medir(Trabajo t, long nFilas, std::vector<double>* aMb)
{
    Base& b = Base::una();
    if (!b.lista() || !b.preparar(nFilas))
        throw banco::Fallo("Sin servidor de pruebas o sin esquema");
    banco::Pico pico;
    bool lOk = false;
    const double s = banco::ms([&] { lOk = t(b); }) / 1000;
    aMb->push_back(pico.mb());
    if (!lOk)
        throw banco::Fallo("la operación ha fallado");
    if (valor(b.h, "SELECT count(*) FROM lineasdoc") != std::to_string(nFilas))
        throw banco::Fallo("las filas no cuadran");
    return s;
}

void registrar(const std::string& cNombre, Trabajo propio, Trabajo base, long nFilas)
{
    auto aMbPropio = std::make_shared<std::vector<double>>();
    auto aMbBase = std::make_shared<std::vector<double>>();
    banco::registrar({
        .cNombre = cNombre + "_" + std::to_string(nFilas),
        .cUnidad = "s",
        .nuestro = [=] { return medir(propio, nFilas, aMbPropio.get()); },
        .base = [=] { return medir(base, nFilas, aMbBase.get()); },
        .nRondas = 5,
        .preparar =
            [=] {
                aMbPropio->clear();
                aMbBase->clear();
            },
        .datos =
            [=] {
                return std::vector<banco::Dato>{
                    {"pico de memoria", banco::mediana(*aMbPropio), banco::mediana(*aMbBase), "MB"}};
            },
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long nGrande = qEnvironmentVariableIsSet("VANTORA_BENCH_FILAS")
                             ? qEnvironmentVariable("VANTORA_BENCH_FILAS").toLong()
                             : 1000000;
    // The dump of each size first: its restore reads the files it wrote.
    for (const long n : {100000L, nGrande}) {
        registrar("volcado", volcadoPropio, volcadoBase, n);
        registrar("restauracion", restauracionPropia, restauracionBase, n);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Served-quantity triggers: 10,000 delivery-note lines that serve 2,000
// customer order lines, saved as the program saves documents (one
// transaction per note of 10 lines, one INSERT with bound values per line),
// with the triggers and again with them switched off, in the same run. The
// argument is the number of other lines already in lineasdoc, to see that
// the cost per line does not grow with the table.
// Needs the test server: run under scripts/test's environment
// (VANTORA_TEST_PG*), e.g. after starting scripts/pg by hand.
//   counters: "us_con" / "us_sin" = microseconds per line with / without the
//   triggers, "ratio" = us_con / us_sin.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "support/BaseDatosPrueba.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const ESQUEMA = "empresa_bench";
constexpr int PEDIDOS = 200;           // orders of 10 lines: 2,000 order lines
constexpr int LINEAS_PEDIDO = 10;
constexpr int LINEAS_ALBARAN = 10;     // lines per delivery note
constexpr int ALBARANES = 1000;        // 10,000 lines, 5 per order line

bool sql(PGconn* h, const std::string& s)
{
    PGresult* r = PQexec(h, s.c_str());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n%s\n", s.c_str(), PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

std::string valor(PGconn* h, const std::string& s)
{
    PGresult* r = PQexec(h, s.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    long nOtras = -1;

    static Base& una()
    {
        static Base b;
        return b;
    }

    bool lista() const { return h != nullptr; }

    // Company with the order lines and nOtras unrelated lines.
    bool preparar(long otras)
    {
        if (otras == nOtras)
            return true;
        nOtras = otras;
        return sql(h, "TRUNCATE lineasdoc RESTART IDENTITY") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad, servido) "
                      "SELECT 'PC', 'A', p, l, 'ART' || l, 100, 0 FROM generate_series(1, " +
                          std::to_string(PEDIDOS) + ") p, generate_series(1, " + std::to_string(LINEAS_PEDIDO) +
                          ") l") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, seriealb, numalb, linea, codart, cantidad, "
                      "numpre, lineapre, fechamov) SELECT CASE WHEN i % 2 = 0 THEN 'SV' ELSE 'EC' END, 'Z', i / 10, "
                      "'Z', i / 10, i % 10, 'ART' || (i % 500), 1, 0, 0, DATE '2020-01-01' + (i % 1000) "
                      "FROM generate_series(1, " +
                          std::to_string(otras) + ") i") &&
               sql(h, "VACUUM ANALYZE lineasdoc");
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
        if (!motor.comprobar().lOk) {
            std::fprintf(stderr, "No se ha podido crear el esquema\n");
            PQfinish(c);
            return;
        }
        QStringList errores;
        if (!TInstaladorSQL::instalar(c, QString::fromLatin1(ESQUEMA), &errores)) {
            std::fprintf(stderr, "%s\n", qPrintable(errores.join(u'\n')));
            PQfinish(c);
            return;
        }
        sql(c, std::string("SET search_path TO ") + ESQUEMA);
        h = c;
    }
    ~Base()
    {
        if (h)
            PQfinish(h);
    }
};

// Saves the 10,000 lines; microseconds per line.
double guardarAlbaranes(PGconn* h)
{
    const char* insertar =
        "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, lineapre, seriealb, numalb, linea, "
        "codart, cantidad, precio, tlinea) VALUES ('SV', 'C1', DATE '2024-03-01', 'A', $1, $2, 'B', $3, $4, $5, 2, 1, 2)";
    const auto t0 = std::chrono::steady_clock::now();
    int n = 0;
    for (int a = 1; a <= ALBARANES; ++a) {
        sql(h, "BEGIN");
        for (int l = 1; l <= LINEAS_ALBARAN; ++l, ++n) {
            // Each order line gets 5 lines, spread over different notes.
            const int orden = n % (PEDIDOS * LINEAS_PEDIDO);
            const std::string numpre = std::to_string(orden / LINEAS_PEDIDO + 1);
            const std::string lineapre = std::to_string(orden % LINEAS_PEDIDO + 1);
            const std::string numalb = std::to_string(a);
            const std::string linea = std::to_string(l);
            const std::string codart = "ART" + lineapre;
            const char* v[] = {numpre.c_str(), lineapre.c_str(), numalb.c_str(), linea.c_str(), codart.c_str()};
            PGresult* r = PQexecParams(h, insertar, 5, nullptr, v, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
            PQclear(r);
        }
        sql(h, "COMMIT");
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
}

void limpiar(PGconn* h)
{
    sql(h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER");
    sql(h, "DELETE FROM lineasdoc WHERE tipodoc = 'SV' AND seriealb = 'B'");
    sql(h, "UPDATE lineasdoc SET servido = 0 WHERE tipodoc = 'PC' AND servido <> 0");
    sql(h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER");
    sql(h, "VACUUM ANALYZE lineasdoc");
}

void BM_LineasQueSirvenPedidos(benchmark::State& state)
{
    Base& b = Base::una();
    if (!b.lista() || !b.preparar(state.range(0))) {
        state.SkipWithError("Sin servidor de pruebas o sin esquema");
        return;
    }
    double con = 0, sin = 0;
    bool lBien = true;
    for (auto _ : state) {
        const double c = guardarAlbaranes(b.h);
        // Every order line got 5 lines of 2.
        lBien = lBien && valor(b.h, "SELECT count(*) FROM lineasdoc WHERE tipodoc = 'PC' AND servido <> 10") == "0";
        limpiar(b.h);
        sql(b.h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER");
        const double s = guardarAlbaranes(b.h);
        sql(b.h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER");
        limpiar(b.h);
        state.SetIterationTime(c * ALBARANES * LINEAS_ALBARAN / 1e6);
        con += c;
        sin += s;
    }
    if (!lBien)
        state.SkipWithError("servido no cuadra");
    const double n = static_cast<double>(state.iterations());
    state.counters["us_con"] = con / n;
    state.counters["us_sin"] = sin / n;
    state.counters["ratio"] = sin > 0 ? con / sin : 0;
}

BENCHMARK(BM_LineasQueSirvenPedidos)
    ->Arg(0)
    ->Arg(200000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Schema engine: making the configuration schema and a company from nothing,
// and checking a company that is up to date (what every terminal does when it
// starts). Needs the test server: run under scripts/test's environment
// (VANTORA_TEST_PG*), e.g. after starting scripts/pg by hand.
//   counters: "sentencias" = statements sent per check.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/sqlcompania/TSQLCompania.h"
#include "support/BaseDatosPrueba.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;

    static Base& una()
    {
        static Base b;
        return b;
    }

private:
    Base()
    {
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        h = bd->conectar();
        PQsetClientEncoding(h, "UTF8");
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr); // DROP ... CASCADE lists every table
    }
    ~Base()
    {
        if (h)
            PQfinish(h);
    }
};

// With lVistas the company's views, functions and triggers are part of the
// check, as at the program's start.
TResultadoEsquema comprobar(PGconn* h, const QString& esquema, const TDefTablas& tablas, bool lVistas = false)
{
    TEjecutorEsquema ex(h);
    TMotorEsquema m(ex, esquema, tablas);
    if (lVistas) {
        for (const TVistaSQL& v : TSQLCompania::vistas())
            m.aVistas << v.cNombre;
        m.fVistasYFunciones = [&](bool, QString*) { return TInstaladorSQL(ex, esquema).instalar(); };
    }
    return m.comprobar();
}

const QString EMPRESA = QStringLiteral("empresa_empresa");

// range(0): 1 with the company's views, functions and triggers.
void BM_CrearConfiguracionYEmpresa(benchmark::State& state)
{
    const bool lVistas = state.range(0) == 1;
    Base& b = Base::una();
    if (!b.h) {
        state.SkipWithError("sin servidor");
        return;
    }
    TEjecutorEsquema ex(b.h);
    int nSentencias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ex.ejecutar(QStringLiteral("DROP SCHEMA IF EXISTS vantora_config, empresa_empresa CASCADE"));
        state.ResumeTiming();
        const TResultadoEsquema c = comprobar(b.h, TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion());
        const TResultadoEsquema e = comprobar(b.h, EMPRESA, TCatalogo::tablasEmpresa(), lVistas);
        if (!c.lOk || !e.lOk) {
            state.SkipWithError("la creación ha fallado");
            return;
        }
        nSentencias = c.nSentencias + e.nSentencias;
    }
    state.counters["sentencias"] = nSentencias;
}
BENCHMARK(BM_CrearConfiguracionYEmpresa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// range(0): 0 the configuration schema (8 tables), 1 the company (60 tables),
// 2 the company with its views, functions and triggers (the installer's
// statements go through the same executor and are in the count).
void BM_ComprobarAlDia(benchmark::State& state)
{
    const bool lVistas = state.range(0) == 2;
    Base& b = Base::una();
    if (!b.h) {
        state.SkipWithError("sin servidor");
        return;
    }
    const bool lEmpresa = state.range(0) >= 1;
    const QString esquema = lEmpresa ? EMPRESA : TCatalogo::ESQUEMA_CONFIG;
    const TDefTablas& tablas = lEmpresa ? TCatalogo::tablasEmpresa() : TCatalogo::tablasConfiguracion();
    if (!comprobar(b.h, esquema, tablas, lVistas).lOk) {
        state.SkipWithError("no se ha podido crear el esquema");
        return;
    }
    int nSentencias = 0;
    for (auto _ : state) {
        const TResultadoEsquema r = comprobar(b.h, esquema, tablas, lVistas);
        if (!r.lOk || !r.sinCambios()) {
            state.SkipWithError("el esquema no estaba al día");
            return;
        }
        nSentencias = r.nSentencias;
    }
    state.counters["sentencias"] = nSentencias;
    state.counters["tablas"] = tablas.size();
}
BENCHMARK(BM_ComprobarAlDia)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

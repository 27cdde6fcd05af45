// The appointment calendar over 100,000 appointments (three centres, four
// professionals, three years): one month view (the month's counts per day,
// then one day's list) by TCalendarCitas, beside the same two statements
// sent straight through libpq, and beside the month count written with
// EXTRACT(YEAR/MONTH ...), which no index serves. Ours and the baseline take
// turns in rounds of 40 views; the figures are medians over the rounds.
//
// Needs a server as the tests do (VANTORA_TEST_PG*, e.g. under scripts/test's
// cluster or scripts/pg): a database of its own is made and dropped.
//   bench_clinica --benchmark_counters_tabular=true
//   counters: ours_us / libpq_us / extract_us = microseconds per view,
//   ratio = ours / libpq, spread_pct = (max - min) / median of ours,
//   ours_cpu_us / libpq_cpu_us = this process's CPU per view, load = 1-minute load.
#include "support/BaseDatosPrueba.h"

#include "clinic/TCalendarCitas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCitas = 100000;
constexpr int kRondas = 7;
constexpr int kVistas = 40;

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TPGconnection> conLibre;
    PGconn* libre = nullptr;
    bool ok = false;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.bd->error()));
            return r;
        }
        const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
        r.con = std::make_unique<TPGconnection>(r.bd->conninfo(), cEsquema);
        r.conLibre = std::make_unique<TPGconnection>(r.bd->conninfo(), cEsquema);
        if (!r.con->Connect() || !r.conLibre->Connect())
            return r;
        r.con->exec(QStringLiteral("INSERT INTO profesional (codigoprof, nombreprof) SELECT lpad(i::text, 5, '0'), "
                                   "'Profesional ' || i FROM generate_series(1, 4) i"));
        r.con->exec(QStringLiteral("INSERT INTO diagnostico (codigodiag, descdiag, codigopac, nombrepac) "
                                   "SELECT lpad(i::text, 5, '0'), 'Diagnóstico ' || i, lpad(i::text, 5, '0'), "
                                   "'Paciente ' || i FROM generate_series(1, 5000) i"));
        r.con->exec(QStringLiteral(
                        "INSERT INTO cita (centro, codigodiag, descdiag, codigopac, nombrepac, fecha, hora, codigoprof, "
                        "nombreprof, isanulada, horallegada, horaentrada, horasalida) "
                        "SELECT lpad((1 + (i / 1095) % 3)::text, 3, '0'), lpad((1 + i % 5000)::text, 5, '0'), 'Diagnóstico', "
                        "lpad((1 + i % 5000)::text, 5, '0'), 'Paciente', DATE '2023-01-01' + (i % 1095), "
                        "lpad((8 + i % 12)::text, 2, '0') || ':' || lpad(((i / 12) % 4 * 15)::text, 2, '0'), "
                        "lpad((1 + (i / 7) % 4)::text, 5, '0'), 'Profesional', i % 17 = 0, '', '', '' "
                        "FROM generate_series(1, %1) i")
                        .arg(kCitas));
        r.con->exec(QStringLiteral("ANALYZE cita"));
        r.libre = r.conLibre->hCon();
        r.ok = true;
        return r;
    }();
    return e;
}

using Reloj = std::chrono::steady_clock;

double mediana(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

// A statement with text parameters through libpq, every value read.
void consulta(PGconn* h, const char* cSql, const std::vector<std::string>& aParams)
{
    std::vector<const char*> p;
    for (const std::string& s : aParams)
        p.push_back(s.c_str());
    PGresult* r = PQexecParams(h, cSql, int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    size_t n = 0;
    for (int f = 0; f < PQntuples(r); ++f)
        for (int c = 0; c < PQnfields(r); ++c)
            n += std::string(PQgetvalue(r, f, c)).size();
    benchmark::DoNotOptimize(n);
    PQclear(r);
}

std::string fecha(int nAnio, int nMes, int nDia)
{
    char c[16];
    std::snprintf(c, sizeof c, "%04d-%02d-%02d", nAnio, nMes, nDia);
    return c;
}

int diasDelMes(int nAnio, int nMes)
{
    return QDate(nAnio, nMes, 1).daysInMonth();
}

// View i: a month of 2023-2025 and its 15th, centre 001, one professional.
struct Vista {
    int nAnio, nMes;
};
Vista vista(int i)
{
    return {2023 + (i / 12) % 3, 1 + i % 12};
}

const char* kDia =
    "SELECT a.id, a.centro, a.fecha, a.hora, a.codigodiag, a.descdiag, a.codigopac, "
    "coalesce(b.nombrepac, a.nombrepac) AS nombrepac, a.codigoprof, a.nombreprof, a.horallegada, a.horaentrada, "
    "a.horasalida, coalesce(a.isanulada, false) AS isanulada "
    "FROM cita AS a LEFT JOIN diagnostico AS b ON a.codigodiag = b.codigodiag "
    "WHERE a.fecha = $1 AND a.centro = $2 AND a.codigoprof = $3 ORDER BY a.fecha, a.hora ASC, a.id";

void baseline(PGconn* h, int i)
{
    const Vista v = vista(i);
    consulta(h,
             "SELECT fecha, count(*) AS numcitasdia FROM cita WHERE fecha BETWEEN $1 AND $2 AND centro = $3 "
             "AND codigoprof = $4 GROUP BY fecha ORDER BY fecha ASC",
             {fecha(v.nAnio, v.nMes, 1), fecha(v.nAnio, v.nMes, diasDelMes(v.nAnio, v.nMes)), "001", "00002"});
    consulta(h, kDia, {fecha(v.nAnio, v.nMes, 15), "001", "00002"});
}

void extract(PGconn* h, int i)
{
    const Vista v = vista(i);
    consulta(h,
             "SELECT fecha, EXTRACT(MONTH FROM fecha) AS dia, count(*) AS numcitasdia from cita WHERE "
             "EXTRACT(YEAR FROM fecha)=$1 AND EXTRACT(MONTH FROM fecha)=$2 AND centro=$3 AND codigoprof=$4 "
             "GROUP BY fecha ORDER BY fecha ASC",
             {std::to_string(v.nAnio), std::to_string(v.nMes), "001", "00002"});
    consulta(h, kDia, {fecha(v.nAnio, v.nMes, 15), "001", "00002"});
}

double cpuMicrosegundos()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double cargaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

void BM_VistaDelMes(benchmark::State& state)
{
    Entorno& e = entorno();
    if (!e.ok) {
        state.SkipWithError("sin servidor");
        return;
    }
    TCalendarCitas k(e.con.get());
    k.cItemCentro = QStringLiteral("001 - Centro");
    k.cItemProfesional = QStringLiteral("00002 Profesional 2");
    auto nuestra = [&](int i) {
        const Vista v = vista(i);
        k.creaMes(v.nMes, v.nAnio);
        k.setPosCalendar(15);
        k.refreshCitasDia();
        benchmark::DoNotOptimize(k.oCitasDia.nFilas());
    };
    std::vector<double> aOurs, aLibpq, aExtract, aOursCpu, aLibpqCpu;
    int nFilasDia = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRondas; ++r) {
            // The order within a round changes, so no side always runs first.
            const int nBase = r * kVistas;
            // Wall time per view, and this process's own CPU time (the
            // client's work, which the load of the shared machine disturbs less).
            auto medir = [&](auto f, std::vector<double>& aMuro, std::vector<double>* aCpu) {
                const double c0 = cpuMicrosegundos();
                const auto t0 = Reloj::now();
                for (int i = 0; i < kVistas; ++i)
                    f(nBase + i);
                aMuro.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - t0).count() / kVistas);
                if (aCpu)
                    aCpu->push_back((cpuMicrosegundos() - c0) / kVistas);
            };
            auto libpq = [&](int i) { baseline(e.libre, i); };
            if (r % 2 == 0) {
                medir(nuestra, aOurs, &aOursCpu);
                medir(libpq, aLibpq, &aLibpqCpu);
            } else {
                medir(libpq, aLibpq, &aLibpqCpu);
                medir(nuestra, aOurs, &aOursCpu);
            }
            medir([&](int i) { extract(e.libre, i); }, aExtract, nullptr);
        }
        nFilasDia = k.oCitasDia.nFilas();
    }
    const double nOurs = mediana(aOurs);
    state.counters["ours_us"] = nOurs;
    state.counters["libpq_us"] = mediana(aLibpq);
    state.counters["extract_us"] = mediana(aExtract);
    state.counters["ratio"] = mediana(aLibpq) > 0 ? nOurs / mediana(aLibpq) : 0;
    state.counters["spread_pct"] =
        nOurs > 0 ? 100 * (*std::max_element(aOurs.begin(), aOurs.end()) - *std::min_element(aOurs.begin(), aOurs.end())) / nOurs : 0;
    state.counters["ours_cpu_us"] = mediana(aOursCpu);
    state.counters["libpq_cpu_us"] = mediana(aLibpqCpu);
    state.counters["day_rows"] = nFilasDia;
    state.counters["load"] = cargaMaquina();
}

} // namespace

BENCHMARK(BM_VistaDelMes)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

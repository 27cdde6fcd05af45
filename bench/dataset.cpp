// Navigation of a table dataset over an "articu" of 200,000 rows (the
// catalogue's own table): GoTop, Skip(1) and Seek by key, each beside the
// same keyset statement sent straight through libpq, in one run.
//
// Needs a server as the tests do (VANTORA_TEST_PG*, e.g. under scripts/test's
// cluster or scripts/pg): a database of its own is made and dropped.
//   bench_dataset --benchmark_counters_tabular=true
#include "support/BaseDatosPrueba.h"

#include "db/TCatalogo.h"
#include "db/TEsquemaSQL.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"

#include <QThread>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFilas = 200000;
const QString kEsquema = QStringLiteral("bench");

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TPGconnection> conLibre;
    PGconn* libre = nullptr; // the plain libpq session (of conLibre, used only through libpq)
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
        r.con = std::make_unique<TPGconnection>(r.bd->conninfo(), kEsquema);
        if (!r.con->Connect())
            return r;
        const TDefTabla* def = TCatalogo::tabla(QStringLiteral("articu"));
        if (!def || !r.con->exec(TEsquemaSQL::createTable(*def)))
            return r;
        // Codes in an order unlike their ids, as real articles are.
        r.con->exec(QStringLiteral(
                        "INSERT INTO articu (codart, descart, familia, iva, pvp1, pvp2, pvp3, stock, ufventa, amplia1) "
                        "SELECT lpad(((i * 7919) % %1)::text, 8, '0'), 'Artículo ' || i, 'F' || (i % 50), 21, "
                        "i / 100.0, i / 90.0, i / 80.0, i % 37, DATE '2024-01-01' + (i % 365), repeat('x', 40) "
                        "FROM generate_series(1, %1) i")
                        .arg(kFilas));
        r.con->exec(QStringLiteral("ANALYZE articu"));
        // The plain session has the same settings as the dataset's one.
        r.conLibre = std::make_unique<TPGconnection>(r.bd->conninfo(), kEsquema);
        if (!r.conLibre->Connect())
            return r;
        r.libre = r.conLibre->hCon();
        r.ok = true;
        return r;
    }();
    return e;
}

// Statements the server has finished for this database so far (each
// statement outside a transaction is one), read from a session of its own
// so that the plain libpq session stays untouched.
long long sentenciasHechas()
{
    Entorno& e = entorno();
    e.con->exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    QThread::msleep(300);
    return e.bd
        ->valor(QStringLiteral("SELECT xact_commit + xact_rollback FROM pg_stat_database "
                               "WHERE datname = current_database()"))
        .toLongLong();
}

std::unique_ptr<TMySQLdataset> abrir(const QString& cOrden)
{
    auto ds = std::make_unique<TMySQLdataset>(entorno().con.get(), QStringLiteral("articu"));
    ds->Open();
    ds->OrdSetFocus(cOrden, false); // makes the navigation index on first use
    return ds;
}

// The statements the dataset sends, written out for libpq.
struct Sentencias {
    std::string cTop, cSkip, cSeek;
};

Sentencias sentencias(const TMySQLdataset& ds)
{
    const QString k = ds.aClaveAct().join(QStringLiteral(" || "));
    const QString sel = QStringLiteral("SELECT *, (%1) || '|' AS zk_vantora FROM articu").arg(k);
    Sentencias s;
    s.cTop = QStringLiteral("%1 ORDER BY %2, id LIMIT 1").arg(sel, k).toStdString();
    s.cSkip = QStringLiteral("%1 WHERE (%2, id) > ($1, $2) ORDER BY %2, id LIMIT 1").arg(sel, k).toStdString();
    s.cSeek = QStringLiteral("%1 WHERE (%2) = $1 ORDER BY %2, id LIMIT 1").arg(sel, k).toStdString();
    return s;
}

// Key text and id of a libpq result row (what the next keyset query needs).
void claveDe(PGresult* r, std::string& clave, std::string& id)
{
    const int nClave = PQfnumber(r, "zk_vantora");
    const int nId = PQfnumber(r, "id");
    clave = PQgetvalue(r, 0, nClave);
    clave.pop_back();
    id = PQgetvalue(r, 0, nId);
}

std::vector<QString> codigosAlAzar(int n)
{
    std::mt19937 g(12345);
    std::uniform_int_distribution<int> d(1, kFilas);
    std::vector<QString> r;
    for (int i = 0; i < n; ++i)
        r.push_back(QStringLiteral("%1").arg((static_cast<long long>(d(g)) * 7919) % kFilas, 8, 10, QChar(u'0')));
    return r;
}

using Reloj = std::chrono::steady_clock;

double microsegundos(Reloj::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The dataset and libpq take turns by blocks of moves, so that the load of
// the machine falls on both alike (turns of single moves would charge each
// side with the other server session's work after its reply).
struct Tiempos {
    double usDataset = 0;
    double usLibpq = 0;
};

template <class D, class L>
Tiempos porBloques(int nMovs, D moverDataset, L moverLibpq)
{
    constexpr int kBloque = 100;
    Tiempos t;
    for (int hechos = 0; hechos < nMovs; hechos += kBloque) {
        const int n = std::min(kBloque, nMovs - hechos);
        auto t0 = Reloj::now();
        for (int i = 0; i < n; ++i)
            moverDataset();
        auto t1 = Reloj::now();
        for (int i = 0; i < n; ++i)
            moverLibpq();
        auto t2 = Reloj::now();
        t.usDataset += microsegundos(t1 - t0);
        t.usLibpq += microsegundos(t2 - t1);
    }
    return t;
}

void informar(benchmark::State& state, const Tiempos& t, long long nMovs, double sentencias)
{
    state.counters["movimientos"] = double(nMovs);
    state.counters["dataset_us"] = t.usDataset / double(nMovs);
    state.counters["libpq_us"] = t.usLibpq / double(nMovs);
    state.counters["razon"] = t.usLibpq > 0 ? t.usDataset / t.usLibpq : 0;
    state.counters["sentencias_por_mov"] = sentencias;
}

// Statements per move of the dataset alone, over a few hundred moves.
template <class F>
double sentenciasPorMovimiento(F mover)
{
    // What reading the count costs by itself, measured with no moves.
    const long long nVacio0 = sentenciasHechas();
    const long long nVacio = sentenciasHechas() - nVacio0;
    const long long nAntes = sentenciasHechas();
    constexpr int n = 500;
    for (int i = 0; i < n; ++i)
        mover();
    return double(sentenciasHechas() - nAntes - nVacio) / n;
}

void BM_GoTop(benchmark::State& state, const char* orden, int nMovs)
{
    if (!entorno().ok) {
        state.SkipWithError("sin servidor");
        return;
    }
    auto ds = abrir(QString::fromLatin1(orden));
    const Sentencias s = sentencias(*ds);
    const double sentencias = sentenciasPorMovimiento([&] { ds->GoTop(); });
    for (auto _ : state) {
        const Tiempos t = porBloques(
            nMovs, [&] { ds->GoTop(); },
            [&] {
                PGresult* r = PQexec(entorno().libre, s.cTop.c_str());
                benchmark::DoNotOptimize(PQntuples(r));
                PQclear(r);
            });
        informar(state, t, nMovs, sentencias);
    }
}

void BM_Skip(benchmark::State& state, const char* orden, int nMovs)
{
    if (!entorno().ok) {
        state.SkipWithError("sin servidor");
        return;
    }
    auto ds = abrir(QString::fromLatin1(orden));
    const Sentencias s = sentencias(*ds);
    ds->GoTop();
    const double sentencias = sentenciasPorMovimiento([&] { ds->Skip(1); });
    for (auto _ : state) {
        ds->GoTop();
        PGconn* c = entorno().libre;
        std::string clave, id;
        PGresult* r0 = PQexec(c, s.cTop.c_str());
        claveDe(r0, clave, id);
        PQclear(r0);
        const Tiempos t = porBloques(
            nMovs, [&] { ds->Skip(1); },
            [&] {
                const char* valores[2] = {clave.c_str(), id.c_str()};
                PGresult* r = PQexecParams(c, s.cSkip.c_str(), 2, nullptr, valores, nullptr, nullptr, 0);
                if (PQntuples(r) == 1)
                    claveDe(r, clave, id);
                PQclear(r);
            });
        // Both walked the same rows.
        if (ds->Eof() || ds->Recno() != std::atoll(id.c_str()))
            state.SkipWithError("el dataset y libpq no van por la misma fila");
        informar(state, t, nMovs, sentencias);
    }
}

void BM_Seek(benchmark::State& state, const char* orden, int nMovs)
{
    if (!entorno().ok) {
        state.SkipWithError("sin servidor");
        return;
    }
    auto ds = abrir(QString::fromLatin1(orden));
    const Sentencias s = sentencias(*ds);
    const std::vector<QString> codigos = codigosAlAzar(nMovs);
    std::vector<std::string> codigosC;
    for (const QString& c : codigos)
        codigosC.push_back(c.toStdString());
    size_t k = 0;
    const double sentencias = sentenciasPorMovimiento([&] { ds->Seek(codigos[k++ % codigos.size()]); });
    for (auto _ : state) {
        size_t iD = 0, iL = 0;
        long long nHallados = 0;
        const Tiempos t = porBloques(
            nMovs, [&] { nHallados += ds->Seek(codigos[iD++]) ? 1 : 0; },
            [&] {
                const char* valores[1] = {codigosC[iL++].c_str()};
                PGresult* r = PQexecParams(entorno().libre, s.cSeek.c_str(), 1, nullptr, valores, nullptr, nullptr, 0);
                nHallados -= PQntuples(r);
                PQclear(r);
            });
        if (nHallados != 0)
            state.SkipWithError("el dataset y libpq no encontraron lo mismo");
        informar(state, t, nMovs, sentencias);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_GoTop, codart, "codart", 1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Skip, codart, "codart", 10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Seek, codart, "codart", 1000)->Iterations(1)->Unit(benchmark::kMillisecond);
// A key of text and number: the key expression is served by its own index.
BENCHMARK_CAPTURE(BM_Skip, familia_pvp1, "familia,pvp1", 10000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Entorno& e = entorno();
    e.conLibre.reset();
    e.con.reset();
    e.bd.reset(); // drops the database
    return 0;
}

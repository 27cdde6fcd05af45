// The article a scanned or typed code means (BUSCACODART) among 20,000 and
// 200,000 articles with two further barcodes each (40,000 and 400,000
// rows of cbarras): a hit on the article code, on the main barcode, on a
// further barcode, and a miss, each beside the same statement sent raw through libpq
// (PQexecParams on a session with the same settings). Ours and the raw
// statement take turns by blocks of 100 look-ups in every round; each
// benchmark runs its rounds and reports the median ratio and the spread.
//
// Needs a server as the tests do (VANTORA_TEST_PG*, e.g. under scripts/test's
// cluster or scripts/pg): a database of its own is made and dropped.
//   bench_maestros --benchmark_counters_tabular=true
#include "support/BaseDatosPrueba.h"

#include "db/TCatalogo.h"
#include "db/TEsquemaSQL.h"
#include "db/TPGconnection.h"
#include "masterdata/TBuscaArticulo.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRondas = 7;
constexpr int kPorRonda = 2000;
constexpr int kBloque = 100;

struct Esquema {
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TPGconnection> conLibre;
    PGconn* libre = nullptr;
    int nArticulos = 0;
    bool ok = false;
};

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::map<int, Esquema> aEsquemas;
    bool ok = false;
};

bool crearTabla(TPGconnection& c, const QString& cTabla)
{
    const TDefTabla* def = TCatalogo::tabla(cTabla);
    if (!def || !c.exec(TEsquemaSQL::createTable(*def)))
        return false;
    for (const TDefIndice& i : def->aIndices)
        if (!c.exec(TEsquemaSQL::createIndex(def->nombreSQL(), i)))
            return false;
    return true;
}

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.bd->error()));
            return r;
        }
        r.ok = true;
        return r;
    }();
    return e;
}

// The schema of n articles (made once): codes in an order unlike their ids,
// a main barcode each and two further barcodes each.
Esquema& esquema(int n)
{
    Entorno& e = entorno();
    auto it = e.aEsquemas.find(n);
    if (it != e.aEsquemas.end())
        return it->second;
    Esquema& s = e.aEsquemas[n];
    s.nArticulos = n;
    const QString cEsquema = QStringLiteral("bench%1").arg(n);
    s.con = std::make_unique<TPGconnection>(e.bd->conninfo(), cEsquema);
    if (!s.con->Connect() || !crearTabla(*s.con, QStringLiteral("articu")) || !crearTabla(*s.con, QStringLiteral("cbarras")))
        return s;
    s.con->exec(QStringLiteral("INSERT INTO articu (codart, descart, codart2, familia, iva, pvp1) "
                               "SELECT lpad(((i * 7919) % %1)::text, 6, '0'), 'Artículo ' || i, "
                               "'84' || lpad(((i * 7919) % %1)::text, 11, '0'), 'F' || (i % 50), 21, i / 100.0 "
                               "FROM generate_series(1, %1) i")
                    .arg(n));
    s.con->exec(QStringLiteral("INSERT INTO cbarras (codart, linea, codart2) "
                               "SELECT codart, k, (20 + k)::text || substr(codart2, 3) FROM articu, generate_series(1, 2) k"));
    s.con->exec(QStringLiteral("ANALYZE articu"));
    s.con->exec(QStringLiteral("ANALYZE cbarras"));
    s.conLibre = std::make_unique<TPGconnection>(e.bd->conninfo(), cEsquema);
    if (!s.conLibre->Connect())
        return s;
    s.libre = s.conLibre->hCon();
    s.ok = true;
    return s;
}

enum class Tipo { Codigo, Principal, Barras, Falla };

// Codes to look up, at random over the whole table.
std::vector<QString> codigos(int n, Tipo t, int nCuantos)
{
    std::mt19937 g(4711);
    std::uniform_int_distribution<int> d(1, n);
    std::vector<QString> r;
    for (int i = 0; i < nCuantos; ++i) {
        const long long k = (static_cast<long long>(d(g)) * 7919) % n;
        const QString cod = QStringLiteral("%1").arg(k, 6, 10, QChar(u'0'));
        switch (t) {
        case Tipo::Codigo:
            r.push_back(cod);
            break;
        case Tipo::Principal:
            r.push_back(QStringLiteral("84") + QStringLiteral("%1").arg(k, 11, 10, QChar(u'0')));
            break;
        case Tipo::Barras:
            r.push_back(QStringLiteral("22") + QStringLiteral("%1").arg(k, 11, 10, QChar(u'0')));
            break;
        case Tipo::Falla:
            r.push_back(QStringLiteral("99") + QStringLiteral("%1").arg(k, 11, 10, QChar(u'0')));
            break;
        }
    }
    return r;
}

using Reloj = std::chrono::steady_clock;

double us(Reloj::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// The raw statement: the same text, the code as its one parameter.
bool crudo(PGconn* c, const std::string& cCodigo, std::string* cCodart)
{
    const char* aValores[1] = {cCodigo.c_str()};
    PGresult* r = PQexecParams(c, SQL_BUSCACODART, 1, nullptr, aValores, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (ok && PQntuples(r) > 0)
        *cCodart = PQgetvalue(r, 0, 0);
    else
        cCodart->clear();
    PQclear(r);
    return ok;
}

double mediana(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : (a.size() % 2 ? a[a.size() / 2] : (a[a.size() / 2 - 1] + a[a.size() / 2]) / 2);
}

// The machine's load when the benchmark runs (it is shared).
double carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0).toDouble();
}

void BM_BuscaCodart(benchmark::State& state, Tipo t)
{
    if (!entorno().ok) {
        state.SkipWithError("sin servidor");
        return;
    }
    Esquema& s = esquema(int(state.range(0)));
    if (!s.ok) {
        state.SkipWithError("no se pudo preparar el esquema");
        return;
    }
    const std::vector<QString> aCod = codigos(s.nArticulos, t, kPorRonda);
    std::vector<std::string> aCrudos;
    for (const QString& c : aCod)
        aCrudos.push_back(c.toStdString());
    // Both give the same answers.
    for (int i = 0; i < 50; ++i) {
        std::string c;
        crudo(s.libre, aCrudos[i], &c);
        if (QString::fromStdString(c).trimmed() != BUSCACODART(s.con.get(), aCod[i]).codart) {
            state.SkipWithError("respuestas distintas");
            return;
        }
    }
    std::vector<double> aRazon, aNuestro, aCrudo;
    for (auto _ : state) {
        for (int r = 0; r < kRondas; ++r) {
            double uN = 0, uC = 0;
            for (int b = 0; b < kPorRonda; b += kBloque) {
                const auto t0 = Reloj::now();
                for (int i = b; i < b + kBloque; ++i)
                    benchmark::DoNotOptimize(BUSCACODART(s.con.get(), aCod[i]));
                const auto t1 = Reloj::now();
                std::string c;
                for (int i = b; i < b + kBloque; ++i)
                    crudo(s.libre, aCrudos[i], &c);
                const auto t2 = Reloj::now();
                uN += us(t1 - t0);
                uC += us(t2 - t1);
            }
            aNuestro.push_back(uN / kPorRonda);
            aCrudo.push_back(uC / kPorRonda);
            aRazon.push_back(uC > 0 ? uN / uC : 0);
        }
    }
    state.counters["articulos"] = s.nArticulos;
    state.counters["nuestro_us"] = mediana(aNuestro);
    state.counters["libpq_us"] = mediana(aCrudo);
    state.counters["razon"] = mediana(aRazon);
    state.counters["razon_min"] = *std::min_element(aRazon.begin(), aRazon.end());
    state.counters["razon_max"] = *std::max_element(aRazon.begin(), aRazon.end());
    state.counters["rondas"] = double(aRazon.size());
    state.counters["carga"] = carga();
}

} // namespace

BENCHMARK_CAPTURE(BM_BuscaCodart, codigo, Tipo::Codigo)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscaCodart, barras_principal, Tipo::Principal)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscaCodart, barras, Tipo::Barras)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscaCodart, falla, Tipo::Falla)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

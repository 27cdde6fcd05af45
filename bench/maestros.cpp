// The article a scanned or typed code means (BUSCACODART) among 20,000 and
// 200,000 articles with two further barcodes each (40,000 and 400,000
// rows of cbarras): a hit on the article code, on the main barcode, on a
// further barcode, and a miss, each beside the same statement sent raw through libpq
// (PQexecParams on a session with the same settings): microseconds per
// look-up, rounds of 2,000 look-ups of ours and of the raw statement taking
// turns (bench/banco.h).
//
// Needs a server as the tests do (VANTORA_TEST_PG*, e.g. under scripts/test's
// cluster or scripts/pg): a database of its own is made and dropped.
#include "banco.h"

#include "support/BaseDatosPrueba.h"

#include "db/TCatalogo.h"
#include "db/TEsquemaSQL.h"
#include "db/TPGconnection.h"
#include "masterdata/TBuscaArticulo.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPorRonda = 2000;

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

struct Caso {
    Esquema* s = nullptr;
    std::vector<QString> aCod;
    std::vector<std::string> aCrudos;
};

// The codes of a kind of look-up, after checking that both give the same answers.
std::shared_ptr<Caso> caso(Tipo t, int nArticulos)
{
    if (!entorno().ok)
        throw banco::Fallo("sin servidor");
    auto c = std::make_shared<Caso>();
    c->s = &esquema(nArticulos);
    if (!c->s->ok)
        throw banco::Fallo("no se pudo preparar el esquema");
    c->aCod = codigos(c->s->nArticulos, t, kPorRonda);
    for (const QString& q : c->aCod)
        c->aCrudos.push_back(q.toStdString());
    for (int i = 0; i < 50; ++i) {
        std::string cod;
        crudo(c->s->libre, c->aCrudos[i], &cod);
        if (QString::fromStdString(cod).trimmed() != BUSCACODART(c->s->con.get(), c->aCod[i]).codart)
            throw banco::Fallo("respuestas distintas");
    }
    return c;
}

const bool registradas = [] {
    const std::pair<const char*, Tipo> aTipos[] = {
        {"codigo", Tipo::Codigo}, {"barras_principal", Tipo::Principal}, {"barras", Tipo::Barras}, {"falla", Tipo::Falla}};
    for (const int n : {20000, 200000})
        for (const auto& [cTipo, t] : aTipos) {
            auto c = std::make_shared<std::shared_ptr<Caso>>();
            banco::registrar({
                .cNombre = std::string("buscacodart_") + cTipo + "_" + std::to_string(n),
                .cUnidad = "µs",
                .nuestro =
                    [c] {
                        return banco::nsPorVez(kPorRonda, [&, i = 0]() mutable {
                                   benchmark::DoNotOptimize(BUSCACODART((*c)->s->con.get(), (*c)->aCod[i++]));
                               }) /
                               1000;
                    },
                .base =
                    [c] {
                        std::string cod;
                        return banco::nsPorVez(kPorRonda, [&, i = 0]() mutable { crudo((*c)->s->libre, (*c)->aCrudos[i++], &cod); }) /
                               1000;
                    },
                .preparar = [c, t = t, n] { *c = caso(t, n); },
            });
        }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

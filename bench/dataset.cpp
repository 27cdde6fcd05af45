// Navigation of a table dataset over an "articu" of 200,000 rows (the
// catalogue's own table): GoTop, Skip(1) and Seek by key, each beside the
// same keyset statement sent straight through libpq (on a session with the
// same settings), the two taking turns in rounds. Figure: microseconds per
// move; the dataset's statements per move beside it.
//
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench): a
// database of its own is made and dropped.
#include "support/BaseDatosPrueba.h"

#include "db/TCatalogo.h"
#include "db/TEsquemaSQL.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"

#include <QThread>

#include "banco.h"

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

// Microseconds per move over n moves.
template <class F>
double usPorMovimiento(int n, F mover)
{
    return banco::nsPorVez(n, mover) / 1000;
}

// A navigation figure: the dataset's moves and libpq's, n a round each.
struct Navegacion {
    std::string cNombre;
    int nMovs;
    std::function<void(TMySQLdataset&, const Sentencias&)> preparar; // both at their start
    std::function<void(TMySQLdataset&)> moverDataset;
    std::function<void()> moverLibpq;
    std::function<void(TMySQLdataset&)> comprobar; // after the rounds: both at the same place
};

struct Estado {
    std::unique_ptr<TMySQLdataset> ds;
    Sentencias s;
    double nSentencias = 0;
};

void registrarNavegacion(const char* orden, Navegacion n)
{
    auto e = std::make_shared<Estado>();
    banco::registrar({
        .cNombre = n.cNombre,
        .cUnidad = "µs",
        .nuestro = [e, n] { return usPorMovimiento(n.nMovs, [&] { n.moverDataset(*e->ds); }); },
        .base = [n] { return usPorMovimiento(n.nMovs, n.moverLibpq); },
        .preparar =
            [e, n, orden] {
                if (!entorno().ok)
                    throw banco::Fallo("sin servidor");
                e->ds = abrir(QString::fromLatin1(orden));
                e->s = sentencias(*e->ds);
                n.preparar(*e->ds, e->s);
                e->nSentencias = sentenciasPorMovimiento([&] { n.moverDataset(*e->ds); });
                n.preparar(*e->ds, e->s);
            },
        .datos =
            [e, n] {
                if (n.comprobar)
                    n.comprobar(*e->ds);
                std::vector<banco::Dato> a{{"sentencias por movimiento", e->nSentencias, 1, ""}};
                e->ds.reset();
                return a;
            },
    });
}

// Key text and id of the row the libpq side stands on, and the codes sought.
struct Libpq {
    std::string clave, id;
    std::vector<std::string> codigos;
    size_t nDataset = 0, nLibpq = 0;
    long long nHallados = 0;
};

const bool registradas = [] {
    auto l = std::make_shared<Libpq>();
    auto s = std::make_shared<Sentencias>();
    auto quedarse = [s](TMySQLdataset&, const Sentencias& x) { *s = x; };
    registrarNavegacion("codart", {.cNombre = "gotop/codart",
                                   .nMovs = 1000,
                                   .preparar = quedarse,
                                   .moverDataset = [](TMySQLdataset& ds) { ds.GoTop(); },
                                   .moverLibpq =
                                       [s] {
                                           PGresult* r = PQexec(entorno().libre, s->cTop.c_str());
                                           benchmark::DoNotOptimize(PQntuples(r));
                                           PQclear(r);
                                       },
                                   .comprobar = {}});
    auto arriba = [s, l](TMySQLdataset& ds, const Sentencias& x) {
        *s = x;
        ds.GoTop();
        PGresult* r0 = PQexec(entorno().libre, s->cTop.c_str());
        claveDe(r0, l->clave, l->id);
        PQclear(r0);
    };
    auto siguiente = [s, l] {
        const char* valores[2] = {l->clave.c_str(), l->id.c_str()};
        PGresult* r = PQexecParams(entorno().libre, s->cSkip.c_str(), 2, nullptr, valores, nullptr, nullptr, 0);
        if (PQntuples(r) == 1)
            claveDe(r, l->clave, l->id);
        PQclear(r);
    };
    // Both walked the same rows.
    auto mismaFila = [l](TMySQLdataset& ds) {
        if (ds.Eof() || ds.Recno() != std::atoll(l->id.c_str()))
            throw banco::Fallo("el dataset y libpq no van por la misma fila");
    };
    // The second key, of text and number, is served by its own expression index.
    for (const auto& [orden, nombre] : {std::pair{"codart", "skip/codart"}, std::pair{"familia,pvp1", "skip/familia_pvp1"}})
        registrarNavegacion(orden, {.cNombre = nombre,
                                    .nMovs = 2000,
                                    .preparar = arriba,
                                    .moverDataset = [](TMySQLdataset& ds) { ds.Skip(1); },
                                    .moverLibpq = siguiente,
                                    .comprobar = mismaFila});
    registrarNavegacion("codart", {.cNombre = "seek/codart",
                                   .nMovs = 1000,
                                   .preparar =
                                       [s, l](TMySQLdataset&, const Sentencias& x) {
                                           *s = x;
                                           if (l->codigos.empty())
                                               for (const QString& c : codigosAlAzar(1000))
                                                   l->codigos.push_back(c.toStdString());
                                           l->nDataset = l->nLibpq = 0;
                                           l->nHallados = 0;
                                       },
                                   .moverDataset =
                                       [l](TMySQLdataset& ds) {
                                           const std::string& c = l->codigos[l->nDataset++ % l->codigos.size()];
                                           l->nHallados += ds.Seek(QString::fromStdString(c)) ? 1 : 0;
                                       },
                                   .moverLibpq =
                                       [s, l] {
                                           const char* valores[1] = {l->codigos[l->nLibpq++ % l->codigos.size()].c_str()};
                                           PGresult* r = PQexecParams(entorno().libre, s->cSeek.c_str(), 1, nullptr,
                                                                      valores, nullptr, nullptr, 0);
                                           l->nHallados -= PQntuples(r);
                                           PQclear(r);
                                       },
                                   .comprobar =
                                       [l](TMySQLdataset&) {
                                           if (l->nHallados != 0)
                                               throw banco::Fallo("el dataset y libpq no encontraron lo mismo");
                                       }});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return banco::principal(argc, argv, [] {
        Entorno& e = entorno();
        e.conLibre.reset();
        e.con.reset();
        e.bd.reset(); // drops the database
    });
}

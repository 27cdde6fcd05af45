// The appointment calendar over 100,000 appointments (three centres, four
// professionals, three years): one month view (the month's counts per day,
// then one day's list) by TCalendarCitas, beside the same two statements
// sent straight through libpq (microseconds per view, rounds of 40 views
// taking turns); and the month count written with EXTRACT(YEAR/MONTH ...),
// which no index serves, beside the same plain statements.
//
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench):
// a database of its own is made and dropped.
#include "banco.h"

#include "support/BaseDatosPrueba.h"

#include "clinic/TCalendarCitas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"

#include <libpq-fe.h>

#include <QDate>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kCitas = 100000;
constexpr int kVistas = 40;

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TPGconnection> conLibre;
    PGconn* libre = nullptr;
    bool ok = false;
};

// Made on first use; released by the program's end before its statics go.
std::optional<Entorno> gEntorno;

Entorno& entorno()
{
    if (gEntorno)
        return *gEntorno;
    gEntorno = [] {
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
    return *gEntorno;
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

struct Calendario {
    std::unique_ptr<TCalendarCitas> k;
    int nRonda = 0, nRondaBase = 0, nRondaExtract = 0;
};

// One round of kVistas views; each side walks the same months.
template <class F>
double ronda(int* nRonda, F f)
{
    const int nBase = (*nRonda)++ * kVistas;
    return banco::ms([&] {
               for (int i = 0; i < kVistas; ++i)
                   f(nBase + i);
           }) *
           1000 / kVistas;
}

// The calendar of the figures, released with the rest at the end.
std::weak_ptr<Calendario> calendarioVivo;

const bool registradas = [] {
    auto c = std::make_shared<Calendario>();
    calendarioVivo = c;
    auto preparar = [c] {
        Entorno& e = entorno();
        if (!e.ok)
            throw banco::Fallo("sin servidor");
        if (!c->k) {
            c->k = std::make_unique<TCalendarCitas>(e.con.get());
            c->k->cItemCentro = QStringLiteral("001 - Centro");
            c->k->cItemProfesional = QStringLiteral("00002 Profesional 2");
        }
        c->nRonda = c->nRondaBase = c->nRondaExtract = 0;
    };
    auto nuestra = [c] {
        return ronda(&c->nRonda, [&](int i) {
            const Vista v = vista(i);
            c->k->creaMes(v.nMes, v.nAnio);
            c->k->setPosCalendar(15);
            c->k->refreshCitasDia();
            benchmark::DoNotOptimize(c->k->oCitasDia.nFilas());
        });
    };
    banco::registrar({
        .cNombre = "vista_del_mes",
        .cUnidad = "µs",
        .nuestro = nuestra,
        .base = [c] { return ronda(&c->nRondaBase, [](int i) { baseline(entorno().libre, i); }); },
        .preparar = preparar,
        .datos = [c] { return std::vector<banco::Dato>{{"citas del día 15", double(c->k->oCitasDia.nFilas()), NAN, ""}}; },
    });
    // The month counted with EXTRACT, which no index serves, beside the plain statements.
    banco::registrar({
        .cNombre = "vista_del_mes_con_extract",
        .cUnidad = "µs",
        .nuestro = [c] { return ronda(&c->nRondaExtract, [](int i) { extract(entorno().libre, i); }); },
        .base = [c] { return ronda(&c->nRondaBase, [](int i) { baseline(entorno().libre, i); }); },
        .preparar = preparar,
    });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    // The calendar ends its table group on its connection: both go before
    // the program's statics do.
    return banco::principal(argc, argv, [] {
        if (auto c = calendarioVivo.lock())
            c->k.reset();
        gEntorno.reset();
    });
}

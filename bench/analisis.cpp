// The business analysis and the statistics over a year of invoices, on
// 200,000 sale invoices and 50,000 purchase invoices spread over three years:
//   analisis_anual            TAnalisisEmp::calcular (its five statements
//                             through the connection class, with bound values)
//                           beside the same five statements sent by libpq
//                           with the same values, every value read.
//   estadistica_ventas_compras_mes  TChartExec::ventasComprasMes, the same
//                           beside its statement sent by libpq.
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco.h"

#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "reports/TAnalisisEmp.h"
#include "reports/TChartExec.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The seed gives every 20th sale invoice tipodoc 'TA', which the statements' tipodoc='SV' filter
// leaves out. g % 1095 spreads the dates over 1095 days from 2022-01-01, so 2023 holds about a
// third of the rows, and chr(65 + g % 3) gives series A, B and C. The ANALYZE gives the planner
// statistics before anything is timed.
const char* kSemilla = R"(
SET search_path TO empresa_empresa;
INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, tfaccl)
  SELECT CASE WHEN g % 20 = 0 THEN 'TA' ELSE 'SV' END, chr(65 + g % 3), g, DATE '2022-01-01' + (g % 1095), (g % 997) / 3.0
  FROM generate_series(1, 200000) g;
INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, tfacpro, tipofpr)
  SELECT 'EC', chr(65 + g % 3), g, DATE '2022-01-01' + (g % 1095), DATE '2022-01-01' + ((g + 3) % 1095), (g % 501) / 7.0,
         CASE WHEN g % 2 = 0 THEN 'N' ELSE 'S' END
  FROM generate_series(1, 50000) g;
ANALYZE faccli; ANALYZE facpro;
)";

// The analysis's five statements, with the same placeholders it binds.
std::vector<std::string> sentenciasAnalisis()
{
    // wv filters sales by invoice date, wc filters purchases by freg and wcm filters them by
    // ffacpr. All three use $1..$4, so one vector of four values binds every statement.
    const std::string wv = "WHERE tipodoc='SV' AND ffaccl BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4";
    const std::string wc = "WHERE freg BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4";
    const std::string wcm = "WHERE ffacpr BETWEEN $1 AND $2 AND seriefac BETWEEN $3 AND $4";
    const std::string v =
        "SELECT EXTRACT(MONTH FROM ffaccl)::int AS fecha, sum(tfaccl) AS tVentaMes FROM faccli " + wv + " GROUP BY fecha ORDER BY fecha";
    const std::string c = "SELECT EXTRACT(MONTH FROM ffacpr)::int AS fecha, sum(tfacpro) AS tCompraMes FROM facpro " + wcm +
                          " GROUP BY fecha ORDER BY fecha";
    // The five statements, in order, are sales per series, purchases per series and tipofpr, sales
    // per month, purchases per month, and monthly profit. The profit statement uses an inner join
    // of v and c, so a month with sales but no purchases (or the reverse) has no row.
    return {"SELECT seriefac, count(*) AS nfras, sum(tfaccl) AS Totalventa FROM faccli " + wv + " GROUP BY seriefac ORDER BY seriefac",
            "SELECT seriefac||tipofpr, count(*) AS nfras, sum(tfacpro) AS Totalcompra FROM facpro " + wc +
                " GROUP BY seriefac,tipofpr ORDER BY 1",
            v, c,
            "SELECT ventas.fecha, (ventas.tVentaMes - compras.tCompraMes) AS beneficio FROM (" + v + ") AS ventas JOIN (" + c +
                ") AS compras ON compras.fecha=ventas.fecha ORDER BY ventas.fecha"};
}

// A statement sent by libpq with its values; every value of the answer read.
void consultar(PGconn* h, const std::string& cSql, const std::vector<std::string>& aValores)
{
    // These pointers point into the strings of aValores, which outlive the call.
    std::vector<const char*> a;
    for (const std::string& v : aValores)
        a.push_back(v.c_str());
    // With no parameter types the server infers them, and both the values and the answer are text.
    PGresult* r = PQexecParams(h, cSql.c_str(), int(a.size()), nullptr, a.data(), nullptr, nullptr, 0);
    // The message is copied before PQclear frees the result, so the exception still carries it.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string e = PQerrorMessage(h);
        PQclear(r);
        throw banco::Fallo("la consulta directa ha fallado: " + e);
    }
    size_t n = 0;
    // Every value is copied and its length summed, so the baseline really reads the whole answer,
    // and DoNotOptimize keeps the sum from being dropped.
    for (int f = 0; f < PQntuples(r); ++f)
        for (int c = 0; c < PQnfields(r); ++c)
            n += std::string(PQgetvalue(r, f, c)).size();
    benchmark::DoNotOptimize(n);
    PQclear(r);
}

constexpr int kVecesPorRonda = 3; // a round's figure is their median

// Both figures share this: the seeded database, the program's connection and a plain libpq
// connection.
struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    PGconn* plano = nullptr;

    Entorno()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        // The throw comes from env() inside a round, so banco::correr catches it and reports that
        // figure as failed.
        if (!bd->ok() || !bd->ejecutar(QString::fromUtf8(kSemilla)))
            throw banco::Fallo("sin servidor de pruebas (VANTORA_TEST_PG*): " + bd->error().toStdString());
        con = std::make_unique<TPGconnection>(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!con->Connect())
            throw banco::Fallo("sin conexión");
        plano = bd->conectar();
        // The plain connection needs the seed's search_path so that the unqualified faccli and
        // facpro resolve.
        PQclear(PQexec(plano, "SET search_path TO empresa_empresa"));
    }
    ~Entorno()
    {
        // Teardown runs in reverse of set-up: the libpq handle first, then the program's
        // connection, then the test database.
        if (plano)
            PQfinish(plano);
        con.reset();
        bd.reset();
    }
};

// The environment is built on first use and reset by main's fFin after the runs, before the
// QCoreApplication goes away.
std::unique_ptr<Entorno> entorno;

Entorno& env()
{
    if (!entorno)
        entorno = std::make_unique<Entorno>();
    return *entorno;
}

// For example, calls taking 40, 55 and 42 ms give 42.
template <class F>
double ronda(F&& f)
{
    std::vector<double> a;
    for (int i = 0; i < kVecesPorRonda; ++i)
        a.push_back(banco::ms(f));
    return banco::mediana(a);
}

const bool registradas = [] {
    banco::registrar({
        .cNombre = "analisis_anual",
        .cUnidad = "ms",
        .nuestro =
            [] {
                // The analyser is built outside the timing, so only calcular is measured.
                TAnalisisEmp a(env().con.get());
                return ronda([&] {
                    if (!a.calcular(QDate(2023, 1, 1), QDate(2023, 12, 31), QString()).lOk)
                        throw banco::Fallo("el análisis ha fallado");
                });
            },
        .base =
            [] {
                static const std::vector<std::string> aSql = sentenciasAnalisis();
                // These are the series bounds the analysis binds for an empty series, so both
                // sides filter alike.
                const auto [s1, s2] = TAnalisisEmp::limitesSerie(QString());
                // The dates are given as text for $1 and $2, matching the whole of 2023 that
                // calcular is given.
                const std::vector<std::string> v = {"2023-01-01", "2023-12-31", s1.toStdString(), s2.toStdString()};
                return ronda([&] {
                    for (const std::string& c : aSql)
                        consultar(env().plano, c, v);
                });
            },
        .nRondas = 7,
    });
    banco::registrar({
        .cNombre = "estadistica_ventas_compras_mes",
        .cUnidad = "ms",
        .nuestro =
            [] {
                TChartExec e(env().con.get());
                return ronda([&] {
                    if (!e.ventasComprasMes(QStringLiteral("2023")))
                        throw banco::Fallo("la estadística ha fallado");
                });
            },
        .base =
            [] {
                // This is the chart's own statement text, bound to the first and last day of 2023.
                static const std::string cSql = TChartExec::getSelect_VentasComprasMes().toStdString();
                return ronda([&] { consultar(env().plano, cSql, {"2023-01-01", "2023-12-31"}); });
            },
        .nRondas = 7,
    });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    // principal resets entorno before app is destroyed, so every connection closes while the
    // application object still exists.
    QCoreApplication app(argc, argv);
    return banco::principal(argc, argv, [] { entorno.reset(); });
}

// The trial balance ("CALCULAR" of the accounting panel) on a chart of
// 20,000 accounts and the groups of the general chart, with 1,000,000 lines
// in the year: ours (the account sums in one statement, the groups from the
// accounts in code order by running sums) beside the plain SQL aggregate
// that gives the same rows, groups included (each account's sums added to
// its four prefixes, joined to the chart).
// Needs the test server: run under scripts/bench (VANTORA_TEST_PG*).
#include "accounting/TConta.h"
#include "accounting/TMantBalances.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include "banco.h"
#include "banco_pg.h"

#include <memory>

namespace {

using banco::sql;

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> oCon;
    PGconn* h = nullptr;
    size_t nFilas = 0;

    bool preparar()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok())
            return false;
        oCon = std::make_unique<TPGconnection>(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon->Connect())
            return false;
        {
            TDatosemp e;
            e.Load(oCon.get());
            TConta o(oCon.get(), e); // the chart's groups
        }
        h = bd->conectar();
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr);
        // 20,000 accounts spread over the groups 1 to 7; 250,000 entries of 4 lines.
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "INSERT INTO cuentas (cconta, desconta) SELECT (array['430','400','572','600','700','410','477',"
                      "'472','100','210'])[1 + i % 10] || lpad((i / 10)::text, 6, '0'), 'Cuenta ' || i FROM "
                      "generate_series(0, 19999) i ON CONFLICT DO NOTHING") &&
               sql(h, "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, vieneasi) "
                      "SELECT '26', '1', i, DATE '2026-01-01' + (i % 365), 'D' || i, 0, 0, '' FROM "
                      "generate_series(1, 250000) i") &&
               sql(h, "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                      "SELECT '26', '1', i, k, DATE '2026-01-01' + (i % 365), (array['430','400','572','600','700',"
                      "'410','477','472','100','210'])[1 + ((i * 7 + k * 13) % 20000) % 10] || lpad((((i * 7 + k * 13) "
                      "% 20000) / 10)::text, 6, '0'), 'Apunte', CASE WHEN k % 2 = 1 THEN (i % 997) + 0.5 ELSE 0 END, "
                      "CASE WHEN k % 2 = 0 THEN (i % 997) + 0.5 ELSE 0 END FROM generate_series(1, 250000) i, "
                      "generate_series(1, 4) k") &&
               sql(h, "VACUUM ANALYZE");
    }
};

std::unique_ptr<Entorno> entorno;

double rondaNuestra()
{
    return banco::ms([] {
        TMantBalances b(entorno->oCon.get(), 9);
        b.dDesde = QDate(2026, 1, 1);
        b.dHasta = QDate(2026, 12, 31);
        if (!b.calcSaldos())
            throw banco::Fallo("calcSaldos");
        entorno->nFilas = size_t(b.aDatosOriginales.size());
    });
}

double rondaPlana()
{
    return banco::ms([] {
        PGresult* r = PQexec(
            entorno->h,
            "WITH t AS (SELECT rtrim(a.cconta) AS cconta, sum(a.impd) AS d, sum(a.imph) AS h FROM apunte a JOIN asiento "
            "s ON s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = a.nasi WHERE s.fasi BETWEEN "
            "'2026-01-01' AND '2026-12-31' AND s.docasi LIKE '%' GROUP BY 1), g AS (SELECT left(cconta, n) AS cconta, "
            "sum(d) AS d, sum(h) AS h FROM t CROSS JOIN generate_series(1, 4) n WHERE length(cconta) = 9 GROUP BY 1), "
            "u AS (SELECT * FROM t UNION ALL SELECT * FROM g) SELECT rtrim(c.cconta), c.desconta, COALESCE(u.d, 0), "
            "COALESCE(u.h, 0), COALESCE(u.d, 0) - COALESCE(u.h, 0) FROM cuentas c LEFT JOIN u ON u.cconta = "
            "rtrim(c.cconta) ORDER BY c.cconta");
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            throw banco::Fallo("consulta plana");
        }
        PQclear(r);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    banco::registrar({
        .cNombre = "sumas_saldos_20000cc_1M_apuntes",
        .cUnidad = "ms",
        .nuestro = rondaNuestra,
        .base = rondaPlana,
        .nRondas = 7,
        .preparar =
            [] {
                entorno = std::make_unique<Entorno>();
                if (!entorno->preparar())
                    throw banco::Fallo("sin servidor de pruebas");
            },
        .datos = [] { return std::vector<banco::Dato>{{"filas", double(entorno->nFilas), NAN, ""}}; },
    });
    return banco::principal(argc, argv, [] { entorno.reset(); });
}

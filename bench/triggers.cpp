// Served-quantity triggers: 2,000 delivery-note lines that serve 2,000
// customer order lines, saved as the program saves documents (one
// transaction per note of 10 lines, one INSERT with bound values per line),
// with the triggers (ours) and with them switched off (the baseline), the
// two passes taking turns in rounds. With 0, 200,000 and 1,000,000 other
// lines already in lineasdoc, to see that the cost per line does not grow
// with the table. Figure: microseconds per line.
// Needs the test server (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco_pg.h"
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "support/BaseDatosPrueba.h"

#include "banco.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const ESQUEMA = "empresa_bench";
constexpr int PEDIDOS = 200;           // orders of 10 lines: 2,000 order lines
constexpr int LINEAS_PEDIDO = 10;
constexpr int LINEAS_ALBARAN = 10;     // lines per delivery note
constexpr int ALBARANES = 200;         // 2,000 lines, one per order line
constexpr int SERVIDO = 2 * ALBARANES * LINEAS_ALBARAN / (PEDIDOS * LINEAS_PEDIDO); // each order line's served quantity

using banco::sql;
using banco::valor;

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
            // The order lines in turn, spread over different notes.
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

// One pass with the triggers on or off; the table is put back after it.
double pasada(bool lTriggers)
{
    Base& b = Base::una();
    if (!lTriggers)
        sql(b.h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER");
    const double us = guardarAlbaranes(b.h);
    if (!lTriggers)
        sql(b.h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER");
    // Every order line served its lines of 2 (or nothing, without the triggers).
    const std::string cMal = valor(b.h, "SELECT count(*) FROM lineasdoc WHERE tipodoc = 'PC' AND servido <> " +
                                            std::to_string(lTriggers ? SERVIDO : 0));
    limpiar(b.h);
    if (cMal != "0")
        throw banco::Fallo("servido no cuadra");
    return us;
}

const bool registradas = [] {
    for (long nOtras : {0L, 200000L, 1000000L})
        banco::registrar({
            .cNombre = "albaranes_sirven_pedidos/" + std::to_string(nOtras) + "_otras_lineas",
            .cUnidad = "µs/línea",
            .nuestro = [] { return pasada(true); },
            .base = [] { return pasada(false); },
            .nRondas = 5,
            .preparar =
                [nOtras] {
                    Base& b = Base::una();
                    if (!b.lista() || !b.preparar(nOtras))
                        throw banco::Fallo("sin servidor de pruebas o sin esquema");
                },
        });
    return true;
}();

} // namespace

BENCHMARK_MAIN();

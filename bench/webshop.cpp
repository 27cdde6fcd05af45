// The web shop's two long jobs on the test server, the shop being a second
// database:
//
//   webshop/traspaso_500x20      ms to transfer 500 web orders of 20 lines
//                                into customer orders (each in its own
//                                transaction under the series' lock) and
//                                mark them sent in the shop.
//   webshop/subida_20000_5000    ms to upload 20,000 articles and the 5,000
//                                photos they use (10 KB each) to the shop in
//                                one transaction.
// Neither has a baseline: the figures are reported as they are.
#include "banco.h"
#include "banco_pg.h"

#include "db/TPGconnection.h"
#include "exchange/TIniEmpresaWebShop.h"
#include "exchange/TSyncWebshop.h"
#include "exchange/TtraspasaVantora.h"
#include "support/BaseDatosPrueba.h"

#include <memory>
#include <string>

namespace {

// Holds one benchmark's pair of test databases, the company one (bd) and the shop one (tienda),
// each with a raw libpq handle for plain SQL (hE, hT) and a TPGconnection wrapper for the code
// under measurement. Each of the two benchmarks below has its own Caso, so their databases and
// shop schemas never mix.
struct Caso {
    std::unique_ptr<BaseDatosPrueba> bd, tienda;
    std::unique_ptr<TPGconnection> oEmpresa, oTienda;
    PGconn* hE = nullptr;
    PGconn* hT = nullptr;

    // Creates both databases, the shop one from template0, and connects. It returns false at the
    // first missing piece; the search_path on hE lets the unqualified table names in the later
    // seeding SQL resolve to empresa_empresa.
    bool base()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        tienda = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok() || !tienda->ok())
            return false;
        hE = bd->conectar();
        hT = tienda->conectar();
        oEmpresa = std::make_unique<TPGconnection>(bd->conninfo(), QStringLiteral("empresa_empresa"));
        // The && chain calls Connect only once both raw handles exist, and sets the search_path
        // only after Connect succeeds.
        return hE && hT && oEmpresa->Connect() && banco::sql(hE, "SET search_path TO empresa_empresa");
    }

    // Seeds the company with customer C1 and articles A1..A20, and builds schema tienda_b in the
    // shop with the same customer and articles. It adds 500 orders numbered 100001..100500; the
    // cross join with generate_series(1, 20) gives each order 20 lines, 10,000 rows in all.
    bool prepararTraspaso()
    {
        using banco::sql;
        if (!base())
            return false;
        // The wrapper is built for tienda_b before the schema exists; Connect is called last in
        // the chain, after the SQL that creates it.
        oTienda = std::make_unique<TPGconnection>(tienda->conninfo(), QStringLiteral("tienda_b"));
        return sql(hE, "INSERT INTO cliente (codigoc, rsocialc, rec) VALUES ('C1', 'Cliente', 'N');"
                       "INSERT INTO articu (codart, descart, iva) SELECT 'A' || g, 'Articulo ' || g, 21 "
                       "FROM generate_series(1, 20) g")
               && sql(hT, "CREATE SCHEMA tienda_b; SET search_path TO tienda_b;"
                          "CREATE TABLE pedido (id serial PRIMARY KEY, numped varchar(12), fpedido date,"
                          " codigoc varchar(9), linea numeric(10), codart varchar(13), cantidad numeric(19,6),"
                          " dto numeric(4,1), dtogral numeric(4,1), dtopp numeric(4,1), precio numeric(19,6),"
                          " iva numeric(4,1), tlinea numeric(19,6), enviado boolean DEFAULT false,"
                          " importeportes numeric(19,6) DEFAULT 0, importeivaportes numeric(19,6) DEFAULT 0);"
                          "CREATE TABLE articu (id serial PRIMARY KEY, codart varchar(13), descart varchar(50));"
                          "CREATE UNIQUE INDEX ON articu (codart);"
                          "CREATE TABLE cliente (id serial PRIMARY KEY, codigoc varchar(9), rsocialc varchar(40),"
                          " rec varchar(1));"
                          "INSERT INTO cliente (codigoc, rsocialc, rec) VALUES ('C1', 'Cliente', 'N');"
                          "INSERT INTO articu (codart, descart) SELECT 'A' || g, 'Articulo ' || g "
                          "FROM generate_series(1, 20) g;"
                          "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, dto, dtogral,"
                          " dtopp, precio, iva, tlinea) SELECT p::text, '2026-03-01', 'C1', l, 'A' || l, 2, 0, 10,"
                          " 0, 12.10, 21, 24.20 FROM generate_series(100001, 100500) p,"
                          " generate_series(1, 20) l;"
                          "CREATE INDEX ON pedido (numped)")
               && oTienda->Connect();
    }

    // Each round first deletes the company's PC documents and marks every shop order unsent, so
    // every round transfers the same 500 orders. Only building TtraspasaVantora and calling
    // traspasar are timed. Any count other than 500 fails the round.
    double traspaso()
    {
        using banco::sql;
        if (!sql(hE, "DELETE FROM lineasdoc WHERE tipodoc = 'PC'; DELETE FROM precli WHERE tipodoc = 'PC'")
            || !sql(hT, "UPDATE tienda_b.pedido SET enviado = false"))
            throw banco::Fallo("no se pudo preparar la ronda");
        int n = 0;
        const double t = banco::ms([&] {
            TtraspasaVantora v(oEmpresa.get(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
            n = v.traspasar();
        });
        if (n != 500)
            throw banco::Fallo("traspasados " + std::to_string(n) + " de 500");
        return t;
    }

    // The shop connection gets no schema here. TIniEmpresaWebShop is given tienda_s, and the
    // company seeding runs only if ini.ok() holds. Articles B1..B20000 alternate between families
    // 01 and 02; the first 5,000 get numfoto = g and the rest 0. Each photo repeats a 32-character
    // md5 hex string 320 times, 10,240 bytes.
    bool prepararSubida()
    {
        using banco::sql;
        if (!base())
            return false;
        oTienda = std::make_unique<TPGconnection>(tienda->conninfo());
        if (!oTienda->Connect())
            return false;
        TIniEmpresaWebShop ini(oTienda.get(), QStringLiteral("tienda_s"));
        return ini.ok()
               && sql(hE, "INSERT INTO familias (familia, familia1) VALUES ('01', 'Uno'), ('02', 'Dos');"
                          "INSERT INTO articu (codart, descart, familia, numfoto) SELECT 'B' || g, 'Articulo ' || g,"
                          " CASE WHEN g % 2 = 0 THEN '01' ELSE '02' END, CASE WHEN g <= 5000 THEN g ELSE 0 END"
                          " FROM generate_series(1, 20000) g;"
                          "INSERT INTO fotos (numfoto, foto) SELECT g, convert_to(repeat(md5(g::text), 320), 'UTF8')"
                          " FROM generate_series(1, 5000) g");
    }

    // Texts, families and customers are switched off, so the sync is left with articles and
    // photos. Only sincronizar is timed, and the round then requires exactly 20000 articles and
    // 5000 photos in tienda_s, compared as the string "20000/5000".
    double subida()
    {
        TSyncWebshop s(oEmpresa.get(), oTienda.get());
        s.cCarpeta = QStringLiteral("/nonexistent");
        s.lTextos = s.lFamilias = s.lClientes = false;
        bool lOk = false;
        const double t = banco::ms([&] { lOk = s.sincronizar(); });
        if (!lOk)
            throw banco::Fallo("sincronización fallida: " + s.cError().toStdString());
        const std::string n = banco::valor(hT, "SELECT count(*) FROM tienda_s.articu") + "/"
                              + banco::valor(hT, "SELECT count(*) FROM tienda_s.fotos");
        if (n != "20000/5000")
            throw banco::Fallo("copiados " + n);
        return t;
    }
};

// Runs during static initialization, before the main from BENCHMARK_MAIN, so both benchmarks are
// registered when it starts. The Caso objects sit behind static pointers, which lets the
// capture-less lambdas reach them.
const bool registradas = [] {
    static auto* oTraspaso = new Caso;
    static auto* oSubida = new Caso;
    // No .base is given, so only our figure is reported.
    banco::registrar({
        .cNombre = "webshop/traspaso_500x20",
        .cUnidad = "ms",
        .nuestro = [] { return oTraspaso->traspaso(); },
        .nRondas = 5,
        .preparar =
            [] {
                // A false from the preparation means no test server or failed seeding, and it is
                // turned into a banco::Fallo.
                if (!oTraspaso->prepararTraspaso())
                    throw banco::Fallo("sin servidor de pruebas");
            },
    });
    banco::registrar({
        .cNombre = "webshop/subida_20000_5000",
        .cUnidad = "ms",
        .nuestro = [] { return oSubida->subida(); },
        .nRondas = 5,
        .preparar =
            [] {
                if (!oSubida->prepararSubida())
                    throw banco::Fallo("sin servidor de pruebas");
            },
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();

// Traceability on a company with about 1,000,000 stock movements (700,000
// document lines and 300,000 stock-part lines over 2,000 articles): the
// full forward trace of a purchased batch that went into 20 manufactures
// (each made batch sold five times, on delivery notes and on tickets, one of
// them made again into a second product), and a search by supplier or
// manufacturing batch alone. Ours: the traceability panel's controller over
// view vextractotraza; the baseline: the same rows by one hand-written query
// over the tables, checked to list the same movements row by row. Figure:
// milliseconds per trace or search in a session at work, and beside it the
// first trace of a new session.
// Needs the test server (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco_pg.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "production/TMantPanelTraza.h"
#include "support/BaseDatosPrueba.h"

#include "banco.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFabricaciones = 20;
constexpr int kVecesPorRonda = 5; // a round's figure is their median

// The noise: 700,000 lines of purchases and sales and 300,000 stock-part
// lines on 2,000 articles with their own batches; then the traced batch.
const char* const kDatos = R"SQL(
SET search_path TO empresa_empresa;
INSERT INTO articu (codart, descart) SELECT 'A' || i, 'Articulo ' || i FROM generate_series(1, 2000) i;
INSERT INTO articu (codart, descart) VALUES ('TCAR', 'Carne trazada'), ('TBOC', 'Albondiga');
INSERT INTO articu (codart, descart) SELECT 'PROD' || i, 'Producto ' || i FROM generate_series(1, 20) i;
INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, linea,
                       codart, cantidad, numlotei, numlotep, fcaduca)
SELECT CASE WHEN i % 3 = 0 THEN 'EC' ELSE 'SV' END, 'C' || (i % 500), DATE '2020-01-01' + (i % 2000), '', 0,
       CASE WHEN i % 4 = 0 THEN '' ELSE 'B' END, CASE WHEN i % 4 = 0 THEN 0 ELSE i / 10 END, 'F', i / 10, i % 10,
       'A' || (i % 2000 + 1), 1 + i % 7, 'L' || (i % 2000 + 1) || '-' || (i / 20000), 'P' || (i / 50),
       DATE '2021-01-01' + (i / 20000)
FROM generate_series(1, 700000) i;
INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, numalb,
                         seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep,
                         fcaduca)
SELECT CASE WHEN i % 2 = 0 THEN 'E' ELSE 'S' END, 'FAB', 100000 + i / 2, i % 2 + 1, DATE '2020-01-01' + (i % 2000),
       'OF', 'Z', i / 10, '', 0, '', 0, 1, 'A' || (i % 2000 + 1), '01', 'Parte', 1 + i % 5, 0,
       'L' || (i % 2000 + 1) || '-' || (i / 20000), 'M' || (i / 2), DATE '2021-01-01' + (i / 20000)
FROM generate_series(1, 300000) i;
INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) VALUES ('EC', 'T', 1, 'PR1', 'Matadero');
INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, rsocialc) SELECT 'SV', 'T', i, 'C1', 'Cliente ' || i
FROM generate_series(1, 100) i;
INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, rsocialc, modulo) SELECT 'SV', 'TK', i, '', 'Contado', 'TPV'
FROM generate_series(1, 100) i;
INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, linea,
                       codart, cantidad, numlotei, numlotep, fcaduca)
VALUES ('EC', 'PR1', '2026-03-01', '', 0, 'T', 1, '', 0, 1, 'TCAR', 400, 'LTRAZA', 'PROV-TRAZA', '2026-05-01');
INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, numalb,
                         seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep,
                         fcaduca)
SELECT e.e_s, 'FAB', 900000 + i, CASE WHEN e.e_s = 'S' THEN 1 ELSE 2 END, DATE '2026-03-01' + i, 'OF', 'A', i, '',
       0, '', 0, 1, CASE WHEN e.e_s = 'S' THEN 'TCAR' ELSE 'PROD' || i END, '01', 'Parte', 10, 0,
       CASE WHEN e.e_s = 'S' THEN 'LTRAZA' ELSE 'LP' || i END, 'MT' || i, DATE '2026-04-01' + i
FROM generate_series(1, 20) i, (VALUES ('S'), ('E')) e(e_s);
INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, numalb,
                         seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep,
                         fcaduca) VALUES
  ('S', 'FAB', 990001, 1, '2026-03-25', 'OF', 'A', 99, '', 0, '', 0, 1, 'PROD1', '01', 'Parte', 2, 0, 'LP1', 'MT99',
   '2026-04-02'),
  ('E', 'FAB', 990001, 2, '2026-03-25', 'OF', 'A', 99, '', 0, '', 0, 1, 'TBOC', '01', 'Parte', 2, 0, 'LB1', 'MT99',
   '2026-04-10');
INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, linea,
                       codart, cantidad, numlotei, numlotep, fcaduca)
SELECT 'SV', 'C1', DATE '2026-03-05' + i, '', 0, CASE WHEN v % 2 = 0 THEN 'T' ELSE '' END,
       CASE WHEN v % 2 = 0 THEN (i - 1) * 5 + v ELSE 0 END, CASE WHEN v % 2 = 0 THEN '' ELSE 'TK' END,
       CASE WHEN v % 2 = 0 THEN 0 ELSE (i - 1) * 5 + v END, 1, 'PROD' || i, 1, 'LP' || i, 'MT' || i,
       DATE '2026-04-01' + i
FROM generate_series(1, 20) i, generate_series(1, 5) v;
INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, linea,
                       codart, cantidad, numlotei, numlotep, fcaduca)
VALUES ('SV', '', '2026-03-28', '', 0, '', 0, 'TK', 100, 1, 'TBOC', 1, 'LB1', 'MT99', '2026-04-10');
)SQL";

// The same trace by one query over the tables: the batches reached, then
// the rows a recall lists for them with the customer or supplier and the
// batch stock. The traced batch shows its purchases, waste, entries and
// sales; a batch made from it shows its entries and sales. A raw-material
// exit is not a row of the trace: what was made from it stands in its place.
const char* const kTrazaPlana = R"SQL(
WITH RECURSIVE r(codart, numlotei) AS (
  SELECT 'TCAR'::varchar, 'LTRAZA'::varchar
  UNION SELECT e.codart::varchar, e.numlotei::varchar FROM r
  JOIN linmovstock s ON (s.tipodoc = 'OF' AND s.e_s = 'S' AND s.codart = r.codart AND s.numlotei = r.numlotei
                         AND s.numlotep <> '')
  JOIN linmovstock e ON (e.tipodoc = 'OF' AND e.e_s = 'E' AND e.numlotep = s.numlotep AND e.numlotei <> '')),
m AS (
  SELECT l.id, l.fecha, l.codart, l.tipodoc, l.e_s, l.cantidad, l.numlotei, l.numlotep, l.fcaduca, l.seriealb,
         l.numalb, l.seriefac, l.numfac, l.numparte
  FROM r JOIN linmovstock l ON (l.codart = r.codart AND l.numlotei = r.numlotei)
  UNION ALL
  SELECT d.id, d.fechamov, d.codart, d.tipodoc, CASE WHEN d.tipodoc = 'SV' THEN 'S' ELSE 'E' END, d.cantidad,
         d.numlotei, d.numlotep, d.fcaduca, d.seriealb, d.numalb, d.seriefac, d.numfac, 0
  FROM r JOIN lineasdoc d ON (d.codart = r.codart AND d.numlotei = r.numlotei AND d.tipodoc IN ('EC', 'SV')
                              AND (d.numalb <> 0 OR d.numfac <> 0))),
t AS (
  SELECT m.*, a.descart,
         sum(CASE WHEN m.e_s = 'E' THEN m.cantidad ELSE -m.cantidad END)
           OVER (PARTITION BY m.codart, m.numlotei, m.fcaduca) AS stock,
         COALESCE(ac.rsocialc, fc.rsocialc, ap.rsocialp, '') AS rsocial
  FROM m JOIN articu a ON (a.codart = m.codart)
  LEFT JOIN albcli ac ON (m.numalb <> 0 AND m.tipodoc IN ('SV', 'OF') AND ac.seriealb = m.seriealb
                          AND ac.numalb = m.numalb)
  LEFT JOIN faccli fc ON (m.numalb = 0 AND m.tipodoc = 'SV' AND fc.tipodoc = 'SV' AND fc.seriefac = m.seriefac
                          AND fc.numfac = m.numfac)
  LEFT JOIN albpro ap ON (m.numalb <> 0 AND m.tipodoc = 'EC' AND ap.seriealb = m.seriealb AND ap.numalb = m.numalb))
SELECT t.tipodoc || t.e_s AS clase, t.id, t.numparte, t.* FROM t
WHERE (t.tipodoc = 'SV' AND t.e_s = 'S') OR (t.tipodoc = 'OF' AND t.e_s = 'E')
   OR (t.codart = 'TCAR' AND t.numlotei = 'LTRAZA'
       AND ((t.tipodoc = 'EC' AND t.e_s = 'E') OR (t.tipodoc = 'CI' AND t.e_s = 'S' AND t.numalb = 0)))
ORDER BY t.fecha, t.tipodoc, t.e_s
)SQL";

// A search by manufacturing batch alone, by one query over the tables.
const char* const kBuscaPlana = R"SQL(
WITH m AS (
  SELECT l.id, l.fecha, l.codart, l.tipodoc, l.e_s, l.cantidad, l.numlotei, l.numlotep, l.fcaduca
  FROM linmovstock l WHERE l.numlotep = 'MT7'
  UNION ALL
  SELECT d.id, d.fechamov, d.codart, d.tipodoc, CASE WHEN d.tipodoc = 'SV' THEN 'S' ELSE 'E' END, d.cantidad,
         d.numlotei, d.numlotep, d.fcaduca
  FROM lineasdoc d WHERE d.numlotep = 'MT7' AND d.tipodoc IN ('EC', 'SV'))
SELECT m.*, a.descart,
       (SELECT COALESCE(sum(CASE WHEN x.e_s = 'E' THEN x.cantidad ELSE -x.cantidad END), 0) FROM linmovstock x
        WHERE x.codart = m.codart AND x.numlotei = m.numlotei AND x.fcaduca IS NOT DISTINCT FROM m.fcaduca) +
       (SELECT COALESCE(sum(CASE WHEN y.tipodoc = 'EC' THEN y.cantidad ELSE -y.cantidad END), 0) FROM lineasdoc y
        WHERE y.codart = m.codart AND y.numlotei = m.numlotei AND y.fcaduca IS NOT DISTINCT FROM m.fcaduca
        AND y.tipodoc IN ('EC', 'SV')) AS stock
FROM m JOIN articu a ON (a.codart = m.codart)
ORDER BY m.fecha, m.e_s
)SQL";

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TMantPanelTraza> panel;
    PGconn* plano = nullptr;

    Entorno()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok())
            throw banco::Fallo("sin servidor de pruebas (VANTORA_TEST_PG*): " + bd->error().toStdString());
        plano = bd->conectar();
        if (!banco::sql(plano, kDatos) || !banco::sql(plano, "VACUUM ANALYZE"))
            throw banco::Fallo("no se han podido escribir los movimientos");
        con = std::make_unique<TPGconnection>(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!con->Connect())
            throw banco::Fallo("sin conexión");
        panel = std::make_unique<TMantPanelTraza>(con.get());
        panel->lTodasFechas = true;
    }
    ~Entorno()
    {
        panel.reset();
        if (plano)
            PQfinish(plano);
        con.reset();
        bd.reset();
    }
};

std::unique_ptr<Entorno> entorno;

Entorno& env()
{
    if (!entorno)
        entorno = std::make_unique<Entorno>();
    return *entorno;
}

template <class F>
double ronda(F&& f)
{
    std::vector<double> a;
    for (int i = 0; i < kVecesPorRonda; ++i)
        a.push_back(banco::ms(f));
    return banco::mediana(a);
}

// The rows of a baseline query on the plain connection; a failure stops the figure.
PGresult* consultaPlana(const char* cSql)
{
    PGresult* r = PQexec(env().plano, cSql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::string e = PQresultErrorMessage(r);
        PQclear(r);
        throw banco::Fallo(e);
    }
    return r;
}

int filasPlanas(const char* cSql)
{
    PGresult* r = consultaPlana(cSql);
    // Read back as ours is: every value of every row (as the server's text).
    const int n = PQntuples(r);
    std::string cValor;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < PQnfields(r); ++j)
            cValor.assign(PQgetvalue(r, i, j), size_t(PQgetlength(r, i, j)));
    PQclear(r);
    return n;
}

// The trace and its baseline list the same movements, row by row (kind,
// id and part number: stock parts and document lines number their ids
// apart); the first rows that differ are named.
void comprobarMismasFilas()
{
    bool lOk = false;
    std::multiset<std::string> aNuestras, aPlanas;
    for (const TFilaTraza& f : env().panel->trazaCompleta(QStringLiteral("TCAR"), QStringLiteral("LTRAZA"), &lOk))
        aNuestras.insert(f.clase().toStdString() + ":" + std::to_string(f.id) + ":" + std::to_string(f.numparte));
    if (!lOk)
        throw banco::Fallo("la traza ha fallado");
    PGresult* r = consultaPlana(kTrazaPlana);
    for (int i = 0; i < PQntuples(r); ++i)
        aPlanas.insert(std::string(PQgetvalue(r, i, 0)) + ":" + PQgetvalue(r, i, 1) + ":" +
                       std::to_string(std::stoll(PQgetvalue(r, i, 2))));
    PQclear(r);
    std::vector<std::string> aSoloNuestras, aSoloPlanas;
    std::set_difference(aNuestras.begin(), aNuestras.end(), aPlanas.begin(), aPlanas.end(),
                        std::back_inserter(aSoloNuestras));
    std::set_difference(aPlanas.begin(), aPlanas.end(), aNuestras.begin(), aNuestras.end(),
                        std::back_inserter(aSoloPlanas));
    if (aSoloNuestras.empty() && aSoloPlanas.empty())
        return;
    auto lista = [](const std::vector<std::string>& a) {
        std::string t;
        for (size_t i = 0; i < a.size() && i < 5; ++i)
            t += (i ? ", " : "") + a[i];
        return t + (a.size() > 5 ? ", ..." : "");
    };
    throw banco::Fallo("la traza y la consulta plana difieren: solo en la traza " +
                       std::to_string(aSoloNuestras.size()) + " [" + lista(aSoloNuestras) + "], solo en la plana " +
                       std::to_string(aSoloPlanas.size()) + " [" + lista(aSoloPlanas) + "]");
}

// The first trace of a new session (its statements not yet planned), on
// each side: three sessions each, the median.
double nPrimeraNuestra = 0, nPrimeraPlana = 0;

void medirPrimeras()
{
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
        TPGconnection c(env().bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!c.Connect())
            throw banco::Fallo("sin conexión");
        TMantPanelTraza p(&c);
        a.push_back(banco::ms([&] {
            bool lOk = false;
            p.trazaCompleta(QStringLiteral("TCAR"), QStringLiteral("LTRAZA"), &lOk);
            if (!lOk)
                throw banco::Fallo("la traza ha fallado");
        }));
        PGconn* h = env().bd->conectar();
        if (!banco::sql(h, "SET search_path TO empresa_empresa")) {
            PQfinish(h);
            throw banco::Fallo("sin conexión");
        }
        b.push_back(banco::ms([&] {
            PGresult* r = PQexec(h, kTrazaPlana);
            PQclear(r);
        }));
        PQfinish(h);
    }
    nPrimeraNuestra = banco::mediana(a);
    nPrimeraPlana = banco::mediana(b);
}

int nFilasTraza = 0, nFilasTrazaPlana = 0, nFilasBusca = 0, nFilasBuscaPlana = 0;

const bool registradas = [] {
    banco::registrar({
        .cNombre = "traza_completa_20_fabricaciones",
        .cUnidad = "ms",
        .nuestro =
            [] {
                return ronda([] {
                    bool lOk = false;
                    nFilasTraza = int(env().panel->trazaCompleta(QStringLiteral("TCAR"), QStringLiteral("LTRAZA"), &lOk)
                                          .size());
                    if (!lOk)
                        throw banco::Fallo("la traza ha fallado");
                });
            },
        .base = [] { return ronda([] { nFilasTrazaPlana = filasPlanas(kTrazaPlana); }); },
        .nObjetivo = 2,
        .preparar =
            [] {
                env();
                comprobarMismasFilas();
                medirPrimeras();
            },
        .datos =
            [] {
                return std::vector<banco::Dato>{{"filas de la traza", double(nFilasTraza), double(nFilasTrazaPlana), ""},
                                                {"movimientos", 1000000, 1000000, ""},
                                                {"primera traza de una sesión", nPrimeraNuestra, nPrimeraPlana, "ms"}};
            },
    });
    banco::registrar({
        .cNombre = "busca_por_lote_fabricacion",
        .cUnidad = "ms",
        .nuestro =
            [] {
                return ronda([] {
                    TMantPanelTraza& p = *env().panel;
                    p.cCodart.clear();
                    p.cNumlotei.clear();
                    p.cNumlotep = QStringLiteral("MT7");
                    if (!p.BtnBuscar())
                        throw banco::Fallo("la búsqueda ha fallado");
                    nFilasBusca = int(p.aFilas.size());
                });
            },
        .base = [] { return ronda([] { nFilasBuscaPlana = filasPlanas(kBuscaPlana); }); },
        .nObjetivo = 2,
        .preparar = [] { env(); },
        .datos =
            [] {
                return std::vector<banco::Dato>{
                    {"filas de la búsqueda", double(nFilasBusca), double(nFilasBuscaPlana), ""}};
            },
    });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    // The panel, its connection and the database go before the program's
    // statics do (the panel's table group ends on its connection).
    return banco::principal(argc, argv, [] { entorno.reset(); });
}

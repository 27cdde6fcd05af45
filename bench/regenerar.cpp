// Regenerating the postings of a year: N sales invoices of the year, each
// with two dues (a transfer collected in one row and a documented bill) and
// N/10 purchase invoices with a paid due, posted again from the invoices in
// one transaction, against plain SQL that does the same work set-based (the
// year's invoice, due and collection entries deleted, the invoices, dues and
// collections read, the lines' accounts made sure of, then every header in
// one INSERT and every line in another, numbered under the same series
// lock). Before the rounds the entries both sides leave are compared.
// Ours and the baseline alternate in each round. The argument is N: the time
// per invoice should not grow with it.
// Needs the test server: run under scripts/test's environment
// (VANTORA_TEST_PG*).
// Figures: microseconds per invoice of a whole regeneration; the statements
// of one regeneration of each side.
#include "banco.h"
#include "banco_pg.h"
#include "trazapg.h"
#include "accounting/TRegeneraAsientos.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace {

using banco::sql;

const char* const EMPRESA =
    "SET search_path TO empresa_empresa;"
    "UPDATE datosemp SET nivelc = '9', anioej = '26', ventas = '700000000', compras = '600000000', "
    "letracli = '431', pagarecl = '432', letrapro = '401', pagarepr = '402', efdescon = '4311', "
    "deudasef = '520800000', iva1emp = 21, cviva1 = '477000021', cciva1 = '472000021', iva2emp = 10, "
    "cviva2 = '477000010', cciva2 = '472000010';"
    "INSERT INTO cliente (codigoc, rsocialc, cuentac) SELECT 'C' || i, 'Cliente ' || i, '430' || lpad(i::text, 6, '0') "
    "FROM generate_series(1, 200) i;"
    "INSERT INTO provee (codigop, rsocialp, cuentap) SELECT 'P' || i, 'Proveedor ' || i, '400' || lpad(i::text, 6, "
    "'0') FROM generate_series(1, 50) i;";

// A statement with text parameters; false after telling why.
bool ejecutar(PGconn* h, const std::string& cSql, const std::vector<std::string>& aValores = {},
              std::string* cPrimero = nullptr, int* nFilas = nullptr)
{
    std::vector<const char*> p;
    for (const std::string& v : aValores)
        p.push_back(v.c_str());
    PGresult* r = PQexecParams(h, cSql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    const bool lOk = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!lOk)
        std::fprintf(stderr, "%s\n%s\n", cSql.substr(0, 300).c_str(), PQresultErrorMessage(r));
    if (lOk && cPrimero && PQntuples(r) > 0)
        *cPrimero = PQgetvalue(r, 0, 0);
    if (lOk && nFilas)
        *nFilas = PQntuples(r);
    PQclear(r);
    return lOk;
}

// The automatic entries a regeneration of 2026 rewrites.
const char* const kRegenerables = "s.tipoasi = '1' AND s.vieneasi <> '' AND substr(s.vieneasi, 11, 1) IN ('', 'V', "
                                  "'H') AND s.fasi BETWEEN DATE '2026-01-01' AND DATE '2026-12-31'";

// The invoices of each side: table, kind, date column, third party's table and its columns.
struct Lado {
    const char* cTabla;
    const char* cTipo;
    const char* cFecha;
    const char* cTercero;
    const char* cCodigo;
    const char* cCuenta;
    const char* cNombre;
};
const Lado kVentas{"faccli", "SV", "ffaccl", "cliente", "codigoc", "cuentac", "rsocialc"};
const Lado kCompras{"facpro", "EC", "freg", "provee", "codigop", "cuentap", "rsocialp"};

// The year's invoices of one side, with their customer's (supplier's) account and name.
std::string facturasDelAnio(const Lado& l)
{
    return std::string("SELECT f.*, t.") + l.cCuenta + ", t." + l.cNombre + " FROM " + l.cTabla + " f LEFT JOIN " +
           l.cTercero + " t ON (t." + l.cCodigo + " = f." + l.cCodigo + ") WHERE f.tipodoc = '" + l.cTipo + "' AND f." +
           l.cFecha + " BETWEEN DATE '2026-01-01' AND DATE '2026-12-31'";
}

// The rows of a table of dues or collections whose invoice, of either side,
// is of the year, by invoice and due (then cOrden).
std::string deFacturasDelAnio(const char* cTabla, const char* cOrden)
{
    std::string cDe;
    for (const Lado* l : {&kVentas, &kCompras})
        cDe += std::string(cDe.empty() ? "" : " OR ") + "EXISTS (SELECT 1 FROM " + l->cTabla +
               " f WHERE f.tipodoc = x.tipodoc AND f.seriefac = x.seriefac AND f.numfac = x.numfac AND f." + l->cFecha +
               " BETWEEN DATE '2026-01-01' AND DATE '2026-12-31')";
    return std::string("SELECT x.* FROM ") + cTabla + " x WHERE " + cDe +
           " ORDER BY x.tipodoc, x.seriefac, x.numfac, x.nvto" + cOrden;
}

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    std::unique_ptr<TPGconnection> oCon;
    std::unique_ptr<TDatosemp> oEmp;
    long n = -1;
    long nAsientos = 0;
    // The entries as the program posts them, in number order, as arrays in
    // the server's text form: headers (ejercicio, tipoasi, fasi, docasi,
    // tdebeasi, thabeasi, vieneasi), lines (entry's position, napu,
    // ejercicio, tipoasi, fasi, cconta, concepto, impd, imph) and the
    // accounts of the lines (cconta, desconta).
    std::vector<std::string> aCabeceras, aLineas, aCuentas;

    static Base& una()
    {
        static Base b;
        return b;
    }
    bool lista() const { return h != nullptr; }

    bool preparar(long nFacturas)
    {
        if (nFacturas == n)
            return true;
        n = nFacturas;
        aCabeceras.clear();
        aLineas.clear();
        aCuentas.clear();
        const std::string N = std::to_string(nFacturas);
        const std::string NC = std::to_string(nFacturas / 10);
        return sql(h, "TRUNCATE faccli, facpro, vencimientos, histcobpag, asiento, apunte RESTART IDENTITY") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, tfaccl, "
                      "netofcli, base1, iva1, base2, iva2) SELECT 'SV', 'A', i, DATE '2026-01-01' + (i % 360), "
                      "'A' || i, 'C' || (1 + i % 200), 'N', 121 + 11, 110, 100, 21, 10, 10 FROM generate_series(1, " +
                          N + ") i") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, tipocobr, numdoc, "
                      "ccclipro, ccaja, sitvto, nremesa) SELECT 'SV', 'A', i, v, DATE '2026-02-01' + (i % 300), 66, "
                      "CASE v WHEN 1 THEN 'T' ELSE 'L' END, CASE v WHEN 1 THEN '' ELSE 'L' || i END, "
                      "'C' || (1 + i % 200), '572000001', 'P', 0 FROM generate_series(1, " +
                          N + ") i, generate_series(1, 2) v") &&
               sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, fechacob, ccaja, ccclipro, "
                      "document) SELECT 'SV', 'A', i, 1, 66, DATE '2026-02-01' + (i % 300), '570000000', "
                      "'C' || (1 + i % 200), 'A' || i FROM generate_series(1, " +
                          N + ") i") &&
               sql(h, "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, tfacpro, base1, iva1) "
                      "SELECT 'EC', 'B', i, DATE '2026-01-01' + (i % 360), 'P' || (1 + i % 50), 'F' || i, 'N', 121, "
                      "100, 21 FROM generate_series(1, " +
                          NC + ") i") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, tipocobr, numdoc, "
                      "ccclipro, ccaja, sitvto, nremesa) SELECT 'EC', 'B', i, 1, DATE '2026-03-01' + (i % 300), 121, "
                      "'T', '', 'P' || (1 + i % 50), '572000001', 'P', 0 FROM generate_series(1, " +
                          NC + ") i") &&
               sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, fechacob, ccaja, ccclipro, "
                      "document) SELECT 'EC', 'B', i, 1, 121, DATE '2026-03-01' + (i % 300), '572000001', "
                      "'P' || (1 + i % 50), 'B' || i FROM generate_series(1, " +
                          NC + ") i") &&
               sql(h, "VACUUM ANALYZE");
    }

    // The entries of the year as they stand, for the baseline to write again.
    void leerEntradas()
    {
        aLineas.assign(9, "");
        aCuentas.assign(2, "");
        const std::string s = std::string("WITH s AS (SELECT s.*, row_number() OVER (ORDER BY s.nasi) AS o FROM asiento s "
                                          "WHERE ") + kRegenerables + ") ";
        // One row of arrays: its first values into aDestino.
        auto leer = [&](const std::string& cSelect, std::vector<std::string>& aDestino) {
            PGresult* r = PQexec(h, (s + cSelect).c_str());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                for (size_t i = 0; i < aDestino.size(); ++i)
                    aDestino[i] = PQgetvalue(r, 0, int(i));
            PQclear(r);
        };
        std::vector<std::string> aCabecerasYCuenta(8);
        leer("SELECT array_agg(ejercicio ORDER BY o), array_agg(tipoasi ORDER BY o), array_agg(fasi ORDER BY o), "
             "array_agg(docasi ORDER BY o), array_agg(tdebeasi ORDER BY o), array_agg(thabeasi ORDER BY o), "
             "array_agg(vieneasi ORDER BY o), count(*) FROM s",
             aCabecerasYCuenta);
        aCabeceras.assign(aCabecerasYCuenta.begin(), aCabecerasYCuenta.begin() + 7);
        nAsientos = std::atol(aCabecerasYCuenta[7].c_str());
        std::string cLineas;
        for (const char* c : {"s.o", "a.napu", "a.ejercicio", "a.tipoasi", "a.fasi", "a.cconta", "a.concepto", "a.impd",
                              "a.imph"})
            cLineas += std::string(cLineas.empty() ? "" : ", ") + "array_agg(" + c + " ORDER BY s.o, a.napu)";
        leer("SELECT " + cLineas + " FROM s JOIN apunte a USING (ejercicio, tipoasi, nasi)", aLineas);
        leer("SELECT array_agg(c.cconta ORDER BY c.cconta), array_agg(c.desconta ORDER BY c.cconta) FROM cuentas c "
             "WHERE c.cconta IN (SELECT a.cconta FROM s JOIN apunte a USING (ejercicio, tipoasi, nasi))",
             aCuentas);
    }

    // A digest of the year's regenerated entries and their lines (ids aside).
    std::string huella() const
    {
        return banco::valor(h, std::string("SELECT md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT "
                                           "(to_jsonb(s) - 'id')::text || coalesce((SELECT string_agg((to_jsonb(a) - "
                                           "'id')::text, ',' ORDER BY a.napu) FROM apunte a WHERE a.ejercicio = "
                                           "s.ejercicio AND a.tipoasi = s.tipoasi AND a.nasi = s.nasi), '') x FROM "
                                           "asiento s WHERE ") + kRegenerables + ") t");
    }

private:
    Base()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        oCon = std::make_unique<TPGconnection>(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon->Connect())
            return;
        TDatosemp e;
        e.Load(oCon.get());
        PGconn* c = bd->conectar();
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        if (!sql(c, EMPRESA)) {
            PQfinish(c);
            return;
        }
        oEmp = std::make_unique<TDatosemp>();
        oEmp->Load(oCon.get());
        h = c;
    }
    ~Base()
    {
        if (h)
            PQfinish(h);
    }
};

double regenerarNuestro(Base& b)
{
    const auto t0 = std::chrono::steady_clock::now();
    TRegeneraAsientos r(b.oCon.get(), *b.oEmp);
    if (!r.regenerar(QStringLiteral("26")))
        std::fprintf(stderr, "La regeneración ha fallado\n");
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// The same regeneration by plain statements, set-based: the year's entries
// deleted, the invoices, dues and collections they come from read, the
// accounts of their lines made sure of in the chart, and the entries
// written again under the series lock, headers and lines one statement each.
// What each entry holds is taken from the program's first posting (deriving
// it is arithmetic on the rows read).
double regenerarBase(Base& b)
{
    const auto t0 = std::chrono::steady_clock::now();
    PGconn* h = b.h;
    bool lOk = ejecutar(h, "BEGIN");
    lOk = lOk && ejecutar(h, std::string("DELETE FROM apunte a USING asiento s WHERE ") + kRegenerables +
                                 " AND a.tipoasi = s.tipoasi AND a.ejercicio = s.ejercicio AND a.nasi = s.nasi");
    lOk = lOk && ejecutar(h, std::string("DELETE FROM asiento s WHERE ") + kRegenerables);
    int nFacturas = 0, nCompras = 0, nVtos = 0, nCobros = 0;
    lOk = lOk && ejecutar(h, facturasDelAnio(kVentas), {}, nullptr, &nFacturas);
    lOk = lOk && ejecutar(h, facturasDelAnio(kCompras), {}, nullptr, &nCompras);
    lOk = lOk && ejecutar(h, deFacturasDelAnio("vencimientos", ""), {}, nullptr, &nVtos);
    lOk = lOk && ejecutar(h, deFacturasDelAnio("histcobpag", ", x.id"), {}, nullptr, &nCobros);
    lOk = lOk && nFacturas == b.n && nCompras == b.n / 10 && nVtos > 0 && nCobros > 0;
    lOk = lOk && ejecutar(h, "INSERT INTO cuentas (cconta, desconta) SELECT * FROM unnest($1::text[], $2::text[]) ON "
                             "CONFLICT (cconta) DO NOTHING",
                          {b.aCuentas[0], b.aCuentas[1]});
    // The series lock, once, as the program's allocator takes it, and the highest number.
    std::string nBase;
    lOk = lOk && ejecutar(h, "SELECT pg_advisory_xact_lock(hashtext('numero|asiento|26|1'))");
    lOk = lOk && ejecutar(h, "SELECT coalesce(max(nasi), 0) FROM asiento WHERE ejercicio = '26' AND tipoasi = '1'", {},
                          &nBase);
    lOk = lOk && ejecutar(h, "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, vieneasi) "
                             "SELECT e, t, $1::int + o, f, d, td, th, vi FROM unnest($2::text[], $3::text[], $4::date[], "
                             "$5::text[], $6::numeric[], $7::numeric[], $8::text[]) WITH ORDINALITY u(e, t, f, d, td, "
                             "th, vi, o)",
                          {nBase, b.aCabeceras[0], b.aCabeceras[1], b.aCabeceras[2], b.aCabeceras[3], b.aCabeceras[4],
                           b.aCabeceras[5], b.aCabeceras[6]});
    lOk = lOk && ejecutar(h, "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                             "SELECT e, t, $1::int + o, na, f, c, co, d, hb FROM unnest($2::int[], $3::int[], $4::text[], "
                             "$5::text[], $6::date[], $7::text[], $8::text[], $9::numeric[], $10::numeric[]) u(o, na, e, "
                             "t, f, c, co, d, hb)",
                          {nBase, b.aLineas[0], b.aLineas[1], b.aLineas[2], b.aLineas[3], b.aLineas[4], b.aLineas[5],
                           b.aLineas[6], b.aLineas[7], b.aLineas[8]});
    ejecutar(h, lOk ? "COMMIT" : "ROLLBACK");
    if (!lOk)
        throw banco::Fallo("regeneración plana");
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// One figure per size: microseconds per invoice (sales and purchases) of a
// whole regeneration, ours and the plain SQL taking turns (banco.h).
void registrarTamano(long nFacturas)
{
    const double nPorRonda = double(nFacturas + nFacturas / 10);
    struct Cuentas {
        double nNuestra = NAN, nBase = NAN, nSpNuestra = NAN, nSpBase = NAN;
    };
    auto k = std::make_shared<Cuentas>();
    banco::registrar({
        .cNombre = "regenerar_" + std::to_string(nFacturas) + "_facturas",
        .cUnidad = "us/factura",
        .nuestro = [=] { return regenerarNuestro(Base::una()) / nPorRonda; },
        .base = [=] { return regenerarBase(Base::una()) / nPorRonda; },
        .nRondas = 5,
        .nObjetivo = 2,
        .preparar =
            [=] {
                Base& b = Base::una();
                if (!b.lista() || !b.preparar(nFacturas))
                    throw banco::Fallo("sin servidor de pruebas o sin datos");
                // The first posting: what every round writes again.
                regenerarNuestro(b);
                b.leerEntradas();
                // Both sides counted once, and the entries they leave compared.
                {
                    banco::TrazaPG t(b.oCon->hCon());
                    regenerarNuestro(b);
                    const banco::TrazaPG::Cuenta c = t.cuenta();
                    k->nNuestra = double(c.nSentencias);
                    k->nSpNuestra = double(c.nSavepoints);
                }
                const std::string cNuestra = b.huella();
                {
                    banco::TrazaPG t(b.h);
                    regenerarBase(b);
                    const banco::TrazaPG::Cuenta c = t.cuenta();
                    k->nBase = double(c.nSentencias);
                    k->nSpBase = double(c.nSavepoints);
                }
                if (b.huella() != cNuestra)
                    throw banco::Fallo("la base no deja los mismos asientos");
            },
        .datos =
            [k] {
                return std::vector<banco::Dato>{{"asientos", double(Base::una().nAsientos), NAN, ""},
                                                {"sentencias", k->nNuestra, k->nBase, ""},
                                                {"de ellas SAVEPOINT/RELEASE", k->nSpNuestra, k->nSpBase, ""}};
            },
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registrarTamano(2000);
    registrarTamano(20000);
    return banco::principal(argc, argv);
}

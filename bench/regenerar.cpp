// Regenerating the postings of a year: N sales invoices of the year, each
// with two dues (a transfer collected in one row and a documented bill) and
// N/10 purchase invoices with a paid due, posted again from the invoices in
// one transaction, against the plain SQL that writes the same entries (the
// year's invoice, due and collection entries deleted, then one header INSERT
// and one multi-row line INSERT with bound values per entry, numbered by the
// same series lock). Ours and the baseline alternate in each round. The
// argument is N: the time per invoice should not grow with it.
// Needs the test server: run under scripts/test's environment
// (VANTORA_TEST_PG*).
// Figures: microseconds per invoice of a whole regeneration.
#include "banco.h"
#include "banco_pg.h"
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

// One entry as the baseline writes it.
struct Entrada {
    std::vector<std::string> cab;                 // ejercicio, tipoasi, fasi, docasi, tdebe, thaber, vieneasi
    std::vector<std::vector<std::string>> lineas; // fasi, cconta, concepto, impd, imph
};

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    std::unique_ptr<TPGconnection> oCon;
    std::unique_ptr<TDatosemp> oEmp;
    long n = -1;
    std::vector<Entrada> aEntradas;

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
        aEntradas.clear();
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
        aEntradas.clear();
        PGresult* r = PQexec(h, "SELECT s.ejercicio, s.tipoasi, s.fasi, s.docasi, s.tdebeasi, s.thabeasi, s.vieneasi, "
                                "a.fasi, a.cconta, a.concepto, a.impd, a.imph, s.id FROM asiento s JOIN apunte a USING "
                                "(ejercicio, tipoasi, nasi) ORDER BY s.id, a.napu");
        std::string cId;
        for (int i = 0; i < PQntuples(r); ++i) {
            if (cId != PQgetvalue(r, i, 12)) {
                cId = PQgetvalue(r, i, 12);
                Entrada e;
                for (int c = 0; c < 7; ++c)
                    e.cab.emplace_back(PQgetvalue(r, i, c));
                aEntradas.push_back(std::move(e));
            }
            std::vector<std::string> l;
            for (int c = 7; c < 12; ++c)
                l.emplace_back(PQgetvalue(r, i, c));
            aEntradas.back().lineas.push_back(std::move(l));
        }
        PQclear(r);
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

double regenerarBase(Base& b)
{
    const auto t0 = std::chrono::steady_clock::now();
    PGconn* h = b.h;
    sql(h, "BEGIN");
    sql(h, "DELETE FROM apunte a USING asiento s WHERE s.tipoasi = '1' AND s.vieneasi <> '' AND substr(s.vieneasi, 11, "
           "1) IN ('', 'V', 'H') AND s.fasi BETWEEN DATE '2026-01-01' AND DATE '2026-12-31' AND a.tipoasi = s.tipoasi "
           "AND a.ejercicio = s.ejercicio AND a.nasi = s.nasi");
    sql(h, "DELETE FROM asiento s WHERE s.tipoasi = '1' AND s.vieneasi <> '' AND substr(s.vieneasi, 11, 1) IN ('', "
           "'V', 'H') AND s.fasi BETWEEN DATE '2026-01-01' AND DATE '2026-12-31'");
    // The series lock, once, as the program's allocator takes it.
    sql(h, "SELECT pg_advisory_xact_lock(hashtext('asiento|26|1'))");
    const char* cCab = "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, vieneasi) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
    long nAsiento = 0;
    for (const Entrada& e : b.aEntradas) {
        const std::string cNum = std::to_string(++nAsiento);
        const char* v[] = {e.cab[0].c_str(), e.cab[1].c_str(), cNum.c_str(), e.cab[2].c_str(),
                           e.cab[3].c_str(), e.cab[4].c_str(), e.cab[5].c_str(), e.cab[6].c_str()};
        PGresult* r = PQexecParams(h, cCab, 8, nullptr, v, nullptr, nullptr, 0);
        PQclear(r);
        std::string cLin = "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                           "VALUES ";
        std::vector<const char*> p{e.cab[0].c_str(), e.cab[1].c_str(), cNum.c_str()};
        std::vector<std::string> aNapu;
        aNapu.reserve(e.lineas.size());
        for (size_t i = 0; i < e.lineas.size(); ++i) {
            aNapu.push_back(std::to_string(i + 1));
            const size_t k = p.size();
            cLin += (i ? ",($1,$2,$3,$" : "($1,$2,$3,$") + std::to_string(k + 1) + ",$" + std::to_string(k + 2) +
                    ",$" + std::to_string(k + 3) + ",$" + std::to_string(k + 4) + ",$" + std::to_string(k + 5) +
                    ",$" + std::to_string(k + 6) + ")";
            p.push_back(nullptr); // napu, filled below once aNapu stops moving
            for (const std::string& c : e.lineas[i])
                p.push_back(c.c_str());
        }
        for (size_t i = 0; i < e.lineas.size(); ++i)
            p[3 + i * 6] = aNapu[i].c_str();
        r = PQexecParams(h, cLin.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        PQclear(r);
    }
    sql(h, "COMMIT");
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// One figure per size: microseconds per invoice (sales and purchases) of a
// whole regeneration, ours and the plain SQL taking turns (banco.h).
void registrarTamano(long nFacturas)
{
    const double nPorRonda = double(nFacturas + nFacturas / 10);
    banco::registrar({
        .cNombre = "regenerar_" + std::to_string(nFacturas) + "_facturas",
        .cUnidad = "us/factura",
        .nuestro = [=] { return regenerarNuestro(Base::una()) / nPorRonda; },
        .base = [=] { return regenerarBase(Base::una()) / nPorRonda; },
        .nRondas = 5,
        .preparar =
            [=] {
                Base& b = Base::una();
                if (!b.lista() || !b.preparar(nFacturas))
                    throw banco::Fallo("sin servidor de pruebas o sin datos");
                // The first posting: what every round writes again.
                regenerarNuestro(b);
                b.leerEntradas();
            },
        .datos = [] { return std::vector<banco::Dato>{{"asientos", double(Base::una().aEntradas.size()), NAN, ""}}; },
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

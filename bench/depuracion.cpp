// The purge of old tickets (TDelDocs) and the cost back-fill of the sales
// lines (TVentasBeneficio, "Regenerar todos"), each at two sizes: the time
// per row should not grow with the row count.
//
//   depuracion/N_tickets     ms per 1,000 tickets of a purge of N tickets
//                            (3 lines, a due date and a collection each)
//                            among 2,000 invoices that stay; one transaction.
//                            Baseline: the plainest SQL, one DELETE per table
//                            in one transaction (no postings to remove).
//   costes/N_lineas          ms per 1,000 lines of a back-fill of every one of
//                            N sales lines (200 articles sold on 60 days, with
//                            a purchase history of 20 received lines each); no
//                            baseline figure (Costes::plana, one UPDATE calling
//                            the average cost for every line, is kept for a
//                            manual comparison). The average cost at a date
//                            walks the article's movements up to it, so the
//                            cost per line follows the number of sale days
//                            an article has, not the number of lines.
// Needs the test server: run under scripts/bench (VANTORA_TEST_PG*).
#include "banco.h"
#include "banco_pg.h"

#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "sales/TDelDocs.h"
#include "sales/TVentasBeneficio.h"
#include "support/BaseDatosPrueba.h"

#include <map>
#include <memory>
#include <string>

namespace {

using banco::sql;

std::unique_ptr<TPGconnection> conexion(const BaseDatosPrueba& bd)
{
    auto c = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    if (!c->Connect())
        throw banco::Fallo("sin conexión");
    c->lShowMsgErroresInternos = false;
    return c;
}

struct Depuracion {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    long n = 0;

    bool preparar(long nTickets)
    {
        n = nTickets;
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok() || !(h = bd->conectar()))
            return false;
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, tfaccl, modulo) SELECT 'SV', "
                      "'F', g, '2019-06-01', 'C1', 10, '' FROM generate_series(1, 2000) g") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, lineafra, codart, cantidad, tlinea, "
                      "fechamov) SELECT 'SV', 'F', g, l, l, 'A1', 1, 10, '2019-06-01' FROM generate_series(1, 2000) g, "
                      "generate_series(1, 3) l") &&
               rellenar() && sql(h, "VACUUM ANALYZE faccli, lineasdoc, vencimientos, histcobpag");
    }

    // The tickets of the purge (not timed).
    bool rellenar()
    {
        const std::string c = std::to_string(n);
        // The fill is not measured: the collections' trigger (which keeps the
        // due dates' pending amounts) is left out of it.
        return sql(h, "SET session_replication_role = replica") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, tfaccl, modulo) SELECT 'SV', "
                      "'T', g, '2019-01-01'::date + (g % 365), '', 10, 'TPV' FROM generate_series(1, " + c + ") g") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, lineafra, codart, cantidad, tlinea, "
                      "fechamov) SELECT 'SV', 'T', g, l, l, 'A' || l, 1, 3, '2019-01-01' FROM generate_series(1, " + c +
                      ") g, generate_series(1, 3) l") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) SELECT 'SV', 'T', g, 1, 10 "
                      "FROM generate_series(1, " + c + ") g") &&
               sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, modulo) SELECT 'SV', 'T', g, "
                      "1, 10, 'TPV' FROM generate_series(1, " + c + ") g") &&
               sql(h, "SET session_replication_role = DEFAULT");
    }

    void comprobar()
    {
        const std::string t = banco::valor(h, "SELECT count(*) FROM faccli WHERE modulo = 'TPV'");
        const std::string f = banco::valor(h, "SELECT count(*) FROM faccli");
        const std::string l = banco::valor(h, "SELECT count(*) FROM lineasdoc");
        if (t != "0" || f != "2000" || l != "6000")
            throw banco::Fallo("quedan tickets " + t + ", documentos " + f + ", líneas " + l);
        if (!rellenar() || !sql(h, "VACUUM ANALYZE faccli, lineasdoc, vencimientos, histcobpag"))
            throw banco::Fallo("relleno");
    }

    double nuestra()
    {
        auto c = conexion(*bd);
        TDelDocs d(c.get());
        d.lDelTickets = true;
        TLimitesDocs l;
        l.cSerie1 = QStringLiteral("T");
        l.cSerie2 = QStringLiteral("T");
        l.dDesde = QDate(2019, 1, 1);
        l.dHasta = QDate(2019, 12, 31);
        bool lOk = false;
        const double nMs = banco::ms([&] { lOk = d.delRegTablasActivadas(l); });
        if (!lOk || d.nBorradas != n)
            throw banco::Fallo("la depuración no se ha guardado: " + c->textoErrores().toStdString());
        comprobar();
        return nMs * 1000.0 / double(n);
    }

    double plana()
    {
        PGconn* c = bd->conectar();
        const char* k = "tipodoc = 'SV' AND (seriefac, numfac) IN (SELECT seriefac, numfac FROM faccli WHERE "
                        "tipodoc = 'SV' AND seriefac BETWEEN 'T' AND 'T' AND ffaccl BETWEEN '2019-01-01' AND "
                        "'2019-12-31' AND modulo = 'TPV')";
        const double nMs = banco::ms([&] {
            sql(c, "SET search_path TO empresa_empresa");
            sql(c, "BEGIN");
            for (const char* t : {"lineasdoc", "vencimientos", "histcobpag", "faccli"})
                sql(c, std::string("DELETE FROM ") + t + " WHERE " + k);
            sql(c, "COMMIT");
        });
        PQfinish(c);
        comprobar();
        return nMs * 1000.0 / double(n);
    }
};

struct Costes {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    long n = 0;

    bool preparar(long nLineas)
    {
        n = nLineas;
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok() || !(h = bd->conectar()))
            return false;
        const std::string c = std::to_string(n);
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "INSERT INTO articu (codart, descart, iva, pmpini) SELECT 'A' || g, 'Artículo ' || g, 21, 1 "
                      "FROM generate_series(1, 200) g") &&
               // A purchase history: 20 received lines of each article through 2025.
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, cantidad, precio, tlinea, "
                      "fechamov) SELECT 'EC', 'P', g * 100 + k, 1, 'A' || g, 10, 1 + k * 0.05, 10 + k * 0.5, "
                      "'2025-01-01'::date + k * 18 FROM generate_series(1, 200) g, generate_series(1, 20) k") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, lineafra, codart, cantidad, tlinea, "
                      "fechamov) SELECT 'SV', 'T', (g - 1) / 4 + 1, (g - 1) % 4 + 1, (g - 1) % 4 + 1, 'A' || (g % 200 + "
                      "1), 3, 7.5, '2025-10-01'::date + (g % 60) FROM generate_series(1, " + c + ") g") &&
               sql(h, "VACUUM ANALYZE lineasdoc, articu, linmovstock");
    }

    void comprobar()
    {
        const std::string v = banco::valor(h, "SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND "
                                              "(precioventa <> 2.5 OR preciocosto = 0)");
        if (v != "0")
            throw banco::Fallo("líneas sin actualizar: " + v);
        sql(h, "UPDATE lineasdoc SET preciocosto = 0, precioventa = 0 WHERE tipodoc = 'SV'");
        sql(h, "VACUUM ANALYZE lineasdoc");
    }

    double nuestra()
    {
        auto c = conexion(*bd);
        TVentasBeneficio v(c.get());
        bool lOk = false;
        const double nMs = banco::ms([&] { lOk = v.Actualizar(true); });
        if (!lOk)
            throw banco::Fallo("la actualización no ha terminado");
        comprobar();
        return nMs * 1000.0 / double(n);
    }

    double plana()
    {
        PGconn* c = bd->conectar();
        const double nMs = banco::ms([&] {
            sql(c, "SET search_path TO empresa_empresa");
            sql(c, "UPDATE lineasdoc SET preciocosto = func_vpmpgeneral(codart::varchar, fechamov), precioventa = "
                   "tlinea / cantidad WHERE tipodoc = 'SV' AND cantidad <> 0 AND NOT codart = ''");
        });
        PQfinish(c);
        comprobar();
        return nMs * 1000.0 / double(n);
    }
};

// The cases and their databases, dropped when the figures are done: at the
// program's exit libpq could no longer connect to drop them.
std::map<long, std::unique_ptr<Depuracion>> aDep;
std::map<long, std::unique_ptr<Costes>> aCos;

const bool registradas = [] {
    for (long nT : {10000L, 100000L}) {
        aDep[nT] = std::make_unique<Depuracion>();
        Depuracion* k = aDep[nT].get();
        banco::registrar({
            .cNombre = "depuracion/" + std::to_string(nT) + "_tickets",
            .cUnidad = "ms/1000 tickets",
            .nuestro = [k] { return k->nuestra(); },
            .base = [k] { return k->plana(); },
            .nRondas = 5,
            .preparar =
                [k, nT] {
                    if (!k->preparar(nT))
                        throw banco::Fallo("sin servidor de pruebas o sin esquema");
                },
        });
    }
    for (long nL : {100000L, 1000000L}) {
        aCos[nL] = std::make_unique<Costes>();
        Costes* k = aCos[nL].get();
        banco::Figura f{
            .cNombre = "costes/" + std::to_string(nL) + "_lineas",
            .cUnidad = "ms/1000 líneas",
            .nuestro = [k] { return k->nuestra(); },
            .nRondas = 5,
            .preparar =
                [k, nL] {
                    if (!k->preparar(nL))
                        throw banco::Fallo("sin servidor de pruebas o sin esquema");
                },
        };
        banco::registrar(f);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    return banco::principal(argc, argv, [] {
        aDep.clear();
        aCos.clear();
    });
}

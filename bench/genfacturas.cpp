// Invoice generation from delivery notes (TGenFaccli, one invoice per
// note) beside the same work by a plain libpq script: the same series lock
// (the allocator's advisory key), the notes read once and held, per invoice
// the free number from a cursor, the header, the notes' lines linked, the
// comment line, the stock parts' keys, the renumbering, the comment's note
// keys blanked and the due date; the notes marked at the end; COMMIT.
// Neither side posts to accounting (no chart in the bench company).
//
//   genfacturas/N_albaranes/serie_S   ms per invoice of a run over N pending
//                                     notes of 8 lines (30 % made from
//                                     orders) into a series that already
//                                     holds S invoices and tickets with five
//                                     gaps at low numbers (the run fills them
//                                     and goes on at the end). Flat per
//                                     invoice as N and S grow.
// Counted once: statements per invoice of both sides and how long the
// series stays locked for a till (the run's transaction).
// VANTORA_BANCO_GRANDE=1 adds the 20,000-note case (a manual run).
#include "banco.h"
#include "banco_pg.h"
#include "trazapg.h"

#include "db/TCatalogo.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "sales/TGenFaccli.h"
#include "support/BaseDatosPrueba.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Schema set as search_path on each raw connection, so the unqualified table names in the SQL
// resolve inside it.
const char* ESQUEMA = "empresa_empresa";
// Numbers left out of the series' history. The run must fill them first, so comprobar expects the
// lowest new invoice to be 10, the first of them.
const std::vector<int> HUECOS = {10, 20, 30, 40, 50};

// One benchmark case. It holds its own test database and the setup connection h, which preparar,
// limpiar and comprobar use. It also keeps the figures of the last round of each side for the
// extra data.
struct Caso {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    // nNotas is both the count of notes made and the divisor for ms and statements per invoice.
    long nNotas = 0, nSerie = 0;
    std::string cClave; // the series' advisory key
    double nMsUltimaNuestra = 0, nMsUltimaBase = 0;
    // Stay NaN until a counted round has run, so datos reports NaN for a side that never ran.
    double nSentNuestra = NAN, nSentBase = NAN;
    // Cleared on the first round, so only that round is traced and later rounds run without the
    // trace.
    bool lContarN = true, lContarB = true; // the first round of each side only

    // Builds the case's data once: 200 customers, 50 articles, the series history, the orders, and
    // the notes with 8 lines each. It returns false at the first failing step, and the && chain
    // stops there.
    bool preparar(long nN, long nS)
    {
        nNotas = nN;
        nSerie = nS;
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok())
            return false;
        h = bd->conectar();
        if (!h)
            return false;
        using banco::sql;
        // With the five values above, cHuecos becomes "10,20,30,40,50" for the NOT IN list of the
        // history insert.
        const std::string n = std::to_string(nN), s = std::to_string(nS);
        std::string cHuecos;
        for (int x : HUECOS)
            cHuecos += (cHuecos.empty() ? "" : ",") + std::to_string(x);
        // search_path must be set before the inserts, since they name tables without a schema. In
        // g % 10 < 3, the remainders 0, 1 and 2 out of 10 give the 30 % of notes with an order;
        // their lines point back to order P/g, line l. Note dates are 2026-03-01 plus 0 to 27
        // days, all inside the filter's 2026 range.
        return sql(h, std::string("SET search_path TO ") + ESQUEMA)
            && sql(h,
                "INSERT INTO cliente (codigoc, rsocialc, fpago, nvenci, "
                "tipocobr) SELECT 'C' || g, 'Cliente ' "
                "|| g, '1', 1, 'E' FROM generate_series(1, 200) g")
            && sql(h,
                "INSERT INTO articu (codart, descart, iva) SELECT 'A' || g, "
                "'Artículo ' || g, 21 FROM "
                "generate_series(1, 50) g")
            &&
            // The series' history: invoices and tickets with gaps at low
            // numbers.
            sql(h,
                "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, "
                "codigoc, tfaccl, modulo) SELECT 'SV', "
                "'F', g, '2025-06-01', 'C1', 10, 'TPV' FROM "
                "generate_series(1, "
                    + s + ") g WHERE g NOT IN (" + cHuecos + ")")
            &&
            // Orders of 30 % of the notes, then the notes and their lines.
            sql(h,
                "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, "
                "codigoc, ffaccl) SELECT 'PC', 'P', g, "
                "'T', 'C' || (g % 200 + 1), '2026-02-01' FROM "
                "generate_series(1, "
                    + n + ") g WHERE g % 10 < 3")
            && sql(h,
                "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, "
                "codart, cantidad, precio, iva) SELECT "
                "'PC', 'P', g, l, 'A' || l, 2, 5, 21 FROM generate_series(1, "
                    + n + ") g, generate_series(1, 8) l WHERE g % 10 < 3")
            && sql(h,
                "INSERT INTO albcli (tipodoc, seriealb, numalb, ffaccl, "
                "codigoc, rsocialc, fpago, dtogral, dtopp, "
                "rec, marcafac, tcantcl, netofcli, tptsiva, tfaccl, "
                "impbruto, base1, iva1, refer, vende) SELECT "
                "'SV', 'A', g, '2026-03-01'::date + (g % 28), 'C' || (g % "
                "200 + 1), 'Cliente', '1', 0, 0, 'N', "
                "'P', 16, 80, 16.8, 96.8, 80, 80, 21, '', '' FROM "
                "generate_series(1, "
                    + n + ") g")
            && sql(h,
                "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, "
                "codart, cantidad, precio, iva, tlinea, "
                "fechamov, seriepre, numpre, lineapre) SELECT 'SV', 'A', g, "
                "l, 'A' || l, 2, 5, 21, 10, "
                "'2026-03-01', CASE WHEN g % 10 < 3 THEN 'P' ELSE '' END, "
                "CASE WHEN g % 10 < 3 THEN g ELSE 0 "
                "END, CASE WHEN g % 10 < 3 THEN l ELSE 0 END FROM "
                "generate_series(1, "
                    + n + ") g, generate_series(1, 8) l")
            && sql(h, "ANALYZE") && clave();
    }

    // The advisory key of the series, as the allocator takes it.
    bool clave()
    {
        // A separate connection on the default company, used only to derive the key and closed
        // when oCon leaves scope.
        TPGconnection oCon(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon.Connect())
            return false;
        TSerieNumeros s;
        s.cTabla = QStringLiteral("faccli");
        s.cCampo = QStringLiteral("numfac");
        s.aClave = {{QStringLiteral("tipodoc"), TValor(QStringLiteral("SV"))},
                    {QStringLiteral("seriefac"), TValor(QStringLiteral("F"))}};
        // TNumerador builds the lock key for faccli.numfac under tipodoc SV and series F.
        // claveAsesor turns it into the number that plano passes to pg_advisory_xact_lock, so both
        // sides wait on the same lock.
        cClave = std::to_string(TPGconnection::claveAsesor(TNumerador(&oCon, s).claveBloqueo()));
        return true;
    }

    // Back to the pending notes and the old series (not timed).
    bool limpiar()
    {
        using banco::sql;
        // Generated invoices are the ones with an empty modulo, since the history is inserted with
        // 'TPV'. Comment lines carry linea -999. Note lines are unlinked from invoices, due dates
        // are emptied, and every note goes back to 'P'. VACUUM ANALYZE runs outside the timing, so
        // each round starts from the same tables and statistics.
        return sql(h, "DELETE FROM faccli WHERE modulo = ''") && sql(h, "DELETE FROM lineasdoc WHERE linea = -999")
            && sql(h,
                "UPDATE lineasdoc SET seriefac = '', numfac = 0, lineafra = "
                "0 WHERE tipodoc = 'SV' AND numfac "
                "<> 0")
            && sql(h, "DELETE FROM vencimientos") && sql(h, "UPDATE albcli SET marcafac = 'P'")
            && sql(h, "VACUUM ANALYZE faccli, lineasdoc, albcli, vencimientos");
    }

    // Throws unless the round made one invoice per note, left no note unmarked, and started
    // numbering at the first gap.
    void comprobar()
    {
        const std::string c = banco::valor(h, "SELECT count(*) FROM faccli WHERE modulo = ''");
        const std::string p = banco::valor(h, "SELECT count(*) FROM albcli WHERE marcafac <> 'F'");
        const std::string m = banco::valor(h, "SELECT min(numfac) FROM faccli WHERE modulo = ''");
        // History numbers 1 to 9 are taken and 10 is the lowest gap, so any other minimum means
        // the gaps were not filled from the bottom.
        if (c != std::to_string(nNotas) || p != "0" || m != "10")
            throw banco::Fallo("facturas " + c + ", pendientes " + p + ", primera " + m);
    }

    // Times only facturar. The connection, the options and the selection read through setFilter
    // are all prepared before the clock starts. The check and the cleanup come after it.
    double nuestra()
    {
        TPGconnection oCon(bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon.Connect())
            throw banco::Fallo("sin conexión");
        // Keeps internal errors off the screen so a failing round throws instead of waiting on a
        // dialog.
        oCon.lShowMsgErroresInternos = false;
        TGenFaccli g(&oCon);
        g.lMostrar = false;
        g.o.dDesde = QDate(2026, 1, 1);
        g.o.dHasta = QDate(2026, 12, 31);
        g.o.dFactura = QDate(2026, 3, 31);
        g.o.cSerieDestino = QStringLiteral("F");
        // Starting the number search at 1 makes the generator look for gaps from the bottom, as
        // nCursor = 1 does on the plain side.
        g.o.nNumFra = 1;
        // One invoice per note, which is what comprobar and the r.aFras size check rely on.
        g.o.lAgrupar = false;
        QList<TClaveAlb> aSel;
        for (const TAlbaranPendiente& a : g.setFilter())
            aSel << TClaveAlb{a.seriealb, a.numalb};
        // The trace is attached only on the first round and goes away with t at the end of the
        // method.
        std::unique_ptr<banco::TrazaPG> t;
        if (lContarN)
            t = std::make_unique<banco::TrazaPG>(oCon.hCon());
        lContarN = false;
        TResultadoGenFra r;
        const double nMs = banco::ms([&] { r = g.facturar(aSel); });
        if (t)
            nSentNuestra = double(t->cuenta().nSentencias) / double(nNotas);
        // A run that rolled back or produced a different number of invoices is a failure, not a
        // timing.
        if (!r.lCommit || r.aFras.size() != nNotas)
            throw banco::Fallo("la generación no se ha guardado");
        comprobar();
        nMsUltimaNuestra = nMs;
        if (!limpiar())
            throw banco::Fallo("limpieza");
        return nMs / double(nNotas);
    }

    // The plain side gets a fresh libpq connection each round and closes it before the check, so
    // comprobar reads the committed rows through h.
    double plana()
    {
        PGconn* c = bd->conectar();
        banco::sql(c, std::string("SET search_path TO ") + ESQUEMA);
        std::unique_ptr<banco::TrazaPG> t;
        if (lContarB)
            t = std::make_unique<banco::TrazaPG>(c);
        lContarB = false;
        const double nMs = banco::ms([&] { plano(c); });
        if (t)
            nSentBase = double(t->cuenta().nSentencias) / double(nNotas);
        PQfinish(c);
        comprobar();
        nMsUltimaBase = nMs;
        if (!limpiar())
            throw banco::Fallo("limpieza");
        return nMs / double(nNotas);
    }

    // Sends parameters as text with server-inferred types. On any status other than command or
    // tuples OK, it frees the result and throws the server's message. Otherwise the caller owns
    // the result and must PQclear it.
    static PGresult* ex(PGconn* c, const char* s, std::vector<std::string> p)
    {
        std::vector<const char*> v;
        for (const auto& x : p)
            v.push_back(x.c_str());
        PGresult* r = PQexecParams(c, s, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const std::string e = PQresultErrorMessage(r);
            PQclear(r);
            throw banco::Fallo(e);
        }
        return r;
    }

    // One transaction for the whole run: lock, read, per-note work, marking, commit. The series
    // stays locked from the lock statement until COMMIT.
    void plano(PGconn* c)
    {
        // For statements whose result is not needed; the result is cleared at once.
        auto run = [&](const char* s, std::vector<std::string> p = {}) { PQclear(ex(c, s, std::move(p))); };
        run("BEGIN");
        // A transaction-level advisory lock, released only by COMMIT. It serializes this run with
        // any other user of the allocator's key for series F.
        run(("SELECT pg_advisory_xact_lock(" + cClave + ")").c_str());
        // The selection (every pending note of the filter) read once and held.
        PGresult* r = ex(c,
            "SELECT seriealb, numalb FROM albcli WHERE marcafac <> "
            "'F' AND ffaccl BETWEEN '2026-01-01' "
            "AND '2026-12-31' ORDER BY ffaccl, seriealb, numalb",
            {});
        // Builds Postgres array literals for unnest. For notes (A,1) and (A,2), aS is {"A","A"}
        // and aN is {1,2}. Series are quoted and numbers bare.
        std::string aS = "{", aN = "{";
        std::vector<std::pair<std::string, std::string>> aNotas;
        for (int i = 0; i < PQntuples(r); ++i) {
            aNotas.push_back({PQgetvalue(r, i, 0), PQgetvalue(r, i, 1)});
            aS += std::string(i ? "," : "") + "\"" + PQgetvalue(r, i, 0) + "\"";
            aN += std::string(i ? "," : "") + PQgetvalue(r, i, 1);
        }
        PQclear(r);
        aS += "}";
        aN += "}";
        // Row-locks the selected notes in key order for the rest of the transaction; the ids
        // themselves are not used.
        run("SELECT id FROM albcli WHERE (seriealb, numalb) IN (SELECT s, x FROM "
            "unnest($1::text[], $2::numeric[]) "
            "p(s, x)) ORDER BY seriealb, numalb FOR UPDATE",
            {aS, aN});
        // Invoice numbers are handed out in note-number order. The sort uses stoll because text
        // order would put "10" before "2".
        std::sort(aNotas.begin(), aNotas.end(),
            [](const auto& a, const auto& b) { return std::stoll(a.second) < std::stoll(b.second); });
        long nCursor = 1;
        for (const auto& [cS, cN] : aNotas) {
            // If the cursor number is free, it is taken. Otherwise the lowest taken number at or
            // above the cursor whose successor is free gives that successor. Example: with 1 to 9
            // taken, cursor 1 gives 10. Cursor 51 runs through the taken block up to 200000 and
            // gives 200001. Cursor 200002 is free and taken as it is.
            PGresult* q = ex(c,
                "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM faccli "
                "WHERE tipodoc = 'SV' AND seriefac = "
                "$1 AND numfac = $2) THEN $2::numeric ELSE (SELECT "
                "f.numfac + 1 FROM faccli f WHERE "
                "f.tipodoc = 'SV' AND f.seriefac = $1 AND f.numfac >= "
                "$2 AND NOT EXISTS (SELECT 1 FROM "
                "faccli g WHERE g.tipodoc = 'SV' AND g.seriefac = $1 "
                "AND g.numfac = f.numfac + 1) ORDER "
                "BY f.numfac LIMIT 1) END",
                {"F", std::to_string(nCursor)});
            const std::string cNum = PQgetvalue(q, 0, 0);
            PQclear(q);
            // The next search starts just past the number taken, so filled gaps are never scanned
            // again.
            nCursor = std::stol(cNum) + 1;
            // The header copies the note's customer and totals and fixes the invoice date to
            // 2026-03-31, the same as dFactura on the other side.
            run("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, tipofcl, "
                "refer, vende, document, nvenci, "
                "dias1, dias2, modulo, tptsre, codigoc, rsocialc, direccic, "
                "poblacic, cpostalc, provincc, cifc, tarifa, "
                "dtoart, dtogral, dtopp, fpago, rec, ivaporte, respecia, retencio, "
                "acuenta, tcantcl, portes, impbruto, "
                "tdtogral, tdtopp, ttdtos, netofcli, tfaccl, ptsreten, tptsiva, "
                "base1, iva1, re1) SELECT tipodoc, "
                "'F', $3, '2026-03-31', 'S', '', '', '26', 1, 0, 0, '', 0, codigoc, "
                "rsocialc, direccic, poblacic, "
                "cpostalc, provincc, cifc, tarifa, dtoart, dtogral, dtopp, fpago, "
                "rec, ivaporte, respecia, retencio, "
                "acuenta, tcantcl, portes, impbruto, tdtogral, tdtopp, ttdtos, "
                "netofcli, tfaccl, ptsreten, tptsiva, "
                "base1, iva1, 0 FROM albcli WHERE tipodoc = 'SV' AND seriealb = $1 "
                "AND numalb = $2",
                {cS, cN, cNum});
            run("UPDATE lineasdoc SET seriefac = 'F', numfac = $3 WHERE tipodoc = "
                "'SV' AND seriealb = $1 AND numalb = "
                "$2",
                {cS, cN, cNum});
            // The comment line gets linea -999, the marker limpiar deletes by. It keeps the note's
            // series and number until the renumbering call has run.
            run("INSERT INTO lineasdoc (tipodoc, fechamov, seriealb, numalb, "
                "seriefac, numfac, linea, concepto) SELECT "
                "'SV', ffaccl, seriealb, numalb, 'F', $3, -999, 'Albarán Nº:' || "
                "seriealb || '/' || rpad(numalb::int::"
                "text, 6) || 'Fecha: ' || to_char(ffaccl, 'DD/MM/YYYY') FROM albcli "
                "WHERE tipodoc = 'SV' AND seriealb "
                "= $1 AND numalb = $2",
                {cS, cN, cNum});
            run("UPDATE linmovstock SET seriefac = 'F', numfac = $3 WHERE tipodoc = "
                "'SV' AND seriealb = $1 AND numalb "
                "= $2",
                {cS, cN, cNum});
            // Runs after the lines and the comment line are linked, with the series and the
            // invoice number as arguments.
            run("SELECT renumfrasventa('F', $1)", {cNum});
            // Blanks the note keys of the comment line only, so it stays tied to the invoice
            // alone.
            run("UPDATE lineasdoc SET seriealb = '', numalb = 0 WHERE tipodoc = 'SV' "
                "AND seriefac = 'F' AND numfac = "
                "$1 AND linea = -999",
                {cNum});
            // A single cash due date for the full total, dated on the invoice date.
            run("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, "
                "ptsvto, fpago, ptscobra, ccclipro, "
                "ccaja, ptspend, tipocobr, descobro, numdoc, sitvto) SELECT 'SV', "
                "'F', $3, 1, '2026-03-31', tfaccl, "
                "fpago, 0, codigoc, '570000000', tfaccl, 'E', 'Efectivo', '', 'P' "
                "FROM albcli WHERE tipodoc = 'SV' AND "
                "seriealb = $1 AND numalb = $2",
                {cS, cN, cNum});
        }
        // All notes are marked invoiced in one statement, reusing the arrays from the selection.
        run("UPDATE albcli SET marcafac = 'F' WHERE (seriealb, numalb) IN (SELECT "
            "s, x FROM unnest($1::text[], "
            "$2::numeric[]) p(s, x))",
            {aS, aN});
        // Also releases the advisory lock and the row locks on the notes.
        run("COMMIT");
    }
};

// As a function-local static, the map exists before the registration below uses it, whatever the
// order of static initialisation.
std::map<std::string, std::unique_ptr<Caso>>& casos()
{
    // Left to the end of the program: the databases go with the private cluster.
    static auto* m = new std::map<std::string, std::unique_ptr<Caso>>;
    return *m;
}

// Runs during static initialisation and registers one benchmark per size before BENCHMARK_MAIN
// takes over.
const bool registradas = [] {
    std::vector<std::pair<long, long>> aTamanos = {{200, 200000}, {2000, 200000}};
    // The large case is added only when the variable's first character is '1'.
    if (const char* g = std::getenv("VANTORA_BANCO_GRANDE"); g && *g == '1')
        aTamanos.push_back({20000, 200000});
    for (const auto& [nN, nS] : aTamanos) {
        // For example, genfacturas/200_albaranes/serie_200000.
        const std::string cNombre = "genfacturas/" + std::to_string(nN) + "_albaranes/serie_" + std::to_string(nS);
        casos()[cNombre] = std::make_unique<Caso>();
        // The lambdas keep this raw pointer. It stays valid because entries are never removed and
        // the map is never freed.
        Caso* k = casos()[cNombre].get();
        banco::registrar({
            .cNombre = cNombre,
            .cUnidad = "ms/factura",
            .nuestro = [k] { return k->nuestra(); },
            .base = [k] { return k->plana(); },
            .nRondas = 5,
            .preparar =
                [k, nN, nS] {
                    if (!k->preparar(nN, nS))
                        throw banco::Fallo("sin servidor de pruebas o sin esquema");
                },
            .datos =
                [k] {
                    // Reported after the rounds: statements per invoice from the counted first
                    // round, and the last round's total time with the series locked.
                    return std::vector<banco::Dato>{{"sentencias/factura", k->nSentNuestra, k->nSentBase, ""},
                        {"serie bloqueada (última ronda)", k->nMsUltimaNuestra, k->nMsUltimaBase, "ms"}};
                },
        });
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

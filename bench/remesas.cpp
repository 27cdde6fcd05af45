// Customer remittances: saving a discounted remittance of 1,000 and of 10,000
// bills, over a history of 100,000 past collections (each due locked and
// checked, collected, its state recorded, marked and its discount posted,
// then the remittance's total), beside a baseline that does the same work
// set-based: the remittance numbered under the series lock, every due locked
// and read in one statement, the collection rows (their ids read back), the
// records with them and the marks, the chart accounts, the entry headers and
// their lines one statement each, the new accounts noted and the total, then
// COMMIT. Before the rounds both saves are counted and the rows they leave
// compared (they must be the same, numbers included); between rounds the
// remittance is deleted by the program, which gives the database back as it
// was. The baseline takes its entries' amounts, accounts and concepts from
// the program's first save: deriving them is arithmetic on the rows it reads.
// Also: writing the remittance's three bank files (Cuaderno 19, 19-14, XML).
// Needs the test server: run under scripts/bench (VANTORA_TEST_PG*).
#include "accounting/ContaPrueba.h"
#include "base/TInterfazGuion.h"
#include "treasury/TMantRemesasCobro.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include "banco.h"
#include "banco_pg.h"
#include "trazapg.h"

#include <memory>

namespace {

using banco::sql;

// The dues the remittances take (series "R", the first 1,000 or all of
// them) and the shop's past collections (series "H"), which a save must not
// wade through.
constexpr int kMaxVtos = 10000;
constexpr int kHistoria = 100000;

// A statement with text parameters; its rows, or nullptr after telling why.
PGresult* consulta(PGconn* h, const std::string& cSql, const std::vector<std::string>& aValores = {})
{
    std::vector<const char*> p;
    for (const std::string& v : aValores)
        p.push_back(v.c_str());
    PGresult* r = PQexecParams(h, cSql.c_str(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
        return r;
    std::fprintf(stderr, "%s\n%s\n", cSql.substr(0, 300).c_str(), PQresultErrorMessage(r));
    PQclear(r);
    return nullptr;
}

bool ejecutar(PGconn* h, const std::string& cSql, const std::vector<std::string>& aValores = {})
{
    PGresult* r = consulta(h, cSql, aValores);
    PQclear(r);
    return r != nullptr;
}

// The rows a save leaves (ids aside), table by table, as a digest each.
const char* const kHuella =
    "SELECT 'remesa', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM remesa t) a UNION ALL "
    "SELECT 'remesavto', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id' - "
    "'idcobro')::text || coalesce((SELECT (to_jsonb(c) - 'id')::text FROM histcobpag c WHERE c.id = "
    "t.idcobro::bigint), '') x "
    "FROM remesavto t) a UNION ALL "
    "SELECT 'histcobpag', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM histcobpag t) a UNION ALL "
    "SELECT 'vencimientos', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM vencimientos t) a UNION ALL "
    "SELECT 'asiento', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM asiento t) a UNION ALL "
    "SELECT 'apunte', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM apunte t) a UNION ALL "
    "SELECT 'cuentas', md5(coalesce(string_agg(x, '|' ORDER BY x), '')) FROM (SELECT (to_jsonb(t) - 'id')::text x "
    "FROM cuentas t) a";

struct Entorno {
    std::unique_ptr<ContextoConta> c;
    PGconn* h = nullptr;
    TInterfazGuion ui;
    QTemporaryDir dir;
    banco::TrazaPG::Cuenta cuenta, cuentaBase;
    int nVtos = 0;         // the dues of the figure being measured
    double nHistoria = 0;  // the collection rows before a save

    // What the baseline writes that it does not derive in SQL: the discount
    // entries of the program's save (arrays in the server's text form).
    std::vector<std::string> aCabeceras; // ejercicio, tipoasi, fasi, docasi, tdebeasi, thabeasi, vieneasi
    std::vector<std::string> aLineas;    // entry's position, napu, ejercicio, tipoasi, fasi, cconta, concepto, impd, imph
    std::vector<std::string> aCuentas;   // cconta, desconta of the accounts the save adds
    std::string cSeries, cNumeros, cVtos; // the dues' keys

    bool preparar()
    {
        setUI(&ui);
        c = std::make_unique<ContextoConta>();
        if (!c->lOk)
            return false;
        h = c->bd.conectar();
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr);
        const std::string n = std::to_string(kMaxVtos);
        const std::string nh = std::to_string(kHistoria);
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "UPDATE cliente SET ncuentac = '21000418450200051332'") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, base1, iva1, "
                      "netofcli, tfaccl) SELECT 'SV', 'R', i, '2026-02-01', 'R' || i, CASE WHEN i % 2 = 0 THEN 'C1' "
                      "ELSE 'C2' END, 'N', 100, 0, 100, 100 FROM generate_series(1, " + n + ") i") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                      "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'SV', 'R', i, 1, '2026-04-30', "
                      "100, 0, 100, 'L', 'L' || i, CASE WHEN i % 2 = 0 THEN 'C1' ELSE 'C2' END, '570000000', 'P', 0, '1' "
                      "FROM generate_series(1, " + n + ") i") &&
               // The history: dues collected in full, a collection row each.
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                      "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'SV', 'H', i, 1, DATE "
                      "'2020-01-01' + i / 50, 50, 0, 50, 'R', '', CASE WHEN i % 2 = 0 THEN 'C1' ELSE 'C2' END, "
                      "'570000000', 'P', 0, '1' FROM generate_series(1, " + nh + ") i") &&
               sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, ccaja, "
                      "document, observa, modulo, contabil, ccclipro) SELECT 'SV', 'H', i, 1, DATE '2020-01-01' + i / "
                      "50, 50, 50, '570000000', '', 'Cobro H/' || i, '', 'S', CASE WHEN i % 2 = 0 THEN 'C1' ELSE 'C2' "
                      "END FROM generate_series(1, " + nh + ") i") &&
               sql(h, "VACUUM ANALYZE");
    }

    QList<TVtoRemesa> vtos() const
    {
        QList<TVtoRemesa> a;
        for (int i = 1; i <= nVtos; ++i) {
            TVtoRemesa v;
            v.cSerie = QStringLiteral("R");
            v.nNumero = i;
            v.nVto = 1;
            a << v;
        }
        return a;
    }

    TRemesa remesa(TMantRemesasCobro& m) const
    {
        TRemesa r = m.nueva();
        r.fFecha = QDate(2026, 3, 15);
        r.cTipodoc = QStringLiteral("L");
        r.cSituacion = QStringLiteral("D");
        r.cBanco = QStringLiteral("572000000");
        r.cDocumento = QStringLiteral("REM");
        r.cAgrupa = QStringLiteral("N"); // one receipt per due in the files
        r.cPrenif = QStringLiteral("B12345678");
        r.cPresufij = QStringLiteral("000");
        r.cPrenom = QStringLiteral("Carnes Vantora S.L.");
        r.cPrencuen = QStringLiteral("00491800161234567890");
        return r;
    }

    // The remittances of the previous round go (the baseline's too: its rows
    // are the program's).
    void deshacer()
    {
        TMantRemesasCobro m(c->con());
        const std::string s = banco::valor(h, "SELECT string_agg(nremesa::text, ',') FROM remesa");
        for (const QString& n : QString::fromStdString(s).split(u',', Qt::SkipEmptyParts))
            if (!m.borrar(n.toLongLong()))
                throw banco::Fallo("borrar remesa: " + ui.textos().join(u'|').toStdString());
    }

    void grabarNuestra()
    {
        TMantRemesasCobro m(c->con());
        TRemesa r = remesa(m);
        if (!m.grabar(r, vtos()))
            throw banco::Fallo("grabar remesa: " + ui.textos().join(u'|').toStdString());
    }

    std::vector<std::pair<std::string, std::string>> huella() const
    {
        std::vector<std::pair<std::string, std::string>> a;
        PGresult* r = consulta(h, kHuella);
        for (int i = 0; r && i < PQntuples(r); ++i)
            a.emplace_back(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
        PQclear(r);
        return a;
    }

    // Reads off the program's save what the baseline writes again.
    void leerAsientos()
    {
        const std::string cDescuentos = "substr(s.vieneasi, 11, 1) = 'R' AND substr(s.vieneasi, 3, 2) = 'R '";
        PGresult* r = consulta(h, "SELECT array_agg(ejercicio ORDER BY nasi), array_agg(tipoasi ORDER BY nasi), "
                                  "array_agg(fasi ORDER BY nasi), array_agg(docasi ORDER BY nasi), array_agg(tdebeasi "
                                  "ORDER BY nasi), array_agg(thabeasi ORDER BY nasi), array_agg(vieneasi ORDER BY nasi) "
                                  "FROM asiento s WHERE " + cDescuentos);
        PGresult* l = consulta(h, "WITH s AS (SELECT ejercicio, tipoasi, nasi, row_number() OVER (ORDER BY nasi) AS o FROM "
                                  "asiento s WHERE " + cDescuentos + ") SELECT array_agg(s.o ORDER BY s.o, a.napu), "
                                  "array_agg(a.napu ORDER BY s.o, a.napu), array_agg(a.ejercicio ORDER BY s.o, a.napu), "
                                  "array_agg(a.tipoasi ORDER BY s.o, a.napu), array_agg(a.fasi ORDER BY s.o, a.napu), "
                                  "array_agg(a.cconta ORDER BY s.o, a.napu), array_agg(a.concepto ORDER BY s.o, a.napu), "
                                  "array_agg(a.impd ORDER BY s.o, a.napu), array_agg(a.imph ORDER BY s.o, a.napu) FROM s "
                                  "JOIN apunte a USING (ejercicio, tipoasi, nasi)");
        PGresult* k = consulta(h, "SELECT coalesce(array_agg(c.cconta ORDER BY c.id), '{}'), coalesce(array_agg(c.desconta "
                                  "ORDER BY c.id), '{}') FROM cuentas c WHERE trim(c.cconta) = ANY (string_to_array((SELECT "
                                  "string_agg(ctasnuevas, ',') FROM remesavto), ','))");
        PGresult* v = consulta(h, "SELECT array_agg(seriefac ORDER BY seriefac, numfac, nvto), array_agg(numfac ORDER BY "
                                  "seriefac, numfac, nvto), array_agg(nvto ORDER BY seriefac, numfac, nvto) FROM "
                                  "vencimientos WHERE tipodoc = 'SV' AND seriefac = 'R' AND numfac <= " +
                                  std::to_string(nVtos));
        const bool lOk = r && l && k && v && PQntuples(r) == 1 && PQntuples(l) == 1 && PQntuples(k) == 1 &&
                         PQntuples(v) == 1 && !PQgetisnull(r, 0, 0);
        aCabeceras.clear();
        aLineas.clear();
        aCuentas.clear();
        if (lOk) {
            for (int i = 0; i < 7; ++i)
                aCabeceras.emplace_back(PQgetvalue(r, 0, i));
            for (int i = 0; i < 9; ++i)
                aLineas.emplace_back(PQgetvalue(l, 0, i));
            for (int i = 0; i < 2; ++i)
                aCuentas.emplace_back(PQgetvalue(k, 0, i));
            cSeries = PQgetvalue(v, 0, 0);
            cNumeros = PQgetvalue(v, 0, 1);
            cVtos = PQgetvalue(v, 0, 2);
        }
        for (PGresult* x : {r, l, k, v})
            PQclear(x);
        if (!lOk)
            throw banco::Fallo("sin asientos de descuento que copiar");
    }

    // The same save by plain statements, set-based.
    void grabarPlana()
    {
        bool lOk = ejecutar(h, "BEGIN");
        // The remittance's number, under the series lock, as the allocator takes it.
        lOk = lOk && ejecutar(h, "SELECT pg_advisory_xact_lock(hashtext('numero|remesa'))");
        std::string cCampos, cMarcas;
        for (size_t i = 0; i < aCamposCab.size(); ++i) {
            cCampos += ", " + aCamposCab[i];
            cMarcas += ", $" + std::to_string(i + 1);
        }
        PGresult* r = lOk ? consulta(h, "INSERT INTO remesa (nremesa" + cCampos + ") VALUES ((SELECT coalesce(max(nremesa), "
                                        "0) + 1 FROM remesa WHERE nremesa BETWEEN 1 AND 999999)" + cMarcas +
                                        ") RETURNING nremesa",
                                    aValoresCab)
                          : nullptr;
        lOk = r && PQntuples(r) == 1;
        const std::string n = lOk ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        const std::string cClaves = "unnest($1::text[], $2::numeric[], $3::numeric[]) k(s, n, nv)";
        const std::string cUnion = "v.tipodoc = 'SV' AND v.seriefac = k.s AND v.numfac = k.n AND v.nvto = k.nv";
        // Every due locked and read in one statement, then checked.
        r = lOk ? consulta(h, "SELECT v.ptsvto, v.ptspend, upper(v.tipocobr), v.numdoc, v.ccaja, v.fvto, v.sitvto, "
                              "coalesce(v.nremesa, 0), coalesce(nullif(trim(v.ccclipro), ''), f.codigoc) FROM " + cClaves +
                                  " JOIN vencimientos v ON (" + cUnion + ") LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND "
                                  "f.seriefac = v.seriefac AND f.numfac = v.numfac) ORDER BY v.seriefac, v.numfac, v.nvto "
                                  "FOR UPDATE OF v",
                              {cSeries, cNumeros, cVtos})
                : nullptr;
        lOk = r && PQntuples(r) == nVtos;
        for (int i = 0; lOk && i < PQntuples(r); ++i)
            lOk = std::atof(PQgetvalue(r, i, 1)) > 0 && std::string(PQgetvalue(r, i, 2)) == "L" &&
                  std::string(PQgetvalue(r, i, 7)) == "0";
        PQclear(r);
        // The collection rows first, their ids read back in the dues' order.
        r = lOk ? consulta(h, "WITH c AS (INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, "
                              "ptscobra, ccaja, document, observa, modulo, contabil, ccclipro) SELECT 'SV', v.seriefac, "
                              "v.numfac, v.nvto, '2026-03-15', v.ptsvto, v.ptspend, '572000000', 'REM', left('Cobro ' "
                              "|| trim(v.seriefac) || '/' || lpad(v.numfac::text, 6) || ' V' || left(v.nvto::text, 1) "
                              "|| ' ' || trim(coalesce(nullif(trim(v.ccclipro), ''), f.codigoc)) || ' REM:' || "
                              "lpad($4, 6), 50), '', 'N', left(trim(coalesce(nullif(trim(v.ccclipro), ''), "
                              "f.codigoc)), 9) FROM " + cClaves + " JOIN vencimientos v ON (" + cUnion + ") LEFT "
                              "JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND f.numfac = "
                              "v.numfac) ORDER BY v.seriefac, v.numfac, v.nvto RETURNING id, seriefac, numfac, nvto) "
                              "SELECT array_agg(id ORDER BY seriefac, numfac, nvto) FROM c",
                          {cSeries, cNumeros, cVtos, n})
                : nullptr;
        lOk = r && PQntuples(r) == 1;
        const std::string cIds = lOk ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        // The records of what each due held, each with its collection row,
        // and the dues marked.
        lOk = lOk && ejecutar(h, "WITH a AS (INSERT INTO remesavto (nremesa, tipodoc, seriefac, numfac, nvto, ccajaant, "
                                 "numdocant, fvtoant, sitvtoant, idcobro) SELECT $4, v.tipodoc, v.seriefac, v.numfac, "
                                 "v.nvto, v.ccaja, v.numdoc, v.fvto, v.sitvto, k.c FROM unnest($1::text[], "
                                 "$2::numeric[], $3::numeric[], $5::bigint[]) k(s, n, nv, c) JOIN vencimientos v ON (" +
                                     cUnion + ") ORDER BY v.seriefac, v.numfac, v.nvto) UPDATE vencimientos v SET "
                                 "nremesa = $4, sitvto = 'D', ccaja = '572000000' FROM " + cClaves + " WHERE " + cUnion,
                              {cSeries, cNumeros, cVtos, n, cIds});
        // The chart accounts of the entries, those that are new noted on the first record.
        lOk = lOk && ejecutar(h, "WITH c AS (INSERT INTO cuentas (cconta, desconta) SELECT * FROM unnest($1::text[], "
                                 "$2::text[]) ON CONFLICT (cconta) DO NOTHING RETURNING id, trim(cconta) AS cconta) "
                                 "UPDATE remesavto SET ctasnuevas = (SELECT string_agg(cconta, ',' ORDER BY id) FROM c) "
                                 "WHERE id = (SELECT min(id) FROM remesavto WHERE nremesa = $3::numeric) AND EXISTS "
                                 "(SELECT 1 FROM c)",
                              {aCuentas[0], aCuentas[1], n});
        // The discount entries: numbered under the series lock, headers and lines.
        lOk = lOk && ejecutar(h, "SELECT pg_advisory_xact_lock(hashtext('numero|asiento|26|1'))");
        r = lOk ? consulta(h, "SELECT coalesce(max(nasi), 0) FROM asiento WHERE ejercicio = '26' AND tipoasi = '1'")
                : nullptr;
        lOk = r && PQntuples(r) == 1;
        const std::string nBase = lOk ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        lOk = lOk && ejecutar(h, "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, vieneasi) "
                                 "SELECT e, t, $1::int + o, f, d, td, th, vi FROM unnest($2::text[], $3::text[], "
                                 "$4::date[], $5::text[], $6::numeric[], $7::numeric[], $8::text[]) WITH ORDINALITY "
                                 "u(e, t, f, d, td, th, vi, o)",
                              {nBase, aCabeceras[0], aCabeceras[1], aCabeceras[2], aCabeceras[3], aCabeceras[4],
                               aCabeceras[5], aCabeceras[6]});
        lOk = lOk && ejecutar(h, "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                                 "SELECT e, t, $1::int + o, na, f, c, co, d, hb FROM unnest($2::int[], $3::int[], "
                                 "$4::text[], $5::text[], $6::date[], $7::text[], $8::text[], $9::numeric[], "
                                 "$10::numeric[]) u(o, na, e, t, f, c, co, d, hb)",
                              {nBase, aLineas[0], aLineas[1], aLineas[2], aLineas[3], aLineas[4], aLineas[5],
                               aLineas[6], aLineas[7], aLineas[8]});
        // The total: what the dues still have pending and what the
        // remittance's own collection rows collected.
        lOk = lOk && ejecutar(h, "UPDATE remesa SET totalrem = (SELECT coalesce(sum(v.ptspend), 0) FROM " + cClaves +
                                     " JOIN vencimientos v ON (" + cUnion + ")) + (SELECT coalesce(sum(h.ptscobra), 0) "
                                     "FROM remesavto rv JOIN histcobpag h ON (h.id = rv.idcobro::bigint) WHERE "
                                     "rv.nremesa = $4::numeric AND rv.idcobro > 0) WHERE nremesa = $4::numeric",
                              {cSeries, cNumeros, cVtos, n});
        ejecutar(h, lOk ? "COMMIT" : "ROLLBACK");
        if (!lOk)
            throw banco::Fallo("remesa plana");
    }

    // The header as the program writes it (every column but the id, the
    // number and the total, which the baseline works out).
    std::vector<std::string> aCamposCab, aValoresCab;
    void leerCabecera()
    {
        aCamposCab.clear();
        aValoresCab.clear();
        PGresult* r = consulta(h, "SELECT * FROM remesa");
        if (!r || PQntuples(r) != 1) {
            PQclear(r);
            throw banco::Fallo("sin remesa");
        }
        for (int c = 0; c < PQnfields(r); ++c) {
            const std::string k = PQfname(r, c);
            if (k == "id" || k == "nremesa" || k == "totalrem")
                continue;
            if (PQgetisnull(r, 0, c))
                continue; // left to its default, as the program leaves it
            aCamposCab.push_back(k);
            aValoresCab.emplace_back(PQgetvalue(r, 0, c));
        }
        PQclear(r);
    }
};

std::unique_ptr<Entorno> entorno;

double grabarNuestra()
{
    entorno->deshacer();
    return banco::ms([] { entorno->grabarNuestra(); });
}

double grabarPlana()
{
    entorno->deshacer();
    return banco::ms([] { entorno->grabarPlana(); });
}

double ficherosNuestros()
{
    // The remittance of the last round, or one of its own (not timed).
    if (banco::valor(entorno->h, "SELECT count(*) FROM remesa") == "0") {
        entorno->deshacer();
        entorno->grabarNuestra();
    }
    return banco::ms([] {
        TMantRemesasCobro m(entorno->c->con());
        TRemesa r;
        QList<TVtoRemesa> a;
        const std::string n = banco::valor(entorno->h, "SELECT max(nremesa) FROM remesa");
        if (n.empty() || !m.cargar(std::stoll(n), r, a))
            throw banco::Fallo("sin remesa");
        for (int nTipo : {1, 2, 3}) {
            entorno->ui.responderFichero(entorno->dir.filePath(QStringLiteral("remesa%1").arg(nTipo)));
            if (!m.generaRemesa(r, nTipo, false))
                throw banco::Fallo("fichero: " + entorno->ui.textos().join(u'|').toStdString());
        }
    });
}

// Makes the database once, then, for a figure of n dues, counts both
// saves and checks that they leave the same rows.
void preparar(int nVtos)
{
    if (!entorno) {
        entorno = std::make_unique<Entorno>();
        Entorno& e = *entorno;
        if (!e.preparar())
            throw banco::Fallo("sin servidor de pruebas");
        // A first save of every due posts the bills' own entries, which later saves find as they are.
        e.nVtos = kMaxVtos;
        e.grabarNuestra();
        e.deshacer();
        e.nVtos = 0;
    }
    Entorno& e = *entorno;
    if (e.nVtos == nVtos)
        return;
    e.nVtos = nVtos;
    e.deshacer();
    e.nHistoria = std::stod(banco::valor(e.h, "SELECT count(*) FROM histcobpag"));
    // What one save sends, counted once before the rounds, and the rows it leaves.
    {
        banco::TrazaPG t(e.c->con()->hCon());
        e.grabarNuestra();
        e.cuenta = t.cuenta();
    }
    const auto aNuestra = e.huella();
    e.leerAsientos();
    e.leerCabecera();
    e.deshacer();
    {
        banco::TrazaPG t(e.h);
        e.grabarPlana();
        e.cuentaBase = t.cuenta();
    }
    const auto aBase = e.huella();
    std::string cDistintas;
    for (size_t i = 0; i < aNuestra.size(); ++i)
        if (i >= aBase.size() || aBase[i] != aNuestra[i])
            cDistintas += " " + aNuestra[i].first;
    if (aNuestra.empty() || aNuestra.size() != aBase.size() || !cDistintas.empty())
        throw banco::Fallo("la base no deja las mismas filas:" + cDistintas);
}

std::vector<banco::Dato> datosGrabar()
{
    const Entorno& e = *entorno;
    return {{"sentencias", double(e.cuenta.nSentencias), double(e.cuentaBase.nSentencias), ""},
            {"de ellas SAVEPOINT/RELEASE", double(e.cuenta.nSavepoints), double(e.cuentaBase.nSavepoints), ""},
            {"viajes", double(e.cuenta.nViajes), double(e.cuentaBase.nViajes), ""},
            {"cobros anteriores en el histórico", e.nHistoria, e.nHistoria, ""}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int n : {1000, kMaxVtos}) {
        const std::string cVtos = std::to_string(n);
        banco::registrar({
            .cNombre = "remesa_descontada_" + cVtos + "_vtos",
            .cUnidad = "ms",
            .nuestro = grabarNuestra,
            .base = grabarPlana,
            .nRondas = 5,
            .nObjetivo = 2,
            .preparar = [n] { preparar(n); },
            .datos = datosGrabar,
        });
        if (n == 1000)
            banco::registrar({
                .cNombre = "remesa_1000_vtos_tres_ficheros",
                .cUnidad = "ms",
                .nuestro = ficherosNuestros,
                .nRondas = 5,
                .preparar = [] { preparar(1000); },
            });
    }
    return banco::principal(argc, argv, [] {
        entorno.reset();
        setUI(nullptr);
    });
}

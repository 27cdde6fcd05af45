// The treasury: loading one bank account of the treasury panel when it
// holds 200,000 collection rows (and another account as many), beside the
// panel's own statement sent with libpq and its rows read into the same
// structure by plain means (the same rows, columns and order); and the
// payments panel paying 200 dues of 50 supplier invoices in one go (the dues
// locked and read again, their pending amounts written, each invoice posted
// again), beside plain SQL doing the same in one transaction: one locking
// read, one INSERT ... SELECT of the 200 payment rows and the same 50
// postings (their time alone is shown under the figure).
// Needs the test server: run under scripts/bench (VANTORA_TEST_PG*).
#include "accounting/ContaPrueba.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"
#include "treasury/TMantPadreCobPag.h"
#include "treasury/TMantPanelTesoreria.h"

#include <QCoreApplication>
#include "banco.h"
#include "banco_pg.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using banco::sql;

struct Entorno {
    std::unique_ptr<ContextoConta> c;
    PGconn* h = nullptr;
    size_t nFilas = 0;
    size_t nFilasFechas = 0;
    size_t nPagos = 0;

    bool preparar()
    {
        c = std::make_unique<ContextoConta>();
        if (!c->lOk)
            return false;
        h = c->bd.conectar();
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr);
        // 2,000 customer invoices of 100 dues each on two bank accounts, every
        // due collected: 200,000 collection rows per account.
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, tfaccl) SELECT 'SV', 'B', i, "
                      "DATE '2026-01-01' + (i % 365), 'C1', 10000 FROM generate_series(1, 4000) i") &&
               sql(h, "ALTER TABLE histcobpag DISABLE TRIGGER USER") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                      "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa) SELECT 'SV', 'B', i, v, DATE '2026-01-01' + "
                      "((i + v) % 365), 100, 100, 0, 'T', '', 'C1', CASE WHEN i % 2 = 0 THEN '572000001' ELSE "
                      "'572000002' END, 'L', 0 FROM generate_series(1, 4000) i, generate_series(1, 100) v") &&
               sql(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccaja, "
                      "document, observa, modulo, contabil) SELECT 'SV', 'B', i, v, 100, 100, DATE '2026-01-01' + "
                      "((i + v) % 365), CASE WHEN i % 2 = 0 THEN '572000001' ELSE '572000002' END, 'X', '', '', 'N' "
                      "FROM generate_series(1, 4000) i, generate_series(1, 100) v") &&
               sql(h, "ALTER TABLE histcobpag ENABLE TRIGGER USER") &&
               // 50 supplier invoices of 4 pending dues of 30.
               sql(h, "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, base1, iva1, tfacpro) "
                      "SELECT 'EC', 'P', i, '2026-02-01', 'P1', 'F' || i, 'N', 120, 0, 120 FROM generate_series(1, 50) i") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                      "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'EC', 'P', i, v, '2026-03-01', "
                      "30, 0, 30, 'T', '', 'P1', '572000003', 'P', 0, '1' FROM generate_series(1, 50) i, "
                      "generate_series(1, 4) v") &&
               sql(h, "VACUUM ANALYZE");
    }

    // The payments of the previous round go (the trigger puts the dues back).
    void deshacerPagos()
    {
        if (!sql(h, "DELETE FROM histcobpag WHERE tipodoc = 'EC' AND seriefac = 'P'"))
            throw banco::Fallo("deshacer pagos");
    }
};

std::unique_ptr<Entorno> entorno;

// The panel loading the account; with lFechas, only the second half of the
// year shown and the opening balances summed over the first half.
size_t cargaPanel(bool lFechas)
{
    TMantPanelTesoreria t(entorno->c->con(), 9);
    t.cCuenta = QStringLiteral("572000001");
    if (lFechas) {
        t.lTodasFechas = false;
        t.dDesde = QDate(2026, 7, 1);
        t.dHasta = QDate(2026, 12, 31);
    }
    if (!t.loadBrowse())
        throw banco::Fallo("loadBrowse");
    return size_t(t.aFilas.size());
}

double cargaNuestra()
{
    return banco::ms([] { entorno->nFilas = cargaPanel(false); });
}

// The plain reading of the account's rows: the panel's own statement (the
// same rows, columns and order), under the same planner settings, sent with
// libpq, and each row read into the panel's row with the plainest means,
// running balances included. With lFechas, the second half of the year and
// the opening balances summed over the first half by the panel's own sums.
size_t consultaPlana(bool lFechas)
{
    TMantPanelTesoreria t(entorno->c->con(), 9);
    t.cCuenta = QStringLiteral("572000001");
    const QByteArray cSql = t.sentencia(lFechas).toUtf8();
    const char* aValores[] = {"572000001", "2026-07-01", "2026-12-31"};
    PGconn* h = entorno->h;
    if (!sql(h, "SELECT set_config('enable_nestloop', 'off', false), set_config('enable_mergejoin', 'off', false)"))
        throw banco::Fallo("consulta plana");
    PGresult* r = PQexecParams(h, cSql.constData(), lFechas ? 3 : 1, nullptr, aValores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        throw banco::Fallo("consulta plana");
    }
    TDecimal nReal, nTeorico;
    if (lFechas) {
        const QByteArray cAnt =
            ("SELECT coalesce(sum(ptscobra) FILTER (WHERE NOT estado), 0) - coalesce(sum(ptspaga) FILTER (WHERE NOT "
             "estado), 0), coalesce(sum(ptscobra), 0) - coalesce(sum(ptspaga), 0) FROM (" +
             t.sentencia(false, true) + ") AS ant")
                .toUtf8();
        PGresult* a = PQexecParams(h, cAnt.constData(), 2, nullptr, aValores, nullptr, nullptr, 0);
        if (PQresultStatus(a) == PGRES_TUPLES_OK && PQntuples(a) == 1) {
            nReal = *TDecimal::fromString(QString::fromLatin1(PQgetvalue(a, 0, 0)));
            nTeorico = *TDecimal::fromString(QString::fromLatin1(PQgetvalue(a, 0, 1)));
        }
        PQclear(a);
    }
    const int n = PQntuples(r);
    std::vector<TMovTesoreria> aFilas;
    aFilas.reserve(size_t(n));
    auto texto = [r](int f, int c) { return QString::fromUtf8(PQgetvalue(r, f, c), PQgetlength(r, f, c)).trimmed(); };
    auto decimal = [r](int f, int c) {
        const auto v = TDecimal::fromString(QString::fromLatin1(PQgetvalue(r, f, c), PQgetlength(r, f, c)));
        return v ? *v : TDecimal();
    };
    for (int f = 0; f < n; ++f) {
        TMovTesoreria m;
        m.id = std::atoll(PQgetvalue(r, f, 0));
        m.nRemesa = std::atoll(PQgetvalue(r, f, 1));
        m.fFecha = QDate::fromString(QString::fromLatin1(PQgetvalue(r, f, 2)), Qt::ISODate);
        m.cCodigo = texto(f, 3);
        m.cRsocial = texto(f, 4);
        m.nEntrada = decimal(f, 5);
        m.nSalida = decimal(f, 6);
        m.lTeorico = *PQgetvalue(r, f, 7) == 't';
        m.cSerie = texto(f, 8);
        m.nNumero = std::atoll(PQgetvalue(r, f, 9));
        m.nVto = std::atoi(PQgetvalue(r, f, 10));
        m.cTipo = texto(f, 11);
        m.cNumdoc = texto(f, 12);
        m.nCuentaVtos = std::atoi(PQgetvalue(r, f, 13));
        m.cObserva = texto(f, 14);
        const TDecimal d = m.nEntrada - m.nSalida;
        if (!m.lTeorico)
            nReal += d;
        nTeorico += d;
        m.nSaldoReal = nReal;
        m.nSaldoTeorico = nTeorico;
        aFilas.push_back(std::move(m));
    }
    PQclear(r);
    sql(h, "RESET enable_nestloop");
    sql(h, "RESET enable_mergejoin");
    return aFilas.size();
}

double cargaPlana()
{
    return banco::ms([] {
        if (consultaPlana(false) == 0)
            throw banco::Fallo("sin filas");
    });
}

// With the date filter: the second half of the year shown, the opening
// balances summed over the first half.
double cargaFechasNuestra()
{
    return banco::ms([] { entorno->nFilasFechas = cargaPanel(true); });
}

double cargaFechasPlana()
{
    return banco::ms([] {
        if (consultaPlana(true) == 0)
            throw banco::Fallo("sin filas");
    });
}

double pagoNuestro()
{
    entorno->deshacerPagos();
    return banco::ms([] {
        TMantPanelPrevPag m(entorno->c->con());
        QList<TMantPadreCobPag::TClaveVto> a;
        for (int i = 1; i <= 50; ++i)
            for (int v = 1; v <= 4; ++v)
                a << TMantPadreCobPag::TClaveVto{QStringLiteral("P"), i, v};
        if (!m.cobrarVtos(a, {QDate(2026, 3, 10), QStringLiteral("572000003"), QStringLiteral("D"), QString()}, false,
                          nullptr))
            throw banco::Fallo("pago múltiple");
        entorno->nPagos = size_t(a.size());
    });
}

// The 50 invoices posted again, as both sides do after paying their dues.
bool contabilizarFacturas()
{
    for (int i = 1; i <= 50; ++i)
        if (!oP->contaFraCompra(QStringLiteral("P"), i))
            return false;
    return true;
}

// The same work by plain SQL in one transaction on the same connection: one
// statement locks and reads the 200 dues in key order, one writes the 200
// payment rows (the trigger moves each due's amounts), then the same 50
// postings.
double pagoPlano()
{
    entorno->deshacerPagos();
    return banco::ms([] {
        TPGconnection* con = entorno->c->con();
        if (!con->BeginTrans())
            throw banco::Fallo("transacción");
        TQuery q(con);
        const bool lOk =
            q.Query(QStringLiteral("SELECT ptspend, numdoc, nremesa FROM vencimientos WHERE tipodoc = 'EC' AND seriefac = "
                                   "'P' AND ptspend <> 0 ORDER BY seriefac, numfac, nvto FOR UPDATE")) &&
            q.nRows() == 200 &&
            q.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, "
                                   "ccaja, document, observa, modulo, contabil, ccclipro) SELECT tipodoc, seriefac, "
                                   "numfac, nvto, '2026-03-10', ptsvto, ptspend, '572000003', 'D', '', '', 'N', ccclipro "
                                   "FROM vencimientos WHERE tipodoc = 'EC' AND seriefac = 'P' AND ptspend <> 0 ORDER BY "
                                   "seriefac, numfac, nvto")) &&
            contabilizarFacturas();
        if (!lOk) {
            con->RollBack();
            throw banco::Fallo("pago plano");
        }
        if (!con->EndTrans())
            throw banco::Fallo("pago plano: commit");
    });
}

// The 50 postings alone (the dues already paid), in one transaction.
double soloContabilizar()
{
    TPGconnection* con = entorno->c->con();
    return banco::ms([con] {
        if (!con->BeginTrans() || !contabilizarFacturas() || !con->EndTrans())
            throw banco::Fallo("contabilizar");
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto preparar = [] {
        if (entorno)
            return;
        entorno = std::make_unique<Entorno>();
        if (!entorno->preparar())
            throw banco::Fallo("sin servidor de pruebas");
    };
    banco::registrar({
        .cNombre = "tesoreria_carga_1cuenta_200k_cobros",
        .cUnidad = "ms",
        .nuestro = cargaNuestra,
        .base = cargaPlana,
        .nRondas = 7,
        .preparar = preparar,
        .datos =
            [] {
                // The panel's own statement alone, without reading its rows into the program.
                TMantPanelTesoreria t(entorno->c->con(), 9);
                t.cCuenta = QStringLiteral("572000001");
                const QByteArray cSql = t.sentencia(false).toUtf8();
                const char* aValores[] = {"572000001"};
                // With the planner settings the panel runs it under.
                sql(entorno->h, "SET enable_nestloop = off");
                sql(entorno->h, "SET enable_mergejoin = off");
                const double nMs = banco::ms([&] {
                    PGresult* r = PQexecParams(entorno->h, cSql.constData(), 1, nullptr, aValores, nullptr, nullptr, 0);
                    PQclear(r);
                });
                sql(entorno->h, "RESET enable_nestloop");
                sql(entorno->h, "RESET enable_mergejoin");
                return std::vector<banco::Dato>{{"filas", double(entorno->nFilas), NAN, ""},
                                                {"sentencia sola", nMs, NAN, "ms"}};
            },
    });
    banco::registrar({
        .cNombre = "tesoreria_carga_1cuenta_fechas_y_saldo_anterior",
        .cUnidad = "ms",
        .nuestro = cargaFechasNuestra,
        .base = cargaFechasPlana,
        .nRondas = 7,
        .preparar = preparar,
        .datos = [] { return std::vector<banco::Dato>{{"filas", double(entorno->nFilasFechas), NAN, ""}}; },
    });
    banco::registrar({
        .cNombre = "pago_multiple_200_vtos_50_fras",
        .cUnidad = "ms",
        .nuestro = pagoNuestro,
        .base = pagoPlano,
        .nRondas = 7,
        .preparar = preparar,
        .datos =
            [] {
                const double nConta = soloContabilizar();
                return std::vector<banco::Dato>{{"pagos", double(entorno->nPagos), NAN, ""},
                                                {"de ello, contabilizar las 50 facturas", nConta, nConta, "ms"}};
            },
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    entorno.reset();
    return 0;
}

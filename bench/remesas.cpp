// Customer remittances: saving a discounted remittance of 1,000 bills (each
// due locked, marked, collected and its discount posted), beside the plain
// UPDATE and INSERT ... SELECT that mark and collect the same dues; and
// writing its three bank files (Cuaderno 19, 19-14 and the XML). Between
// rounds the remittance is deleted, which gives the database back as it was.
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

constexpr int kVtos = 1000;

struct Entorno {
    std::unique_ptr<ContextoConta> c;
    PGconn* h = nullptr;
    TInterfazGuion ui;
    QTemporaryDir dir;
    banco::TrazaPG::Cuenta cuenta;

    bool preparar()
    {
        setUI(&ui);
        c = std::make_unique<ContextoConta>();
        if (!c->lOk)
            return false;
        h = c->bd.conectar();
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr);
        const std::string n = std::to_string(kVtos);
        return sql(h, "SET search_path TO empresa_empresa") &&
               sql(h, "UPDATE cliente SET ncuentac = '21000418450200051332'") &&
               sql(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, base1, iva1, "
                      "netofcli, tfaccl) SELECT 'SV', 'R', i, '2026-02-01', 'R' || i, CASE WHEN i % 2 = 0 THEN 'C1' "
                      "ELSE 'C2' END, 'N', 100, 0, 100, 100 FROM generate_series(1, " + n + ") i") &&
               sql(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                      "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'SV', 'R', i, 1, '2026-04-30', "
                      "100, 0, 100, 'L', 'L' || i, CASE WHEN i % 2 = 0 THEN 'C1' ELSE 'C2' END, '570000000', 'P', 0, '1' "
                      "FROM generate_series(1, " + n + ") i") &&
               sql(h, "VACUUM ANALYZE");
    }

    QList<TVtoRemesa> vtos() const
    {
        QList<TVtoRemesa> a;
        for (int i = 1; i <= kVtos; ++i) {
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

    // The remittances of the previous round go.
    void deshacer()
    {
        TMantRemesasCobro m(c->con());
        const std::string s = banco::valor(h, "SELECT string_agg(nremesa::text, ',') FROM remesa");
        for (const QString& n : QString::fromStdString(s).split(u',', Qt::SkipEmptyParts))
            if (!m.borrar(n.toLongLong()))
                throw banco::Fallo("borrar remesa");
        if (!sql(h, "DELETE FROM histcobpag WHERE observa = 'plano'") ||
            !sql(h, "UPDATE vencimientos SET nremesa = 0, sitvto = 'P', ccaja = '570000000' WHERE seriefac = 'R'"))
            throw banco::Fallo("deshacer plano");
    }
};

std::unique_ptr<Entorno> entorno;

double grabarNuestra()
{
    entorno->deshacer();
    return banco::ms([] {
        TMantRemesasCobro m(entorno->c->con());
        TRemesa r = entorno->remesa(m);
        if (!m.grabar(r, entorno->vtos()))
            throw banco::Fallo("grabar remesa: " + entorno->ui.textos().join(u'|').toStdString());
    });
}

double grabarPlana()
{
    entorno->deshacer();
    return banco::ms([] {
        if (!sql(entorno->h, "BEGIN") ||
            !sql(entorno->h, "INSERT INTO remesa (nremesa, fechar, tipodoc, sitrem) VALUES (999999, '2026-03-15', 'L', "
                             "'D')") ||
            !sql(entorno->h, "UPDATE vencimientos SET nremesa = 999999, sitvto = 'D', ccaja = '572000000' WHERE "
                             "tipodoc = 'SV' AND seriefac = 'R'") ||
            !sql(entorno->h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, "
                             "ccaja, document, observa, modulo, contabil, ccclipro) SELECT tipodoc, seriefac, numfac, "
                             "nvto, '2026-03-15', ptsvto, ptspend, '572000000', 'REM', 'plano', '', 'N', ccclipro FROM "
                             "vencimientos WHERE tipodoc = 'SV' AND seriefac = 'R'") ||
            !sql(entorno->h, "DELETE FROM remesa WHERE nremesa = 999999") || !sql(entorno->h, "COMMIT"))
            throw banco::Fallo("plano");
    });
}

double ficherosNuestros()
{
    // The remittance of the last round, or one of its own (not timed).
    if (banco::valor(entorno->h, "SELECT count(*) FROM remesa") == "0") {
        entorno->deshacer();
        TMantRemesasCobro m(entorno->c->con());
        TRemesa r = entorno->remesa(m);
        if (!m.grabar(r, entorno->vtos()))
            throw banco::Fallo("grabar remesa");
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
        // What one save sends, counted once before the rounds.
        entorno->deshacer();
        TMantRemesasCobro m(entorno->c->con());
        TRemesa r = entorno->remesa(m);
        banco::TrazaPG t(entorno->c->con()->hCon());
        if (!m.grabar(r, entorno->vtos()))
            throw banco::Fallo("grabar remesa");
        entorno->cuenta = t.cuenta();
    };
    banco::registrar({
        .cNombre = "remesa_descontada_1000_vtos",
        .cUnidad = "ms",
        .nuestro = grabarNuestra,
        .base = grabarPlana,
        .nRondas = 5,
        .preparar = preparar,
        .datos =
            [] {
                return std::vector<banco::Dato>{
                    {"sentencias por vencimiento", double(entorno->cuenta.nSentencias) / kVtos, NAN, ""}};
            },
    });
    banco::registrar({
        .cNombre = "remesa_1000_vtos_tres_ficheros",
        .cUnidad = "ms",
        .nuestro = ficherosNuestros,
        .nRondas = 5,
        .preparar = preparar,
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    entorno.reset();
    setUI(nullptr);
    return 0;
}

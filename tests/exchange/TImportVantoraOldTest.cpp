// The import of a company of the previous DBF-based version, module by
// module, on a small company written by python-dbf: bound values with
// apostrophes, deleted records skipped, duplicates and refused rows counted,
// tickets with their due date and payments, the module order guard.
#include "exchange/TImportVantoraOld.h"

#include "accounting/ContaPrueba.h"
#include "exchange/TDbf.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImportOldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("EMPRESA")));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral(VANTORA_TESTS_DIR "/exchange/datos/dbf_oraculo.py"),
                                                       QStringLiteral("empresa"), dir.filePath(QStringLiteral("EMPRESA")) });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        imp = std::make_unique<TImportVantoraOld>(ctx.con(), &ctx.emp());
        imp->create(dir.path(), QStringLiteral("EMPRESA"));
    }
    const TImportVantoraOld::TResultado* resultado(const QString& cEtiqueta) const
    {
        for (const auto& r : imp->aResultados)
            if (r.cEtiqueta == cEtiqueta)
                return &r;
        return nullptr;
    }
    QString filas(const QString& cSql) const
    {
        return ctx.valor(QStringLiteral("SELECT string_agg(x, ' | ') FROM (") + cSql + QStringLiteral(") t(x)"));
    }
    ContextoConta ctx;
    QTemporaryDir dir;
    std::unique_ptr<TImportVantoraOld> imp;
};

} // namespace

TEST_F(ImportOldTest, FichasConComillasRechazadosYBorrados)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importFichas());
    const auto* r = resultado(QStringLiteral("Cliente"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nLeidas, 3); // the deleted record is not read
    EXPECT_EQ(r->nInsertadas, 2);
    EXPECT_EQ(r->nRechazadas, 1); // a code longer than the column
    EXPECT_EQ(r->aErrores.size(), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(trim(codigoc), '/', trim(rsocialc)) FROM cliente ORDER BY 1")),
        QStringLiteral("C2/Cliente Dos | O'B/Bar O'Brien"));
    // Supplier codes from the slots that have a supplier; a price row where
    // the slot has a discount or a price.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(trim(codigop), ':', trim(sucod), ':', trim(codart)) FROM codigop "
                                   "ORDER BY 1")),
        QStringLiteral("P1:X-1:A'1 | P2:Y-9:A'1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(trim(codigop), ':', dtofam::float8, ':', pvpfam::float8) FROM "
                                   "pdtofam ORDER BY 1")),
        QStringLiteral("P1:0:2.5 | P2:5:0"));
}

TEST_F(ImportOldTest, VentasTicketsLineasYVencimientos)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importFichas());
    ASSERT_TRUE(imp->importFaccli());
    const auto* f = resultado(QStringLiteral("Fras. de Venta"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->nInsertadas, 2);
    EXPECT_EQ(f->nDuplicadas, 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriefac, numfac, ':', modulo, ':', seriecierre, COALESCE(numcierre, 0)) FROM "
                                   "faccli ORDER BY 1")),
        QStringLiteral("A7::0 | T1:TPV:CA42"));
    // Cash 20.00 with 5.00 change and card 10.00: one due, two payments.
    const QString cCaja = ctx.emp().p_caja.trimmed();
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriefac, numfac, '/', nvto, ':', ptsvto::float8, ':', "
                                   "COALESCE(ptspend, 0)::float8, ':', sitvto, ':', tipocobr, ':', trim(ccclipro), ':', "
                                   "trim(ccaja)) FROM vencimientos ORDER BY 1")),
        QStringLiteral("A7/1:121:0:::C2: | A7/2:0:0:::430999999: | T1/1:25:0:L:E:O'B:") + cCaja);
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(ptscobra::float8, ':', fpagotpv, ':', observa) FROM histcobpag "
                                   "WHERE seriefac = 'T' ORDER BY 1")),
        QStringLiteral("10:Tarjeta:Cobro TPV Tarjeta | 15:Efectivo:Cobro TPV Efectivo"));
    // Lines: the delivery note they came from, VAT-inclusive amounts, the invoice's customer and date.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriefac, numfac, ':', seriealb, numalb, ':', linea, ':', "
                                   "precioii::float8, ':', tlineaii::float8, ':', trim(codigoclipro), ':', "
                                   "fechamov) FROM lineasdoc ORDER BY 1")),
        QStringLiteral("A7:B12:1:60.5:121:C2:2024-05-03 | T1:0:-999:11:11:O'B:2024-05-02"));
}

// Module 5 adds its lines to what module 4 empties: refused before it.
TEST_F(ImportOldTest, OrdenDeModulosYAlbaranesPendientes)
{
    GuionPrueba ui;
    EXPECT_FALSE(imp->importAlbcli());
    EXPECT_TRUE(ui.vio(TImportVantoraOld::MSG_ORDEN));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM albcli")), QStringLiteral("0"));
    ASSERT_TRUE(imp->importFaccli());
    ASSERT_TRUE(imp->importAlbcli());
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM albcli")), QStringLiteral("2"));
    // Only the lines of the pending note; VAT from the old article file (0 for a missing one).
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriealb, numalb, '/', linea, ':', iva::float8, ':', "
                                   "trim(codigoclipro), ':', fechamov) FROM lineasdoc WHERE tipodoc = 'SV' AND "
                                   "COALESCE(seriefac, '') = '' ORDER BY 1")),
        QStringLiteral("B13/1:10:O'B:2024-04-02 | B13/2:0:O'B:2024-04-02"));
    // Running module 4 again empties the lines of module 5.
    ASSERT_TRUE(imp->importFaccli());
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM lineasdoc WHERE seriealb = 'B' AND numalb = 13")),
        QStringLiteral("0"));
}

TEST_F(ImportOldTest, AsientosMovimientosYSeries)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importConta());
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(nasi, ':', tipoasi, ':', ejercicio, ':', vieneasi) FROM asiento "
                                   "ORDER BY nasi")),
        QStringLiteral("1:0:23: | 2:2:23:A012 | 3:3:23: | 4:1:24:SV0A07"));
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(nasi, ':', tipoasi) FROM apunte ORDER BY nasi")),
        QStringLiteral("2:2 | 4:1"));

    ASSERT_TRUE(imp->importMovcaja());
    const auto* m = resultado(QStringLiteral("Movimientos de Caja"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nInsertadas, 3);
    EXPECT_EQ(m->nSaltadas, 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(tipodoc, ':', seriefac, COALESCE(numfac, 0), ':', COALESCE(nvto, 0), ':', "
                                   "seriecierre, COALESCE(numcierre, 0), ':', vieneasi, ':', fpagotpv, ':', "
                                   "ptsvto::float8, ':', modulo) FROM histcobpag ORDER BY hora")),
        QStringLiteral("SV:A7:1:CA42:::30:TPV | ME:0:0:0:::50:TPV | MS:0:0:0:::7:TPV"));

    ASSERT_TRUE(imp->importFaccli());
    ASSERT_TRUE(imp->importseries());
    EXPECT_EQ(filas(QStringLiteral("SELECT serie FROM series ORDER BY 1")), QStringLiteral("A | T"));
}

// A per-row hook that fails skips the row, which is counted and logged.
TEST_F(ImportOldTest, HookQueFallaSaltaLaFila)
{
    GuionPrueba ui;
    TImportVantoraOld::TDefImport d;
    d.cDbf = QStringLiteral("cliente");
    d.cEtiqueta = QStringLiteral("Clientes");
    d.bHook = [](const TDbf& t, TImportVantoraOld::TRegistro&, QString& e) {
        if (t.valor(QStringLiteral("C_CODIGOC")).toTexto() == u"C2") {
            e = QStringLiteral("no se quiere");
            return false;
        }
        return true;
    };
    imp->nLote = 1;
    ASSERT_TRUE(imp->ImportDbf(d));
    const auto* r = resultado(QStringLiteral("Clientes"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nSaltadas, 1);
    EXPECT_EQ(r->nInsertadas, 1);
    EXPECT_EQ(r->nRechazadas, 1);
    EXPECT_TRUE(r->aErrores.join(u'\n').contains(QStringLiteral("no se quiere")));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT string_agg(trim(codigoc), ',') FROM cliente")), QStringLiteral("O'B"));
    // A table whose DBF is missing is reported, not imported.
    TImportVantoraOld::TDefImport x;
    x.cDbf = QStringLiteral("noexiste");
    x.cTabla = QStringLiteral("cliente");
    EXPECT_FALSE(imp->ImportDbf(x));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM cliente")), QStringLiteral("1"));
}

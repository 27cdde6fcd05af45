// The import of a company of the previous DBF-based version, module by
// module, on a small company written by python-dbf: bound values with
// apostrophes, deleted records skipped, duplicates and refused rows counted,
// tickets with their due date and payments, the module order guard.
#include "exchange/TImportVantoraOld.h"

#include "accounting/ContaPrueba.h"
#include "exchange/TDbf.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

class ImportOldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("EMPRESA")));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), { (rutas::pruebas() + QStringLiteral("/exchange/datos/dbf_oraculo.py")),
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

// Only the lines of pending notes come in, in any module order.
TEST_F(ImportOldTest, AlbaranesPendientesEnCualquierOrden)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importAlbcli()); // before module 4: nothing of it is lost later
    ASSERT_TRUE(imp->importFaccli());
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM albcli")), QStringLiteral("2"));
    // Only the lines of the pending note; VAT from the old article file (0 for a missing one).
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriealb, numalb, '/', linea, ':', iva::float8, ':', "
                                   "trim(codigoclipro), ':', fechamov) FROM lineasdoc WHERE tipodoc = 'SV' AND "
                                   "COALESCE(seriefac, '') = '' ORDER BY 1")),
        QStringLiteral("B13/1:10:O'B:2024-04-02 | B13/2:0:O'B:2024-04-02"));
}

// Every module, then modules 4, 7 and 10 again: each takes away and brings
// back only its own rows, so every count stays as it was.
TEST_F(ImportOldTest, RepetirUnModuloNoTocaLosDemas)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importFichas());
    ASSERT_TRUE(imp->importFaccli());
    ASSERT_TRUE(imp->importAlbcli());
    ASSERT_TRUE(imp->importPrecli());
    ASSERT_TRUE(imp->importFacpro());
    ASSERT_TRUE(imp->importAlbpro());
    ASSERT_TRUE(imp->importPedpro());
    ASSERT_TRUE(imp->importMovcaja());
    const QString cRecuento = QStringLiteral(
        "SELECT concat(t, ':', tipodoc, ':', n) FROM (SELECT 'lin' t, tipodoc, (COALESCE(numfac, 0) <> 0)::text || count(*) n "
        "FROM lineasdoc GROUP BY tipodoc, COALESCE(numfac, 0) <> 0 UNION ALL SELECT 'vto', tipodoc, count(*)::text FROM "
        "vencimientos GROUP BY tipodoc UNION ALL SELECT 'cob', tipodoc, count(*)::text FROM histcobpag GROUP BY "
        "tipodoc) x ORDER BY 1");
    const QString cAntes = filas(cRecuento);
    // Every kind is there: sales and purchase invoices and notes, both kinds of orders, cash movements.
    EXPECT_EQ(cAntes.toStdString(),
        "cob:EC:1 | cob:ME:1 | cob:MS:1 | cob:SV:3 | lin:EC:false1 | lin:EC:true1 | lin:PC:false2 | lin:PP:false1 | "
        "lin:SV:false2 | lin:SV:true2 | vto:EC:1 | vto:SV:3");
    for (int n : { 4, 7, 10, 5, 6, 8, 9 }) {
        SCOPED_TRACE(n);
        switch (n) {
        case 4: ASSERT_TRUE(imp->importFaccli()); break;
        case 5: ASSERT_TRUE(imp->importAlbcli()); break;
        case 6: ASSERT_TRUE(imp->importPrecli()); break;
        case 7: ASSERT_TRUE(imp->importFacpro()); break;
        case 8: ASSERT_TRUE(imp->importAlbpro()); break;
        case 9: ASSERT_TRUE(imp->importPedpro()); break;
        default: ASSERT_TRUE(imp->importMovcaja()); break;
        }
        EXPECT_EQ(filas(cRecuento).toStdString(), cAntes.toStdString());
    }
}

// Notes and orders come with the totals of their lines, not the old header's.
TEST_F(ImportOldTest, TotalesRecalculadosDeAlbaranesYPedidos)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importFaccli());
    ASSERT_TRUE(imp->importPrecli());
    ASSERT_TRUE(imp->importAlbpro());
    ASSERT_TRUE(imp->importPedpro());
    ASSERT_TRUE(imp->importAlbcli());
    // Order P3: 20.00 at 21 % and 5.00 at 10 %.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriepre, numpre, ':', tcantcl::float8, ':', tfaccl::float8, ':', "
                                   "netofcli::float8, ':', base1::float8, '@', iva1::float8, ':', base2::float8, '@', "
                                   "iva2::float8, ':', tptsiva::float8) FROM precli")),
        QStringLiteral("P3:3:29.7:25:20@21:5@10:4.7"));
    // Supplier note E9: 100.00 less the header's 10 % at the old article's 10 % VAT.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriealb, numalb, ':', tdtogral::float8, ':', tfacpro::float8, ':', "
                                   "base1::float8, '@', iva1::float8) FROM albpro WHERE numalb = 9")),
        QStringLiteral("E9:10:99:90@10"));
    // Supplier order Q2: 6.00 at 21 %.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(tcantpro::float8, ':', tfacpro::float8, ':', netofpro::float8) "
                                   "FROM pedpro")),
        QStringLiteral("3:7.26:6"));
    // Sales note B13 from its pending lines; B12 from the invoice line that came from it.
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriealb, numalb, ':', tfaccl::float8) FROM albcli ORDER BY numalb")),
        QStringLiteral("B12:121 | B13:22"));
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

// A close or document reference that is not a series and a number keeps its
// text and is reported, never turned into a number made of its digits.
TEST_F(ImportOldTest, ReferenciaNoNumericaSeConservaYSeAvisa)
{
    GuionPrueba ui;
    auto anade = [&](const char* cTabla, const QList<QPair<const char*, TValor>>& aCampos) {
        TDbf t;
        ASSERT_TRUE(t.abrir(dir.filePath(QStringLiteral("EMPRESA/") + QString::fromLatin1(cTabla) + QStringLiteral(".dbf")),
            TDbf::Modo::Escritura));
        t.blanco();
        for (const auto& [c, v] : aCampos)
            ASSERT_TRUE(t.poner(QString::fromLatin1(c), v)) << t.error().toStdString();
        ASSERT_TRUE(t.anadir());
    };
    anade("faccli", { { "C_SERIE", TValor(QStringLiteral("T")) }, { "C_NUMFACCL", TValor(2) },
                        { "C_FFACCL", TValor(QDate(2024, 5, 2)) }, { "C_TFACCL", TValor(TDecimal(3)) },
                        { "C_CAJACIER", TValor(QStringLiteral("A1B2")) } });
    anade("movcaja", { { "C_TMOV", TValor(QStringLiteral("EV")) }, { "C_FMOV", TValor(QDate(2024, 5, 5)) },
                         { "C_HMOV", TValor(QStringLiteral("13:00")) }, { "C_IMPORTE", TValor(TDecimal(1)) },
                         { "C_NROCIERR", TValor(QStringLiteral("A1B2")) }, { "C_NUMERO", TValor(QStringLiteral("A 00X7")) } });
    ASSERT_TRUE(imp->importFaccli());
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(seriefac, numfac, ':', trim(cajacier), ':', seriecierre, ':', "
                                   "COALESCE(numcierre, 0)) FROM faccli WHERE seriefac = 'T' ORDER BY numfac")),
        QStringLiteral("T1:CA000042:CA:42 | T2:A1B2::0"));
    const auto* c = resultado(QStringLiteral("Cobros de tickets"));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->aErrores.join(u'\n').contains(QStringLiteral("Ticket T 2: cierre \"A1B2\""))) << c->aErrores.join(u'\n').toStdString();

    ASSERT_TRUE(imp->importMovcaja());
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(tipodoc, ':', vieneasi, ':', seriecierre, ':', COALESCE(numcierre, 0), "
                                   "':', fpagotpv, ':', COALESCE(numfac, 0)) FROM histcobpag WHERE hora = '13:00'")),
        QStringLiteral("ME:A1B2::0:A 00X7:0"));
    const auto* m = resultado(QStringLiteral("Movimientos de Caja"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->aErrores.size(), 2) << m->aErrores.join(u'\n').toStdString();
}

// Module 3 both ways, and the two repairs of the technician.
TEST_F(ImportOldTest, CuentasYReparaciones)
{
    GuionPrueba ui;
    ASSERT_TRUE(imp->importCC(false));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM cuentas WHERE trim(cconta) IN ('129000000', '430000002', "
                                       "'570000000')")),
        QStringLiteral("3"));
    // Only the accounts of the entries: a customer's name before the old chart's.
    ASSERT_TRUE(ctx.sql(QStringLiteral("DELETE FROM cuentas")));
    ASSERT_TRUE(imp->importFichas());
    ASSERT_TRUE(imp->importConta());
    ASSERT_TRUE(imp->importCC(true));
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(trim(cconta), ':', trim(desconta)) FROM cuentas WHERE length(trim(cconta)) "
                                   "> 4 ORDER BY 1")),
        QStringLiteral("129000000:Pérdidas y ganancias | 430000002:Cliente Dos"));

    // Repair 1: a cash payment that left the ticket with a negative pending amount.
    ASSERT_TRUE(imp->importFaccli());
    EXPECT_EQ(imp->errorCobros1(), 0);
    ASSERT_TRUE(ctx.sql(QStringLiteral("UPDATE histcobpag SET ptscobra = 25 WHERE seriefac = 'T' AND fpagotpv = 'Efectivo'")));
    const QString cPend = QStringLiteral("SELECT ptspend::float8 FROM vvtospendcli WHERE seriefac = 'T' AND numfac = 1");
    ASSERT_EQ(ctx.valor(cPend), QStringLiteral("-10"));
    EXPECT_EQ(imp->errorCobros1(), 1);
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT ptscobra::float8 FROM histcobpag WHERE seriefac = 'T' AND "
                                       "fpagotpv = 'Efectivo'")),
        QStringLiteral("15"));
    EXPECT_EQ(ctx.valor(cPend), QStringLiteral("0"));

    // Repair 2: the missing "EP" cash movements come back; nothing else is added.
    ASSERT_TRUE(imp->importMovcaja());
    ASSERT_TRUE(ctx.sql(QStringLiteral("DELETE FROM histcobpag WHERE tipodoc = 'SV' AND COALESCE(fpagotpv, '') = ''")));
    ASSERT_TRUE(imp->importMovcaja(true));
    EXPECT_EQ(filas(QStringLiteral("SELECT concat(tipodoc, ':', ptscobra::float8) FROM histcobpag WHERE modulo = 'TPV' AND "
                                   "COALESCE(fpagotpv, '') = '' ORDER BY 1")),
        QStringLiteral("ME:50 | MS:7 | SV:30"));
}

// A DBF whose header length does not match its fields: nothing of it is
// imported, the table keeps what it had, and the result says so.
TEST_F(ImportOldTest, CabeceraDbfMalaDejaLaTablaComoEstaba)
{
    GuionPrueba ui;
    const QString cDbf = dir.filePath(QStringLiteral("EMPRESA/CLIENTE.dbf"));
    QFile f(cDbf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    f.close();
    const int nCab = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    for (const int nMala : {65, nCab + 1, 33}) {
        SCOPED_TRACE(nMala);
        ASSERT_TRUE(ctx.sql(QStringLiteral("DELETE FROM cliente; INSERT INTO cliente (codigoc, rsocialc) "
                                           "VALUES ('77', 'Antes')")));
        QByteArray m = b;
        m[8] = char(nMala & 0xFF);
        m[9] = char(nMala >> 8);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(m);
        f.close();
        imp->aResultados.clear();
        imp->importFichas();
        const auto* r = resultado(QStringLiteral("Cliente"));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nInsertadas, 0);
        EXPECT_FALSE(r->aErrores.isEmpty());
        EXPECT_EQ(filas(QStringLiteral("SELECT trim(codigoc) || '=' || trim(rsocialc) FROM cliente")),
                  QStringLiteral("77=Antes"));
    }
}

// A file every row of which the server refuses: the rows emptied first come
// back, and the result says the table stayed as it was.
TEST_F(ImportOldTest, TodasLasFilasRechazadasDejanLaTablaComoEstaba)
{
    GuionPrueba ui;
    const QString cDbf = dir.filePath(QStringLiteral("EMPRESA/CLIENTE.dbf"));
    QFile::remove(cDbf);
    TDbf::Campo c;
    c.cNombre = QStringLiteral("C_CODIGOC");
    c.cTipo = 'C';
    c.nLongitud = 30;
    QString e;
    ASSERT_TRUE(TDbf::crear(cDbf, 0x03, {c}, 1252, &e)) << e.toStdString();
    {
        TDbf t;
        ASSERT_TRUE(t.abrir(cDbf, TDbf::Modo::Escritura));
        for (const char* k : {"UN CODIGO DEMASIADO LARGO 1", "UN CODIGO DEMASIADO LARGO 2"}) {
            t.blanco();
            ASSERT_TRUE(t.poner(0, TValor(QString::fromLatin1(k))));
            ASSERT_TRUE(t.anadir());
        }
    }
    ASSERT_TRUE(ctx.sql(QStringLiteral("DELETE FROM cliente; INSERT INTO cliente (codigoc, rsocialc) VALUES ('77', 'Antes')")));
    imp->importFichas();
    const auto* r = resultado(QStringLiteral("Cliente"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nInsertadas, 0);
    EXPECT_EQ(r->nRechazadas, 2);
    ASSERT_FALSE(r->aErrores.isEmpty());
    EXPECT_EQ(r->aErrores.first(), QStringLiteral("No se ha podido guardar la tabla cliente: queda como estaba"));
    EXPECT_EQ(filas(QStringLiteral("SELECT trim(codigoc) || '=' || trim(rsocialc) FROM cliente")), QStringLiteral("77=Antes"));
}

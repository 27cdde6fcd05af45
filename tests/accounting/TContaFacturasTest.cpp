// Invoice, due, collection and remittance entries on the test database,
// from rows written as the document controllers write them, and through the
// sales invoice controller itself.
#include "ContaPrueba.h"

#include "accounting/TContaFra.h"
#include "accounting/TContaVtos.h"
#include "accounting/TRegeneraAsientos.h"
#include "documents/FormDocPrueba.h"
#include "support/GuionPrueba.h"

#include <map>
#include <random>

namespace {

struct Slot {
    TDecimal base, iva, re;
};

// A sales invoice header as the controller saves it: the totals add up
// (total = net + VAT + surcharge, each per slot in cents), the withholding
// and the early-payment discount apart.
QString sqlFacturaVenta(const QString& cSerie, int n, const QDate& d, const QString& cCliente, bool lRec,
                        const QList<Slot>& aSlots, const TDecimal& nDto = 0, const TDecimal& nReten = 0,
                        const TDecimal& nDescuadre = 0)
{
    TDecimal nNeto, nTotal;
    QStringList aCols{"tipodoc", "seriefac", "numfac", "ffaccl", "document", "codigoc", "rec", "tdtopp", "ptsreten"};
    QStringList aVals{"'SV'", "'" + cSerie + "'", QString::number(n), "'" + d.toString(Qt::ISODate) + "'",
                      "'" + cSerie + QString::number(n) + "'", "'" + cCliente + "'", lRec ? "'s'" : "'N'",
                      nDto.toSQL(), nReten.toSQL()};
    for (int i = 0; i < aSlots.size(); ++i) {
        const Slot& s = aSlots.at(i);
        nNeto += s.base;
        nTotal += s.base + (s.base * s.iva / 100).round(2) + (lRec ? (s.base * s.re / 100).round(2) : TDecimal(0));
        aCols << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
              << QStringLiteral("re%1").arg(i + 1);
        aVals << s.base.toSQL() << s.iva.toSQL() << s.re.toSQL();
    }
    aCols << "netofcli" << "tfaccl";
    aVals << nNeto.toSQL() << (nTotal + nDescuadre).toSQL();
    return "INSERT INTO faccli (" + aCols.join(',') + ") VALUES (" + aVals.join(',') + ");";
}

QString sqlVto(const QString& cTipodoc, const QString& cSerie, int n, int nVto, const TDecimal& nImporte,
               const QString& cTipo, const QString& cNumdoc, const QString& cCliPro, const QString& cCaja = "572000001",
               const QString& cSituacion = "P", int nRemesa = 0)
{
    return QStringLiteral("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, tipocobr, numdoc, "
                          "ccclipro, ccaja, sitvto, nremesa) VALUES ('%1', '%2', %3, %4, '2026-06-30', %5, '%6', '%7', "
                          "'%8', '%9', '%10', %11);")
        .arg(cTipodoc, cSerie)
        .arg(n)
        .arg(nVto)
        .arg(nImporte.toSQL(), cTipo, cNumdoc, cCliPro, cCaja, cSituacion)
        .arg(nRemesa);
}

QString sqlCobro(const QString& cTipodoc, const QString& cSerie, int n, int nVto, const TDecimal& nImporte,
                 const QDate& d, const QString& cCaja, const QString& cCliPro)
{
    return QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, fechacob, ccaja, ccclipro, "
                          "document) VALUES ('%1', '%2', %3, %4, %5, '%6', '%7', '%8', 'COBRO');")
        .arg(cTipodoc, cSerie)
        .arg(n)
        .arg(nVto)
        .arg(nImporte.toSQL(), d.toString(Qt::ISODate), cCaja, cCliPro);
}

} // namespace

// The entry of a sales invoice, case by case.
TEST(FacturasVenta, LineasDelAsiento)
{
    PREPARA_CONTA(c);
    struct Caso {
        const char* cQue;
        QString cSql;
        QStringList aLineas;
    };
    const QDate d(2026, 3, 10);
    const QList<Caso> aCasos{
        {"una base al 21", sqlFacturaVenta("A", 1, d, "C1", false, {{100, 21, D("5.2")}}),
         {"D 430000001 121.00", "H 700000000 100.00", "H 477000021 21.00"}},
        {"redondeo de IVA al primer IVA",
         sqlFacturaVenta("A", 2, d, "C1", false, {{D("10.01"), 21, 0}, {D("10.01"), 10, 0}}, 0, 0, D("0.01")),
         {"D 430000001 23.13", "H 700000000 20.02", "H 477000021 2.11", "H 477000010 1.00"}},
        {"descuadre a la cuenta de descuadre", sqlFacturaVenta("A", 3, d, "C1", false, {{100, 21, 0}}, 0, 0, D("0.05")),
         {"D 430000001 121.05", "H 700000000 100.00", "H 477000021 21.00", "H 700009999 0.05"}},
        {"recargo en minúscula", sqlFacturaVenta("A", 4, d, "C2", true, {{100, 21, D("5.2")}, {50, 10, D("1.4")}}),
         {"D 430000002 181.90", "H 700000000 150.00", "H 477000021 21.00", "H 477000021 5.20", "H 477000010 5.00",
          "H 477000010 0.70"}},
        {"dto. pronto pago y retención", sqlFacturaVenta("A", 5, d, "C1", false, {{100, 21, 0}}, 3, 15),
         {"D 430000001 124.00", "H 700000000 103.00", "H 477000021 21.00", "D 706000000 3.00", "H 430000001 3.00",
          "D 473000000 15.00", "H 430000001 15.00"}},
        {"tipo que no es de la empresa", sqlFacturaVenta("A", 6, d, "NADIE", false, {{100, 7, 0}}),
         {"D 430000000 107.00", "H 700000000 100.00", "H 477000000 7.00"}},
        // A ticket of 1.12 at 21 %, 1.15 at 10 % and 1.17 at 4 % (VAT
        // included): each rate's VAT, its total less its base, is a cent
        // below the product, so the ticket's VAT is 0.33 where the products
        // make 0.36. The entry carries the ticket's VAT as its print does.
        {"ticket de tres tipos",
         sqlFacturaVenta("A", 7, d, "C1", false, {{D("0.93"), 21, 0}, {D("1.05"), 10, 0}, {D("1.13"), 4, 0}}, 0, 0,
                         D("-0.03")),
         {"D 430000001 3.44", "H 700000000 3.11", "H 477000021 0.17", "H 477000010 0.11", "H 477000004 0.05"}},
    };
    for (qsizetype i = 0; i < aCasos.size(); ++i) {
        SCOPED_TRACE(aCasos.at(i).cQue);
        ASSERT_TRUE(c.sql(aCasos.at(i).cSql));
        TContaFraVenta(c.con(), c.emp()).newFra("A", i + 1);
        EXPECT_EQ(c.lineas(TVieneasi::fraVenta("A", i + 1)), aCasos.at(i).aLineas);
    }
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_EQ(c.valor("SELECT string_agg(DISTINCT fasi::text || '/' || docasi, ',') FROM asiento WHERE vieneasi = "
                      "'FCA 000001'"),
              "2026-03-10/A1");
    EXPECT_EQ(c.valor("SELECT concepto FROM apunte WHERE nasi = 1 AND napu = 1"), "Ntra. Fra. A/     1 Cli:430000001");
    // No invoice, no entry.
    TContaFraVenta(c.con(), c.emp()).newFra("A", 99);
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi = 'FCA 000099'"), "0");
}

// A company rate whose VAT account was left blank in the settings posts its
// VAT to the generic account, as a rate the company does not have: a line
// without an account would be missing from every balance.
TEST(Facturas, TipoDeLaEmpresaSinCuentaDeIva)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql("UPDATE datosemp SET cviva3 = '', cciva3 = '';" +
                      sqlFacturaVenta("A", 1, QDate(2026, 3, 10), "C1", false, {{100, 4, 0}}) +
                      "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, document, codigop, nfacpr, rec, tfacpro, "
                      "base1, iva1) VALUES ('EC', 'B', 1, '2026-03-11', 'B1', 'P1', 'F-1', 'N', 104, 100, 4);"));
    TDatosemp e;
    e.Load(c.con());
    TContaFraVenta(c.con(), e).newFra("A", 1);
    TContaFraCompra(c.con(), e).newFra("B", 1);
    EXPECT_EQ(c.lineas("FCA 000001"), (QStringList{"D 430000001 104.00", "H 700000000 100.00", "H 477000000 4.00"}));
    EXPECT_EQ(c.lineas("FPB 000001"), (QStringList{"H 400000001 104.00", "D 600000000 100.00", "D 472000000 4.00"}));
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte WHERE trim(cconta) = ''"), "0");
}

// The entry of a purchase invoice: the expense split gives the base lines
// when the invoice has one, each on its slot's account.
TEST(FacturasCompra, LineasDelAsiento)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql(
        "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, document, codigop, nfacpr, rec, tfacpro, tdtopp, "
        "ptsreten, base1, iva1, base2, iva2) VALUES "
        "('EC', 'B', 1, '2026-03-11', 'B1', 'P1', 'F-77', 'N', 121, 2, 10, 100, 21, 0, 0),"
        "('EC', 'B', 2, '2026-03-12', 'B2', 'P2', 'F-78', 'N', 0, 0, 0, 0, 0, 0, 0);"
        "UPDATE facpro SET cgasto1 = '621000000', impg1 = 50, ivacgasto1 = 21, cgasto4 = '628000000', impg4 = 30, "
        "ivacgasto4 = 10, cgasto6 = '629000000', impg6 = 20, ivacgasto6 = 0, tfacpro = 116.52, rec = 'S' "
        "WHERE numfac = 2;"));
    TContaFraCompra(c.con(), c.emp()).newFra("B", 1);
    TContaFraCompra(c.con(), c.emp()).newFra("B", 2);
    EXPECT_EQ(c.lineas("FPB 000001"), (QStringList{"H 400000001 123.00", "D 600000000 102.00", "D 472000021 21.00",
                                                     "H 606000000 2.00", "D 400000001 2.00", "H 475100000 10.00",
                                                     "D 400000001 10.00"}));
    // A total that does not add up closes on the fallback account.
    ASSERT_TRUE(c.sql("UPDATE facpro SET tfacpro = 131 WHERE numfac = 1"));
    TContaFraCompra(c.con(), c.emp()).newFra("B", 1);
    EXPECT_EQ(c.lineas("FPB 000001").last(), "D 600009999 10.00");
    // 50 at 21 % with 5.2 % surcharge, 30 at 10 % with 1.4 %, 20 at 0 %.
    EXPECT_EQ(c.lineas("FPB 000002"),
              (QStringList{"H 410000002 116.52", "D 621000000 50.00", "D 628000000 30.00", "D 629000000 20.00",
                           "D 472000021 10.50", "D 472000021 2.60", "D 472000010 3.00", "D 472000010 0.42"}));
    EXPECT_EQ(c.valor("SELECT concepto FROM apunte a JOIN asiento s USING (ejercicio, tipoasi, nasi) WHERE s.vieneasi "
                      "= 'FPB 000002' AND napu = 1"),
              "Su Fra. F-78       Prov:410000002");
    EXPECT_EQ(c.descuadres(), 0);
}

// Generated invoices of both kinds, with bases on the six rates, surcharge,
// discount and withholding: every entry balances, its totals are the
// invoice's, and a consistent invoice never needs the fallback account.
TEST(Facturas, PropiedadTodoAsientoCuadra)
{
    PREPARA_CONTA(c);
    std::mt19937 g(20260310);
    auto importe = [&](int nMax) { return TDecimal(int(g() % (nMax * 100))) / 100; };
    const TDecimal aIvas[] = {21, 10, 4, 5, 0, 2};
    const TDecimal aRes[] = {D("5.2"), D("1.4"), D("0.5"), D("0.62"), 0, D("0.26")};
    constexpr int nFacturas = 60;
    std::map<int, TDecimal> aEsperado;
    QString cSql;
    for (int n = 1; n <= nFacturas; ++n) {
        QList<Slot> aSlots;
        for (int k = 0; k < 6; ++k)
            aSlots << Slot{g() % 3 == 0 ? TDecimal(0) : importe(500), aIvas[k], aRes[k]};
        const bool lRec = g() % 2;
        const TDecimal nDto = g() % 3 == 0 ? importe(20) : TDecimal(0);
        const TDecimal nReten = g() % 4 == 0 ? importe(50) : TDecimal(0);
        cSql += sqlFacturaVenta("G", n, QDate(2026, 1 + n % 12, 1 + n % 28), n % 2 ? "C1" : "C2", lRec, aSlots, nDto,
                                nReten);
        // The purchase twin: the same amounts as a supplier's invoice.
        TDecimal nTotal;
        QStringList aSet;
        for (int k = 0; k < 6; ++k) {
            const Slot& s = aSlots.at(k);
            nTotal += s.base + (s.base * s.iva / 100).round(2) + (lRec ? (s.base * s.re / 100).round(2) : TDecimal(0));
            aSet << QStringLiteral("base%1 = %2, iva%1 = %3, re%1 = %4")
                        .arg(k + 1)
                        .arg(s.base.toSQL(), s.iva.toSQL(), s.re.toSQL());
        }
        cSql += QStringLiteral("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, tfacpro, "
                               "tdtopp, ptsreten) VALUES ('EC', 'G', %1, '2026-05-05', 'P1', 'X%1', '%2', %3, %4, %5);"
                               "UPDATE facpro SET %6 WHERE numfac = %1;")
                    .arg(n)
                    .arg(lRec ? "S" : "N")
                    .arg(nTotal.toSQL(), nDto.toSQL(), nReten.toSQL(), aSet.join(", "));
        // The discount is on each side twice: in the total's line and in its own.
        aEsperado[n] = nTotal + nDto + nDto + nReten;
    }
    ASSERT_TRUE(c.sql(cSql));
    TContaFraVenta v(c.con(), c.emp());
    TContaFraCompra p(v);
    for (int n = 1; n <= nFacturas; ++n) {
        v.newFra("G", n);
        p.newFra("G", n);
    }
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), QString::number(2 * nFacturas));
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte WHERE cconta IN ('700009999', '600009999')"), "0");
    for (int n = 1; n <= nFacturas; ++n) {
        SCOPED_TRACE(n);
        const TDecimal nVenta = c.valorQ("SELECT tfaccl + 2 * tdtopp + ptsreten FROM faccli WHERE numfac = $1", {n}).toDecimal();
        EXPECT_EQ(c.valorQ("SELECT tdebeasi FROM asiento WHERE vieneasi = $1", {TVieneasi::fraVenta("G", n)}).toDecimal(),
                  nVenta.round(2));
        EXPECT_EQ(c.valorQ("SELECT thabeasi FROM asiento WHERE vieneasi = $1", {TVieneasi::fraCompra("G", n)}).toDecimal(),
                  aEsperado[n].round(2));
    }
}

// Posting an invoice again keeps its entry's number and replaces every line;
// the complete deletion leaves no entry of the invoice or its dues.
TEST(Facturas, RepostearYBorrarCompleta)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql(sqlFacturaVenta("A", 1, QDate(2026, 3, 1), "C1", false, {{100, 21, 0}}) +
                      sqlFacturaVenta("A", 2, QDate(2026, 3, 2), "C1", false, {{10, 21, 0}}) +
                      sqlVto("SV", "A", 1, 1, D("60.5"), "L", "L-1", "C1") +
                      sqlVto("SV", "A", 1, 2, D("60.5"), "T", "", "C1") +
                      sqlCobro("SV", "A", 1, 2, D("60.5"), QDate(2026, 4, 1), "570000000", "C1")));
    ASSERT_TRUE(c.conta().fraVenta("A", 1, false));
    ASSERT_TRUE(c.conta().fraVenta("A", 2, false));
    EXPECT_EQ(c.valor("SELECT nasi FROM asiento WHERE vieneasi = 'FCA 000001'"), "1");
    ASSERT_TRUE(c.sql("UPDATE faccli SET base1 = 200, netofcli = 200, tfaccl = 242 WHERE numfac = 1"));
    ASSERT_TRUE(c.conta().fraVenta("A", 1, false));
    EXPECT_EQ(c.valor("SELECT nasi FROM asiento WHERE vieneasi = 'FCA 000001'"), "1");
    EXPECT_EQ(c.lineas("FCA 000001"), (QStringList{"D 430000001 242.00", "H 700000000 200.00", "H 477000021 42.00"}));
    EXPECT_EQ(c.valor("SELECT string_agg(vieneasi, ',' ORDER BY vieneasi) FROM asiento WHERE vieneasi LIKE "
                      "'FCA 000001%'"),
              "FCA 000001,FCA 000001H2,FCA 000001V1");
    EXPECT_EQ(c.descuadres(), 0);

    ASSERT_TRUE(c.conta().fraVenta("A", 1, true));
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi LIKE 'FCA 000001%'"), "0");
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi = 'FCA 000002'"), "1");
    EXPECT_EQ(c.descuadres(), 0);
}

// A due documented as a bill leaves the customer's account for the bill
// account, dated at the invoice; kinds that are not documented have no such
// entry; dues that no longer exist lose theirs, on both sides.
TEST(Vencimientos, DocumentosDeVencimientos)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    ASSERT_TRUE(c.sql(sqlFacturaVenta("A", 123, QDate(2026, 2, 1), "C1", false, {{D("1239.67"), 21, 0}}) +
                      sqlVto("SV", "A", 123, 1, 500, "L", "L-77", "C1") +
                      sqlVto("SV", "A", 123, 2, 500, "P", "P-78", "C1") +
                      sqlVto("SV", "A", 123, 3, D("500"), "L", "", "C1")));
    ASSERT_TRUE(c.conta().fraVenta("A", 123, false));
    EXPECT_EQ(c.lineas("FCA 000123V1"), (QStringList{"H 430000001 500.00", "D 431000001 500.00"}));
    EXPECT_EQ(c.lineas("FCA 000123V2"), (QStringList{"H 430000001 500.00", "D 432000001 500.00"}));
    EXPECT_EQ(c.lineas("FCA 000123V3"), QStringList{});
    EXPECT_EQ(c.valor("SELECT fasi FROM asiento WHERE vieneasi = 'FCA 000123V1'"), "2026-02-01");
    EXPECT_EQ(c.valor("SELECT concepto FROM apunte a JOIN asiento s USING (ejercicio, tipoasi, nasi) WHERE "
                      "s.vieneasi = 'FCA 000123V1' AND napu = 1"),
              "Fra: A/   123V1 (Letra) 430000001-Cliente Uno");
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '431000001'"), "(Letra) Cliente Uno");

    // Due 1 becomes a transfer and due 2 goes away: their entries go.
    ASSERT_TRUE(c.sql("UPDATE vencimientos SET tipocobr = 'T' WHERE nvto = 1; DELETE FROM vencimientos WHERE nvto = 2"));
    ASSERT_TRUE(c.conta().fraVenta("A", 123, false));
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi LIKE 'FCA 000123V%'"), "0");

    // The supplier side: the bill takes the supplier's debt; a vanished due loses its entry.
    ASSERT_TRUE(c.sql("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, tfacpro, base1, iva1) "
                      "VALUES ('EC', 'B', 5, '2026-02-02', 'P1', 'F5', 'N', 121, 100, 21);" +
                      sqlVto("EC", "B", 5, 1, D("60.5"), "L", "LP-1", "P1") +
                      sqlVto("EC", "B", 5, 2, D("60.5"), "P", "PP-2", "P1")));
    ASSERT_TRUE(c.conta().fraCompra("B", 5, false));
    EXPECT_EQ(c.lineas("FPB 000005V1"), (QStringList{"D 400000001 60.50", "H 401000001 60.50"}));
    EXPECT_EQ(c.lineas("FPB 000005V2"), (QStringList{"D 400000001 60.50", "H 402000001 60.50"}));
    ASSERT_TRUE(c.sql("DELETE FROM vencimientos WHERE tipodoc = 'EC' AND nvto = 2"));
    ASSERT_TRUE(c.conta().fraCompra("B", 5, false));
    EXPECT_EQ(c.valor("SELECT string_agg(vieneasi, ',') FROM asiento WHERE vieneasi LIKE 'FPB 000005V%'"),
              "FPB 000005V1");
    EXPECT_EQ(c.descuadres(), 0);
}

// A due collected in two rows posts their sum, each row on its own cash or
// bank account; due 12 posts and is deleted under its own key alone.
TEST(Vencimientos, CobroEnDosFilasYVencimiento12)
{
    PREPARA_CONTA(c);
    QString cSql = sqlFacturaVenta("A", 7, QDate(2026, 1, 15), "C1", false, {{1200, 0, 0}});
    for (int n = 1; n <= 12; ++n)
        cSql += sqlVto("SV", "A", 7, n, 100, "T", "", "C1");
    cSql += sqlCobro("SV", "A", 7, 1, 30, QDate(2026, 2, 1), "570000000", "C1") +
            sqlCobro("SV", "A", 7, 1, 70, QDate(2026, 2, 3), "572000001", "C1") +
            sqlCobro("SV", "A", 7, 12, 100, QDate(2026, 12, 1), "572000001", "C1");
    ASSERT_TRUE(c.sql(cSql));
    ASSERT_TRUE(c.conta().fraVenta("A", 7, false));
    EXPECT_EQ(c.lineas("FCA 000007H1"), (QStringList{"H 430000001 100.00", "D 570000000 30.00", "D 572000001 70.00"}));
    EXPECT_EQ(c.valor("SELECT fasi FROM asiento WHERE vieneasi = 'FCA 000007H1'"), "2026-02-01");
    EXPECT_EQ(c.lineas("FCA 000007H12"), (QStringList{"H 430000001 100.00", "D 572000001 100.00"}));
    EXPECT_EQ(c.valor("SELECT concepto FROM apunte a JOIN asiento s USING (ejercicio, tipoasi, nasi) WHERE "
                      "s.vieneasi = 'FCA 000007H12' AND napu = 1"),
              "Cobro Fra. A/     7Vto: 12 Cli:430000001");
    EXPECT_TRUE(TContaHistcob(c.con(), c.emp()).delHistCob("A", 7, 12));
    EXPECT_EQ(c.valor("SELECT string_agg(vieneasi, ',') FROM asiento WHERE vieneasi LIKE 'FCA 000007H%'"),
              "FCA 000007H1");
    // Through the program's hook for one due (the treasury's road).
    EXPECT_TRUE(c.conta().cobroVtoCob("A", 7, 12));
    EXPECT_EQ(c.lineas("FCA 000007H12"), (QStringList{"H 430000001 100.00", "D 572000001 100.00"}));
    EXPECT_TRUE(c.conta().delCobroVtoCob("A", 7, 12));
    EXPECT_EQ(c.lineas("FCA 000007H1").size(), 3);
    EXPECT_EQ(c.descuadres(), 0);
}

// Once an invoice is fully collected, whatever the road (collections panel,
// treasury, a discounted remittance and its liquidation), the customer's
// account and every bill and note account net to zero over its entries; the
// same for a supplier's invoice once it is paid.
TEST(Vencimientos, PropiedadCobradaDelTodoSaldaACero)
{
    PREPARA_CONTA(c);
    const QDate dFra(2026, 3, 1);
    const QString cCaja = "570000000";
    struct Vto {
        const char* cTipo;
        const char* cNumdoc;
        const char* cRoad; // "panel", "dos filas", "tesoreria", "remesa"
    };
    // Every kind of due down every road.
    QList<QList<Vto>> aFacturas;
    for (const char* cTipo : {"E", "T", "L", "P", "R", "H"})
        for (const char* cNumdoc : {"", "D-1"})
            aFacturas << QList<Vto>{{cTipo, cNumdoc, "panel"}, {cTipo, cNumdoc, "dos filas"},
                                    {cTipo, cNumdoc, "tesoreria"}};
    aFacturas << QList<Vto>{{"L", "D-9", "remesa"}, {"P", "D-8", "remesa"}, {"L", "", "panel"}};
    QString cSql;
    for (int n = 1; n <= aFacturas.size(); ++n) {
        const QList<Vto>& a = aFacturas.at(n - 1);
        const TDecimal nTotal = TDecimal(121 * int(a.size()));
        cSql += sqlFacturaVenta("R", n, dFra, "C1", false, {{TDecimal(100 * int(a.size())), 21, 0}});
        cSql += QStringLiteral("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, tfacpro, "
                               "base1, iva1) VALUES ('EC', 'R', %1, '2026-03-01', 'P1', 'F%1', 'N', %2, %3, 21);")
                    .arg(n)
                    .arg(nTotal.toSQL())
                    .arg((TDecimal(100 * int(a.size()))).toSQL());
        for (int k = 1; k <= a.size(); ++k) {
            const Vto& v = a.at(k - 1);
            const bool lRemesa = QString(v.cRoad) == "remesa";
            cSql += sqlVto("SV", "R", n, k, 121, v.cTipo, v.cNumdoc, "C1", "572000001", lRemesa ? "L" : "P",
                           lRemesa ? 1 : 0);
            cSql += sqlVto("EC", "R", n, k, 121, v.cTipo, v.cNumdoc, "P1", "572000001");
            const QDate dCobro(2026, 4, k);
            if (QString(v.cRoad) == "dos filas") {
                for (const char* t : {"SV", "EC"})
                    cSql += sqlCobro(t, "R", n, k, 21, dCobro, cCaja, t == QString("SV") ? "C1" : "P1") +
                            sqlCobro(t, "R", n, k, 100, dCobro.addDays(3), "572000001", t == QString("SV") ? "C1" : "P1");
            } else {
                // A discounted due is collected by the bank; the supplier's is paid.
                for (const char* t : {"SV", "EC"})
                    if (!lRemesa || t == QString("EC"))
                        cSql += sqlCobro(t, "R", n, k, 121, dCobro, cCaja, t == QString("SV") ? "C1" : "P1");
            }
        }
    }
    ASSERT_TRUE(c.sql(cSql));
    for (int n = 1; n <= aFacturas.size(); ++n) {
        // The invoice saved, then each due down its road.
        ASSERT_TRUE(c.conta().fraVenta("R", n, false));
        ASSERT_TRUE(c.conta().fraCompra("R", n, false));
        const QList<Vto>& a = aFacturas.at(n - 1);
        for (int k = 1; k <= a.size(); ++k) {
            const QString cRoad = a.at(k - 1).cRoad;
            if (cRoad == "tesoreria") {
                EXPECT_TRUE(c.conta().cobroVtoCob("R", n, k));
            } else if (cRoad == "remesa") {
                EXPECT_TRUE(c.conta().descuentoVtoCob("R", n, k, QDate(2026, 3, 20)));
                EXPECT_TRUE(c.conta().liquidaVtoCob("R", n, k));
            }
        }
        // The collections panel posts the whole invoice again.
        ASSERT_TRUE(c.conta().fraVenta("R", n, false));
        ASSERT_TRUE(c.conta().fraCompra("R", n, false));
    }
    for (int n = 1; n <= aFacturas.size(); ++n) {
        SCOPED_TRACE(n);
        const QString cFc = TVieneasi::fraVenta("R", n);
        const QString cFp = TVieneasi::fraCompra("R", n);
        EXPECT_EQ(c.neto(cFc, "430%"), TDecimal(0));
        EXPECT_EQ(c.neto(cFc, "431%"), TDecimal(0));
        EXPECT_EQ(c.neto(cFc, "432%"), TDecimal(0));
        EXPECT_EQ(c.neto(cFp, "400%"), TDecimal(0));
        EXPECT_EQ(c.neto(cFp, "401%"), TDecimal(0));
        EXPECT_EQ(c.neto(cFp, "402%"), TDecimal(0));
    }
    // The remittance's lines: the discount and its liquidation.
    const int nRemesa = int(aFacturas.size());
    EXPECT_EQ(c.lineas(TVieneasi::vto(TVieneasi::fraVenta("R", nRemesa), u'R', 1)),
              (QStringList{"D 431100001 121.00", "H 431000001 121.00", "D 572000001 121.00", "H 520800000 121.00"}));
    EXPECT_EQ(c.lineas(TVieneasi::vto(TVieneasi::fraVenta("R", nRemesa), u'L', 1)),
              (QStringList{"D 520800000 121.00", "H 431100001 121.00"}));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT fasi FROM asiento WHERE vieneasi = '%1'")
                          .arg(TVieneasi::vto(TVieneasi::fraVenta("R", nRemesa), u'R', 1))),
              "2026-03-20");
    EXPECT_EQ(c.descuadres(), 0);
    // The due leaves the remittance: its discount and liquidation go.
    EXPECT_TRUE(c.conta().delDescuentoVtoCob("R", nRemesa, 1));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM asiento WHERE vieneasi LIKE '%1%' AND substr(vieneasi, 11, "
                                     "1) IN ('R', 'L')")
                          .arg(TVieneasi::fraVenta("R", nRemesa))),
              "2"); // due 2's
}

// The regeneration of a year posts again exactly what was there, the
// collections made this year of last year's invoices included, and keeps
// the remittance entries.
namespace {

// A year to regenerate: V/1 of last year collected this year, V/2 to V/6
// of this year for two customers with a transfer or a bill (one with the
// early-payment discount), one supplier invoice with a paid note, a bill of
// V/5 discounted and liquidated; all posted as the program posts them.
void datosRegenerar(ContextoConta& c)
{
    QString cSql = sqlFacturaVenta("V", 1, QDate(2025, 12, 20), "C1", false, {{100, 21, 0}}) +
                   sqlVto("SV", "V", 1, 1, 121, "T", "", "C1") +
                   sqlCobro("SV", "V", 1, 1, 121, QDate(2026, 1, 10), "570000000", "C1");
    for (int n = 2; n <= 6; ++n)
        cSql += sqlFacturaVenta("V", n, QDate(2026, n, 3), n % 2 ? "C1" : "C2", n == 4, {{TDecimal(50 * n), 10, D("1.4")}}) +
                sqlVto("SV", "V", n, 1, TDecimal(55 * n), n == 3 ? "L" : "T", n == 3 ? "L-3" : "", "C1") +
                sqlCobro("SV", "V", n, 1, TDecimal(20 * n), QDate(2026, n, 20), "570000000", "C1");
    cSql += "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, codigop, nfacpr, rec, tfacpro, base1, iva1) VALUES "
            "('EC', 'C', 1, '2026-02-02', 'P1', 'F1', 'N', 121, 100, 21);" +
            sqlVto("EC", "C", 1, 1, 121, "P", "PG-1", "P1") +
            sqlCobro("EC", "C", 1, 1, 121, QDate(2026, 5, 5), "572000001", "P1") +
            sqlVto("SV", "V", 5, 2, 40, "L", "L-5", "C1", "572000001", "L", 1);
    ASSERT_TRUE(c.sql(cSql));
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(c.conta().fraVenta("V", n, false));
    ASSERT_TRUE(c.conta().fraCompra("C", 1, false));
    ASSERT_TRUE(c.conta().descuentoVtoCob("V", 5, 2, QDate(2026, 6, 1)));
    ASSERT_TRUE(c.conta().liquidaVtoCob("V", 5, 2));
}

} // namespace

TEST(Regenerar, DejaLosMismosAsientos)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    datosRegenerar(c);
    const QString cMulticonjunto =
        "SELECT string_agg(s.vieneasi || ' ' || a.cconta || ' ' || a.impd || ' ' || a.imph || ' ' || a.fasi, '|' ORDER BY "
        "s.vieneasi, a.cconta, a.impd, a.imph) FROM apunte a JOIN asiento s USING (ejercicio, tipoasi, nasi)";
    const QString cAntes = c.valor(cMulticonjunto);
    ASSERT_TRUE(cAntes.contains("V 000001H1"));
    ASSERT_TRUE(cAntes.contains("V 000005R2"));

    TRegeneraAsientos r(c.con(), c.emp());
    ASSERT_TRUE(r.regenerar("26"));
    EXPECT_EQ(c.valor(cMulticonjunto), cAntes);
    EXPECT_EQ(c.descuadres(), 0);
    // Twice is the same.
    ASSERT_TRUE(r.regenerar("26"));
    EXPECT_EQ(c.valor(cMulticonjunto), cAntes);

    // From the menu: asked, then the closing box.
    ui.responder(true);
    EXPECT_TRUE(r.ejecutar());
    EXPECT_TRUE(ui.vio(TRegeneraAsientos::MSG_FIN));
    EXPECT_EQ(c.valor(cMulticonjunto), cAntes);
    // A year without invoices: nothing deleted, nothing posted, the box all the same.
    ui.olvidar();
    ASSERT_TRUE(r.regenerar("24"));
    EXPECT_EQ(c.valor(cMulticonjunto), cAntes);
    // A closed year is refused.
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES ('26', '3', 1, "
                      "'2026-12-31', 'CIERRE')"));
    EXPECT_FALSE(r.regenerar("26"));
    EXPECT_EQ(S(r.cRechazo()), S(TConta::MSG_EJERCICIO_CERRADO.arg("26")));
    EXPECT_EQ(c.valor(cMulticonjunto), cAntes);
}

// The regeneration posts in bulk what posting invoice by invoice posts, in
// the same order: the same entries with the same numbers, dates, texts,
// totals and lines (the sales invoices of the year, then the collections of
// last year's, then the purchases).
TEST(Regenerar, NumerosComoFacturaAFactura)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    datosRegenerar(c);
    const QString cFoto =
        "SELECT string_agg(concat_ws(',', s.ejercicio, s.nasi, s.fasi, s.docasi, s.tdebeasi, s.thabeasi, s.vieneasi, "
        "(SELECT string_agg(concat_ws(' ', a.napu, a.fasi, a.cconta, a.concepto, a.impd, a.imph), '/' ORDER BY a.napu) "
        "FROM apunte a WHERE (a.ejercicio, a.tipoasi, a.nasi) = (s.ejercicio, s.tipoasi, s.nasi))), '|' ORDER BY "
        "s.ejercicio, s.tipoasi, s.nasi) FROM asiento s";
    // Invoice by invoice, after removing what the regeneration removes.
    ASSERT_TRUE(c.sql("CREATE TEMP TABLE quitar AS SELECT ejercicio, tipoasi, nasi FROM asiento WHERE tipoasi = '1' AND "
                      "vieneasi <> '' AND substr(vieneasi, 11, 1) IN ('', 'V', 'H') AND fasi BETWEEN '2026-01-01' AND "
                      "'2026-12-31' AND left(vieneasi, 2) IN ('FC', 'FP');"
                      "DELETE FROM apunte WHERE (ejercicio, tipoasi, nasi) IN (SELECT * FROM quitar);"
                      "DELETE FROM asiento WHERE (ejercicio, tipoasi, nasi) IN (SELECT * FROM quitar);"));
    for (int n = 2; n <= 6; ++n)
        ASSERT_TRUE(c.conta().fraVenta("V", n, false));
    ASSERT_TRUE(c.conta().cobroVtoCob("V", 1, 1));
    ASSERT_TRUE(c.conta().fraCompra("C", 1, false));
    const QString cUnaAUna = c.valor(cFoto);
    ASSERT_TRUE(cUnaAUna.contains("V 000001H1")) << S(cUnaAUna);

    TRegeneraAsientos r(c.con(), c.emp());
    ASSERT_TRUE(r.regenerar("26"));
    EXPECT_EQ(S(c.valor(cFoto)), S(cUnaAUna));
    EXPECT_EQ(c.descuadres(), 0);
}

TEST(Regenerar, SoloTecnicoOAdministrador)
{
    struct Caso {
        bool lTecnico, lAdmin;
        const char* cPermiso;
        bool lPuede;
    };
    for (const Caso& k : {Caso{true, false, "", true}, Caso{false, true, "", true}, Caso{false, false, "", false},
                          Caso{false, true, "C", false}, Caso{true, false, "M", false}, Caso{false, true, "N", false}})
        EXPECT_EQ(TRegeneraAsientos::puedeRegenerar(k.lTecnico, k.lAdmin, T(k.cPermiso)), k.lPuede)
            << k.lTecnico << k.lAdmin << k.cPermiso;
}

namespace {

class TMantFacturaConta : public TMantTPV {
public:
    using TMantTPV::TMantTPV;
    QString getModulo() const override { return QString(); }
};

} // namespace

// The sales invoice controller posts through the program's hook when it
// saves and deletes: the invoice's entry and its collection's.
TEST(FacturasVenta, ElControladorContabilizaAlGrabarYBorrar)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(EMPRESACONTA(bd));
    RelojFijo oReloj;
    GuionPrueba ui;
    FormDocPrueba f(bd.conninfo(), true, [](FormDocPrueba* o) { return std::make_unique<TMantFacturaConta>(o); });
    ASSERT_TRUE(f.lOk);
    INSTALARCONTABILIDAD();
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.mant->validCliente("C1"));
    ASSERT_TRUE(f.linea("A2", TDecimal(2))); // 24.20 at 21 %
    ASSERT_TRUE(f.linea("A1", TDecimal(5))); // 11.00 at 10 %
    f.mant->generaVtos();
    f.pago(1, TDecimal(10), "Transferencia");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    const QString cSerie = f.valor("SELECT seriefac FROM faccli").toTexto().trimmed();
    const qint64 nNumero = f.valor("SELECT numfac FROM faccli").toDecimal().toLongLong();
    const QString cClave = TVieneasi::fraVenta(cSerie, nNumero);
    auto lineas = [&](const QString& k) {
        TQuery q(f.p->oMySQL.get());
        QStringList a;
        q.Query("SELECT a.cconta || ' ' || a.impd::numeric(12,2) || ' ' || a.imph::numeric(12,2) FROM apunte a JOIN "
                "asiento s USING (ejercicio, tipoasi, nasi) WHERE s.vieneasi = $1 ORDER BY napu",
                {k});
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto();
        return a;
    };
    EXPECT_EQ(lineas(cClave), (QStringList{"430000001 35.20 0.00", "700000000 0.00 30.00", "477000021 0.00 4.20",
                                           "477000010 0.00 1.00"}));
    EXPECT_EQ(lineas(cClave + "H1"), (QStringList{"430000001 0.00 10.00", "570000000 10.00 0.00"}));
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(f.valor("SELECT count(*) FROM asiento").toDecimal(), TDecimal(0));
    EXPECT_EQ(f.valor("SELECT count(*) FROM apunte").toDecimal(), TDecimal(0));
    TPublic::oContabilizadorPrograma.reset();
}

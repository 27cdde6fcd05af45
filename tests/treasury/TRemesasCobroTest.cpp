// Customer remittances on the test database: saving and deleting a
// discounted remittance gives back exactly the database before (dues,
// collection rows, entries, accounts, mandates, also when the invoices were posted
// again meanwhile, or the remittance kept no record of its dues, or another
// terminal added accounts), saving it unchanged changes nothing,
// remitted receipts, numbering, changing the dues, liquidation, grouping of
// the receipts, the due selection, and the bank file written to the path the
// test chooses, refused when an account is wrong; the mandates' signature
// dates, kept by the SEPA files only and never later than the file.
#include "FicherosBancoPrueba.h"
#include "TesoreriaPrueba.h"

#include "accounting/TContabilidad.h"
#include "base/TCodec1252.h"
#include "db/TCatalogo.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "shell/TPublic.h"
#include "treasury/TMantRemesasCobro.h"
#include "treasury/Trecibo.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

const QString kBancoRemesa = QStringLiteral("572000000");
const QString kCajaRemesa = QStringLiteral("570000000");

// A/1 (C1) bill 123 of 100; A/2 (C2) bill 124 of 100 with 30.00 already
// collected; A/3 (C1) three receipts of 10, 20 and 30; A/4 (C1) a receipt
// of 0 and one of -5; the invoices posted as the document engine posts them.
void datosRemesa(ContextoConta& c)
{
    QString s = sqlFraCli("A", 1, "C1", 100) + sqlFraCli("A", 2, "C2", 100) + sqlFraCli("A", 3, "C1", 60) +
                sqlFraCli("A", 4, "C1", -5);
    s += sqlVtoT("SV", "A", 1, 1, 100, "C1", "L", "123", 0, "2026-04-30", kCajaRemesa) +
         sqlVtoT("SV", "A", 2, 1, 100, "C2", "L", "124", 0, "2026-05-31", kCajaRemesa) +
         sqlCobroT("SV", "A", 2, 1, 30, kCajaRemesa, "2026-03-01");
    s += sqlVtoT("SV", "A", 3, 1, 10, "C1", "R", "", 0, "2026-04-01", kCajaRemesa) +
         sqlVtoT("SV", "A", 3, 2, 20, "C1", "R", "", 0, "2026-05-01", kCajaRemesa) +
         sqlVtoT("SV", "A", 3, 3, 30, "C1", "R", "", 0, "2026-06-01", kCajaRemesa) +
         sqlCobroT("SV", "A", 3, 3, 5, kCajaRemesa, "2026-03-02");
    s += sqlVtoT("SV", "A", 4, 1, 0, "C1", "R", "", 0, "2026-04-01", kCajaRemesa) +
         sqlVtoT("SV", "A", 4, 2, -5, "C1", "R", "", 0, "2026-04-01", kCajaRemesa);
    s += "UPDATE cliente SET ncuentac = '21000418450200051332', direccic = 'Calle Mayor 1', poblacic = 'Madrid', "
         "cpostalc = '28001' WHERE codigoc = 'C1';"
         "UPDATE cliente SET ncuentac = 'ES8600491800161234567890' WHERE codigoc = 'C2';";
    ASSERT_TRUE(c.sql(s));
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(c.conta().fraVenta("A", n, false)) << n;
}

// The kept mandates, as "code,date;..." by code.
QString mandatosGuardados(ContextoConta& c)
{
    return c.valor("SELECT string_agg(concat_ws(',', codigoc, fmandato), ';' ORDER BY codigoc) FROM mandatocli");
}

// Everything a remittance may touch, as text: dues, collection rows,
// entries, their lines, the chart's accounts, the kept mandates,
// remittances.
QStringList fotoRemesa(ContextoConta& c)
{
    return {c.valor("SELECT string_agg(concat_ws(',', tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                    "'[' || numdoc || ']', tipocobr, ccaja, sitvto, nremesa, ptsultco, fultcob), ';' ORDER BY seriefac, "
                    "numfac, nvto) FROM vencimientos"),
            c.valor("SELECT string_agg(concat_ws(',', tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, "
                    "ccaja, document, observa, ccclipro), ';' ORDER BY seriefac, numfac, nvto, fechacob, ptscobra) FROM "
                    "histcobpag"),
            c.valor("SELECT string_agg(concat_ws(',', ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, "
                    "vieneasi), ';' ORDER BY ejercicio, tipoasi, nasi) FROM asiento"),
            c.valor("SELECT string_agg(concat_ws(',', ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, "
                    "imph), ';' ORDER BY ejercicio, tipoasi, nasi, napu) FROM apunte"),
            c.valor("SELECT string_agg(concat_ws(',', cconta, desconta), ';' ORDER BY cconta) FROM cuentas WHERE "
                    "length(trim(cconta)) = 9"),
            mandatosGuardados(c),
            c.valor("SELECT count(*) FROM remesa") + "/" + c.valor("SELECT count(*) FROM remesavto")};
}

TVtoRemesa vtoRemesa(const QString& cSerie, int n, int v)
{
    TVtoRemesa x;
    x.cSerie = cSerie;
    x.nNumero = n;
    x.nVto = v;
    return x;
}

TRemesa remesaPrueba(TMantRemesasCobro& m, const QString& cTipo, const QString& cSituacion)
{
    TRemesa r = m.nueva();
    r.fFecha = QDate(2026, 3, 15);
    r.cTipodoc = cTipo;
    r.cSituacion = cSituacion;
    r.cBanco = kBancoRemesa;
    r.cNombreBanco = QStringLiteral("Banco general");
    r.cDocumento = QStringLiteral("REM1");
    r.cPrenif = QStringLiteral("B12345678");
    r.cPresufij = QStringLiteral("000");
    r.cPrenom = QStringLiteral("Carnes Vantora S.L.");
    r.cPrencuen = QStringLiteral("00491800161234567890");
    return r;
}

// Each test's company: the remittance's invoices and dues, a fixed clock,
// scripted dialogs and the remittances' controller.
class RemesasCobro : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(c.bd);
        ASSERT_TRUE(c.lOk) << c.cError.toStdString();
        datosRemesa(c);
    }

    ContextoConta c;
    RelojFijo oReloj;
    GuionPrueba ui;
    TMantRemesasCobro m{c.con()};
};

} // namespace

// The round trip: a discounted remittance of two bills of 100 (one of them
// with 30 collected before) collects what is pending and posts the two
// discounts; saving it again unchanged changes nothing; deleting it gives
// back the database exactly as it was.
TEST_F(RemesasCobro, DiscountedRemittanceRoundTrip)
{
    const QStringList cAntes = fotoRemesa(c);
    EXPECT_EQ(m.sigNumRemesa(), 1);

    TRemesa r = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 2, 1), vtoRemesa("A", 1, 1)})) << ui.textos().join('|').toStdString();
    EXPECT_EQ(r.nRemesa, 1);
    EXPECT_EQ(r.nTotal, TDecimal(170));
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', numfac, sitvto, ccaja, numdoc, nremesa, ptspend), ';' ORDER BY "
                      "numfac) FROM vencimientos WHERE numfac IN (1, 2)"),
              "1,D,572000000,123,1,0.000000;2,D,572000000,124,1,0.000000");
    // The earlier collection of 30 stays; the bank pays 100 and 70 at the remittance's date.
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', numfac, ptscobra, fechacob, ccaja, document), ';' ORDER BY "
                      "numfac, fechacob) FROM histcobpag WHERE numfac IN (1, 2)"),
              "1,100.000000,2026-03-15,572000000,REM1;2,30.000000,2026-03-01,570000000,X;"
              "2,70.000000,2026-03-15,572000000,REM1");
    // The bank advances what the remittance collected: 100 and 70.
    for (const auto& [n, cImporte] : {std::pair{1, "100.00"}, std::pair{2, "70.00"}}) {
        const QString cClave = TVieneasi::vto(TVieneasi::fraVenta("A", n), u'R', 1);
        const QStringList aLineas = c.lineas(cClave);
        EXPECT_EQ(aLineas.size(), 4) << cClave.toStdString();
        for (const QString& l : aLineas)
            EXPECT_TRUE(l.endsWith(u' ' + QLatin1String(cImporte))) << l.toStdString();
        EXPECT_EQ(c.valor(QStringLiteral("SELECT fasi FROM asiento WHERE vieneasi = '%1'").arg(cClave)), "2026-03-15");
    }
    // The collection of 30 made before keeps its entry.
    const QString cH2 = TVieneasi::vto(TVieneasi::fraVenta("A", 2), u'H', 1);
    EXPECT_EQ(c.lineas(cH2).size(), 2);
    EXPECT_TRUE(c.lineas(cH2).contains(QStringLiteral("D 570000000 30.00"))) << c.lineas(cH2).join('|').toStdString();
    EXPECT_EQ(c.descuadres(), 0);

    const QStringList cGrabada = fotoRemesa(c);
    TRemesa r2;
    QList<TVtoRemesa> aVtos;
    ASSERT_TRUE(m.cargar(1, r2, aVtos));
    ASSERT_EQ(aVtos.size(), 2);
    EXPECT_EQ(aVtos.at(0).nPendiente + aVtos.at(1).nPendiente, TDecimal(170));
    ASSERT_TRUE(m.grabar(r2, aVtos));
    EXPECT_EQ(fotoRemesa(c), cGrabada);

    // Posting the invoices again (as saving them does) keeps every entry.
    for (int n : {1, 2})
        ASSERT_TRUE(c.conta().fraVenta("A", n, false)) << n;
    EXPECT_EQ(fotoRemesa(c), cGrabada);

    ASSERT_TRUE(m.borrar(1));
    EXPECT_EQ(fotoRemesa(c), cAntes);
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join('|').toStdString();
}

namespace {

// The postings of the program, with another terminal adding an account to
// the chart (and committing it) while the remittance's discounts are
// posted.
class ContaConOtroPuesto : public TContabilizadorConta {
public:
    explicit ContaConOtroPuesto(ContextoConta& c) : c_(c) {}
    bool descuentosVtoCob(const QList<TVtoCob>& aVtos, const QDate& fRemesa) override
    {
        if (!lHecho_)
            lHecho_ = c_.sql("INSERT INTO cuentas (cconta, desconta) VALUES ('629000001', 'Otro puesto')");
        return TContabilizadorConta::descuentosVtoCob(aVtos, fRemesa);
    }

private:
    ContextoConta& c_;
    bool lHecho_ = false;
};

} // namespace

// Deleting a remittance takes the chart accounts its postings created and
// leaves those another terminal created meanwhile.
TEST_F(RemesasCobro, AccountsOfOtherTerminalsStay)
{
    TPublic::oContabilizadorPrograma = std::make_shared<ContaConOtroPuesto>(c);
    const QString cCuentasAntes = c.valor("SELECT string_agg(trim(cconta), ',' ORDER BY cconta) FROM cuentas");
    TRemesa r = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)})) << ui.textos().join('|').toStdString();
    EXPECT_EQ(c.valor("SELECT count(*) FROM cuentas WHERE cconta = '629000001'"), "1");
    ASSERT_TRUE(m.borrar(r.nRemesa));
    EXPECT_EQ(c.valor("SELECT string_agg(trim(cconta), ',' ORDER BY cconta) FROM cuentas WHERE cconta <> '629000001'"),
              cCuentasAntes);
    EXPECT_EQ(c.valor("SELECT count(*) FROM cuentas WHERE cconta = '629000001'"), "1");
}

// A remittance saved without its record of the dues (older data): deleting
// it removes the collection rows tagged with it, keeps the others (earlier
// ones and another remittance's) and posts the collection again from them.
TEST_F(RemesasCobro, DeletingARemittanceWithoutItsRecord)
{
    ASSERT_TRUE(c.sql("INSERT INTO remesa (nremesa, fechar, tipodoc, sitrem, cbanco, totalrem) VALUES (7, '2026-03-15', "
                      "'R', 'D', '572000000', 25);"
                      "UPDATE vencimientos SET nremesa = 7, sitvto = 'D', ccaja = '572000000' WHERE numfac = 3 AND "
                      "nvto = 3;" +
                      sqlCobroT("SV", "A", 3, 3, 22, kBancoRemesa, "2026-03-15") + sqlCobroT("SV", "A", 3, 3, 3, kBancoRemesa, "2026-03-16") +
                      "UPDATE histcobpag SET observa = 'Cobro A/     3 V3 C1 REM:     7' WHERE numfac = 3 AND "
                      "ptscobra = 22;"
                      "UPDATE histcobpag SET observa = 'Cobro A/     3 V3 C1 REM:    17' WHERE numfac = 3 AND "
                      "ptscobra = 3;"));
    ASSERT_TRUE(c.conta().cobroVtoCob("A", 3, 3));
    const QString cH = TVieneasi::vto(TVieneasi::fraVenta("A", 3), u'H', 3);
    ASSERT_TRUE(c.lineas(cH).contains(QStringLiteral("D 572000000 22.00"))) << c.lineas(cH).join('|').toStdString();
    ASSERT_EQ(m.vtosRemesa(7).size(), 1);
    ASSERT_TRUE(m.borrar(7)) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', ptscobra, fechacob), ';' ORDER BY fechacob) FROM histcobpag "
                      "WHERE numfac = 3 AND nvto = 3"),
              "5.000000,2026-03-02;3.000000,2026-03-16");
    EXPECT_EQ(c.valor("SELECT concat_ws(',', nremesa, sitvto, ptspend) FROM vencimientos WHERE numfac = 3 AND nvto = 3"),
              "0,P,22.000000");
    QStringList aLineas = c.lineas(cH);
    aLineas.sort();
    EXPECT_EQ(aLineas.size(), 3) << aLineas.join('|').toStdString();
    EXPECT_TRUE(aLineas.contains(QStringLiteral("D 570000000 5.00"))) << aLineas.join('|').toStdString();
    EXPECT_TRUE(aLineas.contains(QStringLiteral("D 572000000 3.00"))) << aLineas.join('|').toStdString();
    EXPECT_FALSE(aLineas.join('|').contains(QStringLiteral("22.00")));
    EXPECT_EQ(c.valor("SELECT count(*) FROM remesa"), "0");
    EXPECT_EQ(c.descuadres(), 0);
}

// Receipts: remitted for collection they are marked with the remittance's
// document and date and nothing is posted; discounted, their collection
// entry is posted from all their collection rows; both undo exactly.
TEST_F(RemesasCobro, ReceiptsRemittedAndDiscounted)
{
    const QStringList cAntes = fotoRemesa(c);
    const QString cAsientos = c.valor("SELECT count(*) FROM asiento");

    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1), vtoRemesa("A", 3, 2)}));
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', nvto, sitvto, ccaja, numdoc, fvto), ';' ORDER BY nvto) FROM "
                      "vencimientos WHERE numfac = 3 AND nremesa = 1"),
              "1,R,572000000,R     1,2026-03-15;2,R,572000000,R     1,2026-03-15");
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), cAsientos);
    EXPECT_EQ(r.nTotal, TDecimal(30));
    ASSERT_TRUE(m.borrar(r.nRemesa));
    EXPECT_EQ(fotoRemesa(c), cAntes);

    TRemesa d = remesaPrueba(m, "R", "D");
    ASSERT_TRUE(m.grabar(d, {vtoRemesa("A", 3, 3)}));
    EXPECT_EQ(c.valor("SELECT concat_ws(',', sitvto, ptspend, ptscobra) FROM vencimientos WHERE numfac = 3 AND nvto = 3"),
              "L,0.000000,30.000000");
    const QString cH = TVieneasi::vto(TVieneasi::fraVenta("A", 3), u'H', 3);
    EXPECT_EQ(c.lineas(cH), QStringList({"H 430000001 30.00", "D 570000000 5.00", "D 572000000 25.00"}));
    // The entry is the bank's collection: at the remittance's date and document,
    // also when the invoice is posted again; undone, it is the earlier one's again.
    const QString cFechaH = QStringLiteral("SELECT concat_ws(',', fasi, trim(docasi)) FROM asiento WHERE vieneasi = '%1'").arg(cH);
    EXPECT_EQ(c.valor(cFechaH), "2026-03-15,REM1");
    ASSERT_TRUE(c.conta().fraVenta("A", 3, false));
    EXPECT_EQ(c.valor(cFechaH), "2026-03-15,REM1");
    ASSERT_TRUE(m.borrar(d.nRemesa));
    EXPECT_EQ(fotoRemesa(c), cAntes);
    EXPECT_EQ(c.lineas(cH), QStringList({"H 430000001 5.00", "D 570000000 5.00"}));
    EXPECT_EQ(c.valor(cFechaH), "2026-03-02,X");
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join('|').toStdString();
}

// Numbers from the allocator; a due taken meanwhile, of another kind, of 0
// or less, refuses the save with its one message and writes nothing.
TEST_F(RemesasCobro, NumberingAndRefusedDues)
{
    TRemesa a = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(a, {vtoRemesa("A", 3, 1)}));
    EXPECT_EQ(a.nRemesa, 1);
    // A second terminal's proposal of number 1: it takes the next.
    TRemesa b = remesaPrueba(m, "R", "R");
    b.nRemesa = 1;
    ASSERT_TRUE(m.grabar(b, {vtoRemesa("A", 3, 2)}));
    EXPECT_EQ(b.nRemesa, 2);
    EXPECT_EQ(m.sigNumRemesa(), 3);

    const QStringList cAntes = fotoRemesa(c);
    struct Caso {
        const char* cNombre;
        QString cTipo;
        TVtoRemesa v;
    };
    const QList<Caso> aCasos{{"in another remittance", "R", vtoRemesa("A", 3, 1)},
                             {"another kind", "R", vtoRemesa("A", 1, 1)},
                             {"zero", "R", vtoRemesa("A", 4, 1)},
                             {"negative", "R", vtoRemesa("A", 4, 2)},
                             {"missing", "R", vtoRemesa("Z", 9, 1)}};
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        ui.olvidar();
        TRemesa r = remesaPrueba(m, k.cTipo, "R");
        EXPECT_FALSE(m.grabar(r, {vtoRemesa("A", 3, 3), k.v}));
        EXPECT_EQ(ui.textos(), QStringList{TMantRemesasCobro::MSG_VTO_OCUPADO.arg(
                                   k.v.cSerie + "/" + QString::number(k.v.nNumero) + " Vto " + QString::number(k.v.nVto))});
        EXPECT_EQ(fotoRemesa(c), cAntes);
    }
    // The selection never offers them.
    const QList<TVtoRemesa> aSel = m.seleccionVtos([] {
        TMantRemesasCobro::TFiltro f;
        f.lTodasFechas = true;
        return f;
    }(), "R");
    QStringList aClaves;
    for (const TVtoRemesa& v : aSel)
        aClaves << QStringLiteral("%1/%2/%3").arg(v.cSerie).arg(v.nNumero).arg(v.nVto);
    EXPECT_EQ(aClaves, QStringList{"A/3/3"});
}

// The rows a save writes, column by column, for a discounted remittance of
// two bills (given out of order) and a remitted one of two receipts (which
// takes the remittance's number as its document and its date): the record
// of each due with its collection row, the dues, the collection rows and
// the entries with their numbers.
TEST_F(RemesasCobro, RowsWrittenBySaving)
{
    TRemesa d = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(d, {vtoRemesa("A", 2, 1), vtoRemesa("A", 1, 1)})) << ui.textos().join('|').toStdString();
    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 3), vtoRemesa("A", 3, 1)})) << ui.textos().join('|').toStdString();
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', rv.nremesa, rv.seriefac, rv.numfac, rv.nvto, rv.ccajaant, '[' || "
                      "rv.numdocant || ']', rv.fvtoant, rv.sitvtoant, rv.idcobro > 0, h.fechacob, h.ptsvto, h.ptscobra, "
                      "h.ccaja, h.document, '[' || h.observa || ']', '[' || h.modulo || ']', h.contabil, h.ccclipro, "
                      "rv.ctasnuevas), ';' ORDER BY rv.id) FROM remesavto rv LEFT JOIN histcobpag h ON h.id = "
                      "rv.idcobro"),
              "1,A,1,1,570000000,[123],2026-04-30,P,t,2026-03-15,100.000000,100.000000,572000000,REM1,[Cobro A/     1 V1 C1 REM:     1],[],N,C1,431100001,572000000,520800000,431100002;"
              "1,A,2,1,570000000,[124],2026-05-31,P,t,2026-03-15,100.000000,70.000000,572000000,REM1,[Cobro A/     2 V1 C2 REM:     1],[],N,C2;"
              "2,A,3,1,570000000,[],2026-04-01,P,f;"
              "2,A,3,3,570000000,[],2026-06-01,P,f");
    // Dues, collection rows, entries and their lines.
    const QStringList aEsperadas{
        "SV,A,1,1,2026-04-30,100.000000,100.000000,0.000000,[123],L,572000000,D,1;"
        "SV,A,2,1,2026-05-31,100.000000,100.000000,0.000000,[124],L,572000000,D,1;"
        "SV,A,3,1,2026-03-15,10.000000,0.000000,10.000000,[R     2],R,572000000,R,2;"
        "SV,A,3,2,2026-05-01,20.000000,0.000000,20.000000,[],R,570000000,P,0;"
        "SV,A,3,3,2026-03-15,30.000000,5.000000,25.000000,[R     2],R,572000000,R,2;"
        "SV,A,4,1,2026-04-01,0.000000,0.000000,0.000000,[],R,570000000,P,0;"
        "SV,A,4,2,2026-04-01,-5.000000,0.000000,-5.000000,[],R,570000000,P,0",
        "SV,A,1,1,100.000000,100.000000,2026-03-15,572000000,REM1,Cobro A/     1 V1 C1 REM:     1,C1;"
        "SV,A,2,1,30.000000,30.000000,2026-03-01,570000000,X,;"
        "SV,A,2,1,100.000000,70.000000,2026-03-15,572000000,REM1,Cobro A/     2 V1 C2 REM:     1,C2;"
        "SV,A,3,3,5.000000,5.000000,2026-03-02,570000000,X,",
        "26,1,1,2026-02-01,A1,100.000000,100.000000,FCA 000001;"
        "26,1,2,2026-02-01,A1,100.000000,100.000000,FCA 000001V1;"
        "26,1,3,2026-02-01,A2,100.000000,100.000000,FCA 000002;"
        "26,1,4,2026-02-01,A2,100.000000,100.000000,FCA 000002V1;"
        "26,1,5,2026-03-01,X,30.000000,30.000000,FCA 000002H1;"
        "26,1,6,2026-02-01,A3,60.000000,60.000000,FCA 000003;"
        "26,1,7,2026-03-02,X,5.000000,5.000000,FCA 000003H3;"
        "26,1,8,2026-02-01,A4,-5.000000,-5.000000,FCA 000004;"
        "26,1,9,2026-03-15,A1,200.000000,200.000000,FCA 000001R1;"
        "26,1,10,2026-03-15,A2,140.000000,140.000000,FCA 000002R1",
        "26,1,1,1,2026-02-01,430000001,Ntra. Fra. A/     1 Cli:430000001,100.000000,0.000000;"
        "26,1,1,2,2026-02-01,700000000,Ntra. Fra. A/     1 Cli:430000001,0.000000,100.000000;"
        "26,1,2,1,2026-02-01,430000001,Fra: A/     1V1 (Letra) 430000001-Cliente Uno,0.000000,100.000000;"
        "26,1,2,2,2026-02-01,431000001,Fra: A/     1V1 (Letra) 430000001-Cliente Uno,100.000000,0.000000;"
        "26,1,3,1,2026-02-01,430000002,Ntra. Fra. A/     2 Cli:430000002,100.000000,0.000000;"
        "26,1,3,2,2026-02-01,700000000,Ntra. Fra. A/     2 Cli:430000002,0.000000,100.000000;"
        "26,1,4,1,2026-02-01,430000002,Fra: A/     2V1 (Letra) 430000002-Cliente Dos,0.000000,100.000000;"
        "26,1,4,2,2026-02-01,431000002,Fra: A/     2V1 (Letra) 430000002-Cliente Dos,100.000000,0.000000;"
        "26,1,5,1,2026-03-01,431000002,Cobro Fra. A/     2Vto: 1 Cli:431000002,0.000000,30.000000;"
        "26,1,5,2,2026-03-01,570000000,Cobro Fra. A/     2Vto: 1 Cli:431000002,30.000000,0.000000;"
        "26,1,6,1,2026-02-01,430000001,Ntra. Fra. A/     3 Cli:430000001,60.000000,0.000000;"
        "26,1,6,2,2026-02-01,700000000,Ntra. Fra. A/     3 Cli:430000001,0.000000,60.000000;"
        "26,1,7,1,2026-03-02,430000001,Cobro Fra. A/     3Vto: 3 Cli:430000001,0.000000,5.000000;"
        "26,1,7,2,2026-03-02,570000000,Cobro Fra. A/     3Vto: 3 Cli:430000001,5.000000,0.000000;"
        "26,1,8,1,2026-02-01,430000001,Ntra. Fra. A/     4 Cli:430000001,-5.000000,0.000000;"
        "26,1,8,2,2026-02-01,700000000,Ntra. Fra. A/     4 Cli:430000001,0.000000,-5.000000;"
        "26,1,9,1,2026-03-15,431100001,Fra: A/     1R1 (Letra) 430000001-Cliente Uno,100.000000,0.000000;"
        "26,1,9,2,2026-03-15,431000001,Fra: A/     1R1 (Letra) 430000001-Cliente Uno,0.000000,100.000000;"
        "26,1,9,3,2026-03-15,572000000,Fra: A/     1R1 (Letra) 430000001-Cliente Uno,100.000000,0.000000;"
        "26,1,9,4,2026-03-15,520800000,Fra: A/     1R1 (Letra) 430000001-Cliente Uno,0.000000,100.000000;"
        "26,1,10,1,2026-03-15,431100002,Fra: A/     2R1 (Letra) 430000002-Cliente Dos,70.000000,0.000000;"
        "26,1,10,2,2026-03-15,431000002,Fra: A/     2R1 (Letra) 430000002-Cliente Dos,0.000000,70.000000;"
        "26,1,10,3,2026-03-15,572000000,Fra: A/     2R1 (Letra) 430000002-Cliente Dos,70.000000,0.000000;"
        "26,1,10,4,2026-03-15,520800000,Fra: A/     2R1 (Letra) 430000002-Cliente Dos,0.000000,70.000000"};
    const QStringList aFoto = fotoRemesa(c);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(aFoto.at(i), aEsperadas.at(i)) << i;
}

// A shop keeps every past collection: saving a remittance finds the
// collection rows it needs by their keys and never reads the whole history
// once per due (the rows it reads sequentially stay below three passes over
// the history, where one pass per due would be 40).
TEST_F(RemesasCobro, SavingDoesNotReadThePastCollectionsPerDue)
{
    constexpr int kHistoria = 3000;
    constexpr int kBills = 40;
    const QString nH = QString::number(kHistoria);
    const QString nB = QString::number(kBills);
    ASSERT_TRUE(c.sql(
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, tipocobr, numdoc, "
        "ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'SV', 'H', i, 1, DATE '2020-01-01' + i / 20, 50, 0, 50, 'R', "
        "'', 'C1', '570000000', 'P', 0, '1' FROM generate_series(1, " + nH + ") i;"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, ccaja, document, observa, "
        "modulo, contabil, ccclipro) SELECT 'SV', 'H', i, 1, DATE '2020-01-01' + i / 20, 50, 50, '570000000', '', "
        "'Cobro', '', 'S', 'C1' FROM generate_series(1, " + nH + ") i;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, base1, iva1, netofcli, tfaccl) "
        "SELECT 'SV', 'B', i, '2026-02-01', 'B' || i, 'C2', 'N', 100, 0, 100, 100 FROM generate_series(1, " + nB + ") i;"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, tipocobr, numdoc, "
        "ccclipro, ccaja, sitvto, nremesa, fpago) SELECT 'SV', 'B', i, 1, '2026-04-30', 100, 0, 100, 'L', 'L' || i, "
        "'C2', '570000000', 'P', 0, '1' FROM generate_series(1, " + nB + ") i;"
        "ANALYZE"));
    // The rows read sequentially from the history so far, with the
    // program's own counts sent to the server first.
    auto leidas = [&] {
        TQuery q(c.con());
        EXPECT_TRUE(q.Query(QStringLiteral("SELECT pg_stat_force_next_flush()")));
        EXPECT_TRUE(q.Query(QStringLiteral("SELECT 1")));
        return c.valor("SELECT coalesce(seq_tup_read, 0) FROM pg_stat_user_tables WHERE relname = 'histcobpag' AND "
                       "schemaname = current_schema()")
            .toLongLong();
    };
    QList<TVtoRemesa> aVtos;
    for (int n = 1; n <= kBills; ++n)
        aVtos << vtoRemesa("B", n, 1);
    const qint64 nAntes = leidas();
    TRemesa r = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(r, aVtos)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(r.nTotal, TDecimal(100 * kBills));
    EXPECT_LT(leidas() - nAntes, 3 * kHistoria);
}

// A discount posts each bill's own entry again, exactly as it stands: its
// header and lines are left as they are, not written again.
TEST_F(RemesasCobro, DiscountLeavesTheBillsOwnEntriesUntouched)
{
    auto filas = [&] {
        QStringList a;
        for (int n : {1, 2}) {
            const QString cClave = TVieneasi::vto(TVieneasi::fraVenta("A", n), u'V', 1);
            a << c.valor(QStringLiteral("SELECT s.id || '/' || s.xmin || ':' || string_agg(a.id || '/' || a.xmin, ',' "
                                        "ORDER BY a.napu) FROM asiento s JOIN apunte a ON (a.ejercicio = s.ejercicio "
                                        "AND a.tipoasi = s.tipoasi AND a.nasi = s.nasi) WHERE s.vieneasi = '%1' GROUP "
                                        "BY s.id, s.xmin")
                             .arg(cClave));
        }
        return a;
    };
    const QStringList aAntes = filas();
    ASSERT_FALSE(aAntes.at(0).isEmpty());
    TRemesa r = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)})) << ui.textos().join('|').toStdString();
    EXPECT_EQ(filas(), aAntes);
    EXPECT_EQ(c.descuadres(), 0);
}

// Changing a remittance undoes only the dues that left and applies only
// those that came; changing its terms reapplies all of them.
TEST_F(RemesasCobro, ChangingTheDuesOfARemittance)
{
    const QStringList cAntes = fotoRemesa(c);
    TRemesa r = remesaPrueba(m, "R", "D");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1), vtoRemesa("A", 3, 2)}));
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 2), vtoRemesa("A", 3, 3)}));
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', nvto, sitvto, nremesa, ptspend), ';' ORDER BY nvto) FROM "
                      "vencimientos WHERE numfac = 3"),
              "1,P,0,10.000000;2,L,1,0.000000;3,L,1,0.000000");
    EXPECT_EQ(r.nTotal, TDecimal(45));
    // New date: every due is undone and applied again with it.
    r.fFecha = QDate(2026, 3, 20);
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 2), vtoRemesa("A", 3, 3)}));
    EXPECT_EQ(c.valor("SELECT string_agg(fechacob::text, ';' ORDER BY nvto) FROM histcobpag WHERE numfac = 3 AND "
                      "ccaja = '572000000'"),
              "2026-03-20;2026-03-20");
    EXPECT_EQ(r.nTotal, TDecimal(45));
    ASSERT_TRUE(m.borrar(r.nRemesa));
    EXPECT_EQ(fotoRemesa(c), cAntes);
}

// Liquidation: only a discounted remittance of bills; its entries at the due
// dates; afterwards its dues cannot change; deleting it undoes everything.
TEST_F(RemesasCobro, Liquidation)
{
    const QStringList cAntes = fotoRemesa(c);
    TRemesa rec = remesaPrueba(m, "R", "D");
    ASSERT_TRUE(m.grabar(rec, {vtoRemesa("A", 3, 1)}));
    TRemesa x;
    QList<TVtoRemesa> a;
    ASSERT_TRUE(m.cargar(rec.nRemesa, x, a));
    EXPECT_FALSE(TMantRemesasCobro::puedeLiquidar(x, a));

    TRemesa r = remesaPrueba(m, "L", "D");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)}));
    ASSERT_TRUE(m.cargar(r.nRemesa, x, a));
    EXPECT_TRUE(TMantRemesasCobro::puedeLiquidar(x, a));
    ASSERT_TRUE(m.liquidaRemesa(r.nRemesa));
    EXPECT_TRUE(ui.vio(TMantRemesasCobro::MSG_LIQUIDADA));
    EXPECT_EQ(c.valor("SELECT string_agg(sitvto, ',' ORDER BY numfac) FROM vencimientos WHERE nremesa = 2"), "L,L");
    EXPECT_EQ(c.valor(QStringLiteral("SELECT fasi FROM asiento WHERE vieneasi = '%1'")
                          .arg(TVieneasi::vto(TVieneasi::fraVenta("A", 1), u'L', 1))),
              "2026-04-30");
    // Each liquidation closes what its discount advanced: 100 and 70.
    for (const auto& [n, cImporte] : {std::pair{1, "100.00"}, std::pair{2, "70.00"}}) {
        const QStringList aLineas = c.lineas(TVieneasi::vto(TVieneasi::fraVenta("A", n), u'L', 1));
        EXPECT_EQ(aLineas.size(), 2) << n;
        for (const QString& l : aLineas)
            EXPECT_TRUE(l.endsWith(u' ' + QLatin1String(cImporte))) << l.toStdString();
    }
    EXPECT_EQ(c.descuadres(), 0);
    ASSERT_TRUE(m.cargar(r.nRemesa, x, a));
    EXPECT_FALSE(TMantRemesasCobro::puedeLiquidar(x, a));
    ui.olvidar();
    const QStringList cLiquidada = fotoRemesa(c);
    EXPECT_FALSE(m.grabar(x, {vtoRemesa("A", 1, 1)}));
    EXPECT_EQ(ui.textos(), QStringList{TMantRemesasCobro::MSG_LIQUIDADA_NO_MODIFICA});
    EXPECT_EQ(fotoRemesa(c), cLiquidada);
    ASSERT_TRUE(m.borrar(r.nRemesa));
    ASSERT_TRUE(m.borrar(rec.nRemesa));
    EXPECT_EQ(fotoRemesa(c), cAntes);
}

// Receipts grouped by customer or one per due.
TEST_F(RemesasCobro, ReceiptsGroupedByCustomer)
{
    ASSERT_TRUE(c.sql(sqlFraCli("B", 5, "C2", 7) + sqlVtoT("SV", "B", 5, 1, 7, "C2", "R", "", 0, "2026-04-01", kCajaRemesa)));
    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1), vtoRemesa("A", 3, 2), vtoRemesa("A", 3, 3), vtoRemesa("B", 5, 1)}));
    const QList<TReciboRemesa> g = m.creaOmemTempRemesa(r.nRemesa, true);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g.at(0).codigoc, "C1");
    EXPECT_EQ(g.at(0).totalimp, TDecimal(55));
    EXPECT_EQ(g.at(0).observa, "Fra. A/3 , A/3 , A/3");
    EXPECT_EQ(g.at(0).ncuentac, "21000418450200051332");
    EXPECT_EQ(g.at(0).fMandato, QDate(2026, 2, 1));
    EXPECT_EQ(g.at(1).codigoc, "C2");
    EXPECT_EQ(g.at(1).totalimp, TDecimal(7));
    const QList<TReciboRemesa> s = m.creaOmemTempRemesa(r.nRemesa, false);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s.at(0).observa, "Fra. A/3");
    EXPECT_EQ(s.at(3).observa, "Fra. B/5");
}

// The mandate's signature date is kept once a SEPA file carried it:
// purging the customer's first invoice and deleting the remittance
// afterwards leave the date a later file carries as it was.
TEST_F(RemesasCobro, MandateDateKeptPerCustomer)
{
    ASSERT_TRUE(c.sql("UPDATE faccli SET ffaccl = '2026-01-10' WHERE numfac = 1;"));
    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1)}));
    EXPECT_EQ(mandatosGuardados(c), "");
    QTemporaryDir d;
    ui.responderFichero(d.filePath(QStringLiteral("primera.xml")));
    ASSERT_TRUE(m.generaRemesa(r, 3, false)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(mandatosGuardados(c), "C1,2026-01-10");
    // The first invoice goes, and so does the remittance.
    ASSERT_TRUE(c.sql("DELETE FROM vencimientos WHERE numfac = 1; DELETE FROM faccli WHERE numfac = 1;"));
    ASSERT_TRUE(m.borrar(r.nRemesa));
    EXPECT_EQ(mandatosGuardados(c), "C1,2026-01-10");
    // A later remittance of the same customer carries the same date.
    TRemesa s = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(s, {vtoRemesa("A", 3, 2)}));
    const QList<TReciboRemesa> a = m.creaOmemTempRemesa(s.nRemesa, true);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.front().fMandato, QDate(2026, 1, 10));
    const QString f = d.filePath(QStringLiteral("mandato.xml"));
    ui.responderFichero(f);
    ASSERT_TRUE(m.generaRemesa(s, 3, false)) << ui.textos().join('|').toStdString();
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.readAll().contains("<DtOfSgntr>2026-01-10</DtOfSgntr>"));
    EXPECT_EQ(mandatosGuardados(c), "C1,2026-01-10");
}

// Only a SEPA file that was written keeps the mandates: a Cuaderno 19 file
// (no mandate in it), a refused account, a cancelled dialog, a file that
// could not be written keep none; a file whose mandates could not be kept
// is not left behind and says so once.
TEST_F(RemesasCobro, MandatesKeptOnlyByAWrittenSepaFile)
{
    TRemesa r = remesaPrueba(m, "L", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)}));
    QTemporaryDir d;
    struct Caso {
        const char* cNombre;
        int nTipo;
        bool lPregunta;   // the file dialog is asked
        QString cFichero; // its answer (empty: cancelled)
        QString cAntes, cDespues;
        bool lEscrito;
        QString cMensaje; // the start of the last message
    };
    const QString cMalaCuenta = QStringLiteral("UPDATE cliente SET ncuentac = '21000418460200051332' WHERE codigoc = 'C1';");
    const QString cBuenaCuenta = QStringLiteral("UPDATE cliente SET ncuentac = '21000418450200051332' WHERE codigoc = 'C1';");
    const QList<Caso> aCasos{
        {"Cuaderno 19", 1, true, d.filePath("c19.txt"), "", "", true, TMantRemesasCobro::MSG_FIN},
        {"wrong account", 3, false, "", cMalaCuenta, cBuenaCuenta, false, TMantRemesasCobro::MSG_CUENTAS},
        {"cancelled", 2, true, "", "", "", false, Trecibo::MSG_CANCELADO},
        {"not written", 3, true, d.filePath("no/existe/r.xml"), "", "", false,
         Trecibo::MSG_NO_GRABA.arg(d.filePath("no/existe/r.xml"))},
        {"mandates not kept", 3, true, d.filePath("r.xml"),
         "ALTER TABLE mandatocli ADD CONSTRAINT prueba_mandato CHECK (fmandato < '2000-01-01');",
         "ALTER TABLE mandatocli DROP CONSTRAINT prueba_mandato;", false, TMantRemesasCobro::MSG_ERROR_FICHERO}};
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        ui.olvidar();
        if (!k.cAntes.isEmpty()) {
            ASSERT_TRUE(c.sql(k.cAntes));
        }
        if (k.lPregunta)
            ui.responderFichero(k.cFichero);
        EXPECT_EQ(m.generaRemesa(r, k.nTipo, false), k.lEscrito);
        if (!k.cDespues.isEmpty()) {
            ASSERT_TRUE(c.sql(k.cDespues));
        }
        EXPECT_TRUE(ui.sinRespuestasPendientes());
        ASSERT_FALSE(ui.textos().isEmpty());
        EXPECT_TRUE(ui.textos().last().startsWith(k.cMensaje)) << ui.textos().last().toStdString();
        EXPECT_EQ(ui.textos().size(), k.lPregunta ? 2 : 1) << ui.textos().join('|').toStdString();
        if (!k.cFichero.isEmpty()) {
            EXPECT_EQ(QFile::exists(k.cFichero), k.lEscrito);
        }
        EXPECT_EQ(c.valor("SELECT count(*) FROM mandatocli"), "0");
    }
    // Cuaderno 19-14 keeps them: each customer's first invoice date.
    ui.olvidar();
    ui.responderFichero(d.filePath("c1914.txt"));
    ASSERT_TRUE(m.generaRemesa(r, 2, false)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(mandatosGuardados(c),
              "C1,2026-02-01;C2,2026-02-01");
}

// A signature date the bank would refuse never leaves: a customer without
// invoices (its due next month) and one whose first invoice is dated ahead
// sign at the file's date at the latest, the same in the receipts, in the
// file and in what is kept.
TEST_F(RemesasCobro, SignatureDateNeverAfterTheFile)
{
    ASSERT_TRUE(c.sql("INSERT INTO cliente (codigoc, rsocialc, ncuentac) VALUES ('C3', 'Cliente Tres', "
                      "'21000418450200051332');" +
                      sqlVtoT("SV", "B", 9, 1, 40, "C3", "L", "125", 0, "2026-04-15", kCajaRemesa) +
                      "UPDATE faccli SET ffaccl = '2026-04-01' WHERE codigoc = 'C2';"));
    TRemesa r = remesaPrueba(m, "L", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1), vtoRemesa("B", 9, 1)}))
        << ui.textos().join('|').toStdString();
    struct Caso {
        const char* cCodigo;
        QDate fMandato; // in a file of today (2026-03-10)
        QDate fAntes;   // in a file of 2026-03-01
    };
    const QList<Caso> aCasos{{"C1", QDate(2026, 2, 1), QDate(2026, 2, 1)},
                             {"C2", QDate(2026, 3, 10), QDate(2026, 3, 1)},
                             {"C3", QDate(2026, 3, 10), QDate(2026, 3, 1)}};
    const QList<TReciboRemesa> a = m.creaOmemTempRemesa(r.nRemesa, true);
    const QList<TReciboRemesa> b = m.creaOmemTempRemesa(r.nRemesa, true, nullptr, QDate(2026, 3, 1));
    ASSERT_EQ(a.size(), aCasos.size());
    ASSERT_EQ(b.size(), aCasos.size());
    for (int i = 0; i < aCasos.size(); ++i) {
        SCOPED_TRACE(aCasos.at(i).cCodigo);
        EXPECT_EQ(a.at(i).codigoc, aCasos.at(i).cCodigo);
        EXPECT_EQ(a.at(i).fMandato, aCasos.at(i).fMandato);
        EXPECT_EQ(b.at(i).fMandato, aCasos.at(i).fAntes);
    }
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("firma.xml"));
    ui.responderFichero(f);
    ASSERT_TRUE(m.generaRemesa(r, 3, false)) << ui.textos().join('|').toStdString();
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QByteArray cXml = x.readAll();
    EXPECT_EQ(cXml.count("<DtOfSgntr>2026-03-10</DtOfSgntr>"), 2);
    EXPECT_EQ(cXml.count("<DtOfSgntr>2026-02-01</DtOfSgntr>"), 1);
    EXPECT_EQ(cXml.count("<DtOfSgntr>"), 3);
    EXPECT_EQ(mandatosGuardados(c),
              "C1,2026-02-01;C2,2026-03-10;C3,2026-03-10");
}

// The due selection's filters reach SQL bound: a typed quote finds nothing.
TEST_F(RemesasCobro, SelectionFilters)
{
    TMantRemesasCobro::TFiltro f = TMantRemesasCobro::filtroDefecto();
    EXPECT_EQ(f.dDesde, QDate(2026, 1, 1));
    EXPECT_EQ(f.dHasta, QDate(2026, 3, 10));
    EXPECT_TRUE(m.seleccionVtos(f, "R").isEmpty());
    f.dHasta = QDate(2026, 5, 15);
    EXPECT_EQ(m.seleccionVtos(f, "R").size(), 2);
    EXPECT_EQ(m.seleccionVtos(f, "L").size(), 1);
    f.lTodasFechas = true;
    f.lTodosCodigos = false;
    f.cCodigo1 = "C2";
    f.cCodigo2 = "C2";
    EXPECT_EQ(m.seleccionVtos(f, "L").size(), 1);
    EXPECT_EQ(m.seleccionVtos(f, "R").size(), 0);
    f.cCodigo1 = "C1' OR '1'='1";
    f.cCodigo2 = "C1' OR '1'='1";
    EXPECT_EQ(m.seleccionVtos(f, "R").size(), 0);
    EXPECT_TRUE(ui.textos().isEmpty());
}

// The bank files of a saved remittance: written where the user chose, after
// every account was checked; a wrong account lists its receipt and writes
// nothing, as do missing names or NIF and a remittance without receipts; a
// cancelled dialog writes nothing; Norma 58 writes the Cuaderno 19 file.
TEST_F(RemesasCobro, BankFilesFromARemittance)
{
    TRemesa r = remesaPrueba(m, "L", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)}));
    QTemporaryDir d;
    for (int nTipo : {1, 2, 3}) {
        SCOPED_TRACE(nTipo);
        ui.olvidar();
        const QString f = d.filePath(QStringLiteral("remesa%1").arg(nTipo));
        ui.responderFichero(f);
        ASSERT_TRUE(m.generaRemesa(r, nTipo, nTipo == 3));
        EXPECT_EQ(ui.textos().last(), TMantRemesasCobro::MSG_FIN + "\r\n" + f);
        EXPECT_EQ(ui.textos().size(), 2); // the file dialog and the end
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const QByteArray b = x.readAll();
        if (nTipo == 1) {
            EXPECT_TRUE(b.contains("0000010000")); // a bill of 100
        } else if (nTipo == 2) {
            EXPECT_TRUE(b.contains("00000010000"));
        }
        if (nTipo == 3) {
            EXPECT_TRUE(b.contains("<Cd>B2B</Cd>"));
            EXPECT_TRUE(b.contains("<CtrlSum>170.00</CtrlSum>"));
            EXPECT_TRUE(b.contains("<MndtId>C1</MndtId>"));
            EXPECT_TRUE(b.contains("<ReqdColltnDt>2026-03-15</ReqdColltnDt>"));
        }
    }
    // Cancelled.
    ui.olvidar();
    ui.responderFichero(QString());
    EXPECT_FALSE(m.generaRemesa(r, 2, false));
    EXPECT_EQ(ui.textos().last(), Trecibo::MSG_CANCELADO);
    EXPECT_TRUE(ui.textos().first().startsWith("Guardar Recibos"));
    // Norma 58 chosen: the same Cuaderno 19 file, with no further step.
    ui.olvidar();
    TRemesa n58 = r;
    n58.cNorma = "2";
    const QString f58 = d.filePath(QStringLiteral("remesa58"));
    ui.responderFichero(f58);
    EXPECT_TRUE(m.generaRemesa(n58, 1, false));
    EXPECT_EQ(ui.textos().size(), 2);
    EXPECT_EQ(ui.textos().last(), TMantRemesasCobro::MSG_FIN + "\r\n" + f58);
    QFile x58(f58);
    ASSERT_TRUE(x58.open(QIODevice::ReadOnly));
    const QByteArray b58 = x58.readAll();
    EXPECT_TRUE(b58.startsWith("5180"));
    EXPECT_TRUE(b58.contains("0000010000"));
    // A foreign IBAN goes into the SEPA files, never into Cuaderno 19.
    ASSERT_TRUE(c.sql("UPDATE cliente SET ncuentac = 'DE89370400440532013000' WHERE codigoc = 'C2';"));
    ui.olvidar();
    ui.responderFichero(d.filePath("extranjero.xml"));
    EXPECT_TRUE(m.generaRemesa(r, 3, false));
    EXPECT_TRUE(QFile(d.filePath("extranjero.xml")).size() > 0);
    ui.olvidar();
    EXPECT_FALSE(m.generaRemesa(r, 1, false));
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos().front().contains("C2 Cliente Dos: [DE89370400440532013000]"));
    ASSERT_TRUE(c.sql("UPDATE cliente SET ncuentac = 'ES8600491800161234567890' WHERE codigoc = 'C2';"));
    // A wrong account: the offender is listed and nothing is asked or written.
    ASSERT_TRUE(c.sql("UPDATE cliente SET ncuentac = '21000418460200051332' WHERE codigoc = 'C1';"));
    ui.olvidar();
    EXPECT_FALSE(m.generaRemesa(r, 3, false));
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos().front().startsWith(TMantRemesasCobro::MSG_CUENTAS));
    EXPECT_TRUE(ui.textos().front().contains("C1 Cliente Uno: [21000418460200051332]"));
    EXPECT_FALSE(ui.textos().front().contains("C2"));
    // Missing names and NIF are listed with the wrong accounts, in one message.
    ASSERT_TRUE(c.sql("UPDATE cliente SET rsocialc = '' WHERE codigoc = 'C2';"));
    TRemesa sinDatos = r;
    sinDatos.cPrenom.clear();
    sinDatos.cPrenif = QStringLiteral("  ");
    sinDatos.cPrencuen.clear();
    ui.olvidar();
    EXPECT_FALSE(m.generaRemesa(sinDatos, 3, false));
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos().front().startsWith(TMantRemesasCobro::MSG_DATOS));
    for (const char* x : {"Presentador: falta el nombre", "Presentador: falta el NIF",
                          "Presentador: falta la cuenta bancaria", "C2: falta el nombre",
                          "C1 Cliente Uno: [21000418460200051332]"})
        EXPECT_TRUE(ui.textos().front().contains(QString::fromUtf8(x))) << x;
    EXPECT_FALSE(ui.textos().front().contains(QStringLiteral("[]"))) << ui.textos().front().toStdString();
    // A remittance without receipts writes nothing.
    TRemesa vacia = r;
    vacia.nRemesa = 99;
    ui.olvidar();
    EXPECT_FALSE(m.generaRemesa(vacia, 3, false));
    EXPECT_EQ(ui.textos(), QStringList{TMantRemesasCobro::MSG_SIN_RECIBOS});
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A customer's name and address with line breaks, tabs, emoji and accents
// still give sound files: the flat ones keep every record whole on its line,
// the XML validates against the schema. A name with no character the bank
// admits is a missing name, listed before anything is asked.
TEST_F(RemesasCobro, HostileCustomerDataMakesSoundFiles)
{
    TRemesa r = remesaPrueba(m, "L", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("A", 2, 1)}));
    ASSERT_TRUE(c.sql(QString::fromUtf8("UPDATE cliente SET rsocialc = E'Peña\\r\\nHijos\\t😀 S.L.', "
                                        "direccic = E'Calle\\nMayor 1\\t2º', poblacic = E'Mad\\rrid' "
                                        "WHERE codigoc = 'C1';")));
    QTemporaryDir d;
    struct Caso {
        int nTipo, nLargo;
    };
    for (const Caso& k : {Caso{1, 162}, Caso{2, 600}, Caso{3, 0}}) {
        SCOPED_TRACE(k.nTipo);
        const QString f = d.filePath(QStringLiteral("remesa%1").arg(k.nTipo));
        ui.olvidar();
        ui.responderFichero(f);
        ASSERT_TRUE(m.generaRemesa(r, k.nTipo, false)) << ui.textos().join('|').toStdString();
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        const QByteArray b = x.readAll();
        if (k.nLargo) {
            EXPECT_EQ(FALLOSFICHEROPLANO(b, k.nLargo), QStringList());
            EXPECT_EQ(b.count("\r\n") + 1, k.nTipo == 1 ? 4 + 2 * 2 : 2 + 5);
            EXPECT_TRUE(b.contains(A1252(QString::fromUtf8("Peña Hijos S.L."))));
        } else {
            EXPECT_EQ(FALLOSXMLREMESA(b), QString());
            EXPECT_TRUE(b.contains("<Nm>Pena Hijos S.L.</Nm>"));
        }
    }
    ASSERT_TRUE(c.sql(QString::fromUtf8("UPDATE cliente SET rsocialc = '😀😀' WHERE codigoc = 'C2';")));
    ui.olvidar();
    EXPECT_FALSE(m.generaRemesa(r, 3, false));
    ASSERT_EQ(ui.textos().size(), 1);
    EXPECT_TRUE(ui.textos().front().contains("C2: falta el nombre"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The receipts summary hands the receipts and the header to the report.
TEST_F(RemesasCobro, ReceiptsSummary)
{
    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1), vtoRemesa("A", 3, 2)}));
    QString cInforme;
    int nFilas = 0;
    QString cNif;
    m.bImprimir = [&](const QString& i, const TMarrayDataSet& a, const TMarrayDataSet& b) {
        cInforme = i;
        nFilas = a.RecCount();
        cNif = b.get(QStringLiteral("prenif")).toTexto();
        return true;
    };
    ASSERT_TRUE(m.imprimirRemesa(r));
    EXPECT_EQ(cInforme, "remesa");
    EXPECT_EQ(nFilas, 1);
    EXPECT_EQ(cNif, "B12345678");
}

namespace {

// The remittances' postings made due by due, each in its own bracket, as
// they were written before they were made in bulk: the oracle of the rows
// the bulk postings must write.
class ContaUnoAUno : public TContabilizadorConta {
public:
    bool descuentosVtoCob(const QList<TVtoCob>& aVtos, const QDate& fRemesa) override
    {
        bool lOk = true;
        for (const TVtoCob& v : aVtos)
            lOk = descuentoVtoCob(v.cSerie, v.nNumero, v.nVto, fRemesa) && lOk;
        return lOk;
    }
    bool cobrosVtoCob(const QList<TVtoCob>& aVtos) override
    {
        bool lOk = true;
        for (const TVtoCob& v : aVtos)
            lOk = cobroVtoCob(v.cSerie, v.nNumero, v.nVto) && lOk;
        return lOk;
    }
    bool liquidacionesVtoCob(const QList<TVtoCob>& aVtos) override
    {
        bool lOk = true;
        for (const TVtoCob& v : aVtos)
            lOk = lOk && liquidaVtoCob(v.cSerie, v.nNumero, v.nVto);
        return lOk;
    }
    bool deshacerVtosCob(const QList<TVtoDeshecho>& aVtos) override
    {
        bool lOk = true;
        for (const TVtoDeshecho& d : aVtos) {
            if (d.lDescuento)
                delDescuentoVtoCob(d.oVto.cSerie, d.oVto.nNumero, d.oVto.nVto);
            if (d.lCobro)
                lOk = cobroVtoCob(d.oVto.cSerie, d.oVto.nNumero, d.oVto.nVto) && lOk;
        }
        return lOk;
    }
};

// More of the mix: B/5 of a customer with a ledger account of its own,
// invoiced the year before, with a bill and a receipt; B/6 (C2) with a
// promissory note; B/7 (C1) a receipt already collected in full.
void datosRemesaMezcla(ContextoConta& c)
{
    ASSERT_TRUE(c.sql("INSERT INTO cliente (codigoc, rsocialc, cuentac) VALUES ('C3', 'Tercero Tres', '430000077');" +
                      sqlFraCli("B", 5, "C3", 80) + sqlFraCli("B", 6, "C2", 45) + sqlFraCli("B", 7, "C1", 12) +
                      "UPDATE faccli SET ffaccl = '2025-12-20' WHERE seriefac = 'B' AND numfac = 5;" +
                      sqlVtoT("SV", "B", 5, 1, 50, "C3", "L", "125", 0, "2026-04-15", kCajaRemesa) +
                      sqlVtoT("SV", "B", 5, 2, 30, "C3", "R", "", 0, "2026-05-15", kCajaRemesa) +
                      sqlCobroT("SV", "B", 5, 2, 4, kCajaRemesa, "2026-01-10") +
                      sqlVtoT("SV", "B", 6, 1, 45, "C2", "P", "PG6", 0, "2026-06-15", kCajaRemesa) +
                      sqlVtoT("SV", "B", 7, 1, 12, "C1", "R", "", 0, "2026-04-20", kCajaRemesa) +
                      sqlCobroT("SV", "B", 7, 1, 12, kCajaRemesa, "2026-02-10") +
                      "UPDATE vencimientos SET ptscobra = 12, ptspend = 0 WHERE seriefac = 'B' AND numfac = 7;"));
    for (int n : {5, 6, 7})
        ASSERT_TRUE(c.conta().fraVenta("B", n, false)) << n;
}

// fotoRemesa with what else the order of the writes shows: the chart
// accounts in the order they were added and the accounts each remittance
// keeps.
QStringList fotoRemesaOrden(ContextoConta& c)
{
    return fotoRemesa(c) << c.valor("SELECT string_agg(trim(cconta), ',' ORDER BY id) FROM cuentas WHERE "
                                    "length(trim(cconta)) = 9")
                         << c.valor("SELECT string_agg(concat_ws(',', nremesa, seriefac, numfac, nvto, ctasnuevas), ';' "
                                    "ORDER BY nremesa, seriefac, numfac, nvto) FROM remesavto");
}

// The steps run twice from the same database, due by due (ContaUnoAUno) and
// then with oLote, each step's photos expected to be the same; the due by
// due run's photos.
QList<QStringList> comoUnoAUno(ContextoConta& c, const std::function<QList<QStringList>()>& recorrido,
                               const std::shared_ptr<TContabilizador>& oLote)
{
    const QStringList aAntes = fotoRemesaOrden(c);
    TPublic::oContabilizadorPrograma = std::make_shared<ContaUnoAUno>();
    const QList<QStringList> aUnoAUno = recorrido();
    // The chart accounts the changed remittances leave behind (due by due
    // left them too) go, so that both runs start alike.
    EXPECT_TRUE(c.sql("DELETE FROM cuentas c WHERE length(trim(c.cconta)) = 9 AND NOT EXISTS (SELECT 1 FROM apunte a "
                      "WHERE a.cconta = c.cconta) AND trim(c.cconta) <> ALL (string_to_array('" +
                      aAntes.at(7) + "', ','))"));
    EXPECT_EQ(fotoRemesaOrden(c), aAntes);
    TPublic::oContabilizadorPrograma = oLote;
    const QList<QStringList> aLote = recorrido();
    EXPECT_EQ(aLote.size(), aUnoAUno.size());
    for (int i = 0; i < qMin(aLote.size(), aUnoAUno.size()); ++i)
        for (int k = 0; k < aLote.at(i).size(); ++k)
            EXPECT_EQ(aLote.at(i).at(k), aUnoAUno.at(i).at(k)) << "paso " << i << ", foto " << k;
    return aUnoAUno;
}

} // namespace

// The bulk postings of saving, changing and deleting remittances write the
// very rows the postings due by due wrote (entries and their numbers in the
// same order, lines, amounts, texts, accounts), on a mix of customers,
// accounts, years and kinds; deleting them gives the database back.
TEST_F(RemesasCobro, BulkPostingsWriteWhatDueByDueWrote)
{
    datosRemesaMezcla(c);
    const QStringList aAntes = fotoRemesaOrden(c);
    auto recorrido = [&]() {
        QList<QStringList> aFotos;
        TRemesa a = remesaPrueba(m, "L", "D");
        EXPECT_TRUE(m.grabar(a, {vtoRemesa("B", 5, 1), vtoRemesa("A", 2, 1), vtoRemesa("A", 1, 1)}))
            << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        TRemesa p = remesaPrueba(m, "P", "D");
        EXPECT_TRUE(m.grabar(p, {vtoRemesa("B", 6, 1)})) << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        TRemesa r = remesaPrueba(m, "R", "D");
        EXPECT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 3), vtoRemesa("B", 5, 2), vtoRemesa("A", 3, 1)}))
            << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        // One due leaves the first; the third moves to another date (all its dues undone and done again).
        EXPECT_TRUE(m.grabar(a, {vtoRemesa("B", 5, 1), vtoRemesa("A", 1, 1)})) << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        r.fFecha = QDate(2026, 3, 20);
        EXPECT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 3), vtoRemesa("B", 5, 2), vtoRemesa("A", 3, 1)}))
            << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        for (qint64 n : {a.nRemesa, p.nRemesa, r.nRemesa})
            EXPECT_TRUE(m.borrar(n)) << n;
        aFotos << fotoRemesaOrden(c);
        return aFotos;
    };
    const QList<QStringList> aUnoAUno = comoUnoAUno(c, recorrido, std::make_shared<TContabilizadorConta>());
    ASSERT_EQ(aUnoAUno.size(), 6);
    // Something was posted at every step but the last.
    for (int i = 0; i + 1 < aUnoAUno.size(); ++i)
        EXPECT_NE(aUnoAUno.at(i).at(2), aAntes.at(2)) << i;
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(c.descuadres(), 0);
}

// A save whose postings fail part of the way (a fiscal year closed, a due
// already collected, the entries' series held by another terminal) writes
// nothing and says so once.
TEST_F(RemesasCobro, BulkPostingsFailingWriteNothing)
{
    datosRemesaMezcla(c);
    const QStringList aAntes = fotoRemesaOrden(c);
    struct Caso {
        const char* cNombre;
        QString cPreparar;
        QString cTipo;
        QList<TVtoRemesa> aVtos;
        QString cMensaje;
    };
    const QList<Caso> aCasos{
        {"a closed year",
         "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES ('26', '3', 1, '2026-12-31', 'CIERRE')",
         "L",
         {vtoRemesa("A", 1, 1), vtoRemesa("B", 5, 1)},
         TConta::MSG_EJERCICIO_CERRADO.arg("26")},
        {"a due collected", "", "R", {vtoRemesa("A", 3, 1), vtoRemesa("B", 7, 1)},
         TMantRemesasCobro::MSG_VTO_OCUPADO.arg("B/7 Vto 1")},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        ui.olvidar();
        if (!k.cPreparar.isEmpty())
            ASSERT_TRUE(c.sql(k.cPreparar));
        const QStringList aPreparado = fotoRemesaOrden(c);
        TRemesa r = remesaPrueba(m, k.cTipo, "D");
        EXPECT_FALSE(m.grabar(r, k.aVtos));
        EXPECT_EQ(ui.textos().size(), 1) << ui.textos().join('|').toStdString();
        EXPECT_TRUE(ui.textos().join('|').contains(k.cMensaje)) << ui.textos().join('|').toStdString();
        EXPECT_EQ(fotoRemesaOrden(c), aPreparado);
        if (!k.cPreparar.isEmpty())
            ASSERT_TRUE(c.sql("DELETE FROM asiento WHERE tipoasi = '3'"));
    }
    EXPECT_EQ(fotoRemesaOrden(c), aAntes);

    // Another terminal posting in the year holds its entries' numbers.
    ui.olvidar();
    TPGconnection otra(c.bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(otra.Connect());
    otra.BeginTrans();
    TSerieNumeros s{QStringLiteral("asiento"), QStringLiteral("nasi"),
                    {{QStringLiteral("ejercicio"), TValor(QStringLiteral("26"))},
                     {QStringLiteral("tipoasi"), TValor(QStringLiteral("1"))}},
                    1, 999999};
    ASSERT_EQ(TNumerador(&otra, s).bloquear(), TNumerador::TResultado::Asignado);
    TRemesa r = remesaPrueba(m, "L", "D");
    EXPECT_FALSE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("B", 5, 1)}));
    EXPECT_EQ(ui.textos().size(), 1) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.vio(TPublic::textoLockFile(TConta::NOMBRE_FICHERO_ASIENTOS))) << ui.textos().join('|').toStdString();
    EXPECT_EQ(fotoRemesaOrden(c), aAntes);
    ASSERT_TRUE(otra.EndTrans());
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 1, 1), vtoRemesa("B", 5, 1)})) << ui.textos().join('|').toStdString();
}

namespace {

// The bulk postings, counting how the controller asks for them.
class ContaContada : public TContabilizadorConta {
public:
    bool liquidaVtoCob(const QString& cSerie, int nNumero, int nVto) override
    {
        ++nUno;
        return TContabilizadorConta::liquidaVtoCob(cSerie, nNumero, nVto);
    }
    bool liquidacionesVtoCob(const QList<TVtoCob>& aVtos) override
    {
        aLotes << aVtos.size();
        return TContabilizadorConta::liquidacionesVtoCob(aVtos);
    }
    int nUno = 0;
    QList<qsizetype> aLotes;
};

} // namespace

// Liquidating remittances marks their dues and posts their entries all at
// once, writing the very rows the liquidation due by due wrote (entries and
// their numbers, lines, amounts, texts, dues), bills and promissory notes of
// several customers and years; deleting them gives the database back.
TEST_F(RemesasCobro, BulkLiquidationWritesWhatDueByDueWrote)
{
    datosRemesaMezcla(c);
    auto recorrido = [&]() {
        QList<QStringList> aFotos;
        TRemesa a = remesaPrueba(m, "L", "D");
        EXPECT_TRUE(m.grabar(a, {vtoRemesa("B", 5, 1), vtoRemesa("A", 2, 1), vtoRemesa("A", 1, 1)}))
            << ui.textos().join('|').toStdString();
        TRemesa p = remesaPrueba(m, "P", "D");
        EXPECT_TRUE(m.grabar(p, {vtoRemesa("B", 6, 1)})) << ui.textos().join('|').toStdString();
        aFotos << fotoRemesaOrden(c);
        for (qint64 n : {p.nRemesa, a.nRemesa}) {
            EXPECT_TRUE(m.liquidaRemesa(n)) << n << ui.textos().join('|').toStdString();
            aFotos << fotoRemesaOrden(c);
        }
        for (qint64 n : {a.nRemesa, p.nRemesa})
            EXPECT_TRUE(m.borrar(n)) << n;
        aFotos << fotoRemesaOrden(c);
        return aFotos;
    };
    auto oConta = std::make_shared<ContaContada>();
    const QList<QStringList> aUnoAUno = comoUnoAUno(c, recorrido, oConta);
    ASSERT_EQ(aUnoAUno.size(), 4);
    // Each liquidation posted something and marked its dues.
    for (int i = 1; i < 3; ++i) {
        EXPECT_NE(aUnoAUno.at(i).at(2), aUnoAUno.at(i - 1).at(2)) << i;
        EXPECT_NE(aUnoAUno.at(i).at(0), aUnoAUno.at(i - 1).at(0)) << i;
    }
    // One bracket per remittance, none due by due.
    EXPECT_EQ(oConta->aLotes, (QList<qsizetype>{1, 3}));
    EXPECT_EQ(oConta->nUno, 0);
    EXPECT_EQ(c.descuadres(), 0);
}

// The bank charges every receipt on the remittance's date: a due that falls
// later is remitted only when the user says so (answer "No" first), and
// only dues entering the remittance ask; a discounted remittance advances
// them on purpose.
TEST_F(RemesasCobro, DuesAfterTheRemittanceDateAreRemittedOnlyWhenConfirmed)
{
    TRemesa r = remesaPrueba(m, "R", "R"); // 15/03/2026
    TVtoRemesa a = vtoRemesa("A", 3, 1), b = vtoRemesa("A", 3, 2), c1 = vtoRemesa("A", 3, 3);
    a.fVto = QDate(2026, 3, 15);
    b.fVto = QDate(2026, 4, 15);
    c1.fVto = QDate(2026, 5, 14);
    a.cSitvto = b.cSitvto = c1.cSitvto = QStringLiteral("P");
    struct Caso {
        const char* cSituacion;
        QList<TVtoRemesa> aVtos;
        int nEsperados;
    };
    TVtoRemesa bYaDentro = b;
    bYaDentro.cSitvto = QStringLiteral("R");
    const Caso casos[] = {{"R", {a}, 0}, {"R", {a, b, c1}, 2}, {"R", {a, bYaDentro}, 0}, {"D", {a, b, c1}, 0}};
    for (const Caso& k : casos) {
        r.cSituacion = QString::fromLatin1(k.cSituacion);
        EXPECT_EQ(TMantRemesasCobro::vtosAntesDeVencer(r, k.aVtos), k.nEsperados) << k.cSituacion << k.aVtos.size();
    }
    r.cSituacion = QStringLiteral("R");
    EXPECT_TRUE(TMantRemesasCobro::confirmaCargoAnticipado(r, {a}));
    EXPECT_TRUE(ui.vistos().empty());
    ui.responder(false);
    EXPECT_FALSE(TMantRemesasCobro::confirmaCargoAnticipado(r, {c1, a, b}));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto,
              TMantRemesasCobro::MSG_CARGO_ANTICIPADO.arg("15/03/2026", "2", "A/3 Vto 2", "15/04/2026"));
    ui.responder(true);
    EXPECT_TRUE(TMantRemesasCobro::confirmaCargoAnticipado(r, {c1, a, b}));
}

// B2B debits are taken from companies only: "Sí" comes first only when
// every debtor of the remittance has a company's tax id.
TEST_F(RemesasCobro, B2BOfferedFirstOnlyWhenEveryDebtorIsACompany)
{
    const struct {
        const char* cCif;
        bool lEmpresa;
    } ids[] = {{"B12345674", true}, {"ESB12345674", true}, {" a-1234567-4 ", true}, {"12345678Z", false},
               {"X1234567L", false}, {"K1234567L", false}, {"", false}, {"FR12345678901", false}};
    for (const auto& k : ids)
        EXPECT_EQ(TMantRemesasCobro::esEmpresa(QString::fromLatin1(k.cCif)), k.lEmpresa) << k.cCif;

    TRemesa r = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r, {vtoRemesa("A", 3, 1), vtoRemesa("A", 3, 2)})); // C1
    ASSERT_TRUE(c.sql("UPDATE cliente SET cifc = '12345678Z' WHERE codigoc = 'C1'"));
    EXPECT_FALSE(m.todosEmpresa(r.nRemesa));
    ASSERT_TRUE(c.sql("UPDATE cliente SET cifc = 'B12345674' WHERE codigoc = 'C1'"));
    EXPECT_TRUE(m.todosEmpresa(r.nRemesa));
    ASSERT_TRUE(c.sql(sqlFraCli("B", 5, "C2", 7) + sqlVtoT("SV", "B", 5, 1, 7, "C2", "R", "", 0, "2026-04-01", kCajaRemesa) +
                      "UPDATE cliente SET cifc = '' WHERE codigoc = 'C2';"));
    TRemesa r2 = remesaPrueba(m, "R", "R");
    ASSERT_TRUE(m.grabar(r2, {vtoRemesa("A", 3, 3), vtoRemesa("B", 5, 1)}));
    EXPECT_FALSE(m.todosEmpresa(r2.nRemesa)); // C2 has no tax id
    EXPECT_FALSE(m.todosEmpresa(999));        // no debtor at all
}

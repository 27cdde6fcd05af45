// Cash closes on the real server: a fixture day with exact figures, what the
// Z marks (and what it leaves: open tables, other registers), the X that
// changes nothing, a close deleted, the register mask, two closes of one
// register at once, a database error, and the time fields.
#include "ContextoTPV.h"

#include "db/TMySQLdataset.h"
#include "documents/DatosDocPrueba.h"
#include "pos/TMantCierreCaja.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

namespace {

// The day of register "26": a previous close that counted 150; tickets paid
// 300 cash, 200 card, 50 voucher (the third ticket, of 80, leaves 30
// pending); miscellaneous in 20, out 10; a supplier paid 40 in cash; 100
// taken to the bank. Beside it: register "27" (cash 999), an open table
// with a payment on account, and a row already closed.
const char* DIA_26 =
    "SET search_path TO empresa_empresa;"
    "INSERT INTO cierrac (caja, ncierre, ptsr, fechac) VALUES ('26', 4, 150, '2026-03-09'), ('27', 1, 7, '2026-03-09');"
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, hora, tfaccl, modulo, numcierre) VALUES "
    " ('SV','26',1,'2026-03-10','09:00',300,'TPV',0), ('SV','26',2,'2026-03-10','09:30',200,'TPV',0),"
    " ('SV','26',3,'2026-03-10','09:45',80,'TPV',0), ('SV','27',1,'2026-03-10','09:50',999,'TPV',0),"
    " ('TA','  ',5,'2026-03-10','10:00',12,'TPV',0), ('SV','26',9,'2026-03-08','10:00',55,'TPV',3);"
    "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, hora, modulo, fpagotpv, ccaja, "
    " numcierre) VALUES "
    " ('SV','26',1,1,300,300,'2026-03-10','09:00','TPV','Efectivo','570000001',0),"
    " ('SV','26',2,1,200,200,'2026-03-10','09:30','TPV','Tarjeta','570000001',0),"
    " ('SV','26',3,1,50,50,'2026-03-10','09:45','TPV','Vale','570000001',0),"
    " ('ME','26',0,0,20,20,'2026-03-10','10:05','TPV','Efectivo','',0),"
    " ('MS','26',0,0,10,10,'2026-03-10','10:06','TPV','Efectivo','',0),"
    " ('EC','26',0,0,40,40,'2026-03-10','10:07','','','570000001',0),"
    " ('SB','26',0,0,100,100,'2026-03-10','10:08','TPV','Efectivo','572000001',0),"
    " ('SV','27',1,1,999,999,'2026-03-10','09:50','TPV','Efectivo','570000001',0),"
    " ('TA','  ',5,1,5,5,'2026-03-10','10:00','TPV','Efectivo','570000001',0),"
    " ('SV','26',9,1,55,55,'2026-03-08','10:00','TPV','Efectivo','570000001',3);";

struct CierrePrueba {
    ContextoTPV c;
    RelojFijo oReloj;
    GuionPrueba ui;
    std::unique_ptr<TMySQLdataset> ds;
    std::unique_ptr<TMantCierreCaja> m;
    bool ok = false;

    CierrePrueba()
    {
        ok = c.ok && c.bd.ejecutar(DIA_26);
        ds = std::make_unique<TMySQLdataset>(c.p->oMySQL.get(), QStringLiteral("cierrac"));
        ok = ok && ds->Open();
        m = std::make_unique<TMantCierreCaja>(c.p->oMySQL.get(), ds.get());
        TMantCierreCaja::bImprimir = [this](const QString& cCaja, qint64 n) {
            aImpresos << QStringLiteral("%1/%2").arg(cCaja).arg(n);
        };
    }
    ~CierrePrueba() { TMantCierreCaja::bImprimir = nullptr; }
    QString sql(const QString& s) const { return c.bd.valor("SET search_path TO empresa_empresa; " + s); }
    TDecimal campo(const char* cCampo) const { return ds->get(QString::fromLatin1(cCampo)).toDecimal(); }
    QStringList aImpresos;
};

#define PREPARA_CIERRE(f)                                                                                            \
    CierrePrueba f;                                                                                                  \
    ASSERT_TRUE(f.c.bd.ok()) << f.c.bd.error().toStdString();                                                        \
    ASSERT_TRUE(f.ok)

} // namespace

TEST(TMantCierreCaja, ZDelDiaConCifrasExactas)
{
    PREPARA_CIERRE(f);
    // X: the figures, nothing written.
    f.ds->AddNew();
    f.m->LoadDEFAULT(QStringLiteral("26"));
    EXPECT_EQ(f.ds->get("f1c").toFecha(), QDate(2026, 1, 1));
    EXPECT_EQ(f.ds->get("cajacier").toTexto().trimmed(), QStringLiteral("26"));
    ASSERT_TRUE(f.m->calculaCierre());
    const struct {
        const char* cCampo;
        const char* cValor;
    } aEsperado[] = {{"efectivo", "300"}, {"tarjeta", "200"}, {"vale", "50"},  {"totalcobro", "550"}, {"ec", "550"},
                     {"ev", "20"},        {"sv", "10"},       {"sp", "40"},    {"eb", "0"},           {"sb", "100"},
                     {"te", "570"},       {"ts", "150"},      {"saldoant", "150"}, {"ptst", "570"},   {"totalv", "580"},
                     {"totalpc", "30"}};
    for (const auto& e : aEsperado)
        EXPECT_EQ(f.campo(e.cCampo), D(e.cValor)) << e.cCampo;
    f.ds->set("ptsr", D("565"));
    EXPECT_EQ(f.m->calcDescuadre(), D("5"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag WHERE numcierre <> 0"), QStringLiteral("1"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM cierrac"), QStringLiteral("2"));
    EXPECT_TRUE(f.ui.vistos().empty());

    // Z: saved with the next number of the register and the same figures.
    ASSERT_TRUE(f.m->grabar());
    EXPECT_EQ(f.sql("SELECT ncierre || ':' || ptst || ':' || ptsr || ':' || descuadr || ':' || te || ':' || ts || ':' || "
                    "saldoant || ':' || totalv FROM cierrac WHERE caja = '26' ORDER BY ncierre DESC LIMIT 1"),
              QStringLiteral("5:570.000000:565.000000:5.000000:570.000000:150.000000:150.000000:580.000000"));
    EXPECT_EQ(f.sql("SELECT string_agg(tipodoc || seriefac || numfac, ' ' ORDER BY id) FROM histcobpag WHERE "
                    "seriecierre = '26' AND numcierre = 5"),
              QStringLiteral("SV261 SV262 SV263 ME260 MS260 EC260 SB260"));
    EXPECT_EQ(f.sql("SELECT string_agg(tipodoc || seriefac || numfac, ' ' ORDER BY id) FROM faccli WHERE "
                    "numcierre = 5"),
              QStringLiteral("SV261 SV262 SV263"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM faccli WHERE tipodoc = 'TA' AND numcierre <> 0"), QStringLiteral("0"));

    // Nothing left: the next close of the register says so and saves nothing.
    f.ds->AddNew();
    f.m->LoadDEFAULT(QStringLiteral("26"));
    EXPECT_FALSE(f.m->calculaCierre());
    ASSERT_EQ(f.ui.vistos().size(), 1u);
    EXPECT_EQ(f.ui.vistos()[0].texto, MSG_SIN_MOVIMIENTOS_CIERRE);
    EXPECT_EQ(f.ui.vistos()[0].titulo, TIT_SIN_MOVIMIENTOS_CIERRE);
    f.ui.olvidar();
    EXPECT_FALSE(f.m->grabar());
    EXPECT_TRUE(f.ui.vio(MSG_SIN_MOVIMIENTOS_CIERRE));
    f.ds->Cancel();
    EXPECT_EQ(f.sql("SELECT count(*) FROM cierrac WHERE caja = '26'"), QStringLiteral("2"));

    // The next close starts from what this one counted.
    f.ds->AddNew();
    f.m->LoadDEFAULT(QStringLiteral("26"));
    EXPECT_EQ(f.m->oCierre.getSaldoAnt(QStringLiteral("26")), D("565"));
    EXPECT_EQ(f.m->sigNumDoc(QStringLiteral("26")), 6);
    EXPECT_EQ(f.m->sigNumDoc(QStringLiteral("99")), 1);
    EXPECT_TRUE(f.m->oCierre.getSaldoAnt(QStringLiteral("99")).isZero());
    f.ds->Cancel();
}

// The close keeps the VAT of the tickets it covers: each rate with its quota
// (each ticket's slot rounded as the ticket prints it, its own rounding
// cents on its first slot) in the slots, lowest rate first, and the bases
// together; a ticket of another register or already closed does not count.
TEST(TMantCierreCaja, IvaPorTipoDeLosTickets)
{
    PREPARA_CIERRE(f);
    ASSERT_TRUE(f.c.bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "UPDATE faccli SET base1 = 247.93, iva1 = 21, tptsiva = 52.07 WHERE seriefac = '26' AND numfac = 1;"
        "UPDATE faccli SET base1 = 90.91, iva1 = 10, base2 = 100, iva2 = 0, tptsiva = 9.09 WHERE seriefac = '26' AND "
        "numfac = 2;"
        // Two lines of one rate rounded apart: the ticket's VAT is a cent above its base's.
        "UPDATE faccli SET base1 = 33.335, iva1 = 10, base2 = 33.335, iva2 = 10, tptsiva = 6.68 WHERE seriefac = '26' "
        "AND numfac = 3;"
        "UPDATE faccli SET base1 = 500, iva1 = 4, tptsiva = 20 WHERE seriefac = '27' OR numcierre <> 0;"));
    f.ds->AddNew();
    f.m->LoadDEFAULT(QStringLiteral("26"));
    ASSERT_TRUE(f.m->calculaCierre());
    const struct {
        const char* cCampo;
        const char* cValor;
    } aEsperado[] = {{"iva1emp", "0"},  {"impiva1", "0"},     {"iva2emp", "10"}, {"impiva2", "15.77"},
                     {"iva3emp", "21"}, {"impiva3", "52.07"}, {"iva4emp", "0"},  {"impiva4", "0"},
                     {"baseimp", "505.52"}};
    for (const auto& e : aEsperado)
        EXPECT_EQ(f.campo(e.cCampo), D(e.cValor)) << e.cCampo;
    f.ds->set("ptsr", D("570"));
    ASSERT_TRUE(f.m->grabar());
    EXPECT_EQ(f.sql("SELECT baseimp || ' ' || iva2emp || ' ' || impiva2 || ' ' || iva3emp || ' ' || impiva3 FROM "
                    "cierrac WHERE caja = '26' AND ncierre = 5"),
              QStringLiteral("505.520000 10.0 15.770000 21.0 52.070000"));
}

// Deleting close 5 of "26" gives back its rows and leaves close 5 of "27".
TEST(TMantCierreCaja, BorrarDevuelveSoloSusFilas)
{
    PREPARA_CIERRE(f);
    ASSERT_TRUE(f.c.bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO cierrac (caja, ncierre) VALUES "
                                "('27', 2), ('27', 3), ('27', 4)"));
    for (const char* cCaja : {"26", "27"}) {
        f.ds->AddNew();
        f.m->LoadDEFAULT(QString::fromLatin1(cCaja));
        ASSERT_TRUE(f.m->grabar()) << cCaja;
    }
    EXPECT_EQ(f.sql("SELECT string_agg(seriecierre || '/' || numcierre, ' ' ORDER BY seriecierre) FROM "
                    "(SELECT DISTINCT seriecierre, numcierre FROM histcobpag WHERE numcierre = 5) x"),
              QStringLiteral("26/5 27/5"));
    ASSERT_TRUE(f.ds->LoadReg(f.sql("SELECT id FROM cierrac WHERE caja = '26' AND ncierre = 5").toLongLong()));
    ASSERT_EQ(f.m->caja(), QStringLiteral("26"));
    ASSERT_TRUE(f.m->borrar());
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag WHERE seriecierre = '26' AND numcierre = 5"), QStringLiteral("0"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM faccli WHERE seriecierre = '26' AND numcierre = 5"), QStringLiteral("0"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag WHERE seriecierre = '27' AND numcierre = 5"), QStringLiteral("1"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM cierrac WHERE caja = '26' AND ncierre = 5"), QStringLiteral("0"));
}

// The register mask: "?" any character, what is typed otherwise stands for itself.
TEST(TMantCierreCaja, MascaraDeCajas)
{
    EXPECT_EQ(TQueryCierre::patronMascara("2?"), QStringLiteral("2_%"));
    EXPECT_EQ(TQueryCierre::patronMascara("??"), QStringLiteral("__%"));
    EXPECT_EQ(TQueryCierre::patronMascara("%_"), QStringLiteral("\\%\\_%"));
    EXPECT_EQ(TQueryCierre::patronMascara("'\\"), QStringLiteral("'\\\\%"));
    PREPARA_CIERRE(f);
    ASSERT_TRUE(f.c.bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO histcobpag (tipodoc, seriefac, "
                                "ptscobra, fechacob, hora, modulo, fpagotpv, ccaja) VALUES "
                                "('SV','2Z',7,'2026-03-10','11:00','TPV','Efectivo','570000001'),"
                                "('SV','3A',1,'2026-03-10','11:00','TPV','Efectivo','570000001')"));
    const struct {
        const char* cMascara;
        const char* cEfectivo;
    } aCasos[] = {{"26", "300"}, {"2?", "1306"}, {"??", "1307"}, {"%", "0"}, {"'", "0"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cMascara);
        f.ui.olvidar();
        f.ds->AddNew();
        f.m->LoadDEFAULT(QStringLiteral("26"));
        f.ds->set("cajacier", QString::fromLatin1(k.cMascara));
        const bool lOk = f.m->calculaCierre();
        EXPECT_EQ(lOk, D(k.cEfectivo) > TDecimal(0));
        if (lOk)
            EXPECT_EQ(f.campo("efectivo"), D(k.cEfectivo));
        else
            EXPECT_TRUE(f.ui.vio(MSG_SIN_MOVIMIENTOS_CIERRE));
        f.ds->Cancel();
    }
}

// Two terminals close register "26" at once: while the first one's save is
// open the second waits and is told to try again; after it, the second
// finds nothing left. One close owns every row, numbers never repeat, and
// its stored figures are those of the rows it marked.
TEST(TMantCierreCaja, DosCierresALaVez)
{
    PREPARA_CIERRE(f);
    TPGconnection oCon2(f.c.bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(oCon2.Connect());
    TMySQLdataset ds2(&oCon2, QStringLiteral("cierrac"));
    ASSERT_TRUE(ds2.Open());
    TMantCierreCaja m2(&oCon2, &ds2);
    for (auto [d, m] : {std::pair{f.ds.get(), f.m.get()}, std::pair{&ds2, &m2}}) {
        d->AddNew();
        m->LoadDEFAULT(QStringLiteral("26"));
        ASSERT_TRUE(m->calculaCierre());
        EXPECT_EQ(d->get("ptst").toDecimal(), D("570"));
    }
    TPGconnection* c1 = f.c.p->oMySQL.get();
    c1->BeginTrans();
    ASSERT_TRUE(f.m->grabar());
    EXPECT_FALSE(m2.grabar());
    EXPECT_TRUE(f.ui.vio(MSG_CIERRE_OCUPADO));
    ASSERT_TRUE(c1->EndTrans());
    f.ui.olvidar();
    EXPECT_FALSE(m2.grabar());
    EXPECT_TRUE(f.ui.vio(MSG_SIN_MOVIMIENTOS_CIERRE));
    ds2.Cancel();
    EXPECT_EQ(f.sql("SELECT string_agg(ncierre::text, ' ' ORDER BY ncierre) FROM cierrac WHERE caja = '26'"),
              QStringLiteral("4 5"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag WHERE seriecierre = '26' AND numcierre = 5"), QStringLiteral("7"));

    // Both saved one after the other without waiting: the second owns nothing.
    ASSERT_TRUE(f.c.bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO histcobpag (tipodoc, seriefac, "
                                "ptscobra, fechacob, hora, modulo, fpagotpv, ccaja) VALUES "
                                "('SV','26',12,'2026-03-10','12:00','TPV','Efectivo','570000001')"));
    for (auto [d, m] : {std::pair{f.ds.get(), f.m.get()}, std::pair{&ds2, &m2}}) {
        d->AddNew();
        m->LoadDEFAULT(QStringLiteral("26"));
        ASSERT_TRUE(m->calculaCierre());
    }
    f.ui.olvidar();
    ASSERT_TRUE(f.m->grabar());
    EXPECT_FALSE(m2.grabar());
    ds2.Cancel();
    EXPECT_EQ(f.sql("SELECT ncierre || ':' || efectivo || ':' || saldoant FROM cierrac WHERE caja = '26' AND ncierre = 6"),
              QStringLiteral("6:12.000000:0.000000"));
}

// The day's close of register "28": every cash movement of the day counts,
// also those stored without a time (NULL or blank), as those of a screen
// that keeps none; a cash row stored with a fraction of a cent (written
// before amounts were kept at the cent) counts at the cent, so the close
// and its difference are whole cents as they are printed.
TEST(TMantCierreCaja, DiaCompletoAlCentimo)
{
    PREPARA_CIERRE(f);
    ASSERT_TRUE(f.c.bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, hora, modulo, fpagotpv, "
        "ccaja) VALUES "
        " ('SV','28',1,1,11.965,11.965,'2026-03-10','09:00','TPV','Efectivo','570000001'),"
        " ('ME','28',0,0,50,50,'2026-03-10',NULL,'TPV','Efectivo',''),"
        " ('EC','28',4,1,40,40,'2026-03-10',NULL,'','','570000000'),"
        " ('MS','28',0,0,2.5,2.5,'2026-03-10','','TPV','Efectivo',''),"
        " ('EC','28',5,1,99,99,'2026-03-11',NULL,'','','570000000');"));
    f.ds->AddNew();
    f.m->OnPreNew(); // today, the whole day
    f.ds->set("caja", QStringLiteral("28"));
    f.ds->set("cajacier", QStringLiteral("28"));
    ASSERT_TRUE(f.m->calculaCierre()) << f.ui.textos().join(u'|').toStdString();
    const struct {
        const char* cCampo;
        const char* cValor;
    } aEsperado[] = {{"efectivo", "11.97"}, {"ev", "50"}, {"sv", "2.5"}, {"sp", "40"}, {"ptst", "19.47"}};
    for (const auto& e : aEsperado)
        EXPECT_EQ(f.campo(e.cCampo), D(e.cValor)) << e.cCampo;
    // Counted as it is typed: the difference follows, at the cent.
    f.ds->set("ptsr", D("19.46"));
    EXPECT_EQ(f.m->calcDescuadre(), D("0.01"));
    f.ds->set("ptsr", D("19.455"));
    EXPECT_EQ(f.m->calcDescuadre(), D("0.01")) << "the count is money";
    ASSERT_TRUE(f.m->grabar()) << f.ui.textos().join(u'|').toStdString();
    EXPECT_EQ(f.sql("SELECT efectivo || ':' || ptst || ':' || ptsr || ':' || descuadr FROM cierrac WHERE caja = '28'"),
              QStringLiteral("11.970000:19.470000:19.460000:0.010000"));
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag WHERE seriecierre = '28'"), QStringLiteral("4"));
    EXPECT_EQ(f.sql("SELECT coalesce(numcierre, 0) FROM histcobpag WHERE fechacob = '2026-03-11'"), QStringLiteral("0"));
}

// A database that fails is an error, not "nothing to close".
TEST(TMantCierreCaja, ErrorDeLaBaseDeDatos)
{
    PREPARA_CIERRE(f);
    ASSERT_TRUE(f.c.bd.ejecutar("SET search_path TO empresa_empresa; ALTER TABLE histcobpag RENAME COLUMN fpagotpv TO x"));
    f.ds->AddNew();
    f.m->LoadDEFAULT(QStringLiteral("26"));
    EXPECT_FALSE(f.m->calculaCierre());
    ASSERT_EQ(f.ui.vistos().size(), 1u) << f.ui.textos().join(u'|').toStdString();
    EXPECT_EQ(f.ui.vistos()[0].titulo, TIT_ERROR_CIERRE);
    EXPECT_NE(f.ui.vistos()[0].texto, MSG_SIN_MOVIMIENTOS_CIERRE);
    f.ds->Cancel();
}

TEST(TMantCierreCaja, HorasTecleadas)
{
    const struct {
        const char *cNuevo, *cAntes, *cQueda;
        int nCursor;
    } aCasos[] = {
        {"12:30", "00:00", "12:30", -1}, {"24:00", "23:00", "23:00", 1}, {"30:00", "10:00", "10:00", 0},
        {"12:60", "12:00", "12:00", 3},  {"1 :00", "10:00", "10:00", -1}, {"12:0", "12:00", "12:00", -1},
        {"23:59", "00:00", "23:59", -1},
    };
    for (const auto& k : aCasos) {
        int n = -1;
        EXPECT_EQ(TMantCierreCaja::checkHora(k.cNuevo, k.cAntes, &n), QString::fromLatin1(k.cQueda)) << k.cNuevo;
        EXPECT_EQ(n, k.nCursor) << k.cNuevo;
    }
}

// Due dates: the shares of a total (rounded to the company's decimals, the
// last one taking the rest), the amount on account, collected forms of
// payment, the payment days of the month, and the rows written with the
// database keeping the collected and pending amounts.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "documents/TGestionVtos.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QStringList importes(const TGestionVtos& g)
{
    QStringList a;
    for (const auto& v : g.aOvtos())
        a << QString::number(v->nVto) + ":" + v->importe.toString(2);
    return a;
}

} // namespace

TEST(TGestionVtos, RepartoEnPlazos)
{
    struct {
        const char* total;
        int plazos;
        QStringList esperado;
        int decimales = 2;
    } aCasos[] = {
        {"1.15", 2, {"1:0.58", "2:0.57"}},
        {"2.01", 2, {"1:1.01", "2:1.00"}},
        {"100", 3, {"1:33.33", "2:33.33", "3:33.34"}},
        {"0.02", 3, {"1:0.01", "2:0.01"}}, // the last share is 0.00 and is not made
        // Rounded up, three shares would leave the last one negative: cut instead.
        {"0.02", 4, {"4:0.02"}},
        {"-100", 3, {"1:-33.33", "2:-33.33", "3:-33.34"}},
        {"10", 1, {"1:10.00"}},
        // A company without decimals: whole shares, the last one takes the
        // cents left, however few, and is still owed.
        {"2.40", 3, {"1:1.00", "2:1.00", "3:0.40"}, 0},
        {"0.40", 1, {"1:0.40"}, 0},
    };
    for (const auto& k : aCasos) {
        TGestionVtos g("SV", "26", 1, "C1", QDate(2026, 3, 10), D(k.total), 0, 30, "3", k.plazos, 0, 0, 0, "E",
                       k.decimales);
        g.createVtos();
        EXPECT_EQ(importes(g), k.esperado) << k.total << " en " << k.plazos;
        for (const auto& v : g.aOvtos())
            EXPECT_EQ(v->sitVto, "P") << k.total << " en " << k.plazos << ": " << v->nVto;
    }
}

// Whatever the total, the number of shares and the company's decimals, they
// add up to the total, none has the other sign and each is pending.
TEST(TGestionVtos, LosPlazosSumanElTotal)
{
    QRandomGenerator r(20260310);
    for (int nDecimales : {2, 0}) {
        for (int i = 0; i < 2000; ++i) {
            const TDecimal nTotal = TDecimal(qint64(r.bounded(1, 200000))) / TDecimal(100);
            const int nPlazos = int(r.bounded(1, 13));
            TGestionVtos g("SV", "26", 1, "C1", QDate(2026, 1, 31), nTotal, 0, 30, "3", nPlazos, 0, 0, 0, "E",
                           nDecimales);
            g.createVtos();
            TDecimal nSuma;
            const std::string cCaso = nTotal.toSQL().toStdString() + "/" + std::to_string(nPlazos) + " con " +
                                      std::to_string(nDecimales) + " decimales";
            for (const auto& v : g.aOvtos()) {
                EXPECT_GT(v->importe, TDecimal(0)) << cCaso;
                EXPECT_EQ(v->importe, v->importe.round(2));
                EXPECT_EQ(v->sitVto, "P") << cCaso;
                nSuma += v->importe;
            }
            ASSERT_EQ(nSuma, nTotal) << cCaso;
        }
    }
}

TEST(TGestionVtos, ACuentaYContado)
{
    // 30 on account with deferred payment in 2 shares: the first due date is
    // the amount on account, on the document's day and settled.
    TGestionVtos g("SV", "26", 7, "C1", QDate(2026, 3, 10), D("100"), 30, 30, "3", 2);
    g.aCuenta = D("30");
    g.createVtos();
    ASSERT_EQ(importes(g), (QStringList{"1:30.00", "2:35.00", "3:35.00"}));
    EXPECT_EQ(g.getVto(1)->fecha, QDate(2026, 3, 10));
    EXPECT_EQ(g.getVto(1)->sitVto, "L");
    EXPECT_EQ(g.getVto(1)->tipocob, "E");
    EXPECT_EQ(g.getVto(2)->fecha, QDate(2026, 4, 9));
    EXPECT_EQ(g.getVto(3)->fecha, QDate(2026, 5, 9));
    EXPECT_EQ(g.getVto(2)->sitVto, "P");
    EXPECT_EQ(g.nvtos, 3);

    // More on account than the total leaves no negative due date.
    TGestionVtos m("SV", "26", 8, "C1", QDate(2026, 3, 10), D("20"), 0, 30, "1", 2);
    m.aCuenta = D("25");
    m.createVtos();
    EXPECT_EQ(importes(m), QStringList{"1:20.00"});

    // Cash: collected in full and settled; the concept of the kind.
    TGestionVtos c("SV", "26", 9, "C2", QDate(2026, 3, 10), D("12.10"), 0, 0, "2", 1, 0, 0, 0, "");
    c.createVtos();
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.getVto(1)->cobrado, D("12.10"));
    EXPECT_EQ(c.getVto(1)->pendiente, TDecimal(0));
    EXPECT_EQ(c.getVto(1)->sitVto, "L");
    EXPECT_EQ(c.getVto(1)->tipocob, "E");
    EXPECT_EQ(c.getVto(1)->descCobro, "Efectivo");
    EXPECT_EQ(c.getVto(2), nullptr);
}

TEST(TGestionVtos, DiasDePago)
{
    struct {
        QDate base;
        int dias;
        int d1, d2, d3;
        QDate esperado;
    } aCasos[] = {
        {QDate(2026, 3, 10), 30, 5, 0, 0, QDate(2026, 5, 5)},    // 9 April moves to the 5th of May
        {QDate(2026, 3, 10), 30, 5, 20, 0, QDate(2026, 4, 20)},  // the next payment day of the month
        {QDate(2026, 3, 10), 30, 0, 9, 0, QDate(2026, 4, 9)},    // a payment day on the candidate
        {QDate(2023, 3, 1), 1, 31, 0, 0, QDate(2023, 2, 28)},    // the 31st that February cannot hold
        {QDate(2024, 3, 1), 1, 31, 0, 0, QDate(2024, 2, 29)},
        {QDate(2023, 1, 1), 30, 30, 0, 0, QDate(2023, 2, 28)},   // 31 January, day 30: capped in February
        {QDate(2024, 1, 1), 30, 30, 0, 0, QDate(2024, 2, 29)},
        {QDate(2026, 12, 20), 0, 5, 0, 0, QDate(2027, 1, 5)},    // December rolls into January
        {QDate(2026, 3, 10), 30, 0, 0, 0, QDate(2026, 4, 9)},    // no payment days
    };
    for (const auto& k : aCasos) {
        TGestionVtos g("SV", "26", 1, "C1", k.base, D("1"), 0, 0, "3", 1, k.d1, k.d2, k.d3);
        EXPECT_EQ(g.ajustefvto(k.base, k.dias), k.esperado) << k.base.toString("dd/MM/yyyy").toStdString() << " + " << k.dias;
    }
    // A repeat interval of 0 puts the due dates on consecutive days.
    TGestionVtos g("SV", "26", 1, "C1", QDate(2026, 3, 10), D("3"), 5, 0, "3", 3);
    g.createVtos();
    ASSERT_EQ(g.count(), 3);
    EXPECT_EQ(g.getVto(1)->fecha, QDate(2026, 3, 15));
    EXPECT_EQ(g.getVto(2)->fecha, QDate(2026, 3, 16));
    EXPECT_EQ(g.getVto(3)->fecha, QDate(2026, 3, 17));
}

// The rows a due date writes, and the collected and pending amounts the
// database keeps from its payment rows.
TEST(TGestionVtos, FilasEscritas)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(con.Connect());
    TMySQLdataset vto(&con, "vencimientos");
    TMySQLdataset his(&con, "histcobpag");
    ASSERT_TRUE(vto.Open() && his.Open());
    TGestionVtos g("SV", "26", 3, "C1", QDate(2026, 3, 10), D("100"), 0, 30, "3", 2, 0, 0, 0, "T");
    g.createVtos();
    for (const auto& v : g.aOvtos())
        ASSERT_TRUE(v->saveVtoToSQL(vto));
    TVto cobro("SV", "26", 3, "C1", QDate(2026, 4, 1), "3", D("50"), 1, "T", D("20"));
    ASSERT_TRUE(cobro.saveHistCobToSQL(his));
    EXPECT_EQ(S(bd.valor("SELECT string_agg(nvto || ':' || fvto || ':' || ptsvto || ':' || ptscobra || ':' || ptspend "
                       "|| ':' || sitvto || ':' || tipocobr || ':' || descobro, ',' ORDER BY nvto) "
                       "FROM empresa_empresa.vencimientos")),
              "1:2026-03-10:50.000000:20.000000:30.000000:P:T:Transferenci,"
              "2:2026-04-09:50.000000:0.000000:50.000000:P:T:Transferenci");
    EXPECT_EQ(S(bd.valor("SELECT fechacob || ':' || document || ':' || ccclipro || ':' || ccaja "
                         "FROM empresa_empresa.histcobpag")),
              "2026-04-01:26:C1:570000000");
}

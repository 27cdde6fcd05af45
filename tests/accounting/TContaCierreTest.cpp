// Year end on the test database: regularisation, closing and opening on a
// worked example and on random balanced journals, the guards against doing
// a step twice or out of order, the lock against two terminals, and an
// opening written again instead of doubled.
#include "ContaPrueba.h"

#include "accounting/TContaCierre.h"
#include "support/GuionPrueba.h"

#include <random>

namespace {

// A manual entry of type "1" (or another) with its lines ("D", account, amount).
struct Apunte {
    const char* cLado;
    QString cCuenta;
    TDecimal nImporte;
};

void asiento(ContextoConta& c, TConta& o, const QDate& d, const QList<Apunte>& a, const QString& cTipo = "1")
{
    TDecimal nD, nH;
    for (const Apunte& x : a)
        (QString(x.cLado) == u"D" ? nD : nH) += x.nImporte;
    const qint64 n = o.newAsiento(d, "MANUAL", nD, nH, QString(), cTipo);
    ASSERT_GT(n, 0);
    int k = 1;
    for (const Apunte& x : a)
        k = o.newApunte(n, d, k, x.cCuenta, "manual", x.cLado, x.nImporte, cTipo);
    (void)c;
}

// The lines of the entries of a year and type, "D 600000000 600.00" in line order.
QStringList lineasTipo(ContextoConta& c, const QString& cEjercicio, const QString& cTipo)
{
    QStringList a;
    TQuery q(c.con());
    if (!q.Query("SELECT impd, imph, cconta FROM apunte WHERE ejercicio = $1 AND tipoasi = $2 ORDER BY nasi, napu",
                 {cEjercicio, cTipo}))
        return {"error"};
    for (int i = 0; i < q.nRows(); ++i) {
        const TDecimal d = q.valor(i, 0).toDecimal();
        a << (d.isZero() ? QStringLiteral("H ") : QStringLiteral("D ")) + q.valor(i, 2).toTexto().trimmed() + u' ' +
                 (d.isZero() ? q.valor(i, 1).toDecimal() : d).toString(2);
    }
    return a;
}

} // namespace

// The worked example: income 1,000 and expenses 600 give 129 a credit of
// 400; a bank at 250 is closed on the credit side and reopened on the debit
// side on 01/01 of the next year. A second run of either step is refused and
// changes nothing.
TEST(Cierre, EjemploRegularizacionCierreYApertura)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    TContaCierre o(c.con(), c.emp());
    EXPECT_EQ(o.Ejercicio, "26");
    asiento(c, o.oConta, QDate(2026, 2, 1), {{"D", "572000000", 1000}, {"H", "700000000", 1000}});
    asiento(c, o.oConta, QDate(2026, 3, 1), {{"D", "600000000", 600}, {"H", "572000000", 600}});
    asiento(c, o.oConta, QDate(2026, 4, 1), {{"D", "430000001", 150}, {"H", "572000000", 150}});

    // Closing before the regularisation is refused.
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::SinRegularizar);
    EXPECT_EQ(o.cMensaje, TContaCierre::MSG_SIN_REGULARIZAR);

    ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "26", "2"),
              (QStringList{"H 600000000 600.00", "D 700000000 1000.00", "H 129000000 400.00"}));
    EXPECT_EQ(c.valor("SELECT nasi || '/' || fasi || '/' || docasi || '/' || vieneasi || '/' || tdebeasi || '/' || "
                      "thabeasi FROM asiento WHERE tipoasi = '2'"),
              "1/2026-12-31/26/CIERRE-R/1000.000000/1000.000000");
    EXPECT_EQ(c.valor("SELECT string_agg(concepto, '|' ORDER BY napu) FROM apunte WHERE tipoasi = '2'"),
              "Regularización del ejercicio|Regularización del ejercicio|Resultado del ejercicio");
    EXPECT_TRUE(o.cMensaje.contains("400.00")) << o.cMensaje.toStdString();
    EXPECT_EQ(o.regularizar(), TContaCierre::TResultado::YaHecho);
    EXPECT_EQ(o.cMensaje, TContaCierre::MSG_YA_REGULARIZADO);

    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "26", "3"), (QStringList{"D 129000000 400.00", "H 430000001 150.00", "H 572000000 250.00"}));
    EXPECT_EQ(lineasTipo(c, "27", "0"), (QStringList{"H 129000000 400.00", "D 430000001 150.00", "D 572000000 250.00"}));
    EXPECT_EQ(c.valor("SELECT string_agg(ejercicio || '/' || tipoasi || '/' || nasi || '/' || fasi || '/' || docasi || "
                      "'/' || vieneasi || '/' || tdebeasi, ',' ORDER BY tipoasi) FROM asiento WHERE tipoasi IN "
                      "('0', '3')"),
              "27/0/1/2027-01-01/27/APERTURA/400.000000,26/3/1/2026-12-31/26/CIERRE/400.000000");
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::YaHecho);
    EXPECT_EQ(o.cMensaje, TContaCierre::MSG_YA_CERRADO);
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), "6");
    EXPECT_EQ(c.descuadres(), 0);
    // Automatic postings into the closed year are refused from now on.
    EXPECT_TRUE(o.oConta.isEjercicioCerrado("26"));
    EXPECT_TRUE(ui.vistos().empty());
}

// Edge cases: a loss goes to the debit side of 129; equal income and
// expenses give no 129 line; an expense account with opening and ordinary
// lines gives two lines; an account whose balances by type cancel gets no
// closing line; a year with nothing to post says so and writes nothing; a
// year without income or expenses can be closed without regularising; a
// year whose next year is closed already cannot be closed.
TEST(Cierre, CasosDeRegularizacionYCierre)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    {
        TContaCierre o(c.con(), c.emp());
        EXPECT_EQ(o.regularizar(), TContaCierre::TResultado::NadaQuePostear);
        EXPECT_EQ(o.cMensaje, TContaCierre::MSG_NADA_REGULARIZAR.arg("26"));
        EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::NadaQuePostear);
        EXPECT_EQ(o.cMensaje, TContaCierre::MSG_NADA_CERRAR.arg("26"));
        EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), "0");
    }
    // 2024: a loss, and an expense with an opening line.
    TContaCierre o(c.con(), c.emp());
    o.setFecha(QDate(2024, 12, 31));
    EXPECT_EQ(o.Ejercicio, "24");
    asiento(c, o.oConta, QDate(2024, 1, 1), {{"D", "600000000", 50}, {"H", "572000000", 50}}, "0");
    asiento(c, o.oConta, QDate(2024, 5, 1), {{"D", "600000000", 300}, {"H", "572000000", 300}});
    asiento(c, o.oConta, QDate(2024, 6, 1), {{"D", "572000000", 100}, {"H", "700000000", 100}});
    // 430000001: +100 ordinary and -100 opening: nothing to close.
    asiento(c, o.oConta, QDate(2024, 1, 1), {{"D", "572000000", 100}, {"H", "430000001", 100}}, "0");
    asiento(c, o.oConta, QDate(2024, 7, 1), {{"D", "430000001", 100}, {"H", "572000000", 100}});
    ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "24", "2"),
              (QStringList{"H 600000000 50.00", "H 600000000 300.00", "D 700000000 100.00", "D 129000000 250.00"}));
    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "24", "3"), (QStringList{"H 129000000 250.00", "D 572000000 250.00"}));
    EXPECT_EQ(lineasTipo(c, "25", "0"), (QStringList{"D 129000000 250.00", "H 572000000 250.00"}));

    // 2025: equal income and expenses, no line on 129.
    o.setFecha(QDate(2025, 6, 30));
    asiento(c, o.oConta, QDate(2025, 3, 1), {{"D", "600000000", 80}, {"H", "572000000", 80}});
    asiento(c, o.oConta, QDate(2025, 3, 2), {{"D", "572000000", 80}, {"H", "700000000", 80}});
    ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "25", "2"), (QStringList{"H 600000000 80.00", "D 700000000 80.00"}));

    EXPECT_TRUE(o.cMensaje.endsWith("Resultado del ejercicio: 0.00")) << o.cMensaje.toStdString();

    // 2027: only balance-sheet movements: closed without a regularisation.
    o.setFecha(QDate(2027, 12, 31));
    asiento(c, o.oConta, QDate(2027, 3, 1), {{"D", "572000000", 40}, {"H", "570000000", 40}});
    EXPECT_EQ(o.regularizar(), TContaCierre::TResultado::NadaQuePostear);
    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "27", "3"), (QStringList{"D 570000000 40.00", "H 572000000 40.00"}));

    // 2023 cannot be closed now: its opening would change 2024, closed already.
    o.setFecha(QDate(2023, 12, 31));
    asiento(c, o.oConta, QDate(2023, 3, 1), {{"D", "572000000", 40}, {"H", "570000000", 40}});
    const QString cAntes = c.valor("SELECT string_agg(ejercicio || tipoasi || nasi || ':' || tdebeasi, ',' ORDER BY "
                                   "ejercicio, tipoasi, nasi) FROM asiento");
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::YaHecho);
    EXPECT_EQ(o.cMensaje, TContaCierre::MSG_SIGUIENTE_CERRADO.arg("23", "24"));
    EXPECT_EQ(c.valor("SELECT string_agg(ejercicio || tipoasi || nasi || ':' || tdebeasi, ',' ORDER BY "
                      "ejercicio, tipoasi, nasi) FROM asiento"),
              cAntes);
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_TRUE(ui.vistos().empty());
}

// At ledger level 6 the result account is 129000.
TEST(Cierre, CuentaDeResultadoSegunElNivel)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql("UPDATE datosemp SET nivelc = '6'"));
    TDatosemp e;
    e.Load(c.con());
    TContaCierre o(c.con(), e);
    asiento(c, o.oConta, QDate(2026, 2, 1), {{"D", "572000", 70}, {"H", "700000", 70}});
    ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(lineasTipo(c, "26", "2"), (QStringList{"D 700000 70.00", "H 129000 70.00"}));
}

// A closing deleted in the journal while its opening was kept: closing again
// writes the opening again under its number, not a second one. Another
// terminal closing the same year at the same moment is told so and nothing
// is written.
TEST(Cierre, AperturaRehechaYOtroPuestoCerrando)
{
    PREPARA_CONTA(c);
    TContaCierre o(c.con(), c.emp());
    asiento(c, o.oConta, QDate(2026, 2, 1), {{"D", "572000000", 500}, {"H", "100000000", 500}});
    asiento(c, o.oConta, QDate(2027, 1, 5), {{"D", "572000000", 1}, {"H", "570000000", 1}}, "0");
    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(o.nApertura, 2);
    ASSERT_TRUE(o.oConta.delAsientoApuntes(1, "26", "3"));
    asiento(c, o.oConta, QDate(2026, 3, 1), {{"D", "572000000", 20}, {"H", "100000000", 20}});
    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(c.valor("SELECT string_agg(nasi || ':' || tdebeasi, ',' ORDER BY nasi) FROM asiento WHERE ejercicio = "
                      "'27' AND tipoasi = '0' AND vieneasi = 'APERTURA'"),
              "2:520.000000");
    EXPECT_EQ(lineasTipo(c, "27", "0"),
              (QStringList{"D 572000000 1.00", "H 570000000 1.00", "H 100000000 520.00", "D 572000000 520.00"}));
    ASSERT_TRUE(o.oConta.delAsientoApuntes(o.nAsiento, "26", "3"));

    // Another terminal holds the year.
    TPGconnection oOtro(c.bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(oOtro.Connect());
    oOtro.BeginTrans();
    TQuery q(&oOtro);
    ASSERT_TRUE(q.Query("SELECT current_schema()"));
    ASSERT_TRUE(oOtro.bloquearClave("cierre|" + q.valor(0, 0).toTexto() + "|26", 100, false));
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::Ocupado);
    EXPECT_EQ(o.cMensaje, TContaCierre::MSG_OCUPADO.arg("26"));
    EXPECT_EQ(o.regularizar(), TContaCierre::TResultado::Ocupado);
    oOtro.RollBack();
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE tipoasi = '3'"), "0");
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(c.descuadres(), 0);
}

// Property over random balanced journals: after regularising and closing,
// every account of groups 1 to 7 is at zero in the old year (groups 6 and 7
// by the regularisation, 1 to 5 by the closing), 129 carries the result
// until it is closed, and the opening of the next year holds exactly the
// balances the accounts of groups 1 to 5 had before the closing.
TEST(Cierre, PropiedadDiarioAleatorio)
{
    PREPARA_CONTA(c);
    std::mt19937 rng(20261214);
    const QStringList aCuentas{"100000000", "170000000", "210000000", "300000000", "400000001", "430000001",
                               "430000002", "472000021", "477000021", "570000000", "572000000", "600000000",
                               "621000000", "700000000", "705000000", "759000000"};
    for (int nRonda = 0; nRonda < 4; ++nRonda) {
        SCOPED_TRACE(nRonda);
        ASSERT_TRUE(c.sql("DELETE FROM apunte; DELETE FROM asiento;"));
        TContaCierre o(c.con(), c.emp());
        std::uniform_int_distribution<int> dCuenta(0, int(aCuentas.size()) - 1), dLineas(1, 4), dCent(1, 500000),
            dDia(0, 363), dTipo(0, 5);
        for (int i = 0; i < 40; ++i) {
            QList<Apunte> a;
            TDecimal nSuma;
            const int n = dLineas(rng);
            for (int k = 0; k < n; ++k) {
                const TDecimal x = TDecimal(dCent(rng)) / TDecimal(100);
                a << Apunte{k % 2 ? "H" : "D", aCuentas.at(dCuenta(rng)), x};
                nSuma += k % 2 ? -x : x;
            }
            // The last line balances the entry.
            if (!nSuma.isZero())
                a << Apunte{nSuma.sign() > 0 ? "H" : "D", aCuentas.at(dCuenta(rng)), nSuma.abs()};
            asiento(c, o.oConta, QDate(2026, 1, 1).addDays(dDia(rng)), a, dTipo(rng) == 0 ? "0" : "1");
        }
        const QString cAntes = c.valor("SELECT string_agg(cconta || ':' || s, ',' ORDER BY cconta) FROM (SELECT "
                                       "cconta, sum(impd - imph) s FROM apunte WHERE ejercicio = '26' AND "
                                       "left(cconta, 1) BETWEEN '1' AND '5' GROUP BY cconta HAVING sum(impd - imph) "
                                       "<> 0) x");
        const TDecimal nResultado = c.valorQ("SELECT coalesce(sum(imph - impd), 0) FROM apunte WHERE ejercicio = '26' "
                                             "AND left(cconta, 1) IN ('6', '7')")
                                        .toDecimal();
        ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
        EXPECT_EQ(c.valorQ("SELECT coalesce(sum(imph - impd), 0) FROM apunte WHERE ejercicio = '26' AND tipoasi = '2' "
                           "AND cconta = '129000000'")
                      .toDecimal(),
                  nResultado);
        ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho);
        EXPECT_EQ(c.valor("SELECT count(*) FROM (SELECT cconta FROM apunte WHERE ejercicio = '26' GROUP BY cconta "
                          "HAVING sum(impd - imph) <> 0) x"),
                  "0");
        // The opening reopens the balances, 129 with the year's result among them.
        QString cEsperado = cAntes;
        const QString cApertura = c.valor("SELECT string_agg(cconta || ':' || s, ',' ORDER BY cconta) FROM (SELECT "
                                          "cconta, sum(impd - imph) s FROM apunte WHERE ejercicio = '27' AND "
                                          "tipoasi = '0' AND cconta <> '129000000' GROUP BY cconta) x");
        EXPECT_EQ(cApertura, cEsperado);
        EXPECT_EQ(c.valorQ("SELECT coalesce(sum(imph - impd), 0) FROM apunte WHERE ejercicio = '27' AND cconta = "
                           "'129000000'")
                      .toDecimal(),
                  nResultado);
        EXPECT_EQ(c.descuadres(), 0);
    }
}

// A year with an entry saved unbalanced (100.00 / 90.00, as the journal lets
// it be kept) is not closed: the message names the entry and nothing is
// written; once it balances, the closing and the opening balance too.
TEST(Cierre, AsientoDescuadradoImpideElCierre)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    TContaCierre o(c.con(), c.emp());
    asiento(c, o.oConta, QDate(2026, 2, 1), {{"D", "572000000", 1000}, {"H", "700000000", 1000}});
    asiento(c, o.oConta, QDate(2026, 5, 4), {{"D", "430000001", 100}, {"H", "572000000", 90}});
    ASSERT_EQ(o.regularizar(), TContaCierre::TResultado::Hecho);
    EXPECT_EQ(o.cerrar(), TContaCierre::TResultado::Descuadrado);
    EXPECT_TRUE(o.cMensaje.contains("Asiento nº 2 (tipo 1) del 04/05/2026: Debe 100.00, Haber 90.00"))
        << o.cMensaje.toStdString();
    EXPECT_FALSE(o.cMensaje.contains("nº 1 (tipo 1)")) << o.cMensaje.toStdString();
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE tipoasi IN ('0', '3')"), "0");
    // Squared in the journal, the year closes and every entry balances.
    o.oConta.newApunte(2, QDate(2026, 5, 4), 3, "572000000", "manual", "H", 10);
    o.oConta.recalcAsientoDH("26", "1", 2);
    ASSERT_EQ(o.cerrar(), TContaCierre::TResultado::Hecho) << o.cMensaje.toStdString();
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_TRUE(ui.vistos().empty());
}

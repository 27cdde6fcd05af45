// The figures of the accounting panel: the document mask, the trial balance
// on the test database (groups total their accounts, debit equals credit at
// every level, dates, mask and entry types filter), and the statements'
// formulas: references, a reported cycle, the 551/552 rule, the sign of a
// balance-sheet line and the year's result entering 129.
#include "ContaPrueba.h"

#include "accounting/TContaPGC.h"
#include "accounting/TMantBalances.h"

#include <QSet>

namespace {

// Joins debit, credit and balance as "debit/credit/balance" at two decimals, so one string
// comparison checks all three figures of a row at once.
QString sumas(const TFilaBalance& f)
{
    return f.nDebe.toString(2) + u'/' + f.nHaber.toString(2) + u'/' + f.nSaldo.toString(2);
}

// Linear search by account code that returns the first matching row's figures; a missing code
// yields "sin fila" instead of failing, so the expectation shows which row was absent.
QString buscar(const QList<TFilaBalance>& a, const QString& c)
{
    for (const TFilaBalance& f : a)
        if (f.cCuenta == c)
            return sumas(f);
    return QStringLiteral("sin fila");
}

} // namespace

TEST(Balances, MascaraDeDocumento)
{
    struct Caso {
        const char* cMascara;
        const char* cLike;
    };
    for (const Caso& k : {Caso{"??????????", "%"}, Caso{"FC????????", "FC%"}, Caso{"A?B??", "A_B%"},
                          Caso{"", "%"}, Caso{"50%", "50\\%%"}, Caso{"A_?", "A\\_%"}})
        EXPECT_EQ(TMantBalances::getLIKE(k.cMascara), k.cLike) << k.cMascara;
}

TEST(Balances, SumasYSaldos)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    // Creates the entry header with zero totals, then adds its lines. newApunte returns the next
    // line number, which is chained through k so the lines are numbered 1, 2, 3.
    auto asiento = [&](const QDate& d, const QString& cTipo, const QString& cDoc,
                       const QList<std::tuple<const char*, const char*, int>>& a) {
        const qint64 n = o.newAsiento(d, cDoc, 0, 0, QString(), cTipo);
        int k = 1;
        for (const auto& [cLado, cCuenta, nImporte] : a)
            k = o.newApunte(n, d, k, cCuenta, "x", cLado, nImporte, cTipo);
    };
    // A sale in the range: 430000001 debit 121 against 700000000 credit 100 and 477000021 credit
    // 21.
    asiento(QDate(2026, 2, 1), "1", "FC0001", {{"D", "430000001", 121}, {"H", "700000000", 100}, {"H", "477000021", 21}});
    // A receipt whose document AB1X matches the mask "A?1?" used further down.
    asiento(QDate(2026, 3, 1), "1", "AB1X", {{"D", "572000000", 50}, {"H", "430000002", 50}});
    // The opening entry (type "0"), which lSaldoInicial includes or leaves out.
    asiento(QDate(2026, 1, 1), "0", "APER", {{"D", "430000002", 80}, {"H", "100000000", 80}});
    // Dated in 2025, outside dDesde..dHasta, so 431 and its account total zero.
    asiento(QDate(2025, 12, 1), "1", "FC0002", {{"D", "431000001", 10}, {"H", "700000000", 10}});

    // Level 9 makes the nine-character codes the accounts and shorter codes their groups.
    TMantBalances b(c.con(), 9);
    b.dDesde = QDate(2026, 1, 1);
    b.dHasta = QDate(2026, 12, 31);
    ASSERT_TRUE(b.calcSaldos());
    const QList<TFilaBalance>& a = b.aDatosOriginales;
    // 43, 430 and 4300 all total 430000001 (121 debit) plus 430000002 (80 debit, 50 credit):
    // 201/50, balance 151.
    for (const char* g : {"43", "430", "4300"})
        EXPECT_EQ(buscar(a, g), "201.00/50.00/151.00") << g;
    // Group 4 adds the 21 credit of 477000021 to group 43: 201/71, balance 130.
    EXPECT_EQ(buscar(a, "4"), "201.00/71.00/130.00");
    EXPECT_EQ(buscar(a, "431"), "0.00/0.00/0.00");
    EXPECT_EQ(buscar(a, "430000002"), "80.00/50.00/30.00");
    // Debit equals credit at every level.
    for (int n : {1, 2, 3, 9}) {
        TDecimal d, h;
        for (const TFilaBalance& f : b.filtrar(n, QChar(), false)) {
            d += f.nDebe;
            h += f.nHaber;
        }
        EXPECT_EQ(d, h) << n;
        // Each level's debits are 121 + 50 + 80 = 251; the 2025 entry stays out.
        EXPECT_EQ(d, TDecimal(251)) << n;
    }
    // Level 0 returns every row, groups and accounts alike.
    EXPECT_EQ(b.filtrar(0, QChar(), false).size(), a.size());
    // Level 9 under group 4 leaves the three accounts that moved in the range: 430000001,
    // 430000002 and 477000021. The first of them in order is 430000001.
    const QList<TFilaBalance> aCon4 = b.filtrar(9, u'4', true);
    ASSERT_EQ(aCon4.size(), 3);
    EXPECT_EQ(aCon4.first().cCuenta, "430000001");

    struct Filtro {
        const char* cMascara;
        bool lInicial;
        const char* c43;
    };
    for (const Filtro& k : {Filtro{"??????????", false, "121.00/50.00/71.00"}, Filtro{"FC????????", true, "121.00/0.00/121.00"},
                            Filtro{"A?1?", true, "0.00/50.00/-50.00"}}) {
        SCOPED_TRACE(k.cMascara);
        b.cMascara = k.cMascara;
        b.lSaldoInicial = k.lInicial;
        ASSERT_TRUE(b.calcSaldos());
        EXPECT_EQ(buscar(b.aDatosOriginales, "43"), k.c43);
    }
    // With the chart of accounts emptied, the computation reports failure.
    ASSERT_TRUE(c.sql("DELETE FROM cuentas"));
    EXPECT_FALSE(b.calcSaldos());
}

// Groups from accounts with the same prefix sums on a chart made by hand.
TEST(Balances, GruposDesdeLasCuentas)
{
    // Rows given out of order: "43000" comes last and carries its own debit of 100, and every
    // balance starts at 0.
    QList<TFilaBalance> a{{"4", "", 0, 0, 0},          {"43", "", 0, 0, 0},         {"430", "", 0, 0, 0},
                          {"430000001", "", 5, 1, 0},  {"430000009", "", 7, 0, 0},  {"431000001", "", 0, 2, 0},
                          {"44", "", 0, 0, 0},         {"5", "", 0, 0, 0},          {"43000", "", 100, 0, 0}};
    // Each shorter code is overwritten with the sums of the level-9 accounts that start with it,
    // and its balance is set to debit minus credit. Group 4 is 5 + 7 = 12 debit and 1 + 2 = 3
    // credit, balance 9.
    TMantBalances::sumarGrupos(a, 9);
    EXPECT_EQ(sumas(a.at(0)), "12.00/3.00/9.00");
    EXPECT_EQ(sumas(a.at(1)), "12.00/3.00/9.00");
    // Group 430 takes only 430000001 and 430000009: 12/1/11. The 2 credited to 431000001 stays
    // out.
    EXPECT_EQ(sumas(a.at(2)), "12.00/1.00/11.00");
    EXPECT_EQ(sumas(a.at(6)), "0.00/0.00/0.00");
    EXPECT_EQ(sumas(a.at(7)), "0.00/0.00/0.00");
    // A code of 5 characters at level 9 is a group of the accounts under it.
    EXPECT_EQ(sumas(a.at(8)), "12.00/1.00/11.00");
}

TEST(Balances, FormulasYEstados)
{
    struct Termino {
        int nSigno;
        const char* c;
        bool lCodigo;
    };
    struct Caso {
        const char* cFormula;
        QList<Termino> a;
    };
    // A term that is all digits is an account code; any other term names another line. A missing
    // leading sign means '+', spaces are ignored, and an empty formula gives no terms.
    for (const Caso& k : {Caso{"+600+601-609", {{1, "600", true}, {1, "601", true}, {-1, "609", true}}},
                          Caso{"600-A1", {{1, "600", true}, {-1, "A1", false}}},
                          Caso{" - 0X + 7 ", {{-1, "0X", false}, {1, "7", true}}}, Caso{"", {}}}) {
        SCOPED_TRACE(k.cFormula);
        const auto a = TMantBalances::interpretaFormula(k.cFormula);
        ASSERT_EQ(a.size(), k.a.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a.at(i).nSigno, k.a.at(i).nSigno);
            EXPECT_EQ(a.at(i).cTermino, k.a.at(i).c);
            EXPECT_EQ(a.at(i).lCodigo, k.a.at(i).lCodigo);
        }
    }

    // With no connection, setDatos supplies the rows, so the statements are computed without a
    // database.
    TMantBalances b(nullptr, 9);
    b.setDatos({{"129", "Resultado", 0, 0, 0},
                {"520", "Deudas", 0, 0, 0},
                {"520000000", "Deuda", 0, 100, 0},
                {"551", "Cuenta corriente", 0, 0, 0},
                {"551000000", "Socio", 50, 20, 0},
                {"572", "Bancos", 0, 0, 0},
                {"572000000", "Banco", 300, 0, 0},
                {"600", "Compras", 0, 0, 0},
                {"600000000", "Compras", 400, 0, 0},
                {"700", "Ventas", 0, 0, 0},
                {"700000000", "Ventas", 0, 1000, 0}});
    // Each row's balance becomes debit minus credit. For example, 700000000 gets -1000, 520000000
    // gets -100 and 551000000 gets 30.
    for (TFilaBalance& f : b.aDatosOriginales)
        f.nSaldo = f.nDebe - f.nHaber;

    // Profit and loss: income positive; a reference takes what its line has
    // so far (a later line counts 0); the breakdown under a line.
    const QList<TFilaEstado> p = b.calculaExplota({{"A", "Ingresos", "+700", "", "", ""},
                                                   {"B", "Gastos", "+600", "", "", "N"},
                                                   {"C", "Resultado", "+A+B+Z", "", "", "N"},
                                                   {"Z", "Más tarde", "+700", "", "", "N"}},
                                                  3);
    QStringList aP;
    for (const TFilaEstado& f : p)
        aP << QString::number(f.nNivel) + u' ' + f.cGrupo + u' ' + f.nImporte.toString(2);
    // Income shows as a positive figure: 700 has balance -1000 and shows 1000, 600 has 400 and
    // shows -400. Line A has no "N" in its last field, so its group 700 (level 2) and account
    // (level 3) follow it. C adds A and B plus Z, which comes later and counts 0, giving 1000 -
    // 400 + 0 = 600.
    EXPECT_EQ(aP, (QStringList{"1 A 1000.00", "2 700 1000.00", "3 700000000 1000.00", "1 B -400.00", "1 C 600.00",
                               "1 Z 1000.00"}));
    // Breakdown rows are indented by level: 12 spaces and '-' for a group, 14 spaces and '.' for
    // an account.
    EXPECT_EQ(p.at(1).cDescribe, QString(12, u' ') + "-Ventas");
    EXPECT_EQ(p.at(2).cDescribe, QString(14, u' ') + ".Ventas");

    // Balance sheet: references expanded with their signs, the cycle
    // reported and counted 0, 551 by side, the sign by segunsal, and the
    // year's result in 129 for this computation only.
    const QList<TFilaEstado> s = b.calculaBalanceSituacion({{"A1", "", "+572", "A", "S", "N"},
                                                            {"B2", "", "+572-520", "A", "S", "N"},
                                                            {"C3", "", "+A1-B2", "A", "S", "N"},
                                                            {"D4", "", "+E5", "A", "S", "N"},
                                                            {"E5", "", "+D4+572", "A", "S", "N"},
                                                            {"F6", "", "+F6", "A", "S", "N"},
                                                            {"G7", "", "+551", "A", "S", "N"},
                                                            {"H8", "", "+551", "P", "S", "N"},
                                                            {"I9", "", "+572", "P", "", "N"},
                                                            {"R", "", "+129", "P", "", "N"}},
                                                           1, TDecimal(600));
    QStringList aS;
    for (const TFilaEstado& f : s)
        aS << f.cGrupo + u' ' + f.nImporte.toString(2);
    // B2 is 300 + 100, because subtracting 520's balance of -100 adds 100. C3 is 300 - 400. In the
    // cycle, D4 and E5 each count the other as 0 and keep only 572's 300, and F6, which refers to
    // itself, is 0. 551 gives its debit of 50 on the asset side and its credit, as -20, on the
    // liability side. I9 lacks "S" and shows 572 negated as -300. R shows 129 carrying the year's
    // result of 600.
    EXPECT_EQ(aS, (QStringList{"A1 300.00", "B2 400.00", "C3 -100.00", "D4 300.00", "E5 300.00", "F6 0.00",
                               "G7 50.00", "H8 -20.00", "I9 -300.00", "R 600.00"}));
    EXPECT_FALSE(b.aCiclos.isEmpty());
    // Each cycle is reported as the chain of lines that leads back to where it started.
    EXPECT_TRUE(b.aCiclos.contains("D4 > E5 > D4")) << b.aCiclos.join(" | ").toStdString();
    EXPECT_TRUE(b.aCiclos.contains("F6 > F6")) << b.aCiclos.join(" | ").toStdString();
    // The result was added to 129 only inside the computation; the stored row keeps its zeros.
    EXPECT_EQ(buscar(b.aDatosOriginales, "129"), "0.00/0.00/0.00");
}

// The ledger of an account: its lines with the running balance; grouped by
// document, the two dues documented by one bill become one line.
TEST(Balances, MayorDeUnaCuenta)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, tfaccl, netofcli, "
                      "base1, iva1) VALUES ('SV', 'A', 1, '2026-03-10', 'A1', 'C1', 'N', 121, 100, 100, 21);"
                      "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, tipocobr, numdoc, "
                      "ccclipro, ccaja, sitvto, nremesa) VALUES "
                      "('SV', 'A', 1, 1, '2026-04-10', 60.5, 'L', 'L-5', 'C1', '572000001', 'P', 0),"
                      "('SV', 'A', 1, 2, '2026-05-10', 60.5, 'L', 'L-5', 'C1', '572000001', 'P', 0);"));
    ASSERT_TRUE(c.conta().fraVenta("A", 1, false));
    TMantBalances b(c.con(), 9);
    b.dDesde = QDate(2026, 1, 1);
    b.dHasta = QDate(2026, 12, 31);
    auto texto = [](const QList<TFilaMayor>& a) {
        QStringList r;
        for (const TFilaMayor& f : a)
            r << f.cDocumento + u'|' + QString::number(f.nAsiento) + u'|' + f.cConcepto.left(19) + u'|' +
                     f.nDebe.toString(2) + u'|' + f.nHaber.toString(2) + u'|' + f.nSaldo.toString(2);
        return r;
    };
    EXPECT_EQ(texto(b.mayor("430000001", false)),
              (QStringList{"A1|1|Ntra. Fra. A/     1|121.00|0.00|121.00", "A1|2|Fra: A/     1V1 (Le|0.00|60.50|60.50",
                           "A1|3|Fra: A/     1V2 (Le|0.00|60.50|0.00"}));
    EXPECT_EQ(texto(b.mayor("430000001", true)),
              (QStringList{"A1|1|Ntra. Fra. A/     1|121.00|0.00|121.00",
                           "*|0|Asignación de Letra|0.00|121.00|0.00"}));
    EXPECT_EQ(b.mayor("430000001", true).last().cConcepto, "Asignación de Letra Nº:L-5");
    b.cMascara = "X?????????";
    EXPECT_TRUE(b.mayor("430000001", false).isEmpty());
    EXPECT_EQ(b.mayor("430000001", true).size(), 2);
    EXPECT_TRUE(b.mayor("430", false).isEmpty());
}

// The program's templates against the general chart: every account of
// groups 1 to 5 lands in exactly one balance-sheet line (the current
// accounts of either side in one line of each side), every account of
// groups 6 and 7 in one profit-and-loss line, and every code a template
// names is in the chart. On a balanced journal touching every account the
// assets then equal equity plus liabilities in each programme.
TEST(Balances, PlantillasCubrenElPlanGeneral)
{
    // Pairs of a chart code and its name.
    const QList<QPair<QString, QString>> aPlan = TContaPGC::gruposPlan();
    QSet<QString> aCodigos;
    for (const auto& g : aPlan)
        aCodigos.insert(g.first);
    // The deepest codes of the chart: the groups under which accounts are opened.
    QStringList aHojas;
    // A code is a leaf when no other code of the chart starts with it. Single-character codes are
    // left out.
    for (const auto& g : aPlan) {
        bool lHoja = true;
        for (const auto& o : aPlan)
            if (o.first != g.first && o.first.startsWith(g.first))
                lHoja = false;
        if (lHoja && g.first.size() > 1)
            aHojas << g.first;
    }
    ASSERT_GT(aHojas.size(), 400);
    // Keeps the template rows of one programme as the lines the statement functions take.
    auto lineas = [](const QList<TFilaPlantilla>& a, int nPrograma) {
        QList<TLineaPlantilla> r;
        for (const TFilaPlantilla& f : a)
            if (f.nPrograma == nPrograma)
                r << TLineaPlantilla{f.cGrupo, f.cDescribe, f.cCuentas, f.cAp, f.cSegunsal, f.cDesglose};
        return r;
    };

    // A balanced journal: every account with its own debit and credit, the
    // difference to the bank.
    QList<TFilaBalance> aFilas;
    TDecimal nDiferencia, nResultado;
    int k = 0;
    // Every chart code enters as a zero row, so there is a group row for each prefix.
    for (const auto& g : aPlan)
        aFilas << TFilaBalance{g.first, g.second, 0, 0, 0};
    for (const QString& h : aHojas) {
        ++k;
        // Amounts that vary with the leaf and are never zero. For example, k = 1 gives debit 38
        // and credit 54. Each leaf account is its code padded with '0' to nine characters.
        const TDecimal d((k * 37) % 500 + 1), n((k * 53) % 450 + 1);
        aFilas << TFilaBalance{h.leftJustified(9, u'0'), h, d, n, 0};
        nDiferencia += d - n;
        if (h.startsWith(u'6') || h.startsWith(u'7'))
            nResultado -= d - n;
    }
    // The bank takes the whole difference as credit, which may be negative, so total debit equals
    // total credit.
    aFilas << TFilaBalance{QStringLiteral("572999999"), QStringLiteral("Cuadre"), 0, nDiferencia, 0};
    for (TFilaBalance& f : aFilas)
        f.nSaldo = f.nDebe - f.nHaber;
    TMantBalances b(nullptr, 9);
    b.setDatos(aFilas);

    for (int nPrograma : {1, 2, 3}) {
        SCOPED_TRACE(nPrograma);
        const QList<TLineaPlantilla> aBalance = lineas(TMantBalances::plantillaBalance(), nPrograma);
        const QList<TLineaPlantilla> aExplota = lineas(TMantBalances::plantillaExplota(), nPrograma);
        ASSERT_FALSE(aBalance.isEmpty());
        ASSERT_FALSE(aExplota.isEmpty());
        // Only code terms are checked; references to other lines are not chart codes.
        for (const TLineaPlantilla& l : aBalance + aExplota)
            for (const auto& t : TMantBalances::interpretaFormula(l.cFormula))
                if (t.lCodigo) {
                    EXPECT_TRUE(aCodigos.contains(t.cTermino)) << l.cGrupo.toStdString() << " " << t.cTermino.toStdString();
                }
        for (const QString& h : aHojas) {
            // Groups 1 to 5 are checked against the balance sheet, and the rest against profit and
            // loss.
            const bool lBalance = h.at(0) <= u'5';
            // Each line's share of the account: the signs of the terms it falls under.
            QStringList aDonde;
            for (const TLineaPlantilla& l : lBalance ? aBalance : aExplota) {
                int n = 0;
                for (const auto& t : TMantBalances::interpretaFormula(l.cFormula))
                    if (t.lCodigo && h.startsWith(t.cTermino))
                        n += t.nSigno;
                if (n != 0)
                    aDonde << (n == 1 ? QString() : QStringLiteral("%1 veces ").arg(n)) + l.cAp + l.cGrupo;
            }
            QStringList aEsperado{QStringLiteral("*")};
            if (lBalance && TMantBalances::esCuentaDosLados(h))
                aEsperado = {QStringLiteral("A*"), QStringLiteral("P*")};
            bool lBien = aDonde.size() == aEsperado.size();
            for (int i = 0; lBien && i < aDonde.size(); ++i)
                lBien = !aDonde.at(i).contains(u' ') && (aEsperado.at(i) == u"*" || aDonde.at(i).startsWith(aEsperado.at(i).at(0)));
            EXPECT_TRUE(lBien) << h.toStdString() << ": " << aDonde.join(u',').toStdString();
        }

        const QList<TFilaEstado> p = b.calculaExplota(aExplota, 1);
        ASSERT_FALSE(p.isEmpty());
        // The last line of profit and loss is the year's result, which is then passed to the
        // balance sheet to enter 129.
        EXPECT_EQ(p.last().nImporte, nResultado);
        TDecimal nActivo, nPasivo;
        for (const TFilaEstado& x : b.calculaBalanceSituacion(aBalance, 1, p.last().nImporte))
            if (x.cDescribe.startsWith(QStringLiteral("TOTAL")))
                (x.cAp == u"A" ? nActivo : nPasivo) = x.nImporte;
        EXPECT_FALSE(nActivo.isZero());
        EXPECT_EQ(nActivo, nPasivo);
        EXPECT_TRUE(b.aCiclos.isEmpty());
    }
}

// The posting base on the test database: the chart and its names, the
// account of a customer or supplier, entry numbers per year and type (two
// terminals at once), entries rewritten in place and refused in a closed
// fiscal year.
#include "ContaPrueba.h"

#include "accounting/TContaFra.h"
#include "accounting/TContaPGC.h"
#include "accounting/TContaSaldoMes.h"
#include "documents/TVieneasi.h"
#include "support/GuionPrueba.h"

#include <atomic>
#include <thread>

TEST(Cuentas, PuntoAutocompleta)
{
    struct Caso {
        const char* cCodigo;
        int nNivel;
        const char* cEsperado;
    };
    for (const Caso& c : {Caso{"43.1", 9, "430000001"}, Caso{"572.12", 9, "572000012"}, Caso{"7.1", 9, "700000001"},
                          Caso{"430000001", 9, "430000001"}, Caso{"43.1", 6, "430001"}, Caso{".5", 9, "000000005"},
                          Caso{"57.", 9, "570000000"}})
        EXPECT_EQ(S(TContaPGC::checkPunto(T(c.cCodigo), c.nNivel)), c.cEsperado) << c.cCodigo;
}

// A chart without groups gets them all at the first posting object; an
// account is named after what it is: bills, notes and discounted bills after
// their customer's account, other codes after the name given or their
// deepest group; codes that do not qualify are never created.
TEST(Cuentas, GruposYNombresDeCuentasNuevas)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    ASSERT_TRUE(c.sql("DELETE FROM cuentas; INSERT INTO cuentas (cconta, desconta) VALUES ('570000000', 'Caja')"));
    TConta o(c.con(), c.emp());
    EXPECT_EQ(c.valor("SELECT count(*) FROM cuentas WHERE length(trim(cconta)) < 5"),
              QString::number(TContaPGC::gruposPlan().size()));
    EXPECT_GT(TContaPGC::gruposPlan().size(), 800);
    EXPECT_EQ(c.valor("SELECT count(*) FROM cuentas WHERE length(trim(cconta)) = 1"), "7");
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '430'"), "Clientes");
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '5208'"), "Deudas por efectos descontados");
    const QString cGrupo4300 = c.valor("SELECT desconta FROM cuentas WHERE cconta = '4300'");
    ASSERT_FALSE(cGrupo4300.isEmpty());

    TContaPGC& pgc = o.pgc();
    ASSERT_TRUE(pgc.checkCuentaPlan("430000123", "Bar Ciento Veintitrés"));
    struct Caso {
        const char* cCuenta;
        const char* cNombre;
        bool lCreada;
        QString cEsperado;
    };
    const QList<Caso> aCasos{
        {"431000123", "", true, "(Letra) Bar Ciento Veintitrés"},
        {"431100123", "", true, "(Desc.Efecto) Bar Ciento Veintitrés"},
        {"432000123", "ignorado", true, "(Pagaré) Bar Ciento Veintitrés"},
        {"430000124", "", true, cGrupo4300},
        {"572000001", "Banco Uno", true, "Banco Uno"},
        {"431000999", "", true, "(Letra) "},
        {"800000001", "Fuera", false, ""},
        {"43000012", "Corta", false, ""},
        {"430", "Grupo", false, "Clientes"},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cCuenta);
        EXPECT_EQ(pgc.checkCuentaPlan(T(k.cCuenta), T(k.cNombre)), k.lCreada);
        EXPECT_EQ(S(c.valor(QStringLiteral("SELECT desconta FROM cuentas WHERE cconta = '%1'").arg(k.cCuenta))),
                  S(k.cEsperado));
    }
    // A stored name stays when no name is given, and is replaced by a given one.
    EXPECT_TRUE(pgc.checkCuentaPlan("572000001"));
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '572000001'"), "Banco Uno");
    EXPECT_TRUE(pgc.checkCuentaPlan("572000001", "Banco Dos"));
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '572000001'"), "Banco Dos");

    // Deleting: a group is refused; an account is deleted after the question.
    ui.responder(true);
    EXPECT_FALSE(pgc.delCuenta("430", "Clientes"));
    EXPECT_EQ(S(ui.vistos().back().texto), "No se puede borrar un Grupo del Plan Contable");
    EXPECT_TRUE(pgc.delCuenta("430000124", cGrupo4300));
    EXPECT_EQ(c.valor("SELECT count(*) FROM cuentas WHERE cconta = '430000124'"), "0");

    // Renaming a group is refused before its dialog opens, with one message.
    const size_t nVistos = ui.vistos().size();
    QString cNombre = "Otro nombre";
    EXPECT_FALSE(pgc.modiCuenta("430", cNombre));
    ASSERT_EQ(ui.vistos().size(), nVistos + 1);
    EXPECT_EQ(S(ui.vistos().back().texto), "No se puede modificar un Grupo del Plan Contable");
    EXPECT_EQ(S(cNombre), "Otro nombre");
}

// The ledger account of a customer or supplier: its own when it has the
// ledger length and the right group, else the group's default account.
TEST(Cuentas, CuentaDelClienteYDelProveedor)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql("INSERT INTO cliente (codigoc, rsocialc, cuentac) VALUES ('C3', 'Corta', '43000003'), "
                      "('C4', 'Otro grupo', '440000004'), ('C5', 'Sin cuenta', '')"));
    TConta o(c.con(), c.emp());
    struct Caso {
        const char* cCodigo;
        const char* cCuenta;
        const char* cNombre;
    };
    for (const Caso& k : {Caso{"C1", "430000001", "Cliente Uno"}, Caso{"C3", "430000000", "Corta"},
                          Caso{"C4", "430000000", "Otro grupo"}, Caso{"C5", "430000000", "Sin cuenta"},
                          Caso{"NADIE", "430000000", ""}}) {
        QString cNombre;
        EXPECT_EQ(S(o.getCCcliente(T(k.cCodigo), &cNombre, true)), k.cCuenta) << k.cCodigo;
        EXPECT_EQ(S(cNombre), k.cNombre) << k.cCodigo;
    }
    EXPECT_EQ(c.valor("SELECT desconta FROM cuentas WHERE cconta = '430000001'"), "Cliente Uno");
    // The default account is not named after whoever used it.
    EXPECT_NE(c.valor("SELECT desconta FROM cuentas WHERE cconta = '430000000'"), "Sin cuenta");
    EXPECT_EQ(S(o.getCCprovee("P1")), "400000001");
    EXPECT_EQ(S(o.getCCprovee("P2")), "410000002");
    EXPECT_EQ(S(o.getCCprovee("NADIE")), "400000000");
}

// Numbers restart at 1 for each type in each fiscal year; the header and its
// lines carry the year of the date; a zero line is left out and the next
// takes its number; amounts are rounded to cents.
TEST(Asientos, NumeracionPorEjercicioYTipo)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    EXPECT_EQ(o.newAsiento(QDate(2024, 5, 1), "D1", 0, 0, "X1"), 1);
    EXPECT_EQ(o.newAsiento(QDate(2024, 6, 1), "D2", 0, 0, "X2"), 2);
    EXPECT_EQ(o.newAsiento(QDate(2025, 1, 2), "D3", 0, 0, "X3"), 1);
    EXPECT_EQ(o.newAsiento(QDate(2025, 1, 2), "D4", 0, 0, "X4", "0"), 1);
    EXPECT_EQ(o.newAsiento(QDate(2025, 1, 3), "D5", 0, 0, "X5"), 2);
    EXPECT_EQ(o.sigNumAsiento("25"), 3);
    EXPECT_EQ(o.sigNumAsiento("25", "0"), 2);

    int n = 1;
    n = o.newApunte(2, QDate(2025, 1, 3), n, "570000000", "uno", "D", TDecimal::val("10.005"));
    n = o.newApunte(2, QDate(2025, 1, 3), n, "700000000", "cero", "H", TDecimal::val("0.004"));
    n = o.newApunte(2, QDate(2025, 1, 3), n, "700000000", "dos", "H", TDecimal::val("10.01"));
    EXPECT_EQ(n, 3);
    o.recalcAsientoDH("25", "1", 2);
    EXPECT_EQ(c.valor("SELECT string_agg(napu || ':' || ejercicio || ':' || impd || ':' || imph, ',' ORDER BY napu) "
                      "FROM apunte WHERE nasi = 2 AND tipoasi = '1'"),
              "1:25:10.010000:0.000000,2:25:0.000000:10.010000");
    EXPECT_EQ(c.valor("SELECT tdebeasi || '/' || thabeasi FROM asiento WHERE ejercicio = '25' AND tipoasi = '1' AND "
                      "nasi = 2"),
              "10.010000/10.010000");
}

// A number another writer took without the series lock (an entry typed or
// imported meanwhile) is skipped inside the same transaction: the header
// takes the next one, nothing fails and the transaction goes on.
TEST(Asientos, NumeroTomadoFueraDelCerrojo)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    c.con()->BeginTrans();
    const qsizetype nErrores = c.con()->aErrores().size();
    EXPECT_EQ(o.newAsiento(QDate(2026, 5, 1), "D1", 0, 0, "X1"), 1);
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, vieneasi) VALUES ('26', '1', 2, "
                      "'2026-05-01', 'OTRO', '')"));
    EXPECT_EQ(o.newAsiento(QDate(2026, 5, 2), "D2", 0, 0, "X2"), 3);
    EXPECT_EQ(o.newAsiento(QDate(2026, 5, 3), "D3", 0, 0, "X3"), 4);
    EXPECT_TRUE(c.con()->TerminarTrans(true, nErrores));
    EXPECT_EQ(c.valor("SELECT string_agg(nasi || ':' || trim(docasi), ',' ORDER BY nasi) FROM asiento WHERE ejercicio = "
                      "'26' AND tipoasi = '1'"),
              "1:D1,2:OTRO,3:D2,4:D3");
}

// Two terminals posting at once take numbers of one sequence: none is taken
// twice, none fails, none is skipped.
TEST(Asientos, DosTerminalesALaVezNoChocan)
{
    PREPARA_CONTA(c);
    { TConta o(c.con(), c.emp()); } // the chart's groups, before the terminals start
    constexpr int nPorTerminal = 25;
    std::atomic<int> nFallos{0};
    auto terminal = [&](int nTerminal) {
        TPGconnection oCon(c.bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon.Connect()) {
            ++nFallos;
            return;
        }
        TSinAlertas s(oCon);
        TConta o(&oCon, c.emp());
        for (int i = 0; i < nPorTerminal; ++i) {
            oCon.BeginTrans();
            const qsizetype nErrores = oCon.aErrores().size();
            TAsientoAuto a{QStringLiteral("MB26%1").arg(nTerminal * 1000 + i, 8, 10, QChar(u'0')), QDate(2026, 3, 1),
                           QStringLiteral("T%1").arg(nTerminal), {}};
            a.linea("570000000", "cobro", true, TDecimal(10 + i));
            a.linea("572000000", "cobro", false, TDecimal(10 + i));
            const bool lGrabado = o.grabarAsiento(a);
            if (!oCon.TerminarTrans(lGrabado, nErrores) || !lGrabado)
                ++nFallos;
        }
    };
    std::thread t1(terminal, 1);
    std::thread t2(terminal, 2);
    t1.join();
    t2.join();
    EXPECT_EQ(nFallos.load(), 0);
    EXPECT_EQ(c.valor("SELECT count(*) || '/' || count(DISTINCT nasi) || '/' || min(nasi) || '/' || max(nasi) FROM "
                      "asiento WHERE ejercicio = '26' AND tipoasi = '1'"),
              QStringLiteral("%1/%1/1/%1").arg(2 * nPorTerminal));
    EXPECT_EQ(c.descuadres(), 0);
}

// The posting pattern: the entry of a key keeps its number when posted
// again; moved to another year it is numbered there; its lines are replaced.
TEST(Asientos, RepostearReescribeEnSuNumero)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    auto asiento = [](const QDate& d, int nImporte) {
        TAsientoAuto a{"MB2600000001", d, "DOC", {}};
        a.linea("570000000", "mov", true, TDecimal(nImporte));
        a.linea("572000000", "mov", false, TDecimal(nImporte));
        return a;
    };
    ASSERT_TRUE(o.grabarAsiento(asiento(QDate(2026, 2, 1), 5)));
    ASSERT_EQ(o.newAsiento(QDate(2026, 2, 2), "OTRO", 0, 0, "OTRA"), 2);
    ASSERT_TRUE(o.grabarAsiento(asiento(QDate(2026, 2, 3), 7)));
    EXPECT_EQ(c.valor("SELECT ejercicio || '/' || nasi || '/' || fasi FROM asiento WHERE vieneasi = 'MB2600000001'"),
              "26/1/2026-02-03");
    EXPECT_EQ(c.lineas("MB2600000001"), (QStringList{"D 570000000 7.00", "H 572000000 7.00"}));
    ASSERT_TRUE(o.grabarAsiento(asiento(QDate(2025, 12, 30), 9)));
    EXPECT_EQ(c.valor("SELECT string_agg(ejercicio || '/' || nasi, ',') FROM asiento WHERE vieneasi = "
                      "'MB2600000001'"),
              "25/1");
    EXPECT_EQ(c.valor("SELECT string_agg(DISTINCT ejercicio, ',') FROM apunte WHERE nasi = 1"), "25");
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_TRUE(o.delAsientosVieneasi("MB2600000001"));
    EXPECT_FALSE(o.delAsientosVieneasi("MB2600000001"));
    EXPECT_FALSE(o.delAsientosVieneasi("  "));
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte"), "0");
}

// A fiscal year with a closing entry keeps its automatic entries: posting,
// changing or deleting them is refused with one message, and nothing moves.
TEST(Asientos, EjercicioCerradoRechaza)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    ASSERT_TRUE(c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, tfaccl, netofcli, "
                      "base1, iva1) VALUES ('SV', 'A', 1, '2025-06-01', 'A000001', 'C1', 'N', 121, 100, 100, 21)"));
    ASSERT_TRUE(c.conta().fraVenta("A", 1, false));
    EXPECT_TRUE(ui.vistos().empty());
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES ('25', '3', 1, "
                      "'2025-12-31', 'CIERRE')"));
    const QString cAntes = c.lineas("FCA 000001").join('|');
    ASSERT_TRUE(c.sql("UPDATE faccli SET tfaccl = 242, netofcli = 200, base1 = 200"));
    EXPECT_FALSE(c.conta().fraVenta("A", 1, false));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(S(ui.vistos().back().texto), S(TConta::MSG_EJERCICIO_CERRADO.arg("25")));
    EXPECT_EQ(c.lineas("FCA 000001").join('|'), cAntes);
    ui.olvidar();
    EXPECT_FALSE(c.conta().fraVenta("A", 1, true));
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(c.lineas("FCA 000001").join('|'), cAntes);
    // Posted again as it stands: nothing to refuse.
    ASSERT_TRUE(c.sql("UPDATE faccli SET tfaccl = 121, netofcli = 100, base1 = 100"));
    ui.olvidar();
    EXPECT_TRUE(c.conta().fraVenta("A", 1, false));
    EXPECT_TRUE(ui.vistos().empty());
    // A new invoice of the closed year gets no entry.
    ASSERT_TRUE(c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rec, tfaccl, netofcli, base1, "
                      "iva1) VALUES ('SV', 'A', 2, '2025-07-01', 'C1', 'N', 10, 10, 10, 0)"));
    EXPECT_FALSE(c.conta().fraVenta("A", 2, false));
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi = 'FCA 000002'"), "0");
}

TEST(Claves, FacturaYVencimientos)
{
    EXPECT_EQ(S(TVieneasi::fraVenta("A", 123)), "FCA 000123");
    EXPECT_EQ(S(TVieneasi::fraVenta("A ", 123)), "FCA 000123");
    EXPECT_EQ(S(TVieneasi::fraCompra("26", 7)), "FP26000007");
    EXPECT_EQ(S(TVieneasi::vto("FCA 000123", u'V', 3)), "FCA 000123V3");
    EXPECT_EQ(S(TVieneasi::vto("FCA 000123", u'H', 12)), "FCA 000123H12");
    EXPECT_EQ(S(TVieneasi::vto("FCA 000123", u'H', 1000)), "");
    EXPECT_EQ(S(TVieneasi::fraVenta("A", 1000000)), "");
    const TVieneasi::TPartes p = TVieneasi::leer("FCA 000123H12");
    EXPECT_TRUE(p.lValida);
    EXPECT_EQ(S(p.cSerie), "A");
    EXPECT_EQ(p.nNumero, 123);
    EXPECT_EQ(p.cTipo, u'H');
    EXPECT_EQ(p.nVto, 12);
    for (const char* c : {"MB2600000001", "FCA 000123X1", "FCA 000123H0", "FCA 00012", "FCA 000123H01"})
        EXPECT_FALSE(TVieneasi::leer(T(c)).lValida) << c;
}

// The balances of the chart: an account sums its lines of the year; a group
// sums every account under it (not the groups under it as well); an entry
// type keeps only that type's lines while accounts without lines stay at
// zero; one account's balance has no row when it has no line.
TEST(Cuentas, SaldosDelPlan)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    auto asiento = [&](const QDate& d, const QString& cTipo, const QString& cDebe, const QString& cHaber, int n) {
        const qint64 nAsi = o.newAsiento(d, "S", n, n, QString(), cTipo);
        o.newApunte(nAsi, d, 1, cDebe, "s", "D", n, cTipo);
        o.newApunte(nAsi, d, 2, cHaber, "s", "H", n, cTipo);
    };
    asiento(QDate(2026, 2, 1), "1", "430000001", "700000000", 100);
    asiento(QDate(2026, 1, 1), "0", "430000002", "100000000", 50);
    asiento(QDate(2026, 3, 1), "1", "572000000", "430000001", 30);
    asiento(QDate(2025, 3, 1), "1", "430000001", "700000000", 999); // another year
    ASSERT_TRUE(o.pgc().checkCuentaPlan("430000009", "Sin apuntes"));
    auto fila = [](TMarrayDataSet& m, const QString& cCuenta) {
        for (int i = 1; i <= m.RecCount(); ++i)
            if (m.fieldGetFromRecno(m.fieldPos("cconta"), i).toTexto().trimmed() == cCuenta)
                return m.fieldGetFromRecno(m.fieldPos("tdebe"), i).toDecimal().toString(2) + u'/' +
                       m.fieldGetFromRecno(m.fieldPos("thaber"), i).toDecimal().toString(2) + u'/' +
                       m.fieldGetFromRecno(m.fieldPos("tsaldo"), i).toDecimal().toString(2);
        return QStringLiteral("sin fila");
    };
    struct Caso {
        const char* cCuenta;
        const char* cTodos;
        const char* cTipo1;
    };
    auto todos = o.pgc().getSaldoPGC("26");
    auto tipo1 = o.pgc().getSaldoPGC("26", "1");
    for (const Caso& k : {Caso{"430000001", "100.00/30.00/70.00", "100.00/30.00/70.00"},
                          Caso{"430000002", "50.00/0.00/50.00", "0.00/0.00/0.00"},
                          Caso{"430000009", "0.00/0.00/0.00", "0.00/0.00/0.00"},
                          Caso{"4", "150.00/30.00/120.00", "100.00/30.00/70.00"},
                          Caso{"43", "150.00/30.00/120.00", "100.00/30.00/70.00"},
                          Caso{"430", "150.00/30.00/120.00", "100.00/30.00/70.00"},
                          Caso{"4300", "150.00/30.00/120.00", "100.00/30.00/70.00"},
                          Caso{"431", "0.00/0.00/0.00", "0.00/0.00/0.00"},
                          Caso{"7", "0.00/100.00/-100.00", "0.00/100.00/-100.00"},
                          Caso{"1", "0.00/50.00/-50.00", "0.00/0.00/0.00"}}) {
        SCOPED_TRACE(k.cCuenta);
        EXPECT_EQ(fila(*todos, k.cCuenta), k.cTodos);
        EXPECT_EQ(fila(*tipo1, k.cCuenta), k.cTipo1);
    }
    EXPECT_EQ(todos->RecCount(), o.pgc().getCuentasPGC()->RecCount());
    EXPECT_EQ(fila(*o.pgc().getCuentasPGC(), "430000001"), "0.00/0.00/0.00");
    EXPECT_EQ(fila(*o.pgc().getSaldoCuenta("430000001", "26"), "430000001"), "100.00/30.00/70.00");
    EXPECT_EQ(o.pgc().getSaldoCuenta("430000009", "26")->RecCount(), 0);
}

// Monthly balances: the opening balance from opening entries, the months
// from the others (regularisation and closing fall in December), the running
// balance carrying the opening; a group sums its accounts; a code that is
// neither a group nor an account gives no rows.
TEST(Cuentas, SaldosMensuales)
{
    PREPARA_CONTA(c);
    TConta o(c.con(), c.emp());
    auto asiento = [&](const QDate& d, const QString& cTipo, const QString& cCuenta, bool lDebe, int n) {
        const qint64 nAsi = o.newAsiento(d, "S", n, n, QString(), cTipo);
        o.newApunte(nAsi, d, 1, cCuenta, "s", lDebe ? "D" : "H", n, cTipo);
        o.newApunte(nAsi, d, 2, "100000000", "s", lDebe ? "H" : "D", n, cTipo);
    };
    asiento(QDate(2026, 1, 1), "0", "572000001", true, 1000);
    asiento(QDate(2026, 1, 15), "1", "572000001", true, 200);
    asiento(QDate(2026, 1, 20), "1", "572000001", false, 50);
    asiento(QDate(2026, 12, 31), "3", "572000002", false, 7);
    asiento(QDate(2025, 6, 1), "1", "572000001", true, 999); // another year
    ASSERT_TRUE(o.pgc().checkCuentaPlan("572000009", "Sin apuntes"));
    auto texto = [](const QList<TFilaSaldoMes>& a) {
        QStringList r;
        for (const TFilaSaldoMes& f : a)
            r << f.cTexto + u'|' + f.nDebe.toString(2) + u'|' + f.nHaber.toString(2) + u'|' + f.nSaldo.toString(2);
        return r;
    };
    TContaSaldoMes s(c.con(), "26", 9);
    s.cc = "572000001";
    const QList<TFilaSaldoMes> a = s.getArraySaldosMes();
    ASSERT_EQ(a.size(), 13);
    EXPECT_EQ(texto(a).mid(0, 3), (QStringList{"SALDO INICIAL  |1000.00|0.00|1000.00", "Enero  |200.00|50.00|1150.00",
                                               "Febrero  |0.00|0.00|1150.00"}));
    EXPECT_EQ(texto(a).last(), "Diciembre  |0.00|0.00|1150.00");
    TDecimal nD, nH;
    TContaSaldoMes::calculaFooter(a, nD, nH);
    EXPECT_EQ(nD.toString(2) + "/" + nH.toString(2), "1200.00/50.00");

    s.cc = "57";
    EXPECT_EQ(texto(s.getArraySaldosMes()).last(), "Diciembre  |0.00|7.00|1143.00");
    s.cc = "572000009";
    EXPECT_EQ(texto(s.getArraySaldosMes()).first(), "SALDO INICIAL  |0.00|0.00|0.00");
    EXPECT_EQ(s.getArraySaldosMes().size(), 13);
    for (const char* cc : {"57200", "", "5720000011"}) {
        s.cc = cc;
        EXPECT_TRUE(s.getArraySaldosMes().isEmpty()) << cc;
    }
}

// Journal entries typed by hand on the test database: numbering shared with
// the automatic postings, the checks of the lines and of the balance, the
// cells (the "." of an account, the chart picker, a debit that clears the
// credit, the concept of the line before), edits that leave the ledger and
// the monthly balances exact to the cent, a date moved to another year, and
// a closed year that keeps its entries.
#include "ContaPrueba.h"

#include "accounting/TContaPGC.h"
#include "accounting/TContaSaldoMes.h"
#include "accounting/TMantBalances.h"
#include "accounting/TMantDiarioAsientos.h"
#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "support/GuionPrueba.h"

namespace {

TDecimal DEC(const char* c)
{
    return *TDecimal::fromString(std::string_view(c));
}

// The clock of these tests: 10 March 2026.
struct Reloj {
    Reloj() { TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(10, 0))); }
    ~Reloj() { TReloj::fijar(QDateTime()); }
};

// The entry's form without widgets: the header dataset and the lines grid.
struct FormAsiento : TFormDoc {
    explicit FormAsiento(TPGconnection* c)
    {
        cab = std::make_unique<TMySQLdataset>(c, "asiento");
        cab->Open();
        cab->OrdSetFocus("ejercicio,tipoasi,nasi");
        lin = std::make_unique<TMySQLdataset>(c, "apunte");
        lin->Open();
        TEstructura a = lin->aFieldsInfo();
        a << TCampoSQL{"desconta", "C", 60, 0, 0};
        g = std::make_unique<TZorvLineas>(a, TEmpresaDoc::porDefecto());
        g->setCargosBrowse(TMantDiarioAsientos::cargosLineas());
        g->aPropColumns = {TPropColumna("desconta", QVariant(), QString(), true, false),
                           TPropColumna("cconta", QVariant(), "validCC"),
                           TPropColumna("concepto", QVariant(), "validConcepto"),
                           TPropColumna("impd", QString("@Z 999,999,999.99")), TPropColumna("imph", QString("@Z 999,999,999.99"))};
        g->Create();
        oSQLfaccli = cab.get();
        oSQLlineasdoc = lin.get();
        oLineas = g.get();
        mant = std::make_unique<TMantDiarioAsientos>(this);
        mant->create();
        mant->nMsEsperaSerie = 200;
    }
    ~FormAsiento() override { mant.reset(); }
    // A line as typed, without the cells' checks.
    void linea(const QString& cCuenta, const QString& cConcepto, const char* cDebe, const char* cHaber)
    {
        g->add();
        g->goTo(g->getNumFilas());
        g->set("cconta", cCuenta);
        g->set("concepto", cConcepto);
        g->set("impd", DEC(cDebe));
        g->set("imph", DEC(cHaber));
        mant->recalcTotales();
    }
    // A cell typed through the grid's edit protocol (column of the browse, from 1).
    bool teclear(int nFila, int nCol, const TValor& v)
    {
        g->goCelda(nFila, nCol);
        if (!g->iniciaEdicion())
            return false;
        return g->terminaEdicion(v);
    }
    std::unique_ptr<TMySQLdataset> cab;
    std::unique_ptr<TMySQLdataset> lin;
    std::unique_ptr<TZorvLineas> g;
    std::unique_ptr<TMantDiarioAsientos> mant;
};

enum { COL_NOMBRE = 1, COL_CUENTA, COL_CONCEPTO, COL_DEBE, COL_HABER };

const char* const CUENTAS =
    "INSERT INTO cuentas (cconta, desconta) VALUES ('430000001', 'Cliente Uno'), ('430000002', 'Cliente Dos'), "
    "('700000000', 'Ventas'), ('477000021', 'IVA repercutido 21'), ('572000001', 'Banco'), "
    "('600000000', 'Compras'), ('400000001', 'Proveedor Uno') ON CONFLICT DO NOTHING";

// "napu cuenta D/H importe" of an entry's lines.
QString apuntes(ContextoConta& c, const char* cEjercicio, qint64 nAsiento)
{
    return c.valor(QStringLiteral("SELECT string_agg(napu || ' ' || rtrim(cconta) || ' ' || CASE WHEN impd <> 0 THEN "
                                  "'D ' || impd::numeric(12,2) ELSE 'H ' || imph::numeric(12,2) END, ', ' ORDER BY napu) "
                                  "FROM apunte WHERE ejercicio = '%1' AND tipoasi = '1' AND nasi = %2")
                       .arg(QString::fromLatin1(cEjercicio))
                       .arg(nAsiento));
}

} // namespace

TEST(DiarioAsientos, AsientoNuevoNumeradoConLosAutomaticosYGrabadoEnUnaTransaccion)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.cab->get("tipoasi").toTexto().trimmed(), "1");
    EXPECT_EQ(f.cab->get("ejercicio").toTexto().trimmed(), "26");
    EXPECT_EQ(f.cab->get("fasi").toFecha(), QDate(2026, 3, 10));
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("1"));
    f.cab->set("docasi", QString("F-12"));
    f.linea("430000001", "Factura 12", "121", "0");
    f.linea("700000000", "Factura 12", "0", "100");
    f.linea("477000021", "Factura 12", "0", "21");
    EXPECT_TRUE(f.mant->isCuadrado());
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(apuntes(c, "26", 1), "1 430000001 D 121.00, 2 700000000 H 100.00, 3 477000021 H 21.00");
    EXPECT_EQ(c.valor("SELECT tdebeasi::numeric(12,2) || '/' || thabeasi::numeric(12,2) || '/' || docasi || '/' || "
                      "fasi FROM asiento"),
              "121.00/121.00/F-12/2026-03-10");
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte WHERE fasi = '2026-03-10' AND ejercicio = '26'"), "3");
    EXPECT_EQ(c.descuadres(), 0);

    // An automatic posting takes the next number of the same series, and
    // the next typed entry the one after it.
    TConta o(c.con(), c.emp());
    TAsientoAuto a{"FC A 000001", QDate(2026, 3, 9), "A/1", {}};
    a.linea("430000002", "Factura A/1", true, DEC("50"));
    a.linea("700000000", "Factura A/1", false, DEC("50"));
    ASSERT_TRUE(o.grabarAsiento(a));
    EXPECT_EQ(c.valor("SELECT nasi FROM asiento WHERE vieneasi = 'FC A 000001'"), "2");
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("3"));
    f.mant->cancelar();
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();
}

// 100 against 90 says "Descuadre 10.00" and asks: no writes nothing, yes
// writes the entry as it is.
TEST(DiarioAsientos, AsientoDescuadradoPreguntaAntesDeGrabar)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro", "100", "0");
    f.linea("430000001", "Cobro", "0", "90");
    EXPECT_FALSE(f.mant->isCuadrado());
    EXPECT_EQ(TMantDiarioAsientos::textoCuadre(f.mant->totalDebe(), f.mant->totalHaber()), "Descuadre 10.00");
    EXPECT_EQ(TMantDiarioAsientos::textoCuadre(DEC("90"), DEC("100")), "Descuadre -10.00");
    EXPECT_EQ(TMantDiarioAsientos::textoCuadre(DEC("100.004"), DEC("100")), "Asiento cuadrado");

    ui.responder(false);
    EXPECT_FALSE(f.mant->grabar());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, TMantDiarioAsientos::MSG_DESCUADRADO);
    EXPECT_EQ(ui.vistos().back().titulo, "Decida qué hacer");
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), "0");
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte"), "0");

    ui.responder(true);
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(c.valor("SELECT tdebeasi::numeric(12,2) || '/' || thabeasi::numeric(12,2) FROM asiento"), "100.00/90.00");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A line that is not wholly empty needs an account, a concept and an amount;
// the first failing line stops the save; wholly empty lines are dropped.
TEST(DiarioAsientos, ApuntesIncompletosNoSeGraban)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    struct Caso {
        const char* cCuenta;
        const char* cConcepto;
        const char* cDebe;
        QString cMensaje;
    };
    for (const Caso& k : {Caso{"", "Cobro", "10", TMantDiarioAsientos::MSG_SIN_CUENTA},
                          Caso{"430000001", "", "10", TMantDiarioAsientos::MSG_SIN_CONCEPTO},
                          Caso{"430000001", "Cobro", "0", TMantDiarioAsientos::MSG_SIN_IMPORTE}}) {
        SCOPED_TRACE(k.cMensaje.toStdString());
        ui.olvidar();
        FormAsiento f(c.con());
        ASSERT_TRUE(f.mant->nuevo());
        f.linea("572000001", "Cobro", "10", "0");
        f.linea(k.cCuenta, k.cConcepto, k.cDebe, "0");
        // The line's number is its place in the grid.
        const int nFila = f.g->recno();
        f.linea("430000001", "Cobro", "0", "10");
        EXPECT_FALSE(f.mant->grabar());
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().back().texto, k.cMensaje + QString::number(nFila));
        EXPECT_EQ(ui.vistos().back().titulo, "Error");
        EXPECT_EQ(f.g->recno(), nFila);
        f.mant->cancelar();
    }
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento"), "0");
    // A wholly empty line in the middle is not written and takes no number.
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro", "10", "0");
    f.linea("", "", "0", "0");
    f.linea("430000001", "Cobro", "0", "10");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(apuntes(c, "26", 1), "1 572000001 D 10.00, 2 430000001 H 10.00");
}

// The cells: "43.1" is the account 430000001 with its name; an account not
// in the chart opens the picker (its choice taken, no choice refused); an
// empty concept takes the one above; a debit clears the credit of its line
// and the totals follow; the number is checked when left.
TEST(DiarioAsientos, CeldasYCabecera)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.g->add();
    ASSERT_TRUE(f.teclear(1, COL_CUENTA, TValor(QString("43.1"))));
    EXPECT_EQ(f.g->get("cconta").toTexto().trimmed(), "430000001");
    EXPECT_EQ(f.g->get("desconta").toTexto().trimmed(), "Cliente Uno");
    ASSERT_TRUE(f.teclear(1, COL_CONCEPTO, TValor(QString("Cobro factura 12"))));
    ASSERT_TRUE(f.teclear(1, COL_HABER, TValor(DEC("50"))));
    EXPECT_EQ(f.mant->totalHaber(), DEC("50"));
    // 100 in DEBE on a line with 50 in HABER: 100 and 0.
    ASSERT_TRUE(f.teclear(1, COL_DEBE, TValor(DEC("100"))));
    EXPECT_EQ(f.g->get("impd").toDecimal(), DEC("100"));
    EXPECT_EQ(f.g->get("imph").toDecimal(), DEC("0"));
    EXPECT_EQ(f.mant->totalDebe(), DEC("100"));
    EXPECT_EQ(f.mant->totalHaber(), DEC("0"));
    // 0 typed in HABER clears the DEBE all the same: the line is empty of amounts.
    ASSERT_TRUE(f.teclear(1, COL_HABER, TValor(DEC("0"))));
    EXPECT_EQ(f.g->get("impd").toDecimal(), DEC("0"));
    EXPECT_EQ(f.g->get("imph").toDecimal(), DEC("0"));
    EXPECT_EQ(f.mant->totalDebe(), DEC("0"));
    ASSERT_TRUE(f.teclear(1, COL_DEBE, TValor(DEC("100"))));
    EXPECT_EQ(f.mant->totalDebe(), DEC("100"));
    // Leaving the HABER cell with Esc changes nothing.
    f.g->goCelda(1, COL_HABER);
    ASSERT_TRUE(f.g->iniciaEdicion());
    f.g->cancelaEdicion();
    EXPECT_EQ(f.g->get("impd").toDecimal(), DEC("100"));
    EXPECT_EQ(f.mant->totalDebe(), DEC("100"));

    // Not in the chart: the picker, searching for what was typed.
    f.g->add();
    QString cBuscado;
    ui.responderDialogo(DLG_ELEGIR_CUENTA, [&](QVariantMap& d) {
        cBuscado = d.value("busca").toString();
        d.insert("cuenta", "700000000");
        return 1;
    });
    ASSERT_TRUE(f.teclear(2, COL_CUENTA, TValor(QString("43.9"))));
    EXPECT_EQ(cBuscado, "43.9");
    EXPECT_EQ(f.g->get("cconta").toTexto().trimmed(), "700000000");
    EXPECT_EQ(f.g->get("desconta").toTexto().trimmed(), "Ventas");
    ui.responderDialogo(DLG_ELEGIR_CUENTA, [](QVariantMap&) { return 2; });
    f.teclear(2, COL_CUENTA, TValor(QString("8.1")));
    EXPECT_EQ(f.g->get("cconta").toTexto().trimmed(), "700000000");
    // The concept of the line above.
    ASSERT_TRUE(f.teclear(2, COL_CONCEPTO, TValor(QString())));
    EXPECT_EQ(f.g->get("concepto").toTexto().trimmed(), "Cobro factura 12");
    ASSERT_TRUE(f.teclear(2, COL_HABER, TValor(DEC("100"))));
    EXPECT_TRUE(f.mant->isCuadrado());
    // Deleting a line takes its amounts out.
    f.g->goTo(2);
    f.g->del();
    EXPECT_EQ(f.mant->totalHaber(), DEC("0"));

    // The number: out of range becomes 1 and is refused; a used one takes the next.
    f.cab->set("nasi", TValor(999999));
    EXPECT_FALSE(f.mant->validNumAsi());
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("1"));
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi) VALUES ('26', '1', 1, '2026-01-05'), "
                      "('26', '2', 7, '2026-01-05')"));
    ui.olvidar();
    EXPECT_TRUE(f.mant->validNumAsi());
    EXPECT_TRUE(ui.vio(TMantDiarioAsientos::MSG_NUMERO_EXISTE));
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("2"));
    // Another type: the next number of that type.
    f.cab->set("tipoasi", QString("2"));
    f.mant->cambioTipo();
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("8"));
    // A date out of the company's year asks; no keeps the focus there, yes
    // takes that year and its next number.
    f.cab->set("tipoasi", QString("1"));
    f.cab->set("fasi", TValor(QDate(2025, 12, 30)));
    ui.responder(false);
    EXPECT_FALSE(f.mant->onExitFechaAsiento());
    ui.responder(true);
    EXPECT_TRUE(f.mant->onExitFechaAsiento());
    EXPECT_EQ(f.cab->get("ejercicio").toTexto().trimmed(), "25");
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("1"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    f.mant->cancelar();
}

// Entries changed by hand (an amount, an account, a line deleted, a line
// added) leave every figure exact: the header totals are the lines' sums,
// and the ledger and the monthly balances add up to the cent what plain SQL
// adds up.
TEST(DiarioAsientos, EdicionesDejanMayorYSaldosMensualesAlCentimo)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.cab->set("fasi", TValor(QDate(2026, 2, 14)));
    f.linea("430000001", "Factura 1", "121.07", "0");
    f.linea("700000000", "Factura 1", "0", "100.06");
    f.linea("477000021", "Factura 1", "0", "21.01");
    ASSERT_TRUE(f.mant->grabar());
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro 1", "60.33", "0");
    f.linea("430000001", "Cobro 1", "0", "60.33");
    ASSERT_TRUE(f.mant->grabar());

    // The first entry again: new amounts, one line to another account, one deleted, one added.
    f.cab->LoadReg(std::stoll(c.valor("SELECT id FROM asiento WHERE nasi = 1").toStdString()));
    f.mant->OnSkip();
    ASSERT_EQ(f.g->getNumFilas(), 3);
    EXPECT_EQ(f.g->getValueColByFila("desconta", 2).toTexto().trimmed(), "Ventas");
    ASSERT_TRUE(f.mant->editar());
    f.g->goTo(1);
    f.g->set("cconta", QString("430000002"));
    f.g->set("impd", DEC("242.13"));
    f.g->goTo(2);
    f.g->set("imph", DEC("200.11"));
    f.g->goTo(3);
    f.g->del();
    f.linea("477000021", "Factura 1", "0", "42.02");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(apuntes(c, "26", 1), "1 430000002 D 242.13, 2 700000000 H 200.11, 3 477000021 H 42.02");
    EXPECT_EQ(c.descuadres(), 0);

    // Monthly balances against plain SQL.
    for (const char* cCuenta : {"430000001", "430000002", "700000000", "477000021", "430", "4"}) {
        SCOPED_TRACE(cCuenta);
        TContaSaldoMes s(c.con(), "26", 9);
        s.cc = cCuenta;
        const QList<TFilaSaldoMes> a = s.getArraySaldosMes();
        ASSERT_EQ(a.size(), 13);
        for (int m = 1; m <= 12; ++m) {
            const TDecimal d = c.valorQ("SELECT coalesce(sum(impd), 0) FROM apunte WHERE cconta LIKE $1 || '%' AND "
                                        "extract(month FROM fasi) = $2",
                                        {QString(cCuenta), TValor(m)})
                                   .toDecimal();
            const TDecimal h = c.valorQ("SELECT coalesce(sum(imph), 0) FROM apunte WHERE cconta LIKE $1 || '%' AND "
                                        "extract(month FROM fasi) = $2",
                                        {QString(cCuenta), TValor(m)})
                                   .toDecimal();
            EXPECT_EQ(a.at(m).nDebe, d) << m;
            EXPECT_EQ(a.at(m).nHaber, h) << m;
        }
    }
    // The ledger: every line of the account and its running balance.
    TMantBalances b(c.con(), 9);
    b.dDesde = QDate(2026, 1, 1);
    b.dHasta = QDate(2026, 12, 31);
    const QList<TFilaMayor> m1 = b.mayor("430000001", false);
    ASSERT_EQ(m1.size(), 1);
    EXPECT_EQ(m1.back().nSaldo, DEC("-60.33"));
    const QList<TFilaMayor> m2 = b.mayor("430000002", false);
    ASSERT_EQ(m2.size(), 1);
    EXPECT_EQ(m2.back().nSaldo, DEC("242.13"));
    ASSERT_TRUE(b.calcSaldos());
    TDecimal nD, nH;
    for (const TFilaBalance& x : b.filtrar(9, QChar(), true)) {
        nD += x.nDebe;
        nH += x.nHaber;
    }
    EXPECT_EQ(nD, DEC("302.46"));
    EXPECT_EQ(nH, DEC("302.46"));

    // Deleting the entry takes its lines.
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(apuntes(c, "26", 1), QString());
    EXPECT_EQ(c.descuadres(), 0);
}

// A date moved to another year takes the header and its lines there, with a
// number of that year.
TEST(DiarioAsientos, FechaMovidaAOtroEjercicio)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi) VALUES ('25', '1', 1, '2025-06-01')"));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro", "10", "0");
    f.linea("430000001", "Cobro", "0", "10");
    ASSERT_TRUE(f.mant->grabar());
    ASSERT_TRUE(f.mant->editar());
    f.cab->set("fasi", TValor(QDate(2025, 12, 31)));
    ui.responder(true);
    ASSERT_TRUE(f.mant->onExitFechaAsiento());
    EXPECT_EQ(f.cab->get("nasi").toDecimal(), DEC("2"));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(apuntes(c, "25", 2), "1 572000001 D 10.00, 2 430000001 H 10.00");
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte WHERE ejercicio = '26'"), "0");
    EXPECT_EQ(c.valor("SELECT count(*) FROM apunte WHERE ejercicio = '25' AND fasi = '2025-12-31'"), "2");
    EXPECT_EQ(c.descuadres(), 0);
}

// A year with a closing entry keeps its entries: no edit, no delete, no new
// entry; the closing entry itself can still go (the year reopens).
TEST(DiarioAsientos, EjercicioCerradoNoSeToca)
{
    PREPARA_CONTA(c);
    Reloj r;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(T(CUENTAS)));
    FormAsiento f(c.con());
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro", "10", "0");
    f.linea("430000001", "Cobro", "0", "10");
    ASSERT_TRUE(f.mant->grabar());
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi) VALUES ('26', '3', 1, '2026-12-31')"));
    const QString cMensaje = TConta::MSG_EJERCICIO_CERRADO.arg("26");

    ui.olvidar();
    EXPECT_FALSE(f.mant->editar());
    EXPECT_TRUE(ui.vio(cMensaje));
    ui.olvidar();
    EXPECT_FALSE(f.mant->borrar());
    EXPECT_TRUE(ui.vio(cMensaje));
    ui.olvidar();
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("572000001", "Cobro", "5", "0");
    f.linea("430000001", "Cobro", "0", "5");
    EXPECT_FALSE(f.mant->grabar());
    EXPECT_TRUE(ui.vio(cMensaje));
    f.mant->cancelar();
    EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE tipoasi = '1'"), "1");
    EXPECT_EQ(apuntes(c, "26", 1), "1 572000001 D 10.00, 2 430000001 H 10.00");

    // The closing entry can go, and then the year is open again.
    f.cab->LoadReg(std::stoll(c.valor("SELECT id FROM asiento WHERE tipoasi = '3'").toStdString()));
    ui.olvidar();
    ASSERT_TRUE(f.mant->borrar()) << ui.textos().join(" | ").toStdString();
    f.cab->LoadReg(std::stoll(c.valor("SELECT id FROM asiento WHERE tipoasi = '1'").toStdString()));
    f.mant->OnSkip();
    EXPECT_TRUE(f.mant->editar());
    f.mant->cancelar();
}

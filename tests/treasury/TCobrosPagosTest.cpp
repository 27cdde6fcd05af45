// The collections and payments panels on the test database: the refusals,
// collecting and undoing with the invoice's entries, split and join,
// multiple payment, partly collected dues, and two terminals collecting one
// due at once.
#include "TesoreriaPrueba.h"

#include "db/TMySQLdataset.h"
#include "db/TSQLconnection.h"
#include "pos/TMantCierreCaja.h"

#include <atomic>
#include <thread>

namespace {

// Customer invoice A/7 (C1) of three dues of 100, A/8 (C2) of one of 50,
// A/9 (C1) remitted, A/10 (C1) with a bill number, B/1 a point-of-sale
// ticket (C1); supplier invoice A/20 (P1) of two dues of 60.
const TDecimal k100(100);

QString sqlBase()
{
    QString s = sqlFraCli("A", 7, "C1", 300) + sqlFraCli("A", 8, "C2", 50) + sqlFraCli("A", 9, "C1", 100) +
                sqlFraCli("A", 10, "C1", 100) + sqlFraCli("B", 1, "C1", 100, "TPV") + sqlFraPro("A", 20, "P1", 120);
    for (int v = 1; v <= 3; ++v)
        s += sqlVtoT("SV", "A", 7, v, k100, "C1");
    s += sqlVtoT("SV", "A", 8, 1, 50, "C2") + sqlVtoT("SV", "A", 9, 1, k100, "C1", "R", "", 5) +
         sqlVtoT("SV", "A", 10, 1, k100, "C1", "L", "123") + sqlVtoT("SV", "B", 1, 1, k100, "C1", "E") +
         sqlVtoT("EC", "A", 20, 1, 60, "P1") + sqlVtoT("EC", "A", 20, 2, 60, "P1");
    return s;
}

// Dues and collection rows as text, to see that a refusal changed nothing.
QString foto(ContextoConta& c)
{
    return c.valor("SELECT string_agg(concat_ws(',', tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, ptspend, numdoc, "
                   "tipocobr), ';' ORDER BY tipodoc, seriefac, numfac, nvto) FROM vencimientos") +
           c.valor("SELECT count(*) || '/' || coalesce(sum(ptscobra), 0) FROM histcobpag");
}

} // namespace

// Every refusal shows its message and leaves the data as it was.
TEST(PanelCobros, Refusals)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + sqlCobroT("SV", "A", 8, 1, 50)));
    const TMantPanelPrevCob cob(c.con());
    struct Caso {
        const char* cNombre;
        QList<std::tuple<QString, int, int>> aVtos;
        std::function<bool(TMantPadreCobPag&)> bOperacion;
        QString cMensaje;
    };
    auto cobrar = [](TMantPadreCobPag& m) { return m.cobrar(); };
    auto deshacer = [](TMantPadreCobPag& m) { return m.desCobrar(); };
    auto asignar = [](TMantPadreCobPag& m) { return m.asignaDocCobro(); };
    auto partirUnir = [](TMantPadreCobPag& m) { return m.partirUnir(); };
    const QList<Caso> aCasos{
        {"collect two", {{"A", 7, 1}, {"A", 7, 2}}, cobrar, cob.oTextos.cDebeElegirUno},
        {"collect collected", {{"A", 8, 1}}, cobrar, cob.oTextos.cYaCobrado},
        {"collect remitted", {{"A", 9, 1}}, cobrar, TMantPadreCobPag::MSG_REMESA},
        {"collect with document", {{"A", 10, 1}}, cobrar, cob.oTextos.cConDocumento},
        {"collect ticket", {{"B", 1, 1}}, cobrar, TPublic::MSG_FRA_TPV},
        {"undo nothing collected", {{"A", 7, 1}}, deshacer, cob.oTextos.cNadaCobrado},
        {"undo remitted", {{"A", 9, 1}}, deshacer, TMantPadreCobPag::MSG_REMESA},
        {"assign two customers", {{"A", 7, 1}, {"A", 8, 1}}, asignar, cob.oTextos.cNoTotalmentePendiente},
        {"assign customers apart", {{"A", 7, 1}, {"A", 7, 2}, {"A", 10, 1}}, asignar,
         TMantPadreCobPag::MSG_ASIGNA_MULTI_CON_DOC},
        {"assign remitted", {{"A", 9, 1}}, asignar, TMantPadreCobPag::MSG_REMESA},
        {"split with document", {{"A", 10, 1}}, partirUnir, TMantPadreCobPag::MSG_PARTIR_DOC},
        {"split collected", {{"A", 8, 1}}, partirUnir, cob.oTextos.cPartirNoPendiente},
        {"join three", {{"A", 7, 1}, {"A", 7, 2}, {"A", 7, 3}}, partirUnir, TMantPadreCobPag::MSG_UNIR_DOS},
        {"join not last", {{"A", 7, 1}, {"A", 7, 2}}, partirUnir, TMantPadreCobPag::MSG_UNIR_ULTIMO},
        {"join two invoices", {{"A", 7, 3}, {"A", 10, 1}}, partirUnir, TMantPadreCobPag::MSG_UNIR_DOC},
        {"join other invoice", {{"A", 7, 3}, {"A", 8, 1}}, partirUnir, cob.oTextos.cUnirNoPendiente},
        // Nothing selected: each operation asks for its row.
        {"collect nothing selected", {}, cobrar, cob.oTextos.cDebeElegirUno},
        {"undo nothing selected", {}, deshacer, cob.oTextos.cDebeElegirUnoDeshacer},
        {"assign nothing selected", {}, asignar, TMantPadreCobPag::MSG_SELECCIONE},
        {"split or join nothing selected", {}, partirUnir, TMantPadreCobPag::MSG_SELECCIONE},
        // Letter "M" (no new records): a split would add a due.
        {"split with letter M",
         {{"A", 7, 1}},
         [](TMantPadreCobPag& m) {
             m.cPermiso = QStringLiteral("M");
             return m.partirUnir();
         },
         TMantPadreCobPag::MSG_PARTIR_SIN_PERMISO},
    };
    const QString cAntes = foto(c);
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        TMantPanelPrevCob m(c.con());
        seleccionar(m, k.aVtos);
        ui.olvidar();
        EXPECT_FALSE(k.bOperacion(m));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, k.cMensaje);
        EXPECT_EQ(foto(c), cAntes);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
    // Assigning one note to dues of two customers, both wholly pending.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 11, "C2", 40) + sqlVtoT("SV", "A", 11, 1, 40, "C2")));
    TMantPanelPrevCob m(c.con());
    seleccionar(m, {{"A", 7, 1}, {"A", 11, 1}});
    ui.olvidar();
    EXPECT_FALSE(m.asignaDocCobro());
    EXPECT_TRUE(ui.vio(cob.oTextos.cDistintoTercero));
    // Different invoices, both pending and without document.
    seleccionar(m, {{"A", 7, 3}, {"A", 11, 1}});
    ui.olvidar();
    EXPECT_FALSE(m.partirUnir());
    EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_UNIR_FRA));
}

// Collecting a due of 100.00 writes one row of 100.00 and its entry;
// undoing deletes the rows and the entry; both re-post the invoice.
TEST(PanelCobros, CollectAndUndo)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase()));
    TMantPanelPrevCob m(c.con());
    seleccionar(m, {{"A", 7, 1}});
    aceptarCobro(ui);
    ASSERT_TRUE(m.cobrar()) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.vio(QStringLiteral("Cobro realizado correctamente")));
    EXPECT_EQ(c.valor("SELECT count(*) || ' ' || sum(ptscobra) || ' ' || min(ptsvto) || ' ' || min(ccaja) || ' ' || "
                      "min(document) || ' ' || min(observa) || ' ' || min(ccclipro) || ' ' || min(fechacob) FROM "
                      "histcobpag WHERE seriefac = 'A' AND numfac = 7 AND nvto = 1"),
              "1 100.000000 100.000000 572000000 DOC1 nota C1 2026-03-10");
    const int i = fila(m, "A", 7, 1);
    ASSERT_GE(i, 0);
    EXPECT_EQ(S(m.aFilas.at(i).nPendiente.toString(2)), "0.00");
    EXPECT_EQ(S(m.aFilas.at(i).nCobradoFra.toString(2)), "100.00");
    EXPECT_EQ(S(m.aFilas.at(i).nPendienteFra.toString(2)), "200.00");
    EXPECT_EQ(c.lineas("FCA 000007H1"), (QStringList{"H 430000001 100.00", "D 572000000 100.00"}));

    m.aSeleccion = {i};
    ui.responder(true);
    ASSERT_TRUE(m.desCobrar());
    EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "0");
    EXPECT_EQ(c.valor("SELECT ptspend FROM vencimientos WHERE seriefac = 'A' AND numfac = 7 AND nvto = 1"), "100.000000");
    EXPECT_TRUE(c.lineas("FCA 000007H1").isEmpty());
    EXPECT_EQ(c.descuadres(), 0);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A due partly collected (30 of 100) gets the 70 pending, never 100 again.
TEST(PanelCobros, PartlyCollectedDueGetsOnlyWhatIsPending)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + sqlCobroT("SV", "A", 7, 1, 30)));
    TMantPanelPrevCob m(c.con());
    seleccionar(m, {{"A", 7, 1}});
    aceptarCobro(ui);
    ASSERT_TRUE(m.cobrar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(c.valor("SELECT string_agg(ptscobra::text, ',' ORDER BY id) FROM histcobpag"), "30.000000,70.000000");
    EXPECT_EQ(c.valor("SELECT ptscobra || '/' || ptspend FROM vencimientos WHERE seriefac = 'A' AND numfac = 7 AND nvto "
                      "= 1"),
              "100.000000/0.000000");
}

// Two terminals collect the same due at the same moment: one collects it,
// the other is told it is already collected; one row, 100.00.
TEST(PanelCobros, TwoTerminalsOneDue)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    ASSERT_TRUE(c.sql(sqlBase()));
    std::atomic<int> nHechos{0}, nRehusados{0}, nFallos{0};
    std::atomic<int> nListos{0};
    auto terminal = [&]() {
        TPGconnection oCon(c.bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon.Connect()) {
            ++nFallos;
            return;
        }
        TSinAlertas s(oCon);
        TMantPanelPrevCob m(&oCon);
        // The posting holds the transaction open a while, so that the other
        // terminal arrives meanwhile.
        m.bContabilizar = [](const QString&, qint64) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        };
        ++nListos;
        while (nListos.load() < 2)
            std::this_thread::yield();
        QString cMotivo;
        if (m.cobrarVtos({{QStringLiteral("A"), 7, 1}}, {QDate(2026, 3, 10), "572000000", "D", ""}, false, &cMotivo))
            ++nHechos;
        else if (cMotivo == m.oTextos.cYaCobrado)
            ++nRehusados;
        else
            ++nFallos;
    };
    std::thread t1(terminal), t2(terminal);
    t1.join();
    t2.join();
    EXPECT_EQ(nHechos.load(), 1);
    EXPECT_EQ(nRehusados.load(), 1);
    EXPECT_EQ(nFallos.load(), 0);
    EXPECT_EQ(c.valor("SELECT count(*) || '/' || sum(ptscobra) FROM histcobpag"), "1/100.000000");
    EXPECT_EQ(c.valor("SELECT ptspend FROM vencimientos WHERE seriefac = 'A' AND numfac = 7 AND nvto = 1"), "0.000000");
}

// Split 300 at 100: 100 stays, a new last due of 200 "Vto Partido"; joining
// the first and the new last due gives 300 again; the values the split
// dialog refuses.
TEST(PanelCobros, SplitAndJoin)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlFraCli("A", 30, "C1", 300) + sqlVtoT("SV", "A", 30, 1, 300, "C1")));
    TMantPanelPrevCob m(c.con());
    for (const char* cMal : {"0", "300", "350"}) {
        SCOPED_TRACE(cMal);
        seleccionar(m, {{"A", 30, 1}});
        ui.responderDialogo(TMantPadreCobPag::DLG_PARTIR, [cMal](QVariantMap& d) {
            d[QStringLiteral("partir")] = QVariant::fromValue(TDecimal::val(QString::fromUtf8(cMal)));
            return 1;
        });
        ui.olvidar();
        EXPECT_FALSE(m.partirUnir());
        EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_PARTIR_IMPOSIBLE));
    }
    seleccionar(m, {{"A", 30, 1}});
    ui.responderDialogo(TMantPadreCobPag::DLG_PARTIR, [](QVariantMap& d) {
        EXPECT_EQ(S(d.value(QStringLiteral("partir")).value<TDecimal>().toString(2)), "0.00");
        d[QStringLiteral("partir")] = QVariant::fromValue(TDecimal(100));
        return 1;
    });
    ASSERT_TRUE(m.partirUnir()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws('/', nvto, ptsvto::numeric(10,2), ptspend::numeric(10,2), "
                      "ptscobra::numeric(10,2), fvto, tipocobr, ccaja, ccclipro, sitvto, coalesce(observa, '')), ';' ORDER BY nvto) "
                      "FROM vencimientos"),
              "1/100.00/100.00/0.00/2026-06-30/T/572000000/C1/P/;"
              "2/200.00/200.00/0.00/2026-06-30/T/572000000/C1/P/Vto Partido");
    // Collect 40 of the second, then join 1 and 2 (2 is the last): the
    // collection moves to due 1, which now holds 300 with 40 collected.
    ASSERT_TRUE(c.sql(sqlCobroT("SV", "A", 30, 2, 40)));
    seleccionar(m, {{"A", 30, 2}, {"A", 30, 1}});
    ASSERT_TRUE(m.partirUnir()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws('/', nvto, ptsvto::numeric(10,2), ptscobra::numeric(10,2), "
                      "ptspend::numeric(10,2)), ';') FROM vencimientos"),
              "1/300.00/40.00/260.00");
    EXPECT_EQ(c.valor("SELECT string_agg(nvto::text, ',') FROM histcobpag"), "1");
    ASSERT_EQ(m.aSeleccion.size(), 1);
    EXPECT_EQ(m.aFilas.at(m.aSeleccion.first()).nVto, 1);
    EXPECT_EQ(c.descuadres(), 0);
}

// Assigning a bill number to two dues of one customer: kind, date, account,
// number and name on both; the invoice's document entry appears.
TEST(PanelCobros, AssignDocument)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase()));
    TMantPanelPrevCob m(c.con());
    seleccionar(m, {{"A", 7, 1}, {"A", 7, 2}});
    ui.responderDialogo(TMantPadreCobPag::DLG_ASIGNA_DOC, [](QVariantMap& d) {
        EXPECT_TRUE(d.value(QStringLiteral("multiple")).toBool());
        EXPECT_EQ(S(d.value(QStringLiteral("importe")).value<TDecimal>().toString(2)), "200.00");
        d[QStringLiteral("tipo")] = QStringLiteral("L");
        d[QStringLiteral("fecha")] = QDate(2026, 7, 15);
        d[QStringLiteral("ccaja")] = QStringLiteral("572000001");
        d[QStringLiteral("numdoc")] = QStringLiteral("L-77");
        return 1;
    });
    ASSERT_TRUE(m.asignaDocCobro()) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_ASIGNA_OK));
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws('/', nvto, tipocobr, fvto, ccaja, numdoc, trim(descobro)), ';' ORDER BY "
                      "nvto) FROM vencimientos WHERE seriefac = 'A' AND numfac = 7 AND nvto < 3"),
              "1/L/2026-07-15/572000001/L-77/Let/Rec.acep;2/L/2026-07-15/572000001/L-77/Let/Rec.acep");
    // Those dues carry a document now: the collections panel sends them to treasury.
    seleccionar(m, {{"A", 7, 1}});
    ui.olvidar();
    EXPECT_FALSE(m.cobrar());
    EXPECT_TRUE(ui.vio(m.oTextos.cConDocumento));
}

// A multiple payment where one due is already paid pays nothing; without
// it every due gets its pending amount and the grid is emptied.
TEST(PanelPagos, MultiplePayment)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + sqlFraPro("A", 21, "P1", 80) + sqlVtoT("EC", "A", 21, 1, 80, "P1") +
                      sqlCobroT("EC", "A", 21, 1, 80) + sqlCobroT("EC", "A", 20, 2, 10)));
    TMantPanelPrevPag m(c.con());
    seleccionar(m, {{"A", 20, 1}, {"A", 21, 1}, {"A", 20, 2}});
    EXPECT_FALSE(m.cobrar());
    EXPECT_TRUE(ui.vio(QStringLiteral("El vencimiento ya está pagado, no se puede volver a pagar.")));
    EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "2");

    // Cancelled: nothing.
    seleccionar(m, {{"A", 20, 1}, {"A", 20, 2}});
    ui.responderDialogo(TMantPadreCobPag::DLG_COBRAR, [](QVariantMap&) { return 2; });
    ui.olvidar();
    EXPECT_FALSE(m.cobrar());
    EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_MULTI_CANCELADO));

    ui.responderDialogo(TMantPadreCobPag::DLG_COBRAR, [](QVariantMap& d) {
        EXPECT_EQ(d.value(QStringLiteral("modo")).toString(), QStringLiteral("multi"));
        EXPECT_EQ(S(d.value(QStringLiteral("pendiente")).value<TDecimal>().toString(2)), "110.00");
        d[QStringLiteral("ccaja")] = QStringLiteral("572000000");
        return 1;
    });
    ui.olvidar();
    // Paid from the view of the selected rows only.
    m.verSelecOnOff();
    EXPECT_EQ(m.aFilas.size(), 2);
    ASSERT_TRUE(m.cobrar()) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_MULTI_OK));
    EXPECT_TRUE(m.aFilas.isEmpty());
    // Showing all rows again never brings back the dues as they were before the payment.
    m.verSelecOnOff();
    EXPECT_TRUE(m.aFilas.isEmpty());
    EXPECT_EQ(c.valor("SELECT string_agg(nvto || ':' || ptscobra::numeric(10,2), ',' ORDER BY id) FROM histcobpag WHERE "
                      "numfac = 20"),
              "2:10.00,1:60.00,2:50.00");
    EXPECT_EQ(c.valor("SELECT sum(ptspend) FROM vencimientos WHERE tipodoc = 'EC'"), "0.000000");
    EXPECT_EQ(c.descuadres(), 0);
}

// A supplier paid in cash from the panel: the payment row keeps the time it
// was entered, as every payment row of the till, and the day's cash close
// counts it as a payment, so the cashier is not short by it.
TEST(PanelPagos, PagoEnEfectivoEntraEnElCierreDelDia)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj; // 10/03/2026 10:15:30
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, "
                                                 "ptscobra, fechacob, hora, modulo, fpagotpv, ccaja) VALUES ('SV', 'A', "
                                                 "900, 1, 100, 100, '2026-03-10', '09:00', 'TPV', 'Efectivo', "
                                                 "'570000000');")));
    TMantPanelPrevPag m(c.con());
    seleccionar(m, {{"A", 20, 1}});
    aceptarCobro(ui, QStringLiteral("570000000"));
    ASSERT_TRUE(m.cobrar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(c.valor("SELECT fechacob || ' ' || hora || ' ' || ptscobra FROM histcobpag WHERE tipodoc = 'EC'"),
              "2026-03-10 10:15 60.000000");

    // The desk's close of the day: 100 taken at the till, 60 paid out.
    TMySQLdataset ds(c.con(), QStringLiteral("cierrac"));
    ASSERT_TRUE(ds.Open());
    TMantCierreCaja z(c.con(), &ds);
    ds.AddNew();
    z.OnPreNew();
    ds.set("caja", QStringLiteral("A"));
    ASSERT_TRUE(z.calculaCierre()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(S(ds.get("sp").toDecimal().toString(2)), "60.00");
    EXPECT_EQ(S(ds.get("ptst").toDecimal().toString(2)), "40.00");
    ds.Cancel();
}

// The grid: filters bound as values, bands by invoice, the series lists and
// the selection label.
TEST(PanelCobros, GridFiltersBandsAndSeries)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    {
        TMantPanelPrevCob m(c.con());
        EXPECT_EQ(m.loadSeries(), (QStringList{"  ", "zz"}));
    }
    ASSERT_TRUE(c.sql(sqlBase()));
    TMantPanelPrevCob m(c.con());
    EXPECT_EQ(m.loadSeries(), (QStringList{"A ", "B "}));
    ASSERT_TRUE(m.loadBrowse());
    // Without document, pending only: A/7 1-3, A/8, A/9, B/1.
    QStringList a;
    for (const TVtoCobPag& r : m.aFilas)
        a << r.cSerie.trimmed() + QString::number(r.nNumero) + u'.' + QString::number(r.nVto) + u':' +
                 QString::number(r.nBanda);
    EXPECT_EQ(a, (QStringList{"A7.1:1", "A7.2:1", "A7.3:1", "A8.1:2", "A9.1:1", "B1.1:2"}));
    m.lTodosCodigos = false;
    m.cCodigo1 = QStringLiteral("C2");
    m.cCodigo2 = QStringLiteral("C2' OR '1'='1");
    ASSERT_TRUE(m.loadBrowse());
    EXPECT_EQ(m.aFilas.size(), 1);
    m.lTodosCodigos = true;
    m.cTipoCobro = QStringLiteral("R");
    ASSERT_TRUE(m.loadBrowse());
    EXPECT_EQ(m.aFilas.size(), 1);
    m.cTipoCobro.clear();
    m.lTodasFechas = false;
    m.dDesde = QDate(2026, 7, 1);
    m.dHasta = QDate(2026, 12, 31);
    ASSERT_TRUE(m.loadBrowse());
    EXPECT_TRUE(m.aFilas.isEmpty());
    EXPECT_EQ(m.textoSeleccion(), QStringLiteral(" Seleccionado:0.00 €  (0)"));
    m.lTodasFechas = true;
    ASSERT_TRUE(m.loadBrowse());
    // A series range as the lists offer it (padded to two characters).
    m.lTodasSeries = false;
    const struct {
        const char *c1, *c2;
        int nFilas;
    } aSeries[] = {{"A ", "A ", 5}, {"A ", "B ", 6}, {"B ", "B ", 1}, {"  ", "zz", 6}};
    for (const auto& k : aSeries) {
        m.cSerie1 = QString::fromLatin1(k.c1);
        m.cSerie2 = QString::fromLatin1(k.c2);
        ASSERT_TRUE(m.loadBrowse());
        EXPECT_EQ(m.aFilas.size(), k.nFilas) << k.c1 << ".." << k.c2;
    }
    m.lTodasSeries = true;
    ASSERT_TRUE(m.loadBrowse());
    // The point of sale's search of customers with pending collections.
    ASSERT_TRUE(c.sql(sqlCobroT("SV", "A", 8, 1, 20)));
    const auto aClientes = TMantPadreCobPag::clientesPendientes(c.con(), "", "");
    QStringList aTextos;
    for (const auto& r : aClientes)
        aTextos << r.cCodigo + u' ' + r.nImporte.toString(2) + u'/' + r.nCobrado.toString(2) + u'/' +
                       r.nPendiente.toString(2);
    EXPECT_EQ(aTextos, (QStringList{"C2 50.00/20.00/30.00", "C1 600.00/0.00/600.00"}));
    EXPECT_EQ(TMantPadreCobPag::clientesPendientes(c.con(), "", "uno").size(), 1);
    EXPECT_EQ(TMantPadreCobPag::clientesPendientes(c.con(), "%", "").size(), 0);
    m.aSeleccion = {0, 1};
    EXPECT_EQ(m.textoSeleccion(), QStringLiteral(" Seleccionado:") + QStringLiteral("200.00 €  (2) ").rightJustified(25));
}

// The amounts the panel sums up are shown with the company's due-total
// mask, whatever decimals it has.
TEST(PanelCobros, ImportesConLaMascaraDeLaEmpresa)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + QStringLiteral("UPDATE datosemp SET netdocvto = 6, ndtdocvto = 3;")));
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.con());
    TMantPanelPrevCob m(c.con());
    ASSERT_TRUE(m.loadBrowse());
    m.aSeleccion = {0, 1};
    EXPECT_EQ(m.textoSeleccion(), QStringLiteral(" Seleccionado:") + QStringLiteral("200.000 €  (2) ").rightJustified(25));
    // The mask leaves a zero sum blank.
    EXPECT_EQ(m.textoPie().simplified(), QStringLiteral("TOTALES: 550.000 550.000"));
}

// A collection the accounting refuses (its year is closed) is not saved,
// and the refusal is said once.
TEST(PanelCobros, RefusedPostingSavesNothing)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlBase() + "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES ('26', '3', 1, "
                                  "'2026-12-31', '');"));
    TMantPanelPrevCob m(c.con());
    seleccionar(m, {{"A", 7, 1}});
    aceptarCobro(ui);
    ui.olvidar();
    EXPECT_FALSE(m.cobrar());
    EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "0");
    EXPECT_EQ(c.valor("SELECT ptspend FROM vencimientos WHERE seriefac = 'A' AND numfac = 7 AND nvto = 1"), "100.000000");
    int nMensajes = 0;
    for (const TMensajeVisto& v : ui.vistos())
        nMensajes += v.tipo != u"dialogo";
    EXPECT_EQ(nMensajes, 1) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.vio(QStringLiteral("está cerrado"))) << ui.textos().join(" | ").toStdString();
    EXPECT_FALSE(ui.vio(m.oTextos.cCobroOk));
}

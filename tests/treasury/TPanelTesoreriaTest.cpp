// The treasury panel on the test database: the rows of one account and
// their running balances, the opening balances against plain sums, manual
// movements and transfers with their entries, deleting a transfer, and
// confirming pending movements.
#include "TesoreriaPrueba.h"

#include "treasury/TMantPanelTesoreria.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Nine-digit account codes: the bank is the panel's account in most tests, and the cash account is
// a second treasury account whose rows must stay out of the bank's panel.
const QString kBanco = QStringLiteral("572000000");
const QString kCaja = QStringLiteral("570000000");

QStringList resumen(const TMantPanelTesoreria& t)
{
    QStringList a;
    for (const TMovTesoreria& r : t.aFilas)
        a << DTOC(r.fFecha) + u' ' + (r.lTeorico ? u'P' : u'R') + u' ' + r.nEntrada.toString(2) + u'/' +
                 r.nSalida.toString(2) + u' ' + r.nSaldoReal.toString(2) + u'/' + r.nSaldoTeorico.toString(2);
    return a;
}

// Queues the answer for the next new-movement dialog, so it must be called before NuevoMov or
// movEntreCuentas opens it. The tests call ui.olvidar() after it, which clears only what was seen
// and keeps the queued answer.
void responderMovimiento(GuionPrueba& ui, const QString& cTipo, const TDecimal& nImporte, const QString& cCuenta,
                         const QDate& d = QDate(2026, 3, 10), const QString& cObserva = QString())
{
    // Captured by value because the lambda runs later, inside the panel call, after this function
    // has returned and its parameters are gone.
    ui.responderDialogo(TMantPanelTesoreria::DLG_NUEVO_MOV, [=](QVariantMap& m) {
        m[QStringLiteral("tipo")] = cTipo;
        m[QStringLiteral("importe")] = QVariant::fromValue(nImporte);
        m[QStringLiteral("contrapartida")] = cCuenta;
        m[QStringLiteral("fecha")] = d;
        m[QStringLiteral("observa")] = cObserva;
        m[QStringLiteral("documento")] = QStringLiteral("D1");
        // 1 accepts the dialog with the values above.
        return 1;
    });
}

} // namespace

// A pending due of 50.00 and then a collection of 30.00: theoretical 80.00,
// real 30.00 on the second row; without the date filter both start at 0;
// rows of another account never show.
TEST(PanelTesoreria, RunningBalances)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    // Invoice A/1 of 80 has a 50.00 due pending on 01/03 and a 30.00 due collected into the bank
    // on 05/03. Invoice A/2 of 7.00 is collected into cash on 02/03.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 80) + sqlVtoT("SV", "A", 1, 1, 50, "C1", "T", "", 0, "2026-03-01") +
                      sqlVtoT("SV", "A", 1, 2, 30, "C1", "T", "", 0, "2026-03-20") +
                      sqlCobroT("SV", "A", 1, 2, 30, kBanco, "2026-03-05") + sqlFraCli("A", 2, "C2", 7) +
                      sqlVtoT("SV", "A", 2, 1, 7, "C2") + sqlCobroT("SV", "A", 2, 1, 7, kCaja, "2026-03-02")));
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    ASSERT_TRUE(t.loadBrowse());
    // The collected due is dated by its collection (05/03), not by its due date (20/03), and shows
    // only once. Balances: pending 50 gives real 0 and theoretical 50, then the 30 collected gives
    // real 30 and theoretical 50 + 30 = 80.
    EXPECT_EQ(resumen(t), (QStringList{"01/03/2026 P 50.00/0.00 0.00/50.00", "05/03/2026 R 30.00/0.00 30.00/80.00"}));
    // The invoice number is right-justified in six places after the series.
    EXPECT_EQ(TMantPanelTesoreria::getObservacionesLinea(t.aFilas.at(0)), QStringLiteral("Pend. Fra:A/     1 Vto: 1"));
    EXPECT_EQ(TMantPanelTesoreria::getObservacionesLinea(t.aFilas.at(1)), QStringLiteral("Cobro Fra:A/     1 Vto: 2"));
    // State 3 keeps one of the two rows; only the count is checked.
    t.nEstado = 3;
    ASSERT_TRUE(t.loadBrowse());
    EXPECT_EQ(t.aFilas.size(), 1);
    // On the cash account only the 7.00 collection shows, and both balances are 7.00 because
    // nothing is pending there.
    t.nEstado = 1;
    t.cCuenta = kCaja;
    ASSERT_TRUE(t.loadBrowse());
    EXPECT_EQ(resumen(t), (QStringList{"02/03/2026 R 7.00/0.00 7.00/7.00"}));
}

// Opening balances (date filter on) equal the plain sums of the account's
// collection, payment and due rows before the first date.
TEST(PanelTesoreria, OpeningBalancesArePlainSums)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    QString s = sqlFraCli("A", 1, "C1", 1000) + sqlFraPro("A", 2, "P1", 1000);
    for (int v = 1; v <= 8; ++v) {
        // Month is 1 + v % 5 and day is "1" followed by v % 9, so the days stay in 11..18. For
        // example, v = 1 gives 2026-02-11, v = 5 gives 2026-01-15 and v = 8 gives 2026-04-18.
        const QString cFecha = QStringLiteral("2026-0%1-1%2").arg(1 + v % 5).arg(v % 9);
        // Dues 3 and 6 go to cash, the other six to the bank.
        const QString cCuenta = v % 3 == 0 ? kCaja : kBanco;
        s += sqlVtoT("SV", "A", 1, v, 100 + v, "C1", "T", "", 0, cFecha, cCuenta) +
             sqlVtoT("EC", "A", 2, v, 50 + v, "P1", "T", "", 0, cFecha, cCuenta);
        // Even dues get a part collected (40 + v) and a part paid (20 + v), in month 1 + v % 4: v
        // = 2 gives 2026-03-05, v = 4 gives 2026-01-05.
        if (v % 2 == 0)
            s += sqlCobroT("SV", "A", 1, v, 40 + v, cCuenta, QStringLiteral("2026-0%1-05").arg(1 + v % 4)) +
                 sqlCobroT("EC", "A", 2, v, 20 + v, cCuenta, QStringLiteral("2026-0%1-07").arg(1 + v % 4));
    }
    ASSERT_TRUE(c.sql(s));
    for (const QString& cCuenta : {kBanco, kCaja}) {
        // One date before most rows, one in the middle and one after every due. 12/03 is the due
        // date of v = 2, which the strict "<" of the sums leaves out of the opening balances.
        for (const QDate& d : {QDate(2026, 2, 1), QDate(2026, 3, 12), QDate(2026, 5, 30)}) {
            SCOPED_TRACE((cCuenta + u' ' + DTOC(d)).toStdString());
            TMantPanelTesoreria t(c.con(), 9);
            t.cCuenta = cCuenta;
            t.lTodasFechas = false;
            t.dDesde = d;
            t.dHasta = QDate(2026, 12, 31);
            ASSERT_TRUE(t.loadBrowse());
            // The expected figures come from plain SQL over histcobpag and vencimientos for this
            // account, independent of the panel's own statements.
            const QString w = QStringLiteral(" AND ccaja = '%1' AND ").arg(cCuenta);
            const QString cd = d.toString(Qt::ISODate);
            auto suma = [&](const QString& q) { return TDecimal::val(c.valor(q)); };
            const TDecimal inReal = suma("SELECT coalesce(sum(ptscobra),0) FROM histcobpag WHERE tipodoc='SV'" + w +
                                         "fechacob < '" + cd + "'");
            const TDecimal outReal = suma("SELECT coalesce(sum(ptscobra),0) FROM histcobpag WHERE tipodoc='EC'" + w +
                                          "fechacob < '" + cd + "'");
            // The theoretical side adds what is still pending (ptspend) of the dues falling before
            // the first date.
            const TDecimal inPend = suma("SELECT coalesce(sum(ptspend),0) FROM vencimientos WHERE tipodoc='SV'" + w +
                                         "fvto < '" + cd + "'");
            const TDecimal outPend = suma("SELECT coalesce(sum(ptspend),0) FROM vencimientos WHERE tipodoc='EC'" + w +
                                          "fvto < '" + cd + "'");
            EXPECT_EQ(S(t.oAnt.entradarealant.toString(2)), S(inReal.toString(2)));
            EXPECT_EQ(S(t.oAnt.salidarealant.toString(2)), S(outReal.toString(2)));
            EXPECT_EQ(S(t.oAnt.saldorealant.toString(2)), S((inReal - outReal).toString(2)));
            // Theoretical opening = real opening + pending in − pending out.
            EXPECT_EQ(S(t.oAnt.saldoteoricoant.toString(2)), S((inReal - outReal + inPend - outPend).toString(2)));
            // The last row's balances are the plain sums over everything up to the last date.
            TDecimal nEnt, nSal;
            // totales adds up the entries and exits of the loaded rows. With 30/05 as first date
            // there may be no rows, hence the isEmpty guard.
            t.totales(nEnt, nSal);
            if (!t.aFilas.isEmpty()) {
                EXPECT_EQ(S(t.aFilas.last().nSaldoTeorico.toString(2)),
                          S((t.oAnt.saldoteoricoant + nEnt - nSal).toString(2)));
            }
        }
    }
}

// The technician finds each statement of a load in the data folder: the
// rows' statement and its values, the opening balances' statement and its
// values, each in a file of its own, every load appended.
TEST(PanelTesoreria, ElTecnicoTieneLasSentenciasEnSusFicheros)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 80) + sqlVtoT("SV", "A", 1, 1, 50, "C1", "T", "", 0, "2026-03-01")));
    QTemporaryDir d;
    // The old value is kept so that it can be put back right after the load.
    const QByteArray cAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", d.path().toUtf8());
    c.p.lTecnico = true;
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    t.lTodasFechas = false;
    t.dDesde = QDate(2026, 2, 1);
    t.dHasta = QDate(2026, 12, 31);
    // The result is asserted only after lTecnico and VANTORA_HOME are restored, because an ASSERT
    // failing earlier would leave the test with both changed.
    const bool lCargado = t.loadBrowse();
    c.p.lTecnico = false;
    qputenv("VANTORA_HOME", cAntes);
    ASSERT_TRUE(lCargado);
    // A missing file reads as empty text, so the contains checks fail rather than the test
    // stopping.
    auto leer = [&](const char* f) {
        QFile x(d.filePath(QString::fromLatin1(f)));
        return x.open(QIODevice::ReadOnly) ? QString::fromUtf8(x.readAll()) : QString();
    };
    const QString cFilas = leer("MiLogTESORERIA.txt");
    const QString cAnterior = leer("MiLog2.txt");
    // The rows' statement is ordered by fechacob, while the opening balances' statement is a UNION
    // ALL without that ordering.
    EXPECT_TRUE(cFilas.contains(QStringLiteral("UNION ALL"))) << S(cFilas);
    EXPECT_TRUE(cFilas.contains(QStringLiteral("ORDER BY fechacob"))) << S(cFilas);
    EXPECT_TRUE(cAnterior.contains(QStringLiteral("UNION ALL"))) << S(cAnterior);
    EXPECT_FALSE(cAnterior.contains(QStringLiteral("ORDER BY fechacob"))) << S(cAnterior);
    // Both value files carry the account and the first date as dd/MM/yyyy; only MiLog.txt is
    // checked for the last date too.
    for (const char* f : {"MiLog.txt", "MiLog3.txt"}) {
        SCOPED_TRACE(f);
        const QString cValores = leer(f);
        EXPECT_TRUE(cValores.contains(kBanco)) << S(cValores);
        EXPECT_TRUE(cValores.contains(QStringLiteral("01/02/2026"))) << S(cValores);
    }
    EXPECT_TRUE(leer("MiLog.txt").contains(QStringLiteral("31/12/2026")));
}

// Every kind of row of one account, each once and in date order: dues
// collected or paid under one document (grouped), a remitted due collected
// and a remittance still out, single payments, manual movements both ways,
// cash to and from the point of sale, pending dues alone and under one
// document on both sides; then the opening balances of a later first date.
TEST(PanelTesoreria, EveryKindOfRowOnce)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    // Remittances 4 and 5 are both in situation 'P'.
    QString s = sqlFraCli("A", 1, "C1", 300) + sqlFraCli("A", 2, "C2", 70) + sqlFraCli("A", 3, "C2", 40) +
                sqlFraCli("A", 4, "C1", 110) + sqlFraCli("A", 5, "C1", 5) + sqlFraPro("A", 20, "P1", 130) +
                sqlFraPro("A", 21, "P1", 105) +
                "INSERT INTO remesa (nremesa, fechar, sitrem) VALUES (4, '2026-03-01', 'P'), (5, '2026-04-01', 'P');";
    // The two L-1 dues share one document, as do H-7, L-2 and P-1. The R dues go into remittances
    // 4 and 5. Only the E due of A/5 goes to the cash account.
    s += sqlVtoT("SV", "A", 1, 1, 100, "C1", "L", "L-1", 0, "2026-03-05") +
         sqlVtoT("SV", "A", 1, 2, 200, "C1", "L", "L-1", 0, "2026-03-05") +
         sqlVtoT("SV", "A", 2, 1, 70, "C2", "R", "", 4, "2026-03-01") +
         sqlVtoT("SV", "A", 3, 1, 40, "C2", "R", "", 5, "2026-04-01") +
         sqlVtoT("SV", "A", 4, 1, 50, "C1", "T", "", 0, "2026-05-01") +
         sqlVtoT("SV", "A", 4, 2, 25, "C1", "L", "L-2", 0, "2026-05-10") +
         sqlVtoT("SV", "A", 4, 3, 35, "C1", "L", "L-2", 0, "2026-05-10") +
         sqlVtoT("SV", "A", 5, 1, 5, "C1", "E", "", 0, "2026-05-02", kCaja) +
         sqlVtoT("EC", "A", 20, 1, 60, "P1", "H", "H-7", 0, "2026-03-07") +
         sqlVtoT("EC", "A", 20, 2, 40, "P1", "H", "H-7", 0, "2026-03-07") +
         sqlVtoT("EC", "A", 20, 3, 30, "P1", "T", "", 0, "2026-03-08") +
         sqlVtoT("EC", "A", 21, 1, 80, "P1", "T", "", 0, "2026-06-01") +
         sqlVtoT("EC", "A", 21, 2, 10, "P1", "P", "P-1", 0, "2026-06-10") +
         sqlVtoT("EC", "A", 21, 3, 15, "P1", "P", "P-1", 0, "2026-06-10");
    // Series "26" with number 0 stands for manual movements, whose observations are set just
    // below. EB and SB rows, series "1" and "2", carry cash to and from the point of sale. The A/5
    // collection goes to cash and must not show.
    s += sqlCobroT("SV", "A", 1, 1, 100, kBanco, "2026-03-05") + sqlCobroT("SV", "A", 1, 2, 200, kBanco, "2026-03-05") +
         sqlCobroT("SV", "A", 2, 1, 70, kBanco, "2026-03-06") + sqlCobroT("EC", "A", 20, 1, 60, kBanco, "2026-03-07") +
         sqlCobroT("EC", "A", 20, 2, 40, kBanco, "2026-03-07") + sqlCobroT("EC", "A", 20, 3, 30, kBanco, "2026-03-08") +
         sqlCobroT("SV", "26", 0, 0, 12, kBanco, "2026-03-09") + sqlCobroT("EC", "26", 0, 0, 9, kBanco, "2026-03-09") +
         sqlCobroT("EB", "1", 3, 0, 20, kBanco, "2026-03-10") + sqlCobroT("SB", "2", 4, 0, 15, kBanco, "2026-03-11") +
         sqlCobroT("SV", "A", 5, 1, 5, kCaja, "2026-03-12");
    ASSERT_TRUE(c.sql(s));
    ASSERT_TRUE(c.sql("UPDATE histcobpag SET observa = 'Ingreso' WHERE tipodoc = 'SV' AND numfac = 0;"
                      "UPDATE histcobpag SET observa = 'Gasto' WHERE tipodoc = 'EC' AND numfac = 0"));
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    ASSERT_TRUE(t.loadBrowse());
    QStringList a;
    // trimmed() drops the trailing space left when there is no observation.
    for (const TMovTesoreria& r : t.aFilas)
        a << QStringLiteral("%1 %2 %3/%4 %5 %6/%7/%8 %9 %10 x%11 r%12 %13")
                 .arg(DTOC(r.fFecha), r.lTeorico ? QStringLiteral("P") : QStringLiteral("R"), r.nEntrada.toString(2),
                      r.nSalida.toString(2), r.cCodigo, r.cSerie)
                 .arg(r.nNumero)
                 .arg(r.nVto)
                 .arg(r.cTipo, r.cNumdoc)
                 .arg(r.nCuentaVtos)
                 .arg(r.nRemesa)
                 .arg(r.cObserva)
                 .trimmed();
    // Grouped dues show once with the document's total and x2 but no series or number (300, 100,
    // 60, 25). Remittance rows carry r4 or r5 and no customer. Remittance 4 still shows as pending
    // on 01/03 beside the real collection of its due on 06/03. The cash rows of A/5 never appear.
    EXPECT_EQ(a, (QStringList{
                     "01/03/2026 P 70.00/0.00  /0/0 R  x1 r4",
                     "05/03/2026 R 300.00/0.00 C1 /0/0 L L-1 x2 r0",
                     "06/03/2026 R 70.00/0.00  /0/0 R  x1 r4",
                     "07/03/2026 R 0.00/100.00 P1 /0/0 H H-7 x2 r0",
                     "08/03/2026 R 0.00/30.00 P1 A/20/3 T  x1 r0",
                     "09/03/2026 R 12.00/0.00  26/0/0 E  x0 r0 Ingreso",
                     "09/03/2026 R 0.00/9.00  26/0/0 E  x0 r0 Gasto",
                     "10/03/2026 R 0.00/20.00  1/3/0 E  x0 r0 Salida efectivo al TPV caja 1",
                     "11/03/2026 R 15.00/0.00  2/4/0 E  x0 r0 Entrada efectivo desde TPV caja 2",
                     "01/04/2026 P 40.00/0.00  /0/0 R  x1 r5",
                     "01/05/2026 P 50.00/0.00 C1 A/4/1 T  x1 r0",
                     "10/05/2026 P 60.00/0.00 C1 /0/0 L L-2 x2 r0",
                     "01/06/2026 P 0.00/80.00 P1 A/21/1 T  x1 r0",
                     "10/06/2026 P 0.00/25.00 P1 /0/0 P P-1 x2 r0",
                 }));
    // From 08/03: before it, real 370 in (a bill of two dues and the
    // remitted due) and 100 out (a note of two dues); theoretical adds the
    // remittance still out (70).
    t.lTodasFechas = false;
    t.dDesde = QDate(2026, 3, 8);
    t.dHasta = QDate(2026, 12, 31);
    ASSERT_TRUE(t.loadBrowse());
    // 14 rows, less the 4 dated before 08/03.
    EXPECT_EQ(t.aFilas.size(), 10);
    const TSaldosAnteriores& o = t.oAnt;
    // Real in: 300 + 70 = 370. Real out: 100. Theoretical in: 370 + 70 of the remittance = 440.
    // Balances: 370 − 100 = 270 real, 440 − 100 = 340 theoretical.
    EXPECT_EQ(QStringList({o.entradarealant.toString(2), o.salidarealant.toString(2), o.entradateoricoant.toString(2),
                           o.salidateoricoant.toString(2), o.saldorealant.toString(2), o.saldoteoricoant.toString(2)}),
              QStringList({"370.00", "100.00", "440.00", "100.00", "270.00", "340.00"}));
    // The first row is the 30.00 payment of 08/03: 270 − 30 = 240.
    EXPECT_EQ(t.aFilas.first().nSaldoReal.toString(2), QStringLiteral("240.00"));
}

// Manual movements: the checks, the row and its entry, the numbering by the
// year of the day they are entered.
TEST(PanelTesoreria, ManualMovements)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    struct Caso {
        const char* cCuenta;
        int nImporte;
        QString cMensaje;
        QString cTitulo;
    };
    // Three refusals: a counterpart shorter than 9 digits, a zero amount, and the panel's own
    // account as counterpart. None of them writes a row.
    for (const Caso& k : {Caso{"629", 10, TMantPanelTesoreria::msgLongitud("629", 9), TMantPanelTesoreria::TITULO_RECTIFIQUE},
                          Caso{"629000001", 0, TMantPanelTesoreria::MSG_MOV_CERO, TITULO_ATENCION},
                          Caso{"572000000", 10, TMantPanelTesoreria::MSG_MISMA_CUENTA, TITULO_ATENCION}}) {
        SCOPED_TRACE(k.cCuenta);
        responderMovimiento(ui, "S", k.nImporte, k.cCuenta);
        ui.olvidar();
        EXPECT_FALSE(t.NuevoMov());
        // The dialog, then one message.
        ASSERT_EQ(ui.vistos().size(), 2u);
        EXPECT_EQ(ui.vistos().front().tipo, QStringLiteral("dialogo"));
        EXPECT_EQ(ui.vistos().back().texto, k.cMensaje);
        EXPECT_EQ(ui.vistos().back().titulo, k.cTitulo);
    }
    EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "0");

    // Built from a string so the amount is exactly 25.50.
    responderMovimiento(ui, "S", TDecimal::val("25.50"), "629000001");
    ASSERT_TRUE(t.NuevoMov());
    responderMovimiento(ui, "E", 40, "551000001", QDate(2026, 3, 11), "aportación");
    ASSERT_TRUE(t.NuevoMov());
    // With the time they were entered, as every payment row (a cash close
    // places the rows of its days by it).
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws('|', tipodoc, seriefac, numfac, nvto, fechacob, ptscobra::numeric(8,2), "
                      "ccaja, observa, vieneasi, nmovmanual, hora), ';' ORDER BY id) FROM histcobpag"),
              "EC|26|0|0|2026-03-10|25.50|572000000|Movimiento salida a 572000000-629000001|MB2600000001|1|10:15;"
              "SV|26|0|0|2026-03-11|40.00|572000000|aportación|MB2600000002|2|10:15");
    // The exit credits (H) the bank and debits (D) the counterpart; the entry credits the
    // counterpart and debits the bank.
    EXPECT_EQ(c.lineas("MB2600000001"), (QStringList{"H 572000000 25.50", "D 629000001 25.50"}));
    EXPECT_EQ(c.lineas("MB2600000002"), (QStringList{"H 551000001 40.00", "D 572000000 40.00"}));
    // NuevoMov reloads the rows itself, with no loadBrowse here: −25.50, then −25.50 + 40 = 14.50.
    ASSERT_EQ(t.aFilas.size(), 2);
    EXPECT_EQ(resumen(t), (QStringList{"10/03/2026 R 0.00/25.50 -25.50/-25.50", "11/03/2026 R 40.00/0.00 14.50/14.50"}));

    // Entered on the second day of 2027 with a 2026 date: number 1 of 2027.
    TReloj::fijar(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    // Series and count follow the clock's year (27, number 1), while fechacob keeps the date given
    // in the dialog.
    responderMovimiento(ui, "S", 5, "629000001", QDate(2026, 12, 30));
    ASSERT_TRUE(t.NuevoMov());
    EXPECT_EQ(c.valor("SELECT vieneasi || '/' || nmovmanual || '/' || fechacob FROM histcobpag WHERE seriefac = '27'"),
              "MB2700000001/1/2026-12-30");
    EXPECT_EQ(c.descuadres(), 0);
    // Every queued answer was used.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A transfer writes both halves and the entry; deleting either half from
// its account's panel removes all three; a movement of an invoice cannot be
// deleted here.
TEST(PanelTesoreria, TransferBothHalvesAndDelete)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    for (const char* cOtra : {"572000000", "570000000"}) {
        SCOPED_TRACE(cOtra);
        // Each case gets a single reason to refuse: the same account with a nonzero amount, and
        // cash with zero.
        responderMovimiento(ui, "S", QString::fromUtf8(cOtra) == kBanco ? 100 : 0, cOtra);
        ui.olvidar();
        EXPECT_FALSE(t.movEntreCuentas());
        EXPECT_TRUE(ui.vio(QString::fromUtf8(cOtra) == kBanco ? TMantPanelTesoreria::MSG_MISMA_TESORERIA
                                                              : TMantPanelTesoreria::MSG_MOV_CERO));
    }
    for (int nBorrar = 0; nBorrar < 2; ++nBorrar) {
        SCOPED_TRACE(nBorrar);
        // The counterpart comes as "code - description", and only the code ends up in ccaja.
        responderMovimiento(ui, "S", 100, "570000000 - Caja general efectivo", QDate(2026, 3, 10), "a caja");
        ASSERT_TRUE(t.movEntreCuentas());
        // Both halves and the entry share one vieneasi key: EC on the bank, SV on the cash
        // account.
        const QString cClave = c.valor("SELECT max(vieneasi) FROM histcobpag");
        EXPECT_EQ(c.valor("SELECT string_agg(tipodoc || ccaja || ptscobra::numeric(8,2) || observa, ',' ORDER BY tipodoc) "
                          "FROM histcobpag WHERE vieneasi = '" + cClave + "'"),
                  "EC572000000100.00a caja,SV570000000100.00a caja");
        EXPECT_EQ(c.lineas(cClave), (QStringList{"H 572000000 100.00", "D 570000000 100.00"}));
        // Delete the half of the bank or of the cash account.
        TMantPanelTesoreria d(c.con(), 9);
        d.cCuenta = nBorrar == 0 ? kBanco : kCaja;
        ASSERT_TRUE(d.loadBrowse());
        ASSERT_EQ(d.aFilas.size(), 1);
        // Confirms the deletion question.
        ui.responder(true);
        ASSERT_TRUE(d.delMovManual(0));
        EXPECT_TRUE(ui.vio(TMantPanelTesoreria::MSG_BORRADO_ASIENTOS));
        EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "0");
        EXPECT_TRUE(c.lineas(cClave).isEmpty());
        EXPECT_EQ(c.valor("SELECT count(*) FROM asiento WHERE vieneasi = '" + cClave + "'"), "0");
    }
    // A collection of an invoice is not a manual movement.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 10) + sqlVtoT("SV", "A", 1, 1, 10, "C1") + sqlCobroT("SV", "A", 1, 1, 10)));
    ASSERT_TRUE(t.loadBrowse());
    ASSERT_EQ(t.aFilas.size(), 1);
    ui.olvidar();
    // Refused: only manual movements are deleted here, and the collection stays.
    EXPECT_FALSE(t.delMovManual(0));
    EXPECT_TRUE(ui.vio(TMantPanelTesoreria::MSG_SOLO_MANUALES));
    EXPECT_EQ(c.valor("SELECT count(*) FROM histcobpag"), "1");
}

// Confirming: the refusals, and a bill of two dues of one customer
// collected in one go (each due its pending amount).
TEST(PanelTesoreria, ConfirmPendingMovements)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    // The L-1 bill of 100 + 200 has 20 already collected on due 2. There is also a supplier's cash
    // due, and a due remitted in remittance 4.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 300) + sqlVtoT("SV", "A", 1, 1, 100, "C1", "L", "L-1") +
                      sqlVtoT("SV", "A", 1, 2, 200, "C1", "L", "L-1") + sqlCobroT("SV", "A", 1, 2, 20) +
                      sqlFraPro("A", 2, "P1", 60) + sqlVtoT("EC", "A", 2, 1, 60, "P1", "E", "", 0, "2026-07-01") +
                      sqlFraCli("A", 3, "C2", 70) + sqlVtoT("SV", "A", 3, 1, 70, "C2", "R", "", 4, "2026-08-01") +
                      "INSERT INTO remesa (nremesa, fechar, sitrem) VALUES (4, '2026-08-01', 'P');"));
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = kBanco;
    ASSERT_TRUE(t.loadBrowse());
    // The bill (300 - 20 pending), the real 20, the cash payment and the remittance.
    QStringList a;
    for (const TMovTesoreria& r : t.aFilas)
        a << TMantPanelTesoreria::getObservacionesLinea(r) + u'|' + TMantPanelTesoreria::textoTipo(r);
    // The real 20 comes first, then the bill's remaining 280 grouped, the cash payment, and the
    // remittance.
    EXPECT_EQ(a, (QStringList{"Cobro Fra:A/     1 Vto: 2|Let/Rec.ac - L-1", "Pend. Cobro Unión de 2 Vtos.|Let/Rec.ac - L-1",
                              "Pend. Fra:A/     2 Vto: 1|Efectivo", "Pend. Remesa Nº:4|Recibo sin aceptar"}));
    struct Caso {
        int nFila;
        QString cMensaje;
    };
    // Refusals: a real row, a cash due on a bank account, and a remittance row.
    for (const Caso& k : {Caso{0, TMantPanelTesoreria::MSG_YA_COMPROBADO}, Caso{2, TMantPanelTesoreria::MSG_EFECTIVO_BANCO},
                          Caso{3, TMantPanelTesoreria::MSG_REMESA}}) {
        SCOPED_TRACE(k.nFila);
        ui.olvidar();
        EXPECT_FALSE(t.Compext(k.nFila));
        EXPECT_TRUE(ui.vio(k.cMensaje));
    }
    // The collection dialog opens in treasury mode with the 280 still pending.
    ui.responderDialogo(TMantPadreCobPag::DLG_COBRAR, [](QVariantMap& d) {
        EXPECT_EQ(d.value(QStringLiteral("modo")).toString(), QStringLiteral("tesoreria"));
        EXPECT_EQ(S(d.value(QStringLiteral("importe")).value<TDecimal>().toString(2)), "280.00");
        d[QStringLiteral("ccaja")] = QStringLiteral("570000000"); // ignored: the panel's account
        return 1;
    });
    ui.olvidar();
    ASSERT_TRUE(t.Compext(1));
    EXPECT_TRUE(ui.vio(TMantPanelTesoreria::MSG_COBRO_VARIOS));
    // The earlier 20 on due 2 stays. The bill adds 100 on due 1 and 180 on due 2 (200 − 20), all
    // into the bank.
    EXPECT_EQ(c.valor("SELECT string_agg(nvto || ':' || ptscobra::numeric(8,2) || ':' || ccaja, ',' ORDER BY id) FROM "
                      "histcobpag"),
              "2:20.00:572000000,1:100.00:572000000,2:180.00:572000000");
    EXPECT_EQ(c.valor("SELECT sum(ptspend) FROM vencimientos WHERE numfac = 1"), "0.000000");
    EXPECT_EQ(c.descuadres(), 0);
}

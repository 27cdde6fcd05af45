// The accounting panel and the journal page opened from the menu of every
// edition that has them, with the option's letter; on a small journal the
// trial balance, the ledger, the profit and loss account and the balance
// sheet (whose two sides agree) with the filters the panel offers; each tab
// printed through its starter layout; and both screens at 1024 x 768 with
// nothing cut off.
#include "ContaPrueba.h"

#include "accounting/TMantDiarioAsientos.h"
#include "base/TFechas.h"
#include "app/TAplicacion.h"
#include "accounting/forms/TAccionesContabilidadQt.h"
#include "accounting/forms/TFormBalances.h"
#include "accounting/forms/TFormContaPGC.h"
#include "accounting/forms/TFormDiarioAsientos.h"
#include "accounting/forms/TFormScanDiarioAsientos.h"
#include "documents/TZorvLineas.h"
#include "masterdata/PantallasPrueba.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "reports/TMantInformes.h"
#include "reports/forms/TFormInformes.h"
#include "shell/TCatalogoMenu.h"
#include "support/GuionPrueba.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

TDecimal DEC(const char* c)
{
    // Parses a decimal literal and takes the parsed value directly, so each literal here must be a
    // valid number.
    return *TDecimal::fromString(std::string_view(c));
}

// One journal line: its side ("D" debit, "H" credit), its account and its amount as text.
struct Apunte {
    const char* cLado;
    const char* cCuenta;
    const char* cImporte;
};

// Adds the debit and credit lines first so the entry header is created with its real totals. The
// ASSERT leaves only this helper when the entry cannot be created.
void asiento(ContextoConta& c, const QDate& d, const char* cDoc, const QList<Apunte>& a, const QString& cTipo = "1")
{
    TConta o(c.con(), c.emp());
    TDecimal nD, nH;
    for (const Apunte& x : a)
        (QString(x.cLado) == u"D" ? nD : nH) += DEC(x.cImporte);
    const qint64 n = o.newAsiento(d, QString::fromLatin1(cDoc), nD, nH, QString(), cTipo);
    ASSERT_GT(n, 0);
    int k = 1;
    for (const Apunte& x : a)
        k = o.newApunte(n, d, k, QString::fromLatin1(x.cCuenta), QStringLiteral("apunte"), x.cLado, DEC(x.cImporte),
                        cTipo);
}

// Capital 1,000 in the bank (opening), a sale of 1,000 + 21 % collected, a
// purchase of 400 + 21 % owed.
void diario(ContextoConta& c)
{
    // The four entries add to 3,904 on each side; the bank gets 1,000 + 1,210 = 2,210 of debit.
    asiento(c, QDate(2026, 1, 1), "APERTURA", {{"D", "572000001", "1000"}, {"H", "100000000", "1000"}}, "0");
    asiento(c, QDate(2026, 2, 10), "FC00000012",
            {{"D", "430000001", "1210"}, {"H", "700000000", "1000"}, {"H", "477000021", "210"}});
    asiento(c, QDate(2026, 3, 5), "FP00000003",
            {{"D", "600000000", "400"}, {"D", "472000021", "84"}, {"H", "400000001", "484"}});
    asiento(c, QDate(2026, 4, 1), "CB1", {{"D", "572000001", "1210"}, {"H", "430000001", "1210"}});
}

// The row of a code in a grid: its cells as text.
QStringList fila(TBrowse* b, const QString& cCampoCodigo, const QString& cCodigo)
{
    // Finds the row whose code field, trimmed, equals cCodigo, and returns every column's cell
    // formatted by its picture. An empty list means the code is absent.
    TFuenteBrowse* f = b->fuente();
    for (int i = 0; f && i < f->nFilas(); ++i)
        if (f->valor(i, cCampoCodigo).toString().trimmed() == cCodigo) {
            QStringList a;
            for (const TColumnaBrowse& col : b->aCols())
                a << TEXTOCELDA(f->valor(i, col.cCargo), col.cPicture).trimmed();
            return a;
        }
    return {};
}

// Finds a statement line by its "grupo" field and returns its "saldo". When the line is absent it
// returns -999999, which no expected figure equals.
TDecimal importe(TBrowse* b, const QString& cCodigo)
{
    TFuenteBrowse* f = b->fuente();
    for (int i = 0; f && i < f->nFilas(); ++i)
        if (f->valor(i, QStringLiteral("grupo")).toString().trimmed() == cCodigo)
            return f->valor(i, QStringLiteral("saldo")).value<TDecimal>();
    return TDecimal(-999999);
}

// Whether some pixel of a grid cell, as drawn, passes the test.
bool pintaCelda(TBrowse* b, int nFila, int nCol, const std::function<bool(const QColor&)>& bEs)
{
    // Lets pending paint events run so the grab shows the grid as it is now drawn.
    QApplication::processEvents();
    const QRect r = b->visualRect(b->model()->index(nFila, nCol));
    const QImage i = b->viewport()->grab(r).toImage();
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (bEs(i.pixelColor(x, y)))
                return true;
    return false;
}

// Bright red and green with little blue.
bool amarillo(const QColor& c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 100;
}

// Red well above both green and blue, by more than 90 each.
bool rojo(const QColor& c)
{
    return c.red() > 150 && c.green() < c.red() - 90 && c.blue() < c.red() - 90;
}

// A main menu window for one edition, logged in as ADMIN and sized to 1024 x 768. The modules are
// also stored in TPublic so the forms opened from the menu find them.
struct Ventana {
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    Ventana(TPublic& p, const QString& cEdicion)
    {
        INSTALARCONTABILIDADQT();
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = QStringLiteral("ADMIN");
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
        w.resize(1024, 768);
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
    }
};

// The report runner on the test's connections, as start-up sets it.
struct EntornoInformes {
    // Points the report runner at the test's configuration and company connections.
    explicit EntornoInformes(ContextoConta& c)
    {
        TEntornoInformes& e = ENTORNOINFORMES();
        e.oConfig = c.p.oZorvConexion.get();
        e.oEmpresa = c.p.oMySQL.get();
        e.cEmpresa = QStringLiteral("EMPRESA");
    }
    // Restores a default environment so later tests do not reach these connections after they
    // close.
    ~EntornoInformes() { ENTORNOINFORMES() = TEntornoInformes(); }
};

// Stores each starter layout in informes under the name before the first '_' of its file name,
// with the title read from the layout. The file is sent as base64 and decoded by the server. It
// stops with false at the first file that cannot be opened or stored.
bool cargarDisenos(ContextoConta& c,
                   const QList<const char*>& aFicheros = {"xsumassaldos_Balance de Sumas y Saldos.lst",
                                                          "xmayor_Mayor de la cuenta.lst",
                                                          "xexplota_Cuenta de perdidas y ganancias.lst",
                                                          "xbalance_Balance de situacion.lst"})
{
    for (const char* cFichero : aFicheros) {
        QFile f(DISENOSINICIALES(QString::fromUtf8(cFichero)));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray b = f.readAll();
        TQuery q(c.p.oZorvConexion.get());
        if (!q.Query(QStringLiteral("INSERT INTO informes (nombre, titulo, letiqueta, informe) VALUES ($1, $2, false, "
                                    "decode($3, 'base64'))"),
                     {QString::fromUtf8(cFichero).section(u'_', 0, 0), TMantInformes::tituloDe(b),
                      QString::fromLatin1(b.toBase64())}))
            return false;
    }
    return true;
}

} // namespace

TEST(PanelBalances, SumasMayorYEstadosDeUnDiarioPequeno)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    diario(c);
    Ventana v(c.p, QStringLiteral("REDARURIZU"));
    // The first opening writes the company's templates and says so.
    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("FpanelBalances")));
    auto* f = qobject_cast<TFormBalances*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ui.vio(TMantBalances::MSG_CREADAS_BALANCE));
    EXPECT_TRUE(ui.vio(TMantBalances::MSG_CREADAS_EXPLOTA));
    // The templates are written to the company's tables, not just kept in memory.
    EXPECT_GT(c.valor("SELECT count(*) FROM xbalance").toInt(), 20);
    f->oDesde->setFecha(QDate(2026, 1, 1));
    f->oHasta->setFecha(QDate(2026, 12, 31));
    ui.olvidar();
    f->oBtnCalcular->click();
    // A computation over data raises no message.
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();

    // Trial balance: accounts with movements; groups total their accounts.
    f->oNivelSumas->button(9)->click();
    // The first two cells are dropped, leaving debit, credit and balance; a zero prints as an
    // empty cell.
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "572000001").mid(2), (QStringList{"2,210.00", "", "2,210.00"}));
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "430000001").mid(2), (QStringList{"1,210.00", "1,210.00", ""}));
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "400000001").mid(2), (QStringList{"", "484.00", "-484.00"}));
    // Level 9 shows the eight accounts the journal touches.
    EXPECT_EQ(f->oBrwSumas->nLen(), 8);
    EXPECT_TRUE(f->oPieSumas->text().contains("DEBE 3,904.00")) << f->oPieSumas->text().toStdString();
    EXPECT_TRUE(f->oPieSumas->text().contains("HABER 3,904.00"));
    f->oNivelSumas->button(0)->click();
    // Every level shown ("Todos", the default): the footer adds each line
    // once (the accounts), not once more for every group above it.
    EXPECT_TRUE(f->oPieSumas->text().contains("DEBE 3,904.00")) << f->oPieSumas->text().toStdString();
    EXPECT_TRUE(f->oPieSumas->text().contains("HABER 3,904.00"));
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "43").mid(2), (QStringList{"1,210.00", "1,210.00", ""}));
    // Group 4 totals 430000001, 472000021, 477000021 and 400000001: 1,210 + 84 debit, 1,210 + 210
    // + 484 credit.
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "4").mid(2), (QStringList{"1,294.00", "1,904.00", "-610.00"}));
    // Index 7 of the group filter keeps only the codes that start with 7.
    f->oGrupo->setCurrentIndex(7);
    for (const TFilaBalance& x : f->aSumas)
        EXPECT_TRUE(x.cCuenta.startsWith(u'7')) << x.cCuenta.toStdString();
    f->oGrupo->setCurrentIndex(0);

    // The ledger of the bank: its lines and running balance.
    f->oNivelSumas->button(9)->click();
    // Moves to the bank account's row so the ledger opens for it.
    ASSERT_TRUE(SEEKONARRAYCC(f->oBrwSumas, "572"));
    ASSERT_TRUE(f->mayor());
    EXPECT_EQ(f->oBannerMayor->text().left(32), "Mayor de la cuenta: 572000001 - ");
    // The bank's two lines run from 1,000 (opening) to 2,210 (the collection CB1).
    ASSERT_EQ(f->aMayor.size(), 2);
    EXPECT_EQ(f->aMayor.at(0).nSaldo, DEC("1000"));
    EXPECT_EQ(f->aMayor.at(1).nSaldo, DEC("2210"));
    EXPECT_EQ(f->aMayor.at(1).cDocumento, "CB1");
    // A group has no ledger.
    f->oNivelSumas->button(3)->click();
    // GoTo(1) makes the first row current, which at level 3 is a group.
    f->oBrwSumas->GoTo(1);
    EXPECT_FALSE(f->mayor());

    // Profit and loss and the balance sheet of every programme: the result
    // is income less expenses, and both sides of the balance sheet agree.
    for (int nPrograma : {0, 1, 2}) {
        SCOPED_TRACE(nPrograma);
        f->oPrograma->setCurrentIndex(nPrograma);
        f->oNivelExplota->button(1)->click();
        ASSERT_FALSE(f->aExplota.isEmpty());
        // The result is the sale's 1,000 less the purchase's 400.
        EXPECT_EQ(f->aExplota.back().nImporte, DEC("600"));
        f->oNivelBalance->button(1)->click();
        TDecimal nActivo, nPasivo;
        for (const TFilaEstado& x : f->aBalance)
            if (x.cDescribe.startsWith("TOTAL"))
                (x.cAp == u"A" ? nActivo : nPasivo) = x.nImporte;
        // Assets are the bank's 2,210 plus the VAT of 84 in 472. Equity and liabilities are 1,000
        // + 210 + 484 + the result of 600.
        EXPECT_EQ(nActivo, DEC("2294"));
        EXPECT_EQ(nPasivo, DEC("2294"));
    }
    // These look-ups read the grids as the last programme, index 2, left them.
    EXPECT_EQ(importe(f->oBrwExplota, "A01"), DEC("1000"));
    EXPECT_EQ(importe(f->oBrwExplota, "A04"), DEC("-400"));
    EXPECT_EQ(importe(f->oBrwBalance, "P03"), DEC("600"));
    // Level 3: the accounts under each line.
    f->oNivelBalance->button(3)->click();
    EXPECT_EQ(importe(f->oBrwBalance, "572000001"), DEC("2210"));
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();

    // Without the opening entry and with a document mask.
    f->oSaldoInicial->setChecked(false);
    f->oBtnCalcular->click();
    f->oNivelSumas->button(9)->click();
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "572000001").mid(2), (QStringList{"1,210.00", "", "1,210.00"}));
    // Without the opening entry the bank has only the 1,210 collection, and capital has no row at
    // all.
    EXPECT_TRUE(fila(f->oBrwSumas, "cconta", "100000000").isEmpty());
    f->oSaldoInicial->setChecked(true);
    f->oMascara->setText("FC????????");
    f->oBtnCalcular->click();
    EXPECT_EQ(fila(f->oBrwSumas, "cconta", "430000001").mid(2), (QStringList{"1,210.00", "", "1,210.00"}));
    // Only FC00000012 matches the mask, and the opening entry fails the mask even though it is
    // included: three accounts.
    EXPECT_EQ(f->oBrwSumas->nLen(), 3);
    // Nothing in the range: said once, the grids as they were.
    f->oDesde->setFecha(QDate(2030, 1, 1));
    f->oHasta->setFecha(QDate(2030, 12, 31));
    f->oSoloMovimientos->setChecked(true);
    ui.olvidar();
    f->oBtnCalcular->click();
    // A range without entries either stays silent or shows the no-data message, and nothing else.
    EXPECT_TRUE(ui.textos().isEmpty() || ui.vio(TMantBalances::MSG_SIN_DATOS));
}

// Contra accounts of assets (amortisation, impairment), a partner's debit,
// a deposit given: in every programme the balance sheet balances and the
// assets are net of what reduces them.
TEST(PanelBalances, BalanceConCuentasCompensadoras)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    // The result is the sale of 500 less amortisation 100 and impairment 50, giving 350. Assets
    // are the bank's 4,120, the machine's 500 net, the customer's 450 net, and 200 + 80, which
    // totals 5,350, equal to 5,000 of capital plus 350.
    asiento(c, QDate(2026, 1, 1), "APERTURA", {{"D", "572000001", "5000"}, {"H", "100000000", "5000"}}, "0");
    asiento(c, QDate(2026, 1, 10), "M1", {{"D", "213000000", "600"}, {"H", "572000001", "600"}});
    asiento(c, QDate(2026, 12, 31), "AM", {{"D", "681000000", "100"}, {"H", "281300000", "100"}});
    asiento(c, QDate(2026, 2, 1), "V1", {{"D", "430000001", "500"}, {"H", "700000000", "500"}});
    asiento(c, QDate(2026, 12, 31), "DT", {{"D", "694000000", "50"}, {"H", "490000000", "50"}});
    asiento(c, QDate(2026, 3, 1), "S1", {{"D", "551000001", "200"}, {"H", "572000001", "200"}});
    asiento(c, QDate(2026, 3, 2), "F1", {{"D", "565000000", "80"}, {"H", "572000001", "80"}});
    Ventana v(c.p, QStringLiteral("REDARURIZU"));
    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("FpanelBalances")));
    auto* f = qobject_cast<TFormBalances*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    f->oDesde->setFecha(QDate(2026, 1, 1));
    f->oHasta->setFecha(QDate(2026, 12, 31));
    f->oBtnCalcular->click();
    for (int nPrograma : {0, 1, 2}) {
        SCOPED_TRACE(nPrograma);
        f->oPrograma->setCurrentIndex(nPrograma);
        f->oNivelExplota->button(1)->click();
        ASSERT_FALSE(f->aExplota.isEmpty());
        EXPECT_EQ(f->aExplota.back().nImporte, DEC("350"));
        f->oNivelBalance->button(1)->click();
        TDecimal nActivo, nPasivo;
        for (const TFilaEstado& x : f->aBalance)
            if (x.cDescribe.startsWith("TOTAL"))
                (x.cAp == u"A" ? nActivo : nPasivo) = x.nImporte;
        EXPECT_EQ(nActivo, DEC("5350"));
        EXPECT_EQ(nPasivo, DEC("5350"));
    }
    // Programmes 2 and 3: the machine net of its amortisation, the customer
    // net of its impairment.
    EXPECT_EQ(importe(f->oBrwBalance, "A03"), DEC("500"));
    EXPECT_EQ(importe(f->oBrwBalance, "A10"), DEC("450"));
    // 280 equals the 200 of 551 plus the 80 of 565.
    EXPECT_EQ(importe(f->oBrwBalance, "A11"), DEC("280"));
}

// The journal reports of the accounting menus print through their starter
// layouts in every edition whose menu has them: the journal by entry number
// with each entry's sums, and the entries whose lines do not balance.
TEST(PanelBalances, InformesDelDiarioDesdeElMenu)
{
    PREPARA_CONTA(c);
    // Fixes the program's clock for the scope of the test and releases it on exit, so printed
    // dates do not depend on the day the test runs.
    struct Reloj {
        Reloj() { TReloj::fijar(QDateTime(QDate(2026, 6, 1), QTime(10, 0))); }
        ~Reloj() { TReloj::fijar(QDateTime()); }
    } oReloj;
    TEntornoPrueba e;
    e.backend.aImpresoras = {"PRUEBA"};
    GuionPrueba ui;
    EntornoInformes oEntorno(c);
    INSTALARMODULOSQT();
    ASSERT_TRUE(cargarDisenos(c, {"diarion_Diario por numero de asiento.lst", "descuad_Asientos descuadrados.lst"}));
    diario(c);
    // An entry that does not balance, 100 against 90, in the printed year.
    asiento(c, QDate(2026, 5, 2), "MAL", {{"D", "572000001", "100"}, {"H", "700000000", "90"}});
    // Also unbalanced but in 2025, so neither report may print it.
    asiento(c, QDate(2025, 5, 2), "OTRO", {{"D", "572000001", "7"}, {"H", "700000000", "3"}});
    const QMap<QString, QStringList> aEsperados{
        {"inf_diarion",
         {"Diario por número de asiento", "Ejercicio 26", "(Apertura)", "(General)", "FC00000012", "430000001",
          "Asiento cuadrado", "Descuadre 10,00", "4.004,00", "3.994,00"}},
        {"inf_asientosdesc", {"Asientos descuadrados", "Ejercicio 26", "MAL", "100,00", "90,00", "10,00",
                              "Asientos descuadrados: 1"}}};
    int nImpresos = 0;
    for (const TEdicion& ed : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        // Editions without menu groups are skipped; each action is tried once per edition even
        // when several groups list it.
        if (!GRUPOSEDICION(ed.cCodigo, false, &aGrupos))
            continue;
        QStringList aEnMenu;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (aEsperados.contains(x.cAccion) && !aEnMenu.contains(x.cAccion))
                    aEnMenu << x.cAccion;
        if (aEnMenu.isEmpty())
            continue;
        Ventana v(c.p, ed.cCodigo);
        for (const QString& a : aEnMenu) {
            SCOPED_TRACE((ed.cCodigo + u' ' + a).toStdString());
            ui.olvidar();
            ASSERT_TRUE(v.w.ejecutar(a));
            auto* p = qobject_cast<TFormInformes*>(v.w.oFolderProcesos->currentWidget());
            ASSERT_NE(p, nullptr);
            // Exactly one new printed document per report proves that the report printed and was
            // not replaced by an error.
            const qsizetype n = e.backend.aImpresos.size();
            p->imprimir();
            ASSERT_EQ(e.backend.aImpresos.size(), n + 1) << ui.textos().join(u'\n').toStdString();
            EXPECT_FALSE(ui.vio(TInformeSQL::MSG_NO_ENCONTRADO));
            const QString cTexto = PDFTEXTO(e.backend.aImpresos.back());
            for (const QString& t : aEsperados.value(a))
                EXPECT_TRUE(cTexto.contains(t)) << t.toStdString() << "\n" << cTexto.toStdString();
            EXPECT_FALSE(cTexto.contains("OTRO"));
            if (a == u"inf_asientosdesc") {
                // Balanced entries stay out of the unbalanced-entries report.
                EXPECT_FALSE(cTexto.contains("FC00000012"));
            }
            p->salir();
            ++nImpresos;
        }
    }
    // The count covers both reports over every edition that lists them.
    EXPECT_GE(nImpresos, 14);
}

// A statement the server refuses is said once, with the server's words,
// and never as "no data": the trial balance, the ledger and a statement.
TEST(PanelBalances, UnErrorDeConsultaSeDiceUnaVez)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    diario(c);
    // Internal errors are shown to the user, so a refused statement reaches the messages the test
    // watches.
    c.con()->lShowMsgErroresInternos = true; // as in the program
    Ventana v(c.p, QStringLiteral("ZEREZU"));
    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("FpanelBalances")));
    auto* f = qobject_cast<TFormBalances*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    f->oDesde->setFecha(QDate(2026, 1, 1));
    f->oHasta->setFecha(QDate(2026, 12, 31));
    ASSERT_TRUE(f->calcSaldos());
    ASSERT_TRUE(SEEKONARRAYCC(f->oBrwSumas, "572000001"));
    auto unaVez = [&ui](const char* cQue) {
        SCOPED_TRACE(cQue);
        // Exactly one message, starting with the query-error text and carrying the server's words,
        // which name the renamed table. The messages are then cleared so the next step is judged
        // on its own.
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        EXPECT_TRUE(ui.vistos().front().texto.startsWith(TMantBalances::MSG_ERROR_CONSULTA));
        EXPECT_TRUE(ui.vistos().front().texto.contains("xexplota") || ui.vistos().front().texto.contains("apunte"))
            << ui.vistos().front().texto.toStdString();
        EXPECT_FALSE(ui.vio(TMantBalances::MSG_SIN_DATOS));
        ui.olvidar();
    };
    ASSERT_TRUE(c.sql("ALTER TABLE xexplota RENAME TO xexplota_fuera"));
    ui.olvidar();
    // Changing the programme recomputes the statements, which now read a missing table.
    f->oPrograma->setCurrentIndex(1);
    unaVez("estados");
    // The missing-template message would hide the server's error.
    EXPECT_FALSE(ui.vio(TMantBalances::MSG_SIN_EXPLOTA));
    ASSERT_TRUE(c.sql("ALTER TABLE apunte RENAME TO apunte_fuera"));
    // The ledger reads the renamed table and fails.
    EXPECT_FALSE(f->mayor());
    unaVez("mayor");
    f->oBtnCalcular->click();
    // The trial balance reads the journal lines too, so it also fails, again with a single
    // message.
    unaVez("sumas y saldos");
}

// Every tab printed through its starter layout: the title, the filters and
// the figures as the grid shows them.
TEST(PanelBalances, CadaPestanaSeImprimeConSuDiseno)
{
    PREPARA_CONTA(c);
    TEntornoPrueba e;
    e.backend.aImpresoras = {"PRUEBA"};
    GuionPrueba ui;
    EntornoInformes oEntorno(c);
    ASSERT_TRUE(cargarDisenos(c));
    diario(c);
    Ventana v(c.p, QStringLiteral("ZEREZU"));
    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("FpanelBalances")));
    auto* f = qobject_cast<TFormBalances*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    f->oDesde->setFecha(QDate(2026, 1, 1));
    f->oHasta->setFecha(QDate(2026, 12, 31));
    f->oBtnCalcular->click();
    f->oNivelSumas->button(9)->click();
    ASSERT_TRUE(SEEKONARRAYCC(f->oBrwSumas, "572"));
    // The ledger is filled before the loop so its tab has lines to print.
    ASSERT_TRUE(f->mayor());
    const struct {
        int nCapa;
        QStringList aTextos;
    } aCasos[] = {
        {TFormBalances::SUMAS, {"Balance de Sumas y Saldos", "572000001", "2.210,00", "3.904,00", "Filtro grupo: Ninguno"}},
        {TFormBalances::MAYOR, {"Mayor de la cuenta: 572000001", "CB1", "2.210,00", "Sin agrupar por documento"}},
        {TFormBalances::EXPLOTA, {"Cuenta de Pérdidas y Ganancias", "RESULTADO DEL EJERCICIO", "600,00", "Nivel: 3"}},
        {TFormBalances::BALANCE, {"Balance de Situación", "TOTAL ACTIVO", "2.294,00", "3. Programación pymes"}},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nCapa);
        f->oCapas->setCurrentIndex(k.nCapa);
        // Answers the print dialog with printing to the test printer. The answer is queued before
        // each click, and each one must be used.
        ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("accion")] = QStringLiteral("imprimir");
            d[QStringLiteral("impresora")] = QStringLiteral("PRUEBA");
            return 1;
        });
        const qsizetype n = e.backend.aImpresos.size();
        f->oBtnImprimir->click();
        ASSERT_EQ(e.backend.aImpresos.size(), n + 1) << ui.textos().join(u'\n').toStdString();
        const QString cTexto = PDFTEXTO(e.backend.aImpresos.back());
        for (const QString& t : k.aTextos)
            EXPECT_TRUE(cTexto.contains(t)) << t.toStdString() << "\n" << cTexto.toStdString();
    }
    // The trial balance with every level ("Todos"): the paper's totals are
    // the screen's, each line counted once.
    f->oCapas->setCurrentIndex(TFormBalances::SUMAS);
    f->oNivelSumas->button(0)->click();
    ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d[QStringLiteral("accion")] = QStringLiteral("imprimir");
        d[QStringLiteral("impresora")] = QStringLiteral("PRUEBA");
        return 1;
    });
    f->oBtnImprimir->click();
    QString cTotales;
    // Keeps the last printed line that mentions "Totales".
    for (const QString& l : PDFTEXTO(e.backend.aImpresos.back()).split(u'\n'))
        if (l.contains(QStringLiteral("Totales")))
            cTotales = l;
    // With every level shown, debit and credit are each 3,904. Summing the groups again would give
    // a larger figure.
    EXPECT_EQ(cTotales.count(QStringLiteral("3.904,00")), 2) << cTotales.toStdString();
    // Every dialog answer queued was used by a print.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The journal page from the menu: an entry typed through its controls and
// saved; its account panel; back at the start menu without its lines; the
// picture of both screens.
TEST(PanelBalances, DiarioYPanelDesdeElMenuEnSuPantalla)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    diario(c);
    Ventana v(c.p, QStringLiteral("REDARURIZU"));
    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("Fdiarioasientos")));
    auto* pg = qobject_cast<TfrmPadreFicha2*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(pg, nullptr);
    auto* f = dynamic_cast<TFormDiarioAsientos*>(pg->oPanel);
    ASSERT_NE(f, nullptr);
    // Loads the sale entry by its id.
    ASSERT_TRUE(pg->ConsultaId(std::stoll(c.valor("SELECT id FROM asiento WHERE docasi = 'FC00000012'").toStdString())));
    f->consultar();
    ASSERT_EQ(f->oGrid->getNumFilas(), 3);
    // Row 1 of the entry is a line whose account, 430000001, the panel shows.
    f->oGrid->goTo(1);
    f->refrescar();
    EXPECT_TRUE(f->oPanelCuenta->isVisibleTo(f));
    EXPECT_TRUE(f->oNombreCuenta->text().startsWith("430000001")) << f->oNombreCuenta->text().toStdString();
    // The panel shows the account's totals over its entries, including the 1,210 collected in CB1,
    // not just this entry's line.
    EXPECT_EQ(f->oSaldoDebe->text(), "1,210.00");
    EXPECT_EQ(f->oSaldoHaber->text(), "1,210.00");
    EXPECT_EQ(f->oCuadre->text(), TMantDiarioAsientos::TEXTO_CUADRADO);
    EXPECT_EQ(f->oEjercicio->text(), "EJERCICIO 26");
    CAPTURAR(v.w, QStringLiteral("diario_asientos"));
    // Back at the start menu no line of the entry stays on the page.
    TECLA(pg, Qt::Key_Escape);
    ASSERT_TRUE(pg->lMenuInicio());
    EXPECT_EQ(f->oGrid->getNumFilas(), 0);
    EXPECT_EQ(f->oBrwLineas->nLen(), 0);
    EXPECT_TRUE(f->oTotalDebe->text().trimmed().isEmpty() || f->oTotalDebe->valor().isZero())
        << f->oTotalDebe->text().toStdString();
    CAPTURAR(v.w, QStringLiteral("diario_asientos_menu_inicio"));

    ASSERT_TRUE(v.w.ejecutar(QStringLiteral("FpanelBalances")));
    auto* b = qobject_cast<TFormBalances*>(v.w.oFolderProcesos->currentWidget());
    ASSERT_NE(b, nullptr);
    b->oDesde->setFecha(QDate(2026, 1, 1));
    b->oHasta->setFecha(QDate(2026, 12, 31));
    b->oBtnCalcular->click();
    // A negative amount in red; on the selected row in yellow.
    b->oBrwSumas->GoTo(1);
    ASSERT_LT(b->aSumas.at(0).nSaldo, TDecimal(0));
    ASSERT_LT(b->aSumas.at(1).nSaldo, TDecimal(0));
    EXPECT_TRUE(pintaCelda(b->oBrwSumas, 0, 4, amarillo));
    EXPECT_FALSE(pintaCelda(b->oBrwSumas, 0, 4, rojo));
    // Column 4 holds the balance, which is negative in both rows.
    EXPECT_TRUE(pintaCelda(b->oBrwSumas, 1, 4, rojo));
    EXPECT_FALSE(pintaCelda(b->oBrwSumas, 1, 4, amarillo));
    CAPTURAR(v.w, QStringLiteral("panel_balances"));
    b->oCapas->setCurrentIndex(TFormBalances::BALANCE);
    CAPTURAR(v.w, QStringLiteral("panel_balances_situacion"));
}

// Every edition whose menu has the journal or the panel opens them from
// there; the journal page takes the option's letter.
TEST(PanelBalances, CadaEdicionAbreDiarioYPanel)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    INSTALARCONTABILIDADQT();
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        QStringList aEnMenu;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if ((x.cAccion == u"Fdiarioasientos" || x.cAccion == u"FpanelBalances") && !aEnMenu.contains(x.cAccion))
                    aEnMenu << x.cAccion;
        if (aEnMenu.isEmpty())
            continue;
        Ventana v(c.p, e.cCodigo);
        for (const QString& a : aEnMenu) {
            SCOPED_TRACE((e.cCodigo + u' ' + a).toStdString());
            const int nAntes = v.w.oFolderProcesos->count();
            EXPECT_TRUE(v.w.ejecutar(a));
            // Each opening adds one tab to the process folder, and none is refused as unavailable.
            EXPECT_EQ(v.w.oFolderProcesos->count(), nAntes + 1);
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ++nAbiertas;
        }
    }
    EXPECT_GE(nAbiertas, 12);

    // A user whose journal entry carries a letter gets the page with it.
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        QString e;
        // Replaces PEPE's accesses with one for the option '(2-1)' whose button type is the
        // letter. The group CONTA and the user PEPE are created only when absent, so the three
        // runs can share them.
        ASSERT_TRUE(c.bd.ejecutar(QStringLiteral(
                                      "SET search_path TO vantora_config; DELETE FROM accesos WHERE usuario = 'PEPE';"
                                      "INSERT INTO grupos (grupo, empresa) SELECT 'CONTA', 'EMPRESA' WHERE NOT EXISTS "
                                      "(SELECT 1 FROM grupos WHERE grupo = 'CONTA');"
                                      "INSERT INTO usuario (usuario, grupo, empresa, clave) SELECT 'PEPE', 'CONTA', "
                                      "'EMPRESA', '' WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE usuario = 'PEPE');"
                                      "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES "
                                      "('', 'PEPE', 'B', '(2-1)', '%1')")
                                      .arg(QString::fromLatin1(cLetra)),
                                  &e))
            << e.toStdString();
        // A new module set for PEPE reads the accesses just written.
        auto m = std::make_shared<TModulos>(c.p.oZorvConexion.get(), QStringLiteral("ZEREZU"));
        m->cUsuarioLogin = QStringLiteral("PEPE");
        ASSERT_TRUE(m->Create());
        c.p.oModulos = m;
        TFormMenuGestion w;
        w.setMenu(m);
        ASSERT_TRUE(w.ejecutar(QStringLiteral("Fdiarioasientos")));
        auto* pg = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
        ASSERT_NE(pg, nullptr);
        // The page carries the letter of the user's access.
        EXPECT_EQ(pg->cPermiso, QString::fromLatin1(cLetra));
    }
}

// The entry search: by type, number and date; by amount in the fiscal year;
// the entries that do not balance; and its picture.
TEST(PanelBalances, BusquedaDeAsientos)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    diario(c);
    // MAL is an entry of the current year that does not balance. VIEJO is a balanced entry of 2025
    // whose total, 1,210, falls in the amount range tried below.
    ASSERT_TRUE(c.sql("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi) VALUES "
                      "('26', '1', 99, '2026-05-01', 'MAL', 100, 90), ('25', '1', 7, '2025-05-01', 'VIEJO', 1210, 1210)"));
    TFormScanDiarioAsientos f(c.con());
    // By default the search looks at type index 1 from the first day of 2026.
    EXPECT_EQ(f.oTipo->currentIndex(), 1);
    EXPECT_EQ(f.oFecha->fecha(), QDate(2026, 1, 1));
    auto numeros = [&f] {
        QStringList a;
        for (int i = 0; f.oBrowse->fuente() && i < f.oBrowse->fuente()->nFilas(); ++i)
            a << f.oBrowse->fuente()->valor(i, "docasi").toString().trimmed();
        return a.join(u',');
    };
    f.oNumero->setValor(TDecimal(2));
    f.buscar(TFormScanDiarioAsientos::TModo::NumeroFecha);
    // From number 2 onward: FP00000003, CB1 and the inserted entry numbered 99.
    EXPECT_EQ(numeros(), "FP00000003,CB1,MAL");
    f.oDesde->setValor(TDecimal(1000));
    f.oHasta->setValor(TDecimal(1300));
    f.buscar(TFormScanDiarioAsientos::TModo::Importe);
    // Only entries of the fiscal year between 1,000 and 1,300; VIEJO of 2025 is left out.
    EXPECT_EQ(numeros(), "FC00000012,CB1");
    // The totals as the entry's page shows them: at the cent, with thousands.
    auto totales = [&f](int nFila) {
        // Reads the cells of the columns whose header starts with "Total ".
        const QAbstractItemModel* m = f.oBrowse->model();
        QStringList a;
        for (int k = 0; k < m->columnCount(); ++k)
            if (m->headerData(k, Qt::Horizontal).toString().startsWith("Total "))
                a << m->index(nFila, k).data().toString();
        return a.join(u' ');
    };
    EXPECT_EQ(totales(0), "1,210.00 1,210.00");
    f.buscar(TFormScanDiarioAsientos::TModo::Descuadrados);
    // Only MAL, whose 100 and 90 differ.
    EXPECT_EQ(numeros(), "MAL");
    CAPTURAR(f, QStringLiteral("busca_asientos"));
}

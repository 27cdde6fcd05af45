// The business analysis and the statistics charts against the real
// PostgreSQL: their figures checked with independent aggregates run by psql
// on the same seeded invoices, the months and series they take, the empty
// cases, and their screens.
#include "MundoInformes.h"

#include "GuionPrueba.h"
#include "reports/TAnalisisEmp.h"
#include "reports/TChartExec.h"
#include "reports/forms/TFormAnalisisEmp.h"
#include "reports/forms/TFormChart.h"
#include "reports/forms/TXgrafica.h"
#include "ui/AyudaUI.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Invoices of 2022-2024: an open table (TA) that is no sale, sales in
// January, March and May 2023, purchases in January, February and March.
const char* kSemilla = R"(
INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, tfaccl) VALUES
 ('SV','A',1,'2023-01-15',100.50), ('SV','A',2,'2023-03-10',200), ('SV','B',1,'2023-03-20',50.25),
 ('TA','A',3,'2023-03-21',999), ('SV','A',4,'2022-03-05',70), ('SV','A',5,'2024-02-01',30),
 ('SV','A',6,'2023-05-05',20);
INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, tfacpro, tipofpr) VALUES
 ('EC','A',1,'2023-01-20','2023-01-18',40,'N'), ('EC','A',2,'2023-04-02','2023-03-30',60,'S'),
 ('EC','B',3,'2023-02-10','2023-02-10',10,'N');
INSERT INTO articu (codart, familia) VALUES ('A1','0101'), ('A2','02'), ('A3','');
INSERT INTO familias (familia, familia1) VALUES ('01','CARNES'), ('02','BEBIDAS'), ('0101','CARNES');
INSERT INTO lineasdoc (tipodoc, codart, fechamov, tlineaii) VALUES
 ('SV','A1','2023-03-01',10), ('SV','A1','2023-04-01',5), ('SV','A2','2023-03-15',7.5), ('SV','A3','2023-03-02',3),
 ('SV','ZZ','2023-03-03',100), ('EC','A1','2023-03-01',999);
)";

// The first column of each row of a query run by psql on the company schema.
QStringList PSQL(const BaseDatosPrueba& bd, const QString& cSql)
{
    // Runs psql without a prompt: PGPASSWORD carries the test server's password, and PGOPTIONS
    // sets search_path so the unqualified table names in cSql resolve in the company schema. "-At"
    // prints unaligned rows with no headers or footer. Each row therefore comes back as one line,
    // and the queries below concatenate their columns with '|' into that single field.
    const ServidorPrueba& s = bd.servidor();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), s.password);
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=empresa_empresa"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("psql"), {QStringLiteral("-At"), QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port),
                                     QStringLiteral("-U"), s.user, QStringLiteral("-d"), bd.nombre(), QStringLiteral("-c"), cSql});
    // If psql cannot start, fails or passes the 30-second limit, stdout is empty and the list
    // returned is empty. The comparison against it then fails rather than passing vacuously.
    p.waitForFinished(30000);
    // SkipEmptyParts drops the empty piece after psql's final newline, so a three-row result gives
    // exactly three strings.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TDecimal D(const QString& c)
{
    return TDecimal::val(c);
}

// The seed is inserted only when the world came up. The exec result is written back to lOk, so a
// failed insert shows as an unusable world instead of tests running on empty tables.
class Semilla : public TMundo {
public:
    Semilla()
    {
        if (lOk)
            lOk = oEmpresa->exec(QString::fromUtf8(kSemilla));
    }
};

void guardarPantallazo(QWidget& w, const QString& cNombre)
{
    // Pending layout and paint events are processed first, so the grab shows the widget as it
    // finally looks.
    QApplication::processEvents();
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    EXPECT_TRUE(w.grab().save(cFichero)) << cFichero.toStdString();
    QStringList aErrores;
    // COMPROBARSINRECORTES collects its findings into aErrores, and any finding fails the test,
    // listed one per line.
    COMPROBARSINRECORTES(&w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
}

} // namespace

// Counts the calendar months a period touches, ignoring the days. For example, 2023-11-15 to
// 2024-02-10 covers Nov, Dec, Jan and Feb, which is 4, and 2022-06-01 to 2024-05-01 is 24. A
// period that ends before it starts gives 0, never a negative count.
TEST(DIFMESES, MesesQueTocaElPeriodo)
{
    struct {
        QDate d1, d2;
        int n;
    } const aCasos[] = {
        {QDate(2023, 11, 15), QDate(2024, 2, 10), 4},
        {QDate(2023, 5, 1), QDate(2023, 5, 31), 1},
        {QDate(2023, 1, 1), QDate(2023, 12, 31), 12},
        {QDate(2022, 6, 1), QDate(2024, 5, 1), 24},
        {QDate(2024, 1, 1), QDate(2023, 12, 31), 0}, // ends in an earlier year
        {QDate(2023, 5, 1), QDate(2023, 3, 1), 0},   // ends before it starts
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(DIFMESES(c.d1, c.d2), c.n) << c.d1.toString(Qt::ISODate).toStdString();
}

TEST(TAnalisisEmp, CifrasDelPeriodoContraPsql)
{
    Semilla m;
    REQUIERE_MUNDO(m);
    TAnalisisEmp a(m.oEmpresa.get());
    // An empty series string means every series.
    const TResultadoAnalisis r = a.calcular(QDate(2023, 1, 1), QDate(2023, 12, 31), QString());
    ASSERT_TRUE(r.lOk);

    // Sales per series: sale documents only.
    QStringList aVentas;
    for (const TFilaSerieAnalisis& f : r.aVentas)
        aVentas << f.cSerie.trimmed() + u'|' + QString::number(f.nFacturas) + u'|' + f.nTotal.toSQL();
    // Only 'SV' rows of 2023 count, so the 'TA' invoice, the 2022 one and the 2024 one drop out.
    // That leaves A: 100.50+200+20 = 320.50 over 3 invoices, and B: 50.25 over 1. trim_scale
    // strips trailing zeros so that psql's text matches toSQL, e.g. 320.5.
    const QStringList aEsperadas = PSQL(m.bd, QStringLiteral(
        "SELECT trim(seriefac)||'|'||count(*)||'|'||trim_scale(sum(tfaccl)) FROM faccli WHERE tipodoc='SV' "
        "AND ffaccl >= '2023-01-01' AND ffaccl < '2024-01-01' GROUP BY seriefac ORDER BY seriefac"));
    EXPECT_EQ(aVentas, aEsperadas);
    EXPECT_EQ(r.nVentas, D(PSQL(m.bd, QStringLiteral("SELECT sum(tfaccl) FROM faccli WHERE tipodoc='SV' AND "
                                                     "extract(year FROM ffaccl)=2023")).value(0)));
    // Purchases per series and type, by registration date.
    QStringList aCompras;
    for (const TFilaSerieAnalisis& f : r.aCompras)
        aCompras << f.cSerie.trimmed() + u'|' + f.nTotal.toSQL();
    // Purchase rows are keyed by series plus type (tipofpr), giving "AN|40", "AS|60" and "BN|10".
    // All three registration dates (freg) fall in 2023, which makes the total 110.
    EXPECT_EQ(aCompras, PSQL(m.bd, QStringLiteral("SELECT trim(seriefac)||tipofpr||'|'||trim_scale(sum(tfacpro)) FROM facpro "
                                                  "WHERE extract(year FROM freg)=2023 GROUP BY seriefac, tipofpr ORDER BY 1")));
    EXPECT_EQ(r.nCompras, TDecimal(110));
    EXPECT_EQ(r.nBeneficio, r.nVentas - r.nCompras);
    // The margin is (370.75-110)/370.75 = 260.75/370.75, about 70.33%. It is computed by psql and
    // formatted with the same mask the program uses, so only the figure is under test.
    EXPECT_EQ(TAnalisisEmp::textoPorcentaje(r.nPorcentaje),
              TRANSFORMNUM(D(PSQL(m.bd, QStringLiteral("SELECT round(100*(370.75-110)/370.75, 2)")).value(0)),
                           TAnalisisEmp::MASCARA_PORCENTAJE));
    EXPECT_EQ(r.nMeses, 12);
    EXPECT_EQ(TAnalisisEmp::textoMedias(r.nMeses), QStringLiteral("2. Medias por Mes en 12 meses"));
    // The monthly means divide by nMeses, here 12 for the whole year, not by the 3 months that had
    // sales.
    EXPECT_EQ(r.nMediaVentas, r.nVentas / TDecimal(12));
    EXPECT_EQ(TAnalisisEmp::textoTotal(QStringLiteral("VENTAS"), r.nVentas), QStringLiteral("VENTAS         370.75 "));

    // The charts: May has sales and no purchases, so it is missing from profit only.
    EXPECT_EQ(r.oGrafVentas.aEtiquetas, (QStringList{QStringLiteral("Enero"), QStringLiteral("Marzo"), QStringLiteral("Mayo")}));
    // March adds both of its series, 200 + 50.25 = 250.25.
    EXPECT_EQ(r.oGrafVentas.aValores, (QList<TDecimal>{D("100.5"), D("250.25"), TDecimal(20)}));
    // The purchase chart takes the invoice date (ffacpr: Jan 18, Mar 30, Feb 10), not the
    // registration date used for the totals. A registration date would put the 60 in April.
    EXPECT_EQ(r.oGrafCompras.aMeses, (QList<int>{1, 2, 3}));
    // Profit is charted only for months with both sales and purchases: Jan 100.5-40 = 60.5 and Mar
    // 250.25-60 = 190.25. February (purchases only) and May (sales only) are left out.
    EXPECT_EQ(r.oGrafBen.aMeses, (QList<int>{1, 3}));
    EXPECT_EQ(r.oGrafBen.aValores, (QList<TDecimal>{D("60.5"), D("190.25")}));
}

TEST(TAnalisisEmp, SeriesYPeriodosSinDatos)
{
    Semilla m;
    REQUIERE_MUNDO(m);
    TAnalisisEmp a(m.oEmpresa.get());
    // Series A alone.
    TResultadoAnalisis r = a.calcular(QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("A"));
    // In 2023, series A has invoices 1, 2 and 6. Number 4 is from 2022, 5 is from 2024, and 3 is a
    // 'TA'. The series filter also narrows purchases to A's 40 + 60.
    ASSERT_EQ(r.aVentas.size(), 1);
    EXPECT_EQ(r.aVentas.at(0).nFacturas, 3);
    EXPECT_EQ(r.nCompras, TDecimal(100));
    // A typed quote is a value, not SQL.
    r = a.calcular(QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("'"));
    EXPECT_TRUE(r.lOk);
    EXPECT_TRUE(r.aVentas.isEmpty());
    // No sales: the percentages are 0; a period ending a year earlier: means 0.
    r = a.calcular(QDate(2020, 1, 1), QDate(2020, 12, 31), QString());
    EXPECT_EQ(r.nPorcentaje, TDecimal(0));
    EXPECT_TRUE(r.oGrafVentas.aValores.isEmpty());
    // A period ending before its start gives nMeses 0, and the means come out as 0 instead of
    // dividing by zero.
    r = a.calcular(QDate(2024, 1, 1), QDate(2023, 6, 30), QString());
    EXPECT_EQ(r.nMeses, 0);
    EXPECT_EQ(r.nMediaVentas, TDecimal(0));
}

TEST(TFormAnalisisEmp, ChequearDosVecesRecalculaDesdeCero)
{
    Semilla m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    TFormAnalisisEmp f(m.oEmpresa.get());
    f.resize(1024, 768);
    EXPECT_EQ(f.windowTitle(), TAnalisisEmp::TITULO);
    // The form opens on 1 January of the current year, and the second series field starts as "zz".
    EXPECT_EQ(f.oDesde->fecha(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(f.oSerie2->text(), QStringLiteral("zz"));
    f.oDesde->setFecha(QDate(2023, 1, 1));
    f.oHasta->setFecha(QDate(2023, 12, 31));
    f.oSerie2->setText(QStringLiteral("B")); // takes no part
    // The calculation runs twice to show that a second click replaces the lists and charts.
    // Appending would double the 2 sales rows (A, B) and the 3 purchase rows (AN, AS, BN).
    for (int i = 0; i < 2; ++i) {
        f.BtnBmp4Click();
        EXPECT_EQ(f.oListaVentas->rowCount(), 2);
        EXPECT_EQ(f.oListaCompras->rowCount(), 3);
        EXPECT_EQ(f.oLblVentas->text(), QStringLiteral("VENTAS         370.75 "));
        // Sales chart: three months and the mean of them.
        EXPECT_EQ(f.oGrafVentas->modelo().nElemX(), 4);
        EXPECT_EQ(f.oGrafVentas->modelo().aNvaly().last(), D("370.75") / TDecimal(3));
        // The profit chart holds its two months (Jan, Mar) plus its mean.
        EXPECT_EQ(f.oGrafBen->modelo().nElemX(), 3);
    }
    f.show();
    guardarPantallazo(f, QStringLiteral("analisis_empresa"));
    // Tab 2 holds the profit chart captured in the second screenshot.
    f.oPestanas->setCurrentIndex(2);
    guardarPantallazo(f, QStringLiteral("analisis_empresa_beneficios"));
}

TEST(TChartDatosLL, UnaODosSeries)
{
    // Each pair builds one chart row: the first number is the Y value and the second the series (0
    // or 1). The label and month number are left blank.
    auto filas = [](std::initializer_list<std::pair<int, int>> a) {
        QList<TFilaChart> r;
        for (const auto& [y, z] : a)
            r.append({QString(), TDecimal(y), z, 0});
        return r;
    };
    struct {
        QList<TFilaChart> aFilas;
        int nSuma, nSuma2, nCon, nSin;
    } const aCasos[] = {
        {filas({{10, 0}, {0, 0}, {5, 0}}), 15, 0, 3, 2},
        {filas({{10, 0}, {4, 1}, {0, 0}, {0, 1}, {0, 0}, {3, 1}}), 10, 7, 3, 2},
        {filas({{7, 0}}), 7, 0, 1, 1},
        {{}, 0, 0, 0, 0},
    };
    for (const auto& c : aCasos) {
        TChartDatosLL d;
        d.calcula(c.aFilas);
        EXPECT_EQ(d.nSumTotalY, TDecimal(c.nSuma));
        EXPECT_EQ(d.nSumTotalY2, TDecimal(c.nSuma2));
        EXPECT_EQ(d.nDatosYconCeros, c.nCon);
        EXPECT_EQ(d.nDatosYsinCeros, c.nSin);
    }
}

TEST(TChartExec, EstadisticasContraPsql)
{
    Semilla m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    TChartExec e(m.oEmpresa.get());
    int nPintadas = 0;
    // bRender replaces the real drawing with a counter, so the test can see whether a statistic
    // reached the drawing step.
    e.bRender = [&](const TEstadistica&) { ++nPintadas; };

    // 1. Sales per month: twelve rows, months named by the program.
    ASSERT_TRUE(e.ventasMes(QStringLiteral("2023")));
    const QList<TFilaChart>& a = e.oUltima.aFilas;
    ASSERT_EQ(a.size(), 12);
    QStringList aMeses, aValores;
    for (const TFilaChart& f : a) {
        aMeses << f.ejex;
        aValores << QString::number(f.nummes) + u'|' + f.ejey.toSQL();
    }
    EXPECT_EQ(aMeses, (QStringList{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}));
    // generate_series with a LEFT JOIN yields all twelve months, with 0 where there are no sales.
    // This mirrors the program giving twelve rows even for empty months.
    EXPECT_EQ(aValores, PSQL(m.bd, QStringLiteral(
                            "SELECT g||'|'||trim_scale(COALESCE(sum(tfaccl),0)) FROM generate_series(1,12) g LEFT JOIN faccli "
                            "ON tipodoc='SV' AND extract(year FROM ffaccl)=2023 AND extract(month FROM ffaccl)=g GROUP BY g ORDER BY g")));
    // nCapa records the chart style chosen: 1 for bars. Passing true asks for a pie, which is 2.
    EXPECT_EQ(e.oUltima.oDatos.nCapa, 1);
    EXPECT_EQ(e.oUltima.oDatos.tituloChart1, QStringLiteral("Ventas por mes año 2023"));
    // Only January, March and May of 2023 have sales.
    EXPECT_EQ(e.oUltima.oDatos.nDatosYsinCeros, 3);
    ASSERT_TRUE(e.ventasMes(QStringLiteral("2023"), true));
    EXPECT_EQ(e.oUltima.oDatos.nCapa, 2);
    // A year without sales still gives twelve rows of 0.
    ASSERT_TRUE(e.ventasMes(QStringLiteral("2019")));
    EXPECT_EQ(e.oUltima.aFilas.size(), 12);
    EXPECT_EQ(e.oUltima.oDatos.nSumTotalY, TDecimal(0));

    // 2. Purchases per month, by invoice date.
    ASSERT_TRUE(e.comprasMes(QStringLiteral("2023")));
    EXPECT_EQ(e.oUltima.oDatos.nSumTotalY, TDecimal(110));
    // Row 2 is March, which holds the 60 invoice dated 2023-03-30. That invoice was registered in
    // April, so this confirms that monthly purchases follow the invoice date.
    EXPECT_EQ(e.oUltima.aFilas.at(2).ejey, TDecimal(60));

    // 3. Sales only in March (2022): 24 alternating rows, one month with figures.
    ASSERT_TRUE(e.ventasComprasMes(QStringLiteral("2022")));
    ASSERT_EQ(e.oUltima.aFilas.size(), 24);
    // Sales and purchases alternate row by row, series 0 then series 1, for each of the twelve
    // months.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(e.oUltima.aFilas.at(i).ejez, i % 2);
    // 2022 has only the 70 sale in March and no purchases, so one month of twelve has figures.
    EXPECT_EQ(e.oUltima.oDatos.nDatosYsinCeros, 1);
    EXPECT_EQ(e.oUltima.oDatos.nDatosYconCeros, 12);
    EXPECT_EQ(e.oUltima.oDatos.nCapa, 6);
    ASSERT_TRUE(e.ventasComprasMes(QStringLiteral("2023")));
    EXPECT_EQ(e.oUltima.aBeneficio.at(2), D("190.25"));
    // Month profit here includes months with only one side: February has no sales and a purchase
    // of 10, so it gives -10. The business analysis chart leaves such months out.
    EXPECT_EQ(e.oUltima.aBeneficio.at(1), TDecimal(-10));

    // 4. Two years, month by month, the earlier year first.
    ASSERT_TRUE(e.ventasMes2Anios(QStringLiteral("2023"), QStringLiteral("2022")));
    ASSERT_EQ(e.oUltima.aFilas.size(), 24);
    // Rows pair the two years month by month with the earlier year first. Index 4 is March 2022
    // (70) and index 5 is March 2023 (250.25). Series Y sums the earlier year and Y2 the later
    // one.
    EXPECT_EQ(e.oUltima.aFilas.at(4).ejez, 2022);
    EXPECT_EQ(e.oUltima.aFilas.at(4).ejey, TDecimal(70));
    EXPECT_EQ(e.oUltima.aFilas.at(5).ejey, D("250.25"));
    EXPECT_EQ(e.oUltima.oDatos.nSumTotalY, TDecimal(70));
    EXPECT_EQ(e.oUltima.oDatos.nSumTotalY2, D("370.75"));
    // The same year twice is counted once.
    ASSERT_TRUE(e.ventasMes2Anios(QStringLiteral("2023"), QStringLiteral("2023")));
    EXPECT_EQ(e.oUltima.oDatos.nSumTotalY, D("370.75"));

    // 5. Families of the articles sold, first level, "00" for none.
    ASSERT_TRUE(e.ventasFamilias(QStringLiteral("2023"), QStringLiteral("3"), QStringLiteral("3")));
    QStringList aFam;
    for (const TFilaChart& f : e.oUltima.aFilas)
        aFam << f.ejex + u'|' + QString::number(f.nummes) + u'|' + f.ejey.toSQL();
    EXPECT_EQ(aFam, (QStringList{"|0|3", "CARNES|1|10", "BEBIDAS|2|7.5"}));
    const int nAntes = nPintadas;
    // Earlier messages are forgotten so that only those from the calls below are checked.
    ui.olvidar();
    // An empty period and a year without sales: the message, nothing drawn.
    EXPECT_FALSE(e.ventasFamilias(QStringLiteral("2023"), QStringLiteral("3"), QStringLiteral("2")));
    EXPECT_FALSE(e.ventasFamilias(QStringLiteral("2019"), QStringLiteral("1"), QStringLiteral("12")));
    EXPECT_EQ(ui.textos(), (QStringList{TChartExec::MSG_SIN_DATOS, TChartExec::MSG_SIN_DATOS}));
    EXPECT_EQ(nPintadas, nAntes);
    // Asking to draw with no rows at all shows the separate empty-chart message.
    EXPECT_FALSE(e.genGraph(QString(), {}, TChartDatosLL()));
    EXPECT_TRUE(ui.vio(TChartExec::MSG_VACIO));
}

TEST(TFormChart, CadaEstadisticaEnSuImagen)
{
    Semilla m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    TFormChart f(m.oEmpresa.get());
    f.resize(1024, 768);
    f.show();
    // The year combo offers 51 years, and the end month defaults to December.
    EXPECT_EQ(f.oAnio->count(), 51);
    EXPECT_EQ(f.oMesHasta->currentText(), QStringLiteral("12. Dic"));
    f.oAnio->setCurrentText(QStringLiteral("2023"));
    f.oAnio2->setCurrentText(QStringLiteral("2022"));
    const struct {
        int n;
        bool lTarta;
        int nCapa;
        const char* cPantallazo;
    } aCasos[] = {
        {1, false, 1, "estadistica_1_barras"}, {1, true, 2, "estadistica_1_tarta"},   {2, false, 1, "estadistica_2_compras"},
        {3, false, 6, "estadistica_3_beneficios"}, {4, false, 5, "estadistica_4_dos_anios"}, {5, false, 2, "estadistica_5_familias"},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cPantallazo);
        f.setEstadistica(c.n);
        // Only the controls of the chosen statistic.
        EXPECT_EQ(f.oAnio2->isVisible(), c.n == 4);
        EXPECT_EQ(f.oMesDesde->isVisible(), c.n == 5);
        EXPECT_EQ(f.oTarta->isVisible(), c.n <= 2);
        (c.lTarta ? f.oTarta : f.oBarras)->setChecked(true);
        f.generar();
        ASSERT_FALSE(f.oImagen->lVacio);
        EXPECT_EQ(f.oImagen->oEstadistica.oDatos.nCapa, c.nCapa);
        // Something is drawn besides the white background.
        const QImage img = f.oImagen->imagen();
        // Every fourth pixel in each direction is sampled, counting those with saturation above
        // 60. White and grey have none, so more than 100 coloured samples means the bars or slices
        // were actually drawn.
        int nColor = 0;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                nColor += img.pixelColor(x, y).saturation() > 60;
        EXPECT_GT(nColor, 100);
        guardarPantallazo(f, QString::fromLatin1(c.cPantallazo));
    }
    // No statistic may show a message, such as no data, along the way.
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(u'|').toStdString();
}

// Ad-hoc queries: rows into the memory dataset and the grid, the timing
// label, failures, the row reader, and the grid's ordering by a header.
#include "BusquedaPrueba.h"

#include "db/TMySQLquery.h"
#include "reports/TImprimirConsulta.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseConsulta.h"

#include <QHeaderView>

namespace {

// Records what the query asked of the grid.
struct RejillaPrueba : TRejillaConsulta {
    // Name of each grid call in the order the query made it; the tests expect exactly one per run.
    QStringList llamadas;
    // Row count the last call saw; -1 means the grid was never called.
    int nFilas = -1;
    void mostrarPorCargo(const TMarrayDataSet& m) override
    {
        llamadas << QStringLiteral("porCargo");
        nFilas = m.RecCount();
    }
    void reiniciar(const TMarrayDataSet& m) override
    {
        llamadas << QStringLiteral("reiniciar");
        nFilas = m.RecCount();
    }
    void mostrar(const TMarrayDataSet& m) override
    {
        llamadas << QStringLiteral("mostrar");
        nFilas = m.RecCount();
    }
    void vaciar() override
    {
        llamadas << QStringLiteral("vaciar");
        // Emptying has no dataset to read, so the count is simply zero.
        nFilas = 0;
    }
};

} // namespace

TEST_F(BusquedaPG, ConsultaFilasAlDatasetYALaRejillaSegunElModo)
{
    struct Caso {
        bool lByCargo;
        bool lReset;
        const char* llamada;
    };
    // lByCargo wins over lReset: with it set the grid gets mostrarPorCargo, otherwise lReset picks
    // reiniciar, and with neither it gets mostrar.
    const Caso casos[] = {{true, false, "porCargo"}, {false, true, "reiniciar"}, {false, false, "mostrar"}};
    for (const Caso& c : casos) {
        // A fresh query per case, so no dataset or label carries over from the previous mode.
        TMySQLquery q(con.get());
        q.cSelect = QStringLiteral("SELECT codigo, saldo, alta FROM clientes WHERE familia = $1 ORDER BY codigo");
        // $1 is bound to "B"; three clients of that family are expected, in codigo order.
        q.aParams = {TValor(QStringLiteral("B"))};
        RejillaPrueba r;
        QString cEtiqueta;
        // The label callback receives text of the form "Tiempo: <seconds> seg. Registros: <rows>",
        // checked below only at its two ends because the time varies.
        q.RunQuery(&r, [&cEtiqueta](const QString& t) { cEtiqueta = t; }, c.lByCargo, c.lReset);
        EXPECT_EQ(r.llamadas, QStringList{QString::fromLatin1(c.llamada)});
        ASSERT_TRUE(q.lDatos);
        ASSERT_TRUE(q.oMem.has_value());
        EXPECT_EQ(q.oMem->cName(), QStringLiteral("oMemQuery"));
        EXPECT_EQ(q.oMem->RecCount(), 3);
        EXPECT_EQ(q.aFields, (QStringList{QStringLiteral("codigo"), QStringLiteral("saldo"), QStringLiteral("alta")}));
        // At row position 2 the decimal and the date must come back typed, not as text.
        q.oMem->goTo(2);
        EXPECT_EQ(q.oMem->get(QStringLiteral("saldo")).toDecimal(), TDecimal::val(QStringLiteral("12.5")));
        EXPECT_EQ(q.oMem->get(QStringLiteral("alta")).toFecha(), QDate(2024, 1, 31));
        EXPECT_TRUE(cEtiqueta.startsWith(QStringLiteral("Tiempo: "))) << cEtiqueta.toStdString();
        EXPECT_TRUE(cEtiqueta.endsWith(QStringLiteral("seg. Registros: 3"))) << cEtiqueta.toStdString();
        // A successful query shows no message at all.
        EXPECT_TRUE(guion.vistos().empty());
    }
}

TEST_F(BusquedaPG, ConsultaSinFilasVaciaLaRejillaYNoDejaFilasViejasParaImprimir)
{
    TMySQLquery q(con.get());
    q.cSelect = QStringLiteral("SELECT codigo FROM clientes");
    RejillaPrueba r;
    // This first run leaves rows in oMem, so the second run can show they are dropped.
    q.RunQuery(&r);
    ASSERT_TRUE(q.oMem.has_value());

    q.cSelect = QStringLiteral("SELECT codigo FROM clientes WHERE false");
    q.RunQuery(&r);
    EXPECT_EQ(r.llamadas.last(), QStringLiteral("vaciar"));
    EXPECT_FALSE(q.lDatos);
    // The earlier rows are not this query's: nothing is left to print.
    EXPECT_FALSE(q.oMem.has_value());
    // With no rows, Imprimir returns -99 and shows MSG_SIN_DATOS instead of printing.
    EXPECT_EQ(q.Imprimir(), -99);
    EXPECT_TRUE(guion.vio(TImprimirConsulta::MSG_SIN_DATOS));
}

TEST_F(BusquedaPG, ConsultaQueFallaMuestraElErrorYLaSentencia)
{
    struct Caso {
        bool lInc;
        int nMensajes;
    };
    // RunQuery shows the database error and then the SQL text as a second message; RunQueryInc
    // shows only the error.
    for (const Caso& c : {Caso{false, 2}, Caso{true, 1}}) {
        // Clears the messages of the previous case so the count below is this run's alone.
        guion.olvidar();
        TMySQLquery q(con.get());
        q.cSelect = QStringLiteral("SELECT no_existe FROM clientes");
        RejillaPrueba r;
        if (c.lInc)
            q.RunQueryInc(&r);
        else
            q.RunQuery(&r);
        EXPECT_FALSE(q.lDatos);
        // A failed query still empties the grid, so old rows are not left on screen.
        EXPECT_EQ(r.llamadas, QStringList{QStringLiteral("vaciar")});
        ASSERT_EQ(int(guion.vistos().size()), c.nMensajes);
        EXPECT_TRUE(guion.vistos()[0].texto.contains(QStringLiteral("no_existe")));
        if (!c.lInc) {
            EXPECT_EQ(guion.vistos()[1].texto, q.cSelect);
        }
    }
}

TEST_F(BusquedaPG, LectorFilaAFilaDejaLaPrimeraFilaEnElDataset)
{
    TMySQLquery q(con.get());
    q.cSelect = QStringLiteral("SELECT codigo, nombre FROM clientes WHERE familia = 'A' ORDER BY codigo");
    // RunQueryRS returns true when there is a row, and the dataset then holds just one row.
    ASSERT_TRUE(q.RunQueryRS());
    ASSERT_TRUE(q.oMem.has_value());
    EXPECT_EQ(q.oMem->RecCount(), 1);
    // codigo is compared after trimming, so padding in the stored value does not matter.
    EXPECT_EQ(q.oMem->get(QStringLiteral("codigo")).toTexto().trimmed(), QStringLiteral("C001"));

    q.cSelect = QStringLiteral("SELECT codigo FROM clientes WHERE false");
    // With no row it returns false and also discards the dataset.
    EXPECT_FALSE(q.RunQueryRS());
    EXPECT_FALSE(q.oMem.has_value());
}

TEST_F(BusquedaPG, RejillaDeConsultaOrdenaPorCabecera)
{
    TBrowse b;
    b.resize(600, 300);
    b.AddColumn(QStringLiteral("Código"), QStringLiteral("codigo"), 80);
    b.AddColumn(QStringLiteral("Saldo"), QStringLiteral("saldo"), 80);
    b.AddColumn(QStringLiteral("Alta"), QStringLiteral("alta"), 80);
    // TBrowseConsulta lets the query drive a real TBrowse; it is called below with lByCargo true,
    // so rows go in through mostrarPorCargo.
    TBrowseConsulta r(&b);
    TMySQLquery q(con.get());
    q.cSelect = QStringLiteral("SELECT codigo, saldo, alta FROM clientes WHERE codigo LIKE 'C00%' ORDER BY codigo");
    q.RunQuery(&r, {}, true);
    // Seven clients have a codigo starting with C00.
    ASSERT_EQ(b.nLen(), 7);

    // Reads one column's cell texts, top to bottom, as TEXTOCELDA renders them.
    auto columna = [&b](int nCol) {
        QStringList a;
        for (int i = 0; i < b.nLen(); ++i)
            a << TEXTOCELDA(b.valorCelda(i, nCol), QString());
        return a;
    };
    // Numbers by value (10 after 3), descending on the second click.
    emit b.horizontalHeader()->sectionClicked(1);
    // Plain text order would put "10" before "3"; numeric order puts it after.
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("3"),
                                       QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("12.5"),
                                       QStringLiteral("25.5")}));
    // A second click on the same header reverses the order.
    emit b.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(columna(1).first(), QStringLiteral("25.5"));
    // Dates: the empty ones first.
    emit b.horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(columna(2).last(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(columna(2).first(), QString());
}

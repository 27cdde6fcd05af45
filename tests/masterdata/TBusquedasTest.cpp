// The master-data search dialogs on the real server: filters with a quote,
// the sub-articles check, the family picker on "¡", the rows of the caller
// shown again, the works' "Fin" column, the transfers' lower bounds, and
// each dialog as it looks (reached through the program's port by name).
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormScanArt.h"
#include "masterdata/forms/TFormScanCli.h"
#include "masterdata/forms/TFormScanMovAlmacen.h"
#include "masterdata/forms/TFormScanObra.h"
#include "masterdata/forms/TFormScanPro.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Runs the dialog; bAccion works on it while it is open, then it is accepted.
int ejecutarAceptando(TFormScanMaestro& f, QVariantMap& d, const std::function<void()>& bAccion)
{
    // ALABRIRMODAL runs the hook once the dialog is up inside its own modal loop, so bAccion sees
    // the live form; the flag it returns is read after ejecutar comes back.
    auto lAbierto = ALABRIRMODAL([&](QWidget*) {
        bAccion();
        f.oBtnOk->click();
        // If OK left the dialog open (for example no row to accept), reject ends the modal loop so
        // ejecutar returns instead of blocking the test.
        if (f.isVisible())
            f.reject();
    });
    // d carries the caller's values in and the accepted row's fields out; the call returns only
    // after the hook has closed the dialog.
    const int n = f.ejecutar(d);
    // A false flag means the hook never ran, so every expectation written inside bAccion was
    // silently skipped.
    EXPECT_TRUE(*lAbierto);
    return n;
}

// Reads one column of the search's result rows by its cargo name, trimmed so padded database
// values compare with plain literals.
QStringList columna(const TFormScanMaestro& f, const QString& cCargo)
{
    QStringList a;
    // The index comes from the browse and is then used on the raw result rows.
    const int n = f.oBrowse->nColumnaPorCargo(cCargo);
    for (const QVariantList& r : f.busca()->filasResultado())
        a << r.value(n).toString().trimmed();
    return a;
}

} // namespace

TEST_F(MaestrosPG, BusquedaDeClientePorUnCodigoConComilla)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc, direccic) VALUES ('C''1', 'Bar O''Neill', 'Calle Mayor 1'),"
                            " ('C2', 'Casa Pepe', 'Plaza 2'), ('C''10', 'Otro O''Neill', '')"));
    TFormScanCli f(p.oMySQL.get());
    QVariantMap d;
    const int n = ejecutarAceptando(f, d, [&] {
        f.oCodigo->setText(QStringLiteral("C'1"));
        f.oBtnBusca->click();
        // Begins with what was typed: "C'1" and "C'10", by name.
        EXPECT_EQ(columna(f, QStringLiteral("codigoc")), (QStringList{QStringLiteral("C'1"), QStringLiteral("C'10")}));
        // The last SQL run must not hold the typed text, so the quoted code travels as a bound
        // value rather than spliced into the statement.
        EXPECT_FALSE(f.busca()->cSqlUltima.contains(QStringLiteral("C'1")));
    });
    ASSERT_EQ(n, IDOK);
    EXPECT_EQ(d.value("codigoc").toString(), QStringLiteral("C'1"));
    EXPECT_EQ(d.value("rsocialc").toString(), QStringLiteral("Bar O'Neill"));
    EXPECT_EQ(d.value("id").toLongLong(), sql("SELECT id FROM cliente WHERE codigoc = 'C''1'").toLongLong());
    // ids keeps every row the search found, here C'1 and C'10, and indice is the 1-based position
    // of the accepted row, the first.
    EXPECT_EQ(d.value("ids").toList().size(), 2);
    EXPECT_EQ(d.value("indice").toInt(), 1);

    // Cancelled: nothing comes back.
    TFormScanCli g(p.oMySQL.get());
    QVariantMap e;
    // This hook only cancels, so e never receives the row's fields.
    ALABRIRMODAL([&](QWidget*) { g.oBtnCancel->click(); });
    EXPECT_EQ(g.ejecutar(e), IDCANCEL);
    EXPECT_FALSE(e.contains("codigoc"));
}

TEST_F(MaestrosPG, BusquedaDeArticulosSinSubarticulosYFamiliaConLaTecla)
{
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, familia, istallacolor, pvp1) VALUES ('00001', 'Camisa', '0102', false, 20),"
        " ('000010101', 'Camisa S Blanco', '0102', true, 20), ('00002', 'Camiseta', '0103', NULL, 9)"));
    TFormScanArt f(p.oMySQL.get());
    // The picker is opened with an empty family and answers 0102, the family of both shirts.
    ui.responderDialogo(DIALOGO_SELECFAM, [](QVariantMap& d) {
        EXPECT_EQ(d.value("familia").toString(), QString());
        d.insert("familia", QStringLiteral("0102"));
        return 1;
    });
    // A blank code from the caller leaves the code filter effectively empty, so the first search
    // lists every article that is not a sub-article; the NULL flag of 00002 counts as not one.
    QVariantMap d{{"codart", QStringLiteral("  ")}};
    const int n = ejecutarAceptando(f, d, [&] {
        f.oBtnBusca->click();
        EXPECT_EQ(columna(f, QStringLiteral("codart")), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
        f.oTallas->setChecked(true);
        f.oBtnBusca->click();
        EXPECT_EQ(columna(f, QStringLiteral("codart")).size(), 3);
        // "¡" in the family filter: the picker's family goes into it.
        f.oFamilia->setFocus();
        // The "¡" key in the family filter opens the picker instead of typing the character.
        TECLA(f.oFamilia, Qt::Key_exclamdown, Qt::NoModifier, QStringLiteral("¡"));
        EXPECT_EQ(f.oFamilia->text(), QStringLiteral("0102"));
        f.oTallas->setChecked(false);
        f.oBtnBusca->click();
        // Family 0102 with sub-articles hidden leaves only 00001, which OK then returns.
        EXPECT_EQ(columna(f, QStringLiteral("codart")), QStringList{QStringLiteral("00001")});
    });
    ASSERT_EQ(n, IDOK);
    EXPECT_EQ(d.value("codart").toString(), QStringLiteral("00001"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());

    // A code from the caller goes into the code filter.
    TFormScanArt g(p.oMySQL.get());
    // The caller's code fills the code filter; "0000" matches 00001 and 00002, and 000010101 is
    // hidden with the sub-article check off.
    QVariantMap e{{"codart", QStringLiteral("0000")}};
    ejecutarAceptando(g, e, [&] {
        EXPECT_EQ(g.oCodigo->text(), QStringLiteral("0000"));
        g.oBtnBusca->click();
    });
    EXPECT_EQ(e.value("codart").toString(), QStringLiteral("00001")); // by description: "Camisa" first
}

// The "Stock" column: the article's stock as documents and stock parts
// leave it (not the table's own column, which nothing keeps), also for the
// rows of the caller shown again.
TEST_F(MaestrosPG, ColumnaStockDeLaBusquedaDeArticulos)
{
    // Expected stock of Lomo: 4 initial + 10.5 received (EC) - 3 sold (SV) - 0.5 stock-part exit =
    // 11; Sal: 0 - 2 sold = -2 despite its column holding 99; Pan: 0.
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, stockini, stock) VALUES ('00001', 'Lomo', 4, 0), ('00002', 'Sal', 0, 99),"
        " ('00003', 'Pan', 0, 0);"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad) VALUES"
        " ('EC', 'A', 1, 1, '00001', 10.5), ('SV', 'A', 1, 1, '00001', 3), ('SV', 'A', 2, 1, '00002', 2);"
        "INSERT INTO linmovstock (e_s, tipomov, tipodoc, numparte, lineaparte, codart, cantidad) VALUES"
        " ('S', 'INV', 'CI', 1, 1, '00001', 0.5)"));
    TFormScanArt f(p.oMySQL.get());
    f.show();
    f.busca()->Buscar();
    QStringList aStock;
    const int nCol = f.oBrowse->nColumnaPorCargo(QStringLiteral("stock"));
    for (const QVariantList& r : f.busca()->filasResultado())
        aStock << r.value(1).toString().trimmed() + u'=' + TValor::fromVariant(r.value(nCol)).toDecimal().toSQL();
    // In description order: Lomo, Pan, Sal.
    EXPECT_EQ(aStock, (QStringList{QStringLiteral("00001=11"), QStringLiteral("00003=0"), QStringLiteral("00002=-2")}));
    f.hide();
    const QString i2 = sql("SELECT id FROM articu WHERE codart='00002'");
    TFormScanArt g(p.oMySQL.get());
    // Reopened with only Sal's id, the browse must show the same computed -2, not the stored 99.
    QVariantMap d{{"ids", QVariantList{i2.toLongLong()}}, {"indice", 1}};
    ejecutarAceptando(g, d, [&] {
        EXPECT_EQ(TValor::fromVariant(g.oBrowse->valorCelda(0, nCol)).toDecimal().toSQL(), QStringLiteral("-2"));
    });
}

TEST_F(MaestrosPG, LasFilasDelLlamadorSeVenOtraVez)
{
    ejecutar(QStringLiteral("INSERT INTO provee (codigop, rsocialp) VALUES ('00001', 'Harinas'), ('00002', 'Aceites'),"
                            " ('00003', 'Cajas')"));
    const QString i1 = sql("SELECT id FROM provee WHERE codigop='00001'");
    const QString i3 = sql("SELECT id FROM provee WHERE codigop='00003'");
    TFormScanPro f(p.oMySQL.get());
    // The caller's rows come in its own order, 00003 then 00001, with indice 2 selecting 00001.
    QVariantMap d{{"ids", QVariantList{i3.toLongLong(), i1.toLongLong()}}, {"indice", 2}};
    ejecutarAceptando(f, d, [&] {
        // The caller's order and its selected row; no search was run.
        EXPECT_EQ(columna(f, QStringLiteral("codigop")), (QStringList{QStringLiteral("00003"), QStringLiteral("00001")}));
        EXPECT_EQ(f.oBrowse->nAt(), 2);
    });
    // OK returns the selected row, and ids and indice go back to the caller unchanged.
    EXPECT_EQ(d.value("codigop").toString(), QStringLiteral("00001"));
    EXPECT_EQ(d.value("ids").toList(), (QVariantList{i3.toLongLong(), i1.toLongLong()}));
    EXPECT_EQ(d.value("indice").toInt(), 2);
}

TEST_F(MaestrosPG, ObrasConSuColumnaFinYMovimientosDesdeNumeroYFecha)
{
    // "S" reads as "Sí" and a blank as "No".
    EXPECT_EQ(TFormScanObra::textoFin(QStringLiteral("S")), QStringLiteral("Sí"));
    EXPECT_EQ(TFormScanObra::textoFin(QStringLiteral(" ")), QStringLiteral("No"));
    EXPECT_NE(TFormScanObra::colorFin(QStringLiteral("S")), TFormScanObra::colorFin(QStringLiteral("N")));
    ejecutar(QStringLiteral("INSERT INTO hobra (codigoc, rsocialc, codobra, descobra, activada) VALUES"
                            " ('00002', 'Casa Pepe', '00001', 'Nave', 'S'), ('00001', 'Bar', '00002', 'Local', 'N'),"
                            " ('00001', 'Bar', '00001', 'Terraza', '')"));
    TFormScanObra o(p.oMySQL.get());
    QVariantMap d;
    ejecutarAceptando(o, d, [&] {
        o.oBtnBusca->click();
        // The first row, client 00001's work 00001, is the one OK accepts below.
        EXPECT_EQ(columna(o, QStringLiteral("descobra")),
                  (QStringList{QStringLiteral("Terraza"), QStringLiteral("Local"), QStringLiteral("Nave")}));
        // Column 3 gets its own item delegate.
        EXPECT_NE(o.oBrowse->itemDelegateForColumn(3), nullptr);
    });
    EXPECT_EQ(d.value("codobra").toString(), QStringLiteral("00001"));
    EXPECT_EQ(d.value("codigoc").toString(), QStringLiteral("00001"));

    // Transfers: the fiscal year's first day, then lower bounds of number and date.
    EXPECT_EQ(TFormScanMovAlmacen::inicioEjercicio(QStringLiteral("24")), QDate(2024, 1, 1));
    EXPECT_EQ(TFormScanMovAlmacen::inicioEjercicio(QStringLiteral("99")), QDate(2099, 1, 1));
    EXPECT_EQ(TFormScanMovAlmacen::inicioEjercicio(QString()), QDate(2026, 1, 1));
    ejecutar(QStringLiteral("INSERT INTO movalmacenes (tipomov, numparte, fecha, alm, nombre) VALUES"
                            " ('MOV', 1, '2026-01-05', '01', 'Tienda'), ('MOV', 2, '2025-12-30', '01', 'Tienda'),"
                            " ('MOV', 3, '2026-02-01', '  ', 'Central'), ('OTR', 4, '2026-02-01', '01', 'Otro')"));
    TFormScanMovAlmacen m(p.oMySQL.get());
    QVariantMap e;
    ejecutarAceptando(m, e, [&] {
        // The number filter starts at 1.
        EXPECT_EQ(m.oNumero->valor(), TDecimal(1));
        m.oFecha->setFecha(QDate(2026, 1, 1));
        m.oBtnBusca->click();
        // From 2026-01-01 and number 1, part 2 falls before the date and part 4 is not of type
        // MOV, leaving 1 and 3; raising the number to 2 leaves only 3.
        EXPECT_EQ(columna(m, QStringLiteral("numparte")), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
        m.oNumero->setValor(TDecimal(2));
        m.oBtnBusca->click();
        EXPECT_EQ(columna(m, QStringLiteral("numparte")), QStringList{QStringLiteral("3")});
    });
    // The accepted row is the first shown after the last search, part 3.
    EXPECT_EQ(e.value("numparte").toLongLong(), 3);
}

TEST_F(MaestrosPG, LasBusquedasPorElPuertoYSuAspecto)
{
    // Installing the Qt master-data dialogs registers each of them by name, which the loop then
    // checks.
    INSTALARMAESTROSQT();
    for (const QString& c : {DIALOGO_SCANART, DIALOGO_SCANCLI, DIALOGO_SCANPRO, DIALOGO_SCANOBRA, DIALOGO_SCANMOVALMACEN})
        EXPECT_TRUE(DIALOGOREGISTRADO(c)) << c.toStdString();
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, pvp1, pvp2, pvp3, iva, ivainc, stock) VALUES"
        " ('00001', 'Jamón ibérico de bellota loncheado 100 g', 12.5, 12, 11.75, 10, 'S', 40),"
        " ('00002', 'Aceite de oliva virgen extra 1 l', 8.95, 8.5, 8, 10, 'S', 120);"
        "INSERT INTO cliente (codigoc, rsocialc, direccic) VALUES ('00001', 'Frutas y Verduras La Huerta, S.L.', 'Avenida de la Constitución 128');"
        "INSERT INTO provee (codigop, rsocialp, direccip) VALUES ('00001', 'Distribuciones Cárnicas del Sur, S.A.', 'Polígono El Prado, nave 4');"
        "INSERT INTO hobra (codigoc, rsocialc, codobra, descobra, activada) VALUES ('00001', 'Frutas y Verduras La Huerta', '00001', 'Reforma del almacén', 'S'),"
        " ('00001', 'Frutas y Verduras La Huerta', '00002', 'Tienda nueva', 'N');"
        "INSERT INTO movalmacenes (tipomov, numparte, fecha, alm, nombre) VALUES ('MOV', 1, '2026-02-01', '01', 'Tienda del centro')"));
    struct Caso {
        QString cDialogo;
        QString cFichero;
    } const aCasos[] = {
        {DIALOGO_SCANART, QStringLiteral("busca_articulo")},   {DIALOGO_SCANCLI, QStringLiteral("busca_cliente")},
        {DIALOGO_SCANPRO, QStringLiteral("busca_proveedor")},  {DIALOGO_SCANOBRA, QStringLiteral("busca_obra")},
        {DIALOGO_SCANMOVALMACEN, QStringLiteral("busca_movimientos")},
    };
    TInterfazQt oQt;
    setUI(&oQt);
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cDialogo.toStdString());
        auto lAbierto = ALABRIRMODAL([&](QWidget* w) {
            // The modal widget must be a search dialog, or the case stops here.
            auto* f = qobject_cast<TFormScanMaestro*>(w);
            ASSERT_NE(f, nullptr);
            f->oBtnBusca->click();
            // At least one row must show before the capture, so the picture holds data and OK has
            // a row to return.
            EXPECT_GT(f->oBrowse->nLen(), 0);
            CAPTURAR(*f, c.cFichero);
            f->oBtnOk->click();
        });
        QVariantMap d;
        // Each dialog reached by name returns IDOK with the id of a real row.
        EXPECT_EQ(oQt.dialogo(c.cDialogo, d), IDOK);
        EXPECT_TRUE(*lAbierto);
        EXPECT_GT(d.value("id").toLongLong(), 0);
    }
    setUI(&ui);
}

// The invoice generation dialog on a test database: its picture at
// 1024 x 768, a run from the screen with the result list, the letter of
// the option and the gap list.
#include "PruebaVentas.h"

#include "masterdata/PantallasPrueba.h"
#include "sales/forms/TFormGenFaccli.h"
#include "ui/AyudaUI.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

TEST(TFormGenFaccli, PantallaFiltroYFacturacion)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, n < 4 ? "C1" : "C2", QDate(2026, 3, n)}));
    TFormGenFaccli f(ctx.con());
    EXPECT_EQ(S(f.windowTitle()), "Facturación ventas");
    // Defaults: this month up to today, the whole ranges.
    EXPECT_EQ(f.oFecha1->fecha(), QDate(2026, 3, 1));
    EXPECT_EQ(f.oFecha2->fecha(), QDate(2026, 3, 10));
    EXPECT_EQ(S(f.oEditDocumento->text().trimmed()), "26");
    EXPECT_EQ(S(f.oEditMascSerie->text()), "??");
    f.oSerieFraGenerada->setText("F");
    f.filtrar();
    ASSERT_EQ(f.oBrw->rowCount(), 4);
    f.seleccionar(true);
    EXPECT_EQ(S(f.oSelec->text()), " Seleccionado:" + S(PADL("96,80  (4) ", 25)));
    CAPTURAR(f, "TFormGenFaccli");

    // The run: its result list, then the grid without the invoiced notes.
    QString cTitulo;
    int nFilas = 0;
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        cTitulo = w->windowTitle();
        if (auto* l = qobject_cast<TFormListaFrasVentaGeneradas*>(w)) {
            nFilas = l->oBrw->rowCount();
            CAPTURAR(*l, "TFormListaFrasVentaGeneradas");
            l->accept();
        }
    });
    f.facturar();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(S(cTitulo), "Facturas de Venta generadas (Nº de facturas: 2)");
    EXPECT_EQ(nFilas, 2);
    EXPECT_EQ(f.oBrw->rowCount(), 0);
    // A run that invoiced every note shown is no "nothing pending" warning,
    // and the next run's number follows the invoices just made.
    EXPECT_FALSE(ui.vio(MSG_SIN_ALBARANES_PENDIENTES));
    EXPECT_EQ(S(f.oEditNuevoNumFra->text()), "3");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 2);
    f.filtrar();
    EXPECT_TRUE(ui.vio(MSG_SIN_ALBARANES_PENDIENTES));
}

// Consult-only letters leave the run button off; "Ver Huecos" wants a
// series and lists the free numbers.
TEST(TFormGenFaccli, LetraYHuecos)
{
    PREPARA_VENTAS(bd);
    for (const char* c : {"C", "M"}) {
        TFormGenFaccli f(ctx.con(), c);
        EXPECT_FALSE(f.oBtnFacturar->isEnabled()) << c;
    }
    ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "F", {1, 2, 4, 6}));
    TFormGenFaccli f(ctx.con(), "N");
    EXPECT_TRUE(f.oBtnFacturar->isEnabled());
    f.verHuecos();
    EXPECT_TRUE(ui.vio(MSG_DEBE_SERIE));
    f.oSerieFraGenerada->setText("F");
    QVariantList aFilas;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        aFilas = d.value("filas").toList();
        d["fila"] = 2;
        return 1;
    });
    f.verHuecos();
    ASSERT_EQ(aFilas.size(), 2);
    EXPECT_EQ(S(aFilas[1].toList().value(1).toString()), "5");
    EXPECT_EQ(S(f.oEditNuevoNumFra->text()), "5");
}

// "Nº. Fra. a generar:" out of range becomes 1 and is refused: no run with
// a number the user did not choose. "No" to the question on a number above
// the series' next one stops the run and leaves the grid and its selection.
TEST(TFormGenFaccli, NumeroFueraDeRangoYRespuestaNo)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, n)}));
    ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "F", {1, 2}));
    TFormGenFaccli f(ctx.con());
    f.filtrar();
    ASSERT_EQ(f.oBrw->rowCount(), 2);
    bool lLista = false;
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        lLista = qobject_cast<TFormListaFrasVentaGeneradas*>(w) != nullptr;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });

    for (const char* c : {"0", "999999", "abc"}) {
        SCOPED_TRACE(c);
        f.seleccionar(true);
        f.oEditNuevoNumFra->setText(QString::fromLatin1(c));
        EXPECT_FALSE(f.validNumFra());
        EXPECT_EQ(S(f.oEditNuevoNumFra->text()), "1");
        f.oEditNuevoNumFra->setText(QString::fromLatin1(c));
        f.facturar();
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE tipodoc = 'SV' AND seriefac = 'A'"), 0);
        EXPECT_FALSE(lLista);
        EXPECT_EQ(S(f.oEditNuevoNumFra->text()), "1");
    }
    f.oEditNuevoNumFra->setText("999998");
    EXPECT_TRUE(f.validNumFra());

    // 15 in series F, whose next number is 3: "No" stops.
    f.seleccionar(true);
    f.oSerieFraGenerada->setText("F");
    f.oEditNuevoNumFra->setText("15");
    ui.olvidar();
    ui.responder(false);
    f.facturar();
    EXPECT_TRUE(ui.vio(MSG_NUMERO_MAYOR));
    EXPECT_FALSE(ui.vio(MSG_NINGUNA_FACTURA));
    EXPECT_FALSE(lLista);
    EXPECT_EQ(f.oBrw->rowCount(), 2);
    EXPECT_EQ(f.oBrw->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(S(f.oEditNuevoNumFra->text()), "15");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'F'"), 2);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

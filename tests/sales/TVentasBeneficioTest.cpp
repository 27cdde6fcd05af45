// The cost back-fill of the sales lines on the real server: which lines
// are pending, the cost and net price written (the same as the global
// context's average cost line by line), a cost of 0 pending again, the
// estimate's text, a cancelled run, and the dialog before the report.
#include "PruebaVentas.h"

#include "db/TQuery.h"
#include "reports/TDisenoInforme.h"

#include <QFile>
#include "masterdata/PantallasPrueba.h"
#include "sales/TVentasBeneficio.h"
#include "sales/forms/TFormVentasBeneficio.h"
#include "shell/TFmenus.h"

#include <QLabel>
#include <QPushButton>
#include "RutasPrueba.h"

namespace {

// A1 with initial stock at 1.20; A2 bought at 4 on 1 February 2026.
// Sales lines: an invoice line of 3 units for 7.50, two note lines (one
// before A2 was ever bought), an open line of no document, a line without
// article, and the purchase line itself.
bool LINEASCOSTE(const ContextoVentas& c)
{
    return c.ejecutar("UPDATE articu SET stockini = 10, pmpini = 1.2 WHERE codart = 'A1';"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, cantidad, precio, tlinea, "
                      "fechamov) VALUES ('EC', 'P', 1, 1, 'A2', 10, 4, 40, '2026-02-01');"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, seriealb, numalb, linea, codart, cantidad, "
                      "tlinea, fechamov) VALUES "
                      "('SV', 'F', 1, '', 0, 1, 'A1', 3, 7.5, '2026-03-01'),"
                      "('SV', '', 0, 'A', 1, 1, 'A2', 2, 10, '2026-03-01'),"
                      "('SV', '', 0, 'A', 2, 1, 'A2', 1, 3, '2026-01-15'),"
                      "('SV', '', 0, '', 0, 1, 'A1', 1, 2, '2026-03-02'),"
                      "('SV', 'F', 1, '', 0, 2, '', 1, 1, '2026-03-01')");
}

std::string COSTES(const ContextoVentas& c)
{
    return S(c.texto("SELECT string_agg(trim(codart) || '@' || fechamov || '=' || coalesce(preciocosto, 0)::numeric(9,2) || '/' "
                     "|| coalesce(precioventa, 0)::numeric(9,2), ' ' ORDER BY fechamov, codart, cantidad) FROM lineasdoc WHERE "
                     "tipodoc = 'SV' AND codart <> ''"));
}

} // namespace

TEST(TVentasBeneficio, TextoDelTiempoEstimado)
{
    const struct {
        qint64 n;
        const char* c;
    } aCasos[] = {{0, "0 Segundos"},
                  {59, "59 Segundos"},
                  {60, "60 Segundos"},
                  {61, "1 Minutos y 1 Segundos"},
                  {125, "2 Minutos y 5 Segundos"},
                  {3600, "60 Minutos y 0 Segundos"}};
    for (const auto& k : aCasos)
        EXPECT_EQ(S(TVentasBeneficio::textoEstimado(k.n)), k.c) << k.n;
    // 5 seconds for 10 of 40 lines: 15 seconds left; 30 s for 10 of 40: 90 s.
    EXPECT_EQ(S(TVentasBeneficio::textoProgreso(10, 40, 5.0)),
              "Actualizando registo 10 de 40           Tiempo estimado 15 Segundos");
    EXPECT_EQ(S(TVentasBeneficio::textoProgreso(10, 40, 30.0)),
              "Actualizando registo 10 de 40           Tiempo estimado 1 Minutos y 30 Segundos");
}

// Pending lines first, then all: 3 units for 7.50 give 2.5; the cost is the
// average cost at the line's date (as the global context gives it line by
// line); a cost of 0 stays pending.
TEST(TVentasBeneficio, PendientesYTodos)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(LINEASCOSTE(ctx));
    TVentasBeneficio v(ctx.con());
    EXPECT_EQ(v.getRegistroshistPendSinc(), 3);
    EXPECT_EQ(v.getRegistroshistALL(), 4);
    QStringList aTextos;
    v.nLote = 2;
    v.bProgreso = [&](qint64 n, qint64 t, const QString& c) { aTextos << QString("%1/%2 ").arg(n).arg(t) + c.left(27); };
    ASSERT_TRUE(v.Actualizar(false));
    EXPECT_TRUE(v.lContinuar);
    EXPECT_EQ(S(aTextos.join('|')), "2/3 Actualizando registo 2 de 3|3/3 Actualizando registo 3 de 3");
    EXPECT_EQ(COSTES(ctx), "A2@2026-01-15=0.00/3.00 A1@2026-03-01=1.20/2.50 A2@2026-03-01=4.00/5.00 "
                           "A1@2026-03-02=0.00/0.00");
    EXPECT_EQ(v.getRegistroshistPendSinc(), 1);
    // Every line, the open one too; the same costs as line by line.
    ASSERT_TRUE(v.Actualizar(true));
    EXPECT_EQ(COSTES(ctx), "A2@2026-01-15=0.00/3.00 A1@2026-03-01=1.20/2.50 A2@2026-03-01=4.00/5.00 "
                           "A1@2026-03-02=1.20/2.00");
    TQuery q(ctx.con());
    ASSERT_TRUE(q.Query("SELECT codart, fechamov, preciocosto FROM lineasdoc WHERE tipodoc = 'SV' AND codart <> ''"));
    for (const auto& r : q.aRes())
        EXPECT_EQ(r.value(2).toDecimal(), ctx.p->getArticuPMP(r.value(0).toTexto(), r.value(1).toFecha()).round(6))
            << S(r.value(0).toTexto());
    // Nothing pending (the line without cost aside) is still a finished run.
    ASSERT_TRUE(ctx.ejecutar("UPDATE lineasdoc SET preciocosto = 1 WHERE coalesce(preciocosto, 0) = 0"));
    EXPECT_TRUE(v.Actualizar(false));
    EXPECT_TRUE(v.lContinuar);
}

// Cancelled after the first batch: that batch stays written, the run is
// not finished, the next pending run goes on with the rest.
TEST(TVentasBeneficio, CanceladaAMitad)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(LINEASCOSTE(ctx));
    TVentasBeneficio v(ctx.con());
    v.nLote = 1;
    v.bProgreso = [&](qint64, qint64, const QString&) { v.lCancel = true; };
    EXPECT_FALSE(v.Actualizar(true));
    EXPECT_FALSE(v.lContinuar);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND precioventa <> 0"), 1);
    v.bProgreso = nullptr;
    EXPECT_TRUE(v.Actualizar(false));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND codart <> '' AND coalesce(precioventa, 0) = 0"),
              1); // the open line is not pending
}

// The dialog: the pending count, the picture, a run that closes it; the
// menu action prints "ventabe" only after a finished run.
TEST(TFormVentasBeneficio, PantallaYInforme)
{
    PREPARA_VENTAS(bd);
    {
        TFormVentasBeneficio f(ctx.con());
        EXPECT_EQ(S(f.oResultado->text()), "No hay registros para actualizar");
    }
    ASSERT_TRUE(LINEASCOSTE(ctx));
    TFormVentasBeneficio f(ctx.con());
    EXPECT_EQ(S(f.windowTitle()), "Estadísticas de Ventas y Resultados");
    EXPECT_EQ(S(f.oResultado->text()), "Pendientes de actualizar 3 movimientos de venta");
    EXPECT_TRUE(f.oBtnCancelar->isHidden());
    CAPTURAR(f, "TFormVentasBeneficio");
    f.oBtnSincronizar->click();
    EXPECT_TRUE(f.lContinuar());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND precioventa <> 0"), 3);

    // From the menu: the report after a finished run, nothing after "Salir".
    INSTALARVENTASBENEFICIOQT();
    QStringList aInformes;
    const auto bAntes = TFmenus::bRunInforme;
    TFmenus::bRunInforme = [&](TFmenus&, const QString& c) { aInformes << c; };
    for (bool lRegenera : {true, false}) {
        auto lHecho = ALABRIRMODAL([&](QWidget* d) {
            auto* g = qobject_cast<TFormVentasBeneficio*>(d);
            ASSERT_NE(g, nullptr);
            (lRegenera ? g->oBtnRegenerar : g->oBtnSalir)->click();
        });
        TFmenus m;
        m.lEjecuta = true;
        EXPECT_TRUE(m.run("VentasBeneficios"));
        EXPECT_TRUE(*lHecho);
    }
    TFmenus::bRunInforme = bAntes;
    EXPECT_EQ(S(aInformes.join(',')), "ventabe");
}

// The starter layout "ventabe": it reads, and its statement gives each
// article's sales, cost and profit over the lines the back-fill wrote.
TEST(TVentasBeneficio, FormatoVentabe)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(LINEASCOSTE(ctx));
    TVentasBeneficio v(ctx.con());
    ASSERT_TRUE(v.Actualizar(true));
    const QString cFichero = (rutas::fuentes() + QStringLiteral("/resources/layouts/ventabe_Ventas y beneficios.lst"));
    QString cError;
    ASSERT_TRUE(TDisenoInforme::leerFichero(cFichero, &cError).has_value()) << S(cError);
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString cQuery;
    for (const QString& l : TDisenoInforme::texto(f.readAll()).split('\n'))
        if (l.startsWith("QUERY="))
            cQuery = l.mid(6).trimmed();
    ASSERT_FALSE(cQuery.isEmpty());
    cQuery.replace("#1#", "2026-01-01").replace("#2#", "2026-12-31");
    TQuery q(ctx.con());
    ASSERT_TRUE(q.Query(cQuery)) << S(q.cError());
    QStringList a;
    for (const auto& r : q.aRes())
        a << r.value(0).toTexto().trimmed() + ":" + r.value(3).toDecimal().round(2).toSQL() + "/" +
                 r.value(4).toDecimal().round(2).toSQL() + "/" + r.value(5).toDecimal().round(2).toSQL();
    // A1: 3 x 2.50 + 1 x 2.00 sold, 4 x 1.20 cost; A2: 2 x 5 + 1 x 3 sold, 2 x 4 cost.
    EXPECT_EQ(S(a.join(',')), "A1:9.5/4.8/4.7,A2:13/8/5");
}

// Closing the dialog while it updates cancels the run: the batch being
// written ends, nothing more is written, the dialog closes and the report
// does not run. Letter "C" (consultation only) updates nothing.
TEST(TFormVentasBeneficio, CerrarAMitadCancelaYConsultaNoActualiza)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(LINEASCOSTE(ctx));
    const QString cEscritas = "SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND coalesce(precioventa, 0) <> 0";
    {
        TFormVentasBeneficio f(ctx.con(), "C");
        EXPECT_FALSE(f.oBtnSincronizar->isEnabled());
        EXPECT_FALSE(f.oBtnRegenerar->isEnabled());
        EXPECT_EQ(S(f.oResultado->text()), "Pendientes de actualizar 3 movimientos de venta");
        f.procesar(true);
        EXPECT_FALSE(f.lContinuar());
        EXPECT_EQ(ctx.numero(cEscritas), 0);
    }

    INSTALARVENTASBENEFICIOQT();
    QStringList aInformes;
    const auto bAntes = TFmenus::bRunInforme;
    TFmenus::bRunInforme = [&](TFmenus&, const QString& c) { aInformes << c; };
    bool lCerrada = false;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        auto* g = qobject_cast<TFormVentasBeneficio*>(d);
        ASSERT_NE(g, nullptr);
        g->oMant.nLote = 1;
        g->oMant.bProgreso = [g, &lCerrada](qint64, qint64, const QString&) {
            // The window's close button, once the first line is written.
            if (!lCerrada) {
                lCerrada = true;
                g->close();
                EXPECT_TRUE(g->isVisible()); // still running: it closes when the batch ends
            }
        };
        g->oBtnRegenerar->click();
    });
    TFmenus m;
    m.lEjecuta = true;
    EXPECT_TRUE(m.run("VentasBeneficios"));
    EXPECT_TRUE(*lHecho);
    TFmenus::bRunInforme = bAntes;
    EXPECT_TRUE(lCerrada);
    EXPECT_TRUE(aInformes.isEmpty());
    EXPECT_EQ(ctx.numero(cEscritas), 1);
}

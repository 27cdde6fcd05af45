// Every document search opens exactly the document chosen: its row's id,
// not the first value the grid shows. The documents are numbered in one
// series "26" and stored in reverse order, so that neither the series nor
// the number is the id; with 30 of them, a series read as an id would
// open another document.
#include "PruebaVentas.h"

#include "app/TAplicacion.h"
#include "masterdata/PantallasPrueba.h"
#include "pos/forms/TFormCierreCaja.h"
#include "pos/forms/TFormDialogosTPV.h"
#include "production/forms/TFormOrdenFab.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "sales/forms/TFormFaccli.h"
#include "sales/forms/TFormScanDocVenta.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"

#include <functional>
#include <memory>

namespace {

constexpr int kDocumentos = 30;
constexpr int kElegido = 3;

struct CasoBusqueda {
    const char* cNombre;
    const char* cInsert; // one row, %1 the number
    const char* cNumero; // the number's column
    std::function<std::unique_ptr<TFormScanMaestro>(TPGconnection*)> bDialogo;
};

template <class T>
std::unique_ptr<TFormScanMaestro> crear(TPGconnection* c)
{
    return std::make_unique<T>(c);
}

const QList<CasoBusqueda>& CASOS()
{
    static const QList<CasoBusqueda> a = {
        {"presupuestos", "INSERT INTO precli (tipodoc, seriepre, numpre, codigoc) VALUES ('PC', '26', %1, 'C1')",
         "numpre", [](TPGconnection* c) { return std::make_unique<TFormScanDocVenta>(c, "precli"); }},
        {"albaranes", "INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc) VALUES ('SV', '26', %1, 'C1')",
         "numalb", [](TPGconnection* c) { return std::make_unique<TFormScanDocVenta>(c, "albcli"); }},
        {"facturas", "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc) VALUES ('SV', '26', %1, 'C1')",
         "numfac", [](TPGconnection* c) { return std::make_unique<TFormScanDocVenta>(c, "faccli"); }},
        {"tickets",
         "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, modulo) VALUES ('SV', '26', %1, 'C1', 'TPV')",
         "numfac", crear<TFormScanTPV>},
        {"ordenes", "INSERT INTO precli (tipodoc, seriepre, numpre) VALUES ('OF', '26', %1)", "numpre",
         crear<TFormScanOrdenFab>},
        {"pedidos a proveedor", "INSERT INTO pedpro (tipodoc, seriepre, numpre, codigop) VALUES ('PP', '26', %1, 'P1')",
         "numpre", crear<TFormScanPedPro>},
        {"albaranes de compra",
         "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop) VALUES ('EC', '26', %1, 'P1')", "numalb",
         crear<TFormScanAlbPro>},
        {"facturas de compra",
         "INSERT INTO facpro (tipodoc, seriefac, numfac, codigop) VALUES ('EC', '26', %1, 'P1')", "numfac",
         crear<TFormScanFacPro>},
        {"cierres de caja", "INSERT INTO cierrac (caja, ncierre) VALUES ('26', %1)", "ncierre",
         crear<TFormScanCierreCaja>},
    };
    return a;
}

// The grid row (from 1) whose number column holds n; 0 when none.
int filaDelNumero(TBrowse* b, const QString& cNumero, int n)
{
    const int nCol = b->nColumnaPorCargo(cNumero);
    for (int i = 1; i <= b->nLen(); ++i)
        if (TValor::fromVariant(b->valorCelda(i - 1, nCol)).toDecimal().toLongLong() == n)
            return i;
    return 0;
}

} // namespace

TEST(TBusquedasDocumentos, AceptarAbreElDocumentoElegido)
{
    PREPARA_VENTAS(bd);
    for (const CasoBusqueda& c : CASOS()) {
        SCOPED_TRACE(c.cNombre);
        // Only this case's documents (invoices and tickets share their table).
        ASSERT_TRUE(ctx.ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.cInsert).section(u' ', 2, 2)));
        for (int n = kDocumentos; n >= 1; --n)
            ASSERT_TRUE(ctx.ejecutar(QString::fromLatin1(c.cInsert).arg(n)));
        auto d = c.bDialogo(ctx.con());
        ASSERT_NE(d->busca(), nullptr);
        d->busca()->Buscar();
        ASSERT_EQ(d->oBrowse->nLen(), kDocumentos);
        // Accepted with the button, and again from a previous result with
        // a double click's path: the same document both times.
        for (int nVez = 0; nVez < 2; ++nVez) {
            const int nFila = filaDelNumero(d->oBrowse, QString::fromLatin1(c.cNumero), kElegido);
            ASSERT_GT(nFila, 0);
            d->oBrowse->GoTo(nFila);
            d->busca()->clickOK();
            ASSERT_NE(d->dataset(), nullptr);
            EXPECT_EQ(d->dataset()->get(QString::fromLatin1(c.cNumero)).toDecimal().toLongLong(), kElegido);
            // The result goes with it, for next and previous.
            EXPECT_EQ(d->dataset()->getAskip().size(), kDocumentos);
        }
    }
}

// The invoice page through its menu entry: the real search dialog, a
// double click on the chosen row, and the page shows that invoice.
TEST(TBusquedasDocumentos, LaFacturaElegidaSeAbreEnSuPagina)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    for (int n = kDocumentos; n >= 1; --n)
        ASSERT_TRUE(ctx.ejecutar(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, ffaccl) "
                                                "VALUES ('SV', '26', %1, 'C1', '2026-03-02')")
                                     .arg(n)));
    INSTALARMODULOSQT();
    VentanaGestion v(*ctx.p);
    auto* f = v.abrir<TFormFaccli>(QStringLiteral("FFacturaVenta"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* p = f->oPadre;
    ui.responderDialogo(DLG_SCANFACCLI, [&](QVariantMap& datos) {
        TFormScanDocVenta d(ctx.con(), "faccli", &v.w);
        const auto lVisto = ALABRIRMODAL([&](QWidget*) {
            d.busca()->Buscar();
            const int nFila = filaDelNumero(d.oBrowse, "numfac", kElegido);
            d.oBrowse->GoTo(nFila);
            emit d.oBrowse->doubleClicked(d.oBrowse->currentIndex());
        });
        const int r = d.ejecutar(datos);
        EXPECT_TRUE(*lVisto);
        return r;
    });
    p->OpcionBuscar();
    ASSERT_TRUE(p->lConsulta());
    EXPECT_EQ(f->oTmant()->cab("numfac").toDecimal().toLongLong(), kElegido);
    EXPECT_EQ(S(f->oTmant()->cab("seriefac").toTexto().trimmed()), "26");
}

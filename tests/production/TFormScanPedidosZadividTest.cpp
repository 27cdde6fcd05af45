// The serving screen driven offscreen through one whole order at a Dibal
// scale (the scale service fake on loopback): the list, taking the order, a
// weighed line at the scale, the rest of it from a batch label, a unit line
// on the keypad, the finish into a delivery note with its stock parts; the
// pictures at 1024 x 768.
#include "PruebaFabrica.h"

#include "devices/BasculaPrueba.h"
#include "devices/TConfigBasculas.h"
#include "fakes/BasculasFalsas.h"
#include "masterdata/TCodigoBarras.h"
#include "pos/CapturaPantalla.h"
#include "pos/TZadividPesar.h"
#include "pos/forms/TBasculasQt.h"
#include "pos/forms/TFormPesadas.h"
#include "production/TDialogosFabrica.h"
#include "production/forms/TFormScanPedidosZadivid.h"
#include "production/forms/TFormsFabrica.h"
#include "sales/TGenAlbcli.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace {

// A real dialog of the program answered by f, through the scripted port.
void REAL(GuionPrueba& ui, TInterfazQt& q, const QString& cNombre, std::function<void(QWidget*)> f)
{
    ui.responderDialogo(cNombre, [&q, cNombre, f](QVariantMap& d) {
        auto lHecho = ALABRIRMODAL(f);
        const int r = q.dialogo(cNombre, d);
        EXPECT_TRUE(*lHecho) << S(cNombre);
        return r;
    });
}

int FILA(QTableWidget* g, int nCol, const QString& c)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, nCol) && g->item(r, nCol)->text() == c)
            return r;
    return -1;
}

} // namespace

TEST(FormScanPedidosZadivid, UnPedidoEnteroEnLaBascula)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ScaleConnectorFalso s;
    s.nPeso = 1250;
    GanchosBascula g;
    ctx.p->oConfiTPV = {{"lbasculadibalcs1100", true}, {"lbasculakubrix", false}, {"cbasculaip", "127.0.0.1"},
        {"nbasculaport", QVariant::fromValue(TDecimal(s.puerto()))}};
    TConfigBasculas::setActual(TConfigBasculas());
    INSTALARBASCULASQT();
    REGISTRARDIALOGOSFABRICA();
    TInterfazQt q;
    {
        TFormScanPedidosZadivid f(ctx.con(), "T1", true);
        ASSERT_TRUE(f.oMant->lConBascula);
        // Shown as from the menu: the scale's strip across the top, the
        // screen in the rest below it.
        const int nVisor = f.oZadivid->getHeightVisor();
        ASSERT_EQ(nVisor, TZadividPesar::ALTO_VISOR);
        f.mostrarEnPantalla();
        esperar(30);
        const QRect rPantalla = f.screen()->availableGeometry();
        EXPECT_EQ(f.frameGeometry().top(), rPantalla.top() + nVisor);
        EXPECT_EQ(f.frameGeometry().bottom(), rPantalla.bottom());
        EXPECT_EQ(f.frameGeometry().width(), rPantalla.width());
        EXPECT_FALSE(f.isMaximized());
        // What it looks like on the shop's 1024 x 768 screen.
        f.resize(1024, 768 - nVisor);
        esperar(30);
        ASSERT_EQ(f.oBrwPedidos->rowCount(), 2);
        EXPECT_TRUE(f.oBrwPedidos->isVisible());
        captura(f, QStringLiteral("TFormScanPedidosZadivid_pedidos"));
        f.oBrwPedidos->setCurrentCell(FILA(f.oBrwPedidos, 3, "PC"), 2);
        f.oBtnServirPedido->click();
        ASSERT_TRUE(f.oMant->lSirviendo);
        EXPECT_FALSE(f.lPantallaShowPedidos);
        EXPECT_TRUE(f.oBrwLineas->isVisible());
        EXPECT_EQ(S(f.oTitulo->text()), "Sirviendo Pedido: A-5 Fecha: 01/03/2026 Cliente: Cliente Uno");
        EXPECT_EQ(S(ctx.texto("SELECT nseriepc FROM precli WHERE numpre = 5")), "T1");
        ASSERT_EQ(f.oBrwLineas->rowCount(), 3);
        EXPECT_EQ(f.oBrwMP->rowCount(), 2);
        // The raw-material keys with their grid: under the lines those whose
        // names the lines' keys do not carry (each name once on screen), all
        // of them full screen.
        const QList<QPushButton*> aTeclasMP
            = {f.oBtnLoteMP, f.oBtnNuevaLineaMP, f.oBtnSustituto, f.oBtnDeshacerMP, f.oBtnVolverMP};
        auto nombresVisibles = [&f] {
            QStringList a;
            for (QPushButton* b : f.findChildren<QPushButton*>())
                if (b->isVisible())
                    a << b->text();
            return a;
        };
        for (QPushButton* b : {f.oBtnLoteMP, f.oBtnSustituto})
            EXPECT_TRUE(b->isVisible()) << S(b->text());
        for (const QString& c : nombresVisibles())
            EXPECT_EQ(nombresVisibles().count(c), 1) << S(c);
        for (const char* c : {"Nueva Línea", "Deshacer", "Volver"})
            EXPECT_TRUE(nombresVisibles().contains(QString::fromUtf8(c))) << c;
        captura(f, QStringLiteral("TFormScanPedidosZadivid_sirviendo"));
        f.toggleMPfull();
        EXPECT_FALSE(f.oBrwLineas->isVisible());
        for (QPushButton* b : aTeclasMP)
            EXPECT_TRUE(b->isVisible()) << S(b->text());
        for (const QString& c : nombresVisibles())
            EXPECT_EQ(nombresVisibles().count(c), 1) << S(c);
        captura(f, QStringLiteral("TFormScanPedidosZadivid_materias"));
        f.toggleMPfull();
        EXPECT_TRUE(f.oBrwLineas->isVisible());

        // The weighed line on the scale: 1.250 kg from batch LH1.
        f.oBrwLineas->setCurrentCell(FILA(f.oBrwLineas, 3, "HAMB"), 3);
        REAL(ui, q, DLG_FABRICA_ELIGE, [](QWidget* w) {
            auto* e = qobject_cast<TFormFabricaEligeCbarras*>(w);
            ASSERT_NE(e, nullptr);
            e->oBtnServir->click();
        });
        REAL(ui, q, TPesadaBascula::DIALOGO_FABRICA, [](QWidget* w) {
            auto* p = qobject_cast<TFormPesadaBase*>(w);
            ASSERT_NE(p, nullptr);
            esperar(50);
            p->oBtnAceptar->click();
        });
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
        f.oBtnServirStock->click();
        EXPECT_TRUE(s.codigos().contains("WE")) << S(s.codigos().join(','));
        EXPECT_EQ(S(ctx.texto("SELECT servido::float8 || '/' || trim(numlotei) FROM lineasdocfabricatemp WHERE "
                              "tipomov = 'LIN' AND codart = 'HAMB'")),
            "1.25/LH1");
        EXPECT_EQ(S(f.oBrwMP->item(0, 4)->text()), S(TRANSFORMNUM(D("0.75"), MASCARACANTIDADFAB()).trimmed()));

        // The rest on a new sub-line, from a printed batch label.
        f.oBtnNuevaLinea->click();
        ASSERT_EQ(f.oBrwLineas->rowCount(), 4);
        TCodigoBarras cb;
        cb.codart = TValor("HAMB");
        cb.lote = TValor("LH1");
        cb.fcaduca = TValor(QDate(2026, 4, 1));
        cb.peso = TValor(D("2.000"));
        const QString cEtiqueta = cb.generaCbarras();
        REAL(ui, q, DLG_FABRICA_ELIGE, [](QWidget* w) {
            qobject_cast<TFormFabricaEligeCbarras*>(w)->oBtnEscanear->click();
        });
        REAL(ui, q, DLG_FABRICA_LOTE_CBARRAS, [cEtiqueta](QWidget* w) {
            auto* e = qobject_cast<TFormFabricaLoteCbarras*>(w);
            ASSERT_NE(e, nullptr);
            e->oGetCbarras->setText(cEtiqueta);
            e->leerCampo();
            e->oBtnAceptar->click();
        });
        f.oBtnServirStock->click();
        EXPECT_EQ(S(ctx.texto("SELECT string_agg(numfac || ':' || servido::float8 || '/' || trim(numlotei), ',' ORDER "
                              "BY numfac) FROM lineasdocfabricatemp WHERE tipomov = 'LIN' AND codart = 'HAMB'")),
            "1:1.25/LH1,2:2/LH1");

        // The unit line on the keypad.
        f.oBrwLineas->setCurrentCell(FILA(f.oBrwLineas, 3, "A1"), 3);
        REAL(ui, q, DLG_CANTIDAD_TACTIL, [](QWidget* w) {
            auto* c = qobject_cast<TFormCantidadTACTIL*>(w);
            ASSERT_NE(c, nullptr);
            c->oTeclado->tecla("3")->click();
            c->oBtnAceptar->click();
        });
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LA1"));
        f.oBtnServirStock->click();

        // Back to the list: the order is free with something served.
        f.oBtnVolver->click();
        EXPECT_TRUE(f.lPantallaShowPedidos);
        EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
            "F||B");

        // The finish review, then the delivery note.
        f.oBrwPedidos->setCurrentCell(FILA(f.oBrwPedidos, 3, "PC"), 2);
        REAL(ui, q, DLG_FIN_FABRICA, [](QWidget* w) {
            auto* e = qobject_cast<TFormFinFabrica*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->oBrw->rowCount(), 4);
            captura(*e, QStringLiteral("TFormFinFabrica_pedido"));
            e->oBtnFin->click();
        });
        ui.olvidar();
        f.oBtnFinPedido->click();
        EXPECT_TRUE(ui.vio(MSG_FIN_ALBARAN_PEDIDO)) << S(ui.textos().join('|'));
        EXPECT_EQ(f.oBrwPedidos->rowCount(), 1);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(linea || ':' || trim(codart) || '=' || cantidad::float8 || '/' || "
                          "trim(numlotei), ',' ORDER BY linea) FROM lineasdoc WHERE tipodoc = 'SV'")),
        "1:HAMB=1.25/LH1,2:HAMB=2/LH1,3:A1=3/LA1");
    EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
        "L||");
    // Served from stock: made before, no parts now.
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM linmovstock WHERE tipomov = 'FAB'"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = 'PC'"), 0);
    TConfigBasculas::olvidar();
}

// The keys by the option's letter and the line on screen: under N nothing
// served is thrown away (no "Deshacer" of a line or a raw material); the
// raw materials' "Volver" closes the batches of a line that has raw
// materials, and is off for a line without them.
TEST(FormScanPedidosZadivid, TeclasSegunLetraYLinea)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    for (const char* cLetra : {"", "M", "N"}) {
        SCOPED_TRACE(std::string("letra ") + cLetra);
        const bool lDeshacer = QString(cLetra) != "N";
        TFormScanPedidosZadivid f(ctx.con(), "T1", false);
        f.cPermiso = cLetra;
        abrir(f);
        f.oBrwPedidos->setCurrentCell(FILA(f.oBrwPedidos, 3, "PC"), 2);
        f.oBtnServirPedido->click();
        ASSERT_TRUE(f.oMant->lSirviendo);
        struct {
            const char* codart;
            bool lMP;
        } aLineas[] = {{"HAMB", true}, {"A1", false}, {"", false}};
        for (const auto& k : aLineas) {
            SCOPED_TRACE(k.codart);
            f.oBrwLineas->setCurrentCell(FILA(f.oBrwLineas, 3, k.codart), 3);
            EXPECT_EQ(S(f.oMant->linea()->codart), k.codart);
            EXPECT_EQ(f.oBtnDeshacerLinea->isEnabled(), lDeshacer);
            EXPECT_EQ(f.oBtnDeshacerMP->isEnabled(), lDeshacer);
            EXPECT_TRUE(f.oBtnNuevaLinea->isEnabled());
            EXPECT_TRUE(f.oBtnServirStock->isEnabled());
            EXPECT_EQ(f.oBtnVolverMP->isEnabled(), k.lMP);
            EXPECT_EQ(f.oBtnPreparar->isEnabled(), k.lMP);
        }
        f.oBtnVolver->click();
        EXPECT_TRUE(f.lPantallaShowPedidos);
        EXPECT_EQ(f.oBtnDeshacerPedido->isEnabled(), lDeshacer);
    }
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
